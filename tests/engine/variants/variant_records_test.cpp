// Every variant record walked through every reader of it in the engine: the
// catalogue, the formula table, the input layout, the tolerance model and its
// trip functions, the design search and the SPICE netlist (the formula sheet
// and the schematic in tests/tools/variant_drawings_test.cpp). A piece missing
// from a record, or one that a reader would not use, is named with the record
// it belongs to.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/analysis/tolerance_model.h"
#include "engine/analysis/trip_function.h"
#include "engine/analysis/variant_capabilities.h"
#include "engine/catalogue.h"
#include "engine/design/solve_plan.h"
#include "engine/formula_table.h"
#include "engine/spice/spice_circuits.h"
#include "engine/spice/spice_netlist.h"
#include "engine/variant_layout.h"
#include "engine/variants/variant_record.h"

namespace zerandi::variants {
namespace {

std::string Where(const PlacedVariant& v) {
    return std::to_string(v.family) + "-" + std::to_string(v.variant) + " (picture " + std::to_string(v.picture) + ")";
}

// The symbols and the number literals that a variant's formulas read.
struct Read {
    std::set<Symbol> symbols;
    std::set<Symbol> centreSymbols;
    std::set<std::string> centreLiterals;
};

Read ReadBy(const VariantFormulas& f) {
    Read r;
    for (const PointFormulas& p : f.points) {
        for (const Expression* e : {&p.centre, &p.maximum, &p.minimum})
            r.symbols.insert(e->UsedSymbols().begin(), e->UsedSymbols().end());
        r.centreSymbols.insert(p.centre.UsedSymbols().begin(), p.centre.UsedSymbols().end());
        for (const Expression::Node& node : p.centre.Nodes())
            if (node.kind == Expression::NodeKind::Number) r.centreLiterals.insert(node.literal);
    }
    return r;
}

Symbol ResistorSymbol(int n) { return static_cast<Symbol>(static_cast<int>(Symbol::R1) + n - 1); }

bool TwoPoints(const VariantRecord& r) { return r.points.size() == 2; }

TEST(VariantRecords, CatalogueNumbersEveryRecordOnce) {
    ASSERT_EQ(static_cast<int>(AllVariants().size()), kPictureCount);
    int picture = 0;
    for (const FamilyRecord& f : FamilyRecords()) {
        SCOPED_TRACE(f.number);
        ASSERT_FALSE(f.variants.empty());
        const FamilyInfo* info = FindFamily(f.number);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->title, f.title);
        EXPECT_EQ(info->variantCount, static_cast<int>(f.variants.size()));
        EXPECT_EQ(info->firstPicture, picture + 1);
        for (std::size_t i = 0; i < f.variants.size(); ++i) {
            ++picture;
            const int variant = static_cast<int>(i) + 1;
            EXPECT_EQ(PictureNumber(f.number, variant), picture);
            const PlacedVariant* placed = FindVariant(f.number, variant);
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(placed->record, &f.variants[i]);
            EXPECT_EQ(placed->picture, picture);
            EXPECT_EQ(VariantAtPicture(picture), placed);
        }
    }
    EXPECT_EQ(VariantAtPicture(0), nullptr);
    EXPECT_EQ(VariantAtPicture(kPictureCount + 1), nullptr);
}

// The formula table, the layouts and the netlists list one entry per record,
// in picture order, and the same points.
TEST(VariantRecords, FormulasLayoutsAndNetlistsFollowTheRecords) {
    ASSERT_EQ(FormulaTable().size(), AllVariants().size());
    ASSERT_EQ(VariantLayouts().size(), AllVariants().size());
    ASSERT_EQ(spice::SpiceCircuits().size(), AllVariants().size());
    for (const PlacedVariant& v : AllVariants()) {
        SCOPED_TRACE(Where(v));
        const VariantRecord& r = *v.record;
        const VariantFormulas* f = FindFormulas(v.family, v.variant);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->points.size(), r.points.size());
        for (std::size_t i = 0; i < r.points.size(); ++i) {
            EXPECT_EQ(f->points[i].kind, r.points[i].kind);
            EXPECT_EQ(f->points[i].maximum.Text(), r.points[i].formulas.maximum);
        }
        if (TwoPoints(r)) {
            EXPECT_EQ(r.points[0].kind, PointKind::Recovery);
            EXPECT_EQ(r.points[1].kind, PointKind::Shutdown);
        } else {
            ASSERT_EQ(r.points.size(), 1u);
            EXPECT_EQ(r.points[0].kind, PointKind::Single);
            EXPECT_FALSE(r.diode) << "a diode limit needs two points";
        }

        const VariantLayout* layout = FindVariantLayout(v.family, v.variant);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->picture, v.picture);
        EXPECT_EQ(layout->rows.size(), r.layout.rows.size());
        // A preset sets a field that the layout shows.
        for (const Preset& p : r.layout.presets)
            EXPECT_TRUE(std::ranges::any_of(r.layout.rows, [&](const LayoutRow& row) {
                const std::vector<NumField> fields = InputsOfRow(row.kind).fields;
                return std::ranges::find(fields, p.field) != fields.end();
            })) << "a preset of a field no row shows";

