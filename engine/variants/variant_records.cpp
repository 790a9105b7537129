/*
 * Builds the table of families once, on first call, from each family's record function, checks its
 * order, and derives from it a flat list of every variant in picture order. FamilyRecords and
 * AllVariants hold function-local statics, so both are built on first use rather than during
 * static setup. AllVariants reads FamilyRecords, and each lookup indexes one or the other by a
 * number counted from 1.
 */
#include <stdexcept>
#include <string>

#include "families.h"

namespace zerandi::variants {

namespace {

// Checked once, when the records are first read: the families are numbered
// in order and every variant has at least one point.
std::array<FamilyRecord, kFamilyCount> Checked(std::array<FamilyRecord, kFamilyCount> families) {
    for (std::size_t i = 0; i < families.size(); ++i) {
        // Family i+1 must sit at index i, because FindFamilyRecord reaches a family at index
        // number − 1.
        if (families[i].number != static_cast<int>(i) + 1)
            throw std::logic_error("family record " + std::to_string(i + 1) + " is out of order");
        for (const VariantRecord& v : families[i].variants)
            if (v.points.empty())
                throw std::logic_error("a variant of family " + std::to_string(i + 1) + " has no point");
    }
    return families;
}

}  // namespace

const std::array<FamilyRecord, kFamilyCount>& FamilyRecords() {
    static const std::array<FamilyRecord, kFamilyCount> families = Checked({
        ReferenceCircuits(),
        OutputOverVoltage(),
        OutputUnderVoltage(),
        InputOverVoltage(),
        InputUnderVoltage(),
        PfcOverVoltage(),
        PfcUnderVoltage(),
        OverTemperature(),
        FanControl(),
        AuxiliarySupply(),
    });
    return families;
}

const std::vector<PlacedVariant>& AllVariants() {
    static const std::vector<PlacedVariant> all = [] {
        std::vector<PlacedVariant> placed;
        for (const FamilyRecord& f : FamilyRecords()) {
            int variant = 0;
            for (const VariantRecord& v : f.variants)
                placed.push_back({f.number, ++variant, static_cast<int>(placed.size()) + 1, &f, &v});
        }
        return placed;
    }();
    return all;
}

const FamilyRecord* FindFamilyRecord(int family) {
    if (family < 1 || family > kFamilyCount) return nullptr;
    return &FamilyRecords()[static_cast<std::size_t>(family - 1)];
}

const PlacedVariant* VariantAtPicture(int picture) {
    const std::vector<PlacedVariant>& all = AllVariants();
    if (picture < 1 || picture > static_cast<int>(all.size())) return nullptr;
    return &all[static_cast<std::size_t>(picture - 1)];
}

const PlacedVariant* FindVariant(int family, int variant) { return VariantAtPicture(PictureNumber(family, variant)); }

}  // namespace zerandi::variants
