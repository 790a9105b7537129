#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include "engine/catalogue.h"
#include "engine/formula_table.h"
#include "engine/symbols.h"
#include "engine/variant_layout.h"

namespace zerandi {
namespace {

std::set<Symbol> SymbolsRead(const VariantFormulas& formulas) {
    std::set<Symbol> read;
    for (const PointFormulas& p : formulas.points)
        for (const Expression* e : {&p.centre, &p.maximum, &p.minimum})
            for (Symbol s : e->UsedSymbols()) read.insert(s);
    return read;
}

// What the row's label shows: the layout's caption, else the label's own
// without its trailing ": ".
std::string_view ShownCaption(const LayoutRow& row) {
    std::string_view caption = row.caption.empty() ? InitialCaption(row.kind) : row.caption;
    if (caption.ends_with(": ")) caption.remove_suffix(2);
    return caption;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A caption names a symbol by its name ("VZ" for Vz) or, for a quantity
// without a short name, by the end of its description ("温漂").
bool Names(std::string_view caption, Symbol s) {
    return SameIgnoringCase(caption, InfoOf(s).name) || InfoOf(s).meaning.ends_with(caption);
}

TEST(VariantLayout, OnePerPictureInOrder) {
    ASSERT_EQ(VariantLayouts().size(), static_cast<std::size_t>(kPictureCount));
    for (int k = 1; k <= kPictureCount; ++k) {
        const FamilyVariant fv = VariantOfPicture(k);
        const VariantLayout* layout = FindVariantLayout(fv.family, fv.variant);
        ASSERT_NE(layout, nullptr) << k;
        EXPECT_EQ(layout->picture, k);
        EXPECT_EQ(FindFormulas(fv.family, fv.variant)->family, fv.family) << k;
        EXPECT_EQ(FindFormulas(fv.family, fv.variant)->variant, fv.variant) << k;
    }
    for (auto [family, variant] : {std::pair{0, 1}, {1, 0}, {1, 4}, {11, 1}})
        EXPECT_EQ(FindVariantLayout(family, variant), nullptr) << family << "-" << variant;
}

// Every quantity a variant's formulas read comes from a field that its layout
// shows (a resistor's unit list along with its value), or is a constant.
TEST(VariantLayout, EverySymbolReadIsShown) {
    for (const VariantLayout& layout : VariantLayouts()) {
        const FamilyVariant fv = VariantOfPicture(layout.picture);
        std::set<NumField> shownFields;
        std::set<UnitField> shownUnits;
        for (const LayoutRow& row : layout.rows) {
            const RowInputs inputs = InputsOfRow(row.kind);
            shownFields.insert(inputs.fields.begin(), inputs.fields.end());
            if (inputs.unit) shownUnits.insert(*inputs.unit);
        }
        for (Symbol s : SymbolsRead(*FindFormulas(fv.family, fv.variant))) {
            SCOPED_TRACE(testing::Message() << "picture " << layout.picture << ", " << InfoOf(s).name);
            const std::optional<NumField> field = FieldOf(s);
            if (!field) {
                EXPECT_TRUE(InfoOf(s).constant);
                continue;
            }
            EXPECT_TRUE(shownFields.contains(*field));
            if (const int n = InfoOf(s).source.resistor; n > 0) {
                EXPECT_TRUE(shownUnits.contains(ResistorUnitField(n)));
            }
        }
    }
}

// Each shown row's caption names a quantity that the row's fields feed and the
// formulas read, so a row never stands under the wrong name or for nothing.
TEST(VariantLayout, EachRowCaptionNamesTheSymbolItFeeds) {
    for (const VariantLayout& layout : VariantLayouts()) {
        const FamilyVariant fv = VariantOfPicture(layout.picture);
        const std::set<Symbol> read = SymbolsRead(*FindFormulas(fv.family, fv.variant));
        for (const LayoutRow& row : layout.rows) {
            const RowInputs inputs = InputsOfRow(row.kind);
            if (inputs.fields.empty()) continue;  // a device picker
            const std::string_view caption = ShownCaption(row);
            SCOPED_TRACE(testing::Message() << "picture " << layout.picture << ", row " << caption);
            const bool named = std::ranges::any_of(read, [&](Symbol s) {
                const std::optional<NumField> field = FieldOf(s);
                return field && std::ranges::find(inputs.fields, *field) != inputs.fields.end() && Names(caption, s);
            });
            EXPECT_TRUE(named);
        }
    }
}

TEST(VariantLayout, RowsAndTheirInputs) {
    for (int label = 1; label <= 13; ++label) EXPECT_EQ(InputsOfRow(RowOfLabel(label)).label, label);
    EXPECT_EQ(InputsOfRow(RowKind::ReferencePicker).label, 0);
    EXPECT_EQ(ResistorOfRow(RowKind::R5), 5);
    EXPECT_EQ(ResistorOfRow(RowKind::Row12), 0);
    const RowInputs r7 = InputsOfRow(RowKind::R7);
    EXPECT_EQ(r7.fields, std::vector{NumField::T11});
    EXPECT_EQ(r7.unit, UnitField::U11);
    EXPECT_EQ(InitialCaption(RowKind::R7), "R7: ");
    EXPECT_EQ(InitialCaption(RowKind::Reference), "VREF");
}

}  // namespace
}  // namespace zerandi
