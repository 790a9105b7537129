#include "catalogue.h"

namespace zerandi {

namespace {
constexpr std::array<FamilyInfo, kFamilyCount> kFamilies{{
    {1, "常用基准电路", "common voltage-reference circuits", 3, 1},
    {2, "输出过压电路", "output over-voltage detection", 4, 4},
    {3, "输出欠压电路", "output under-voltage detection", 3, 8},
    {4, "输入过压电路", "input over-voltage detection", 5, 11},
    {5, "输入欠压电路", "input under-voltage detection", 3, 16},
    {6, "PFC过压电路", "PFC stage over-voltage detection", 1, 19},
    {7, "PFC欠压电路", "PFC stage under-voltage detection", 1, 20},
    {8, "过温保护电路", "over-temperature protection", 1, 21},
    {9, "风扇温控电路", "fan temperature control", 1, 22},
    {10, "辅助供电电路", "auxiliary supply", 1, 23},
}};

// kFamilies is indexed by family number − 1, and its variants number the
// pictures 1..23 without a gap.
constexpr bool InPictureOrder() {
    int next = 1;
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        if (kFamilies[i].number != static_cast<int>(i) + 1 || kFamilies[i].firstPicture != next) return false;
        next += kFamilies[i].variantCount;
    }
    return next == kPictureCount + 1;
}
static_assert(InPictureOrder(), "kFamilies must list the families in order, their pictures 1..23 in turn");

constexpr std::string_view kCommonPrefix = "常用";
}  // namespace

const std::array<FamilyInfo, kFamilyCount>& Families() { return kFamilies; }

const FamilyInfo* FindFamily(int family) {
    if (family < 1 || family > kFamilyCount) return nullptr;
    return &kFamilies[static_cast<std::size_t>(family - 1)];
}

int PictureNumber(int family, int variant) {
    const FamilyInfo* info = FindFamily(family);
    if (!info || variant < 1 || variant > info->variantCount) return 0;
    return info->firstPicture + variant - 1;
}

FamilyVariant VariantOfPicture(int picture) {
    for (const FamilyInfo& f : kFamilies) {
        if (picture >= f.firstPicture && picture < f.firstPicture + f.variantCount)
            return {f.number, picture - f.firstPicture + 1};
    }
    return {0, 0};
}

std::string SchematicFileName(int picture) { return "a" + std::to_string(picture) + ".jpg"; }
std::string FormulaSheetFileName(int picture) { return "b" + std::to_string(picture) + ".jpg"; }

std::string SchematicHeading(int family, int variant) {
    const FamilyInfo* info = FindFamily(family);
    if (!info) return {};
    std::string_view title = info->title;
    if (title.starts_with(kCommonPrefix)) title.remove_prefix(kCommonPrefix.size());
    return std::string(title) + "-" + std::to_string(variant);
}

std::string FormulaSheetHeading(int family, int variant) {
    const FamilyInfo* info = FindFamily(family);
    if (!info) return {};
    return std::string(info->title) + "-" + std::to_string(variant) + "公式";
}

}  // namespace zerandi
