/*
 * Builds the family table once from the family records, and maps between (family, variant) pairs,
 * one-based global picture numbers, image file names and headings. Pictures are numbered family by
 * family, so each family starts at the running total of the variant counts before it.
 */
#include "catalogue.h"

#include "variants/variant_record.h"

namespace zerandi {

namespace {
constexpr std::string_view kCommonPrefix = "常用";
}  // namespace

int PictureCount() { return static_cast<int>(variants::AllVariants().size()); }

const std::array<FamilyInfo, kFamilyCount>& Families() {
    // The lambda runs on the first call only, and every later call returns the same static table.
    static const std::array<FamilyInfo, kFamilyCount> families = [] {
        std::array<FamilyInfo, kFamilyCount> made{};
        // Example: with families of 3 and 4 variants, firstPicture is 1 and then 4, and the next
        // family starts at 8.
        int firstPicture = 1;
        for (std::size_t i = 0; i < made.size(); ++i) {
            const variants::FamilyRecord& f = variants::FamilyRecords()[i];
            const int count = static_cast<int>(f.variants.size());
            made[i] = {f.number, f.title, f.meaning, count, firstPicture};
            firstPicture += count;
        }
        return made;
    }();
    return families;
}

const FamilyInfo* FindFamily(int family) {
    if (family < 1 || family > kFamilyCount) return nullptr;
    return &Families()[static_cast<std::size_t>(family - 1)];
}

int PictureNumber(int family, int variant) {
    const FamilyInfo* info = FindFamily(family);
    // The variant is one-based. For example, variant 3 of a family whose firstPicture is 4 is
    // picture 6.
    if (!info || variant < 1 || variant > info->variantCount) return 0;
    return info->firstPicture + variant - 1;
}

FamilyVariant VariantOfPicture(int picture) {
    const variants::PlacedVariant* v = variants::VariantAtPicture(picture);
    if (!v) return {0, 0};
    return {v->family, v->variant};
}

std::string SchematicFileName(int picture) { return "a" + std::to_string(picture) + ".jpg"; }
std::string FormulaSheetFileName(int picture) { return "b" + std::to_string(picture) + ".jpg"; }

std::string SchematicHeading(int family, int variant) {
    const FamilyInfo* info = FindFamily(family);
    if (!info) return {};
    std::string_view title = info->title;
    // Only the schematic heading drops the leading prefix; the formula sheet heading keeps the
    // full title.
    if (title.starts_with(kCommonPrefix)) title.remove_prefix(kCommonPrefix.size());
    return std::string(title) + "-" + std::to_string(variant);
}

std::string FormulaSheetHeading(int family, int variant) {
    const FamilyInfo* info = FindFamily(family);
    if (!info) return {};
    return std::string(info->title) + "-" + std::to_string(variant) + "公式";
}

}  // namespace zerandi
