#include <gtest/gtest.h>

#include "engine/order_check.h"

namespace zerandi {
namespace {

DesignInputs With(std::initializer_list<std::pair<NumField, double>> values) {
    DesignInputs in;
    for (const auto& [field, value] : values) in.Set(field, value);
    return in;
}

std::vector<OrderWarning> Check(int family, int variant, const DesignInputs& in) {
    return CheckOrder(family, variant, in, Calculate(family, variant, in));
}

TEST(CheckOrder, NamesTheInputsAVariantReadsOutOfOrder) {
    // The zener's minimum, centre and maximum typed backwards.
    const auto zener = Check(2, 1, With({{NumField::T2, 200}, {NumField::U2, 5}, {NumField::G2, 1}}));
    ASSERT_GE(zener.size(), 1u);
    EXPECT_EQ(zener[0].kind, OrderWarningKind::InputsOutOfOrder);
    ASSERT_EQ(zener[0].inputs.size(), 3u);
    EXPECT_EQ(zener[0].inputs[0].symbol, Symbol::Vzmin);
    EXPECT_EQ(zener[0].inputs[0].value, 200);
    EXPECT_EQ(zener[0].inputs[2].symbol, Symbol::Vzmax);
    // The report's own corners then break too: maximum below minimum.
    ASSERT_EQ(zener.size(), 2u);
    EXPECT_EQ(zener[1].kind, OrderWarningKind::PointOutOfOrder);
    EXPECT_LT(zener[1].point.maximum, zener[1].point.minimum);

    // Equal values are in order; a variant that does not read the zener says nothing of it.
    EXPECT_TRUE(Check(2, 1, With({{NumField::T2, 5}, {NumField::U2, 5}, {NumField::G2, 5}})).empty());
    EXPECT_TRUE(Check(1, 2, With({{NumField::T2, 200}, {NumField::U2, 5}, {NumField::G2, 1}})).empty());
}

TEST(CheckOrder, NamesAPointWhoseMinimumLiesAboveItsCentre) {
    // Consistent inputs whose fixed corner formulas do not bound the centre.
    DesignInputs in = With({{NumField::T1, 50},
                            {NumField::U1, 0},
                            {NumField::T6, 10000000},
                            {NumField::T9, 490000},
                            {NumField::T12, 500},
                            {NumField::T13, 14.4513}});
    in.SetUnit(UnitField::U9, 0);
    const auto warnings = Check(4, 2, in);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, OrderWarningKind::PointOutOfOrder);
    EXPECT_GT(warnings[0].point.minimum, warnings[0].point.centre);

    // A fault leaves only what the inputs say.
    Calculation fault;
    fault.fault = FpFault::DivisionByZero;
    EXPECT_TRUE(CheckOrder(4, 2, in, fault).empty());
}

TEST(WriteOrderWarnings, CodesNamesFieldsAndValues) {
    JsonWriter json;
    WriteOrderWarnings(json, {{OrderWarningKind::InputsOutOfOrder, {{Symbol::VCCmin, 15}, {Symbol::VCCmax, 10}}, {}},
                              {OrderWarningKind::PointOutOfOrder, {}, {PointKind::Recovery, 2, 1, 3}}});
    EXPECT_EQ(json.Text(), R"([{"code":"inputs_out_of_order","inputs":[{"name":"VCCmin","field":"T13","value":15},)"
                           R"({"name":"VCCmax","field":"T12","value":10}]},)"
                           R"({"code":"point_out_of_order","point":"recovery","centre":2,"max":1,"min":3}])");
}

}  // namespace
}  // namespace zerandi