        const spice::SpiceCircuit* circuit = spice::FindSpiceCircuit(v.family, v.variant);
        ASSERT_NE(circuit, nullptr);
        EXPECT_EQ(circuit->picture, v.picture);
        std::multiset<PointKind> trips, points;
        for (const Trip& t : r.spice.trips) trips.insert(t.kind);
        for (const PointRecord& p : r.points) points.insert(p.kind);
        EXPECT_EQ(trips, points) << "the netlist finds other points than the formulas give";
        EXPECT_FALSE(r.spice.elements.empty());
        EXPECT_TRUE(spice::WriteNetlist({v.family, v.variant, DesignInputs(), {}}).ok());
    }
}

// The trip order belongs to the families with two-point variants, the
// reduced hysteresis to two-point variants, and it equals the difference of
// the centre formulas, signed by the order.
TEST(VariantRecords, TripOrderAndReducedHysteresis) {
    for (const FamilyRecord& f : FamilyRecords()) {
        const bool twoPoints = std::ranges::any_of(f.variants, TwoPoints);
        EXPECT_EQ(f.hysteresisOrder.has_value(), twoPoints) << "family " << f.number;
    }
    // Resistors of different values, so that a form reading the wrong one shows.
    DesignInputs inputs;
    for (int n = 1; n <= 7; ++n) inputs.Set(ResistorValueField(n), 1 + 1.3 * n);
    const SymbolValues values = BindSymbols(inputs);
    for (const PlacedVariant& v : AllVariants()) {
        SCOPED_TRACE(Where(v));
        const VariantRecord& r = *v.record;
        if (!r.hysteresisForm) continue;
        ASSERT_TRUE(TwoPoints(r)) << "a reduced hysteresis without two points";
        const VariantFormulas& f = *FindFormulas(v.family, v.variant);
        const double recovery = f.points[0].centre.Evaluate(values).value;
        const double shutdown = f.points[1].centre.Evaluate(values).value;
        const double sign = *v.familyRecord->hysteresisOrder == HysteresisOrder::RecoveryMinusShutdown ? 1 : -1;
        const Expression form(r.hysteresisForm);
        const double reduced = form.Evaluate(values).value;
        EXPECT_NEAR(reduced, sign * (recovery - shutdown), 1e-9 * (std::abs(recovery) + std::abs(shutdown)));
        const Read read = ReadBy(f);
        for (Symbol s : form.UsedSymbols())
            EXPECT_TRUE(read.centreSymbols.count(s)) << InfoOf(s).name << " is read by no centre formula";
    }
}

// A tolerance rule names what the centre formulas read, and the model built
// from them carries it; a thermistor role goes with RT.
TEST(VariantRecords, ToleranceRulesMeetTheFormulas) {
    for (const PlacedVariant& v : AllVariants()) {
        SCOPED_TRACE(Where(v));
        const VariantRecord& r = *v.record;
        const Read read = ReadBy(*FindFormulas(v.family, v.variant));
        const analysis::ToleranceModel model =
            analysis::BuildToleranceModel(v.family, v.variant, DesignInputs(), analysis::ToleranceSettings{});
        for (const SymbolSpread& s : r.tolerance.spreads) {
            EXPECT_TRUE(read.centreSymbols.count(s.symbol)) << s.name << " is read by no centre formula";
            EXPECT_NE(model.Find(s.name), nullptr) << s.name;
        }
        for (const Allowance& a : r.tolerance.allowances) {
            EXPECT_TRUE(read.centreLiterals.count(std::string(a.literal))) << a.literal << " is in no centre formula";
            EXPECT_NE(model.Find(a.name), nullptr) << a.name;
        }
        EXPECT_EQ(analysis::TripFunction::All(model).size(), TwoPoints(r) ? 3u : 1u);

        const analysis::VariantCapabilities c = analysis::CapabilitiesOf(v.family, v.variant);
        EXPECT_EQ(c.thermistor, v.familyRecord->thermistor != ThermistorRole::None);
        if (c.thermistor) {
            EXPECT_TRUE(read.symbols.count(Symbol::RT) || r.unit == ResultUnit::Ohm);
        }
    }
}

// A search plan solves resistors that the formulas read, for goals that are
// points of the variant, and is the one the search finds.
TEST(VariantRecords, SolvePlansMeetTheFormulas) {
    std::size_t withPlan = 0;
    for (const PlacedVariant& v : AllVariants()) {
        SCOPED_TRACE(Where(v));
        const VariantRecord& r = *v.record;
        const design::SolvePlan* plan = design::FindSolvePlan(v.family, v.variant);
        ASSERT_EQ(plan != nullptr, r.solve.has_value());
        if (!plan) continue;
        ++withPlan;
        EXPECT_EQ(plan->steps.size(), r.solve->steps.size());
        const Read read = ReadBy(*FindFormulas(v.family, v.variant));
        for (int n : {plan->dividerTop, plan->dividerBottom})
            EXPECT_TRUE(read.symbols.count(ResistorSymbol(n))) << "divider R" << n;
        for (const SolveStep& step : plan->steps) {
            EXPECT_TRUE(read.symbols.count(ResistorSymbol(step.resistor))) << "R" << step.resistor;
            if (!step.goal) continue;
            switch (*step.goal) {
            case Goal::Single: EXPECT_FALSE(TwoPoints(r)); break;
            case Goal::Recovery:
            case Goal::Shutdown:
            case Goal::ShutdownOverRecovery: EXPECT_TRUE(TwoPoints(r)); break;
            }
        }
    }
    EXPECT_EQ(design::SolvePlans().size(), withPlan);
}

}  // namespace
}  // namespace zerandi::variants
