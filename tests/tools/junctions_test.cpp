/*
 * Checks JunctionDots against a table of small schematics, each paired with the exact grid points
 * expected to carry a junction dot. Crossings, corners, parts in series and a terminal on a branch
 * expect no dot; only points where a third connection meets the others do.
 */
#include <gtest/gtest.h>

#include "schematic_junctions.h"

namespace zerandi::pictures {
// Lets gtest print a GridPoint as "(x, y)" in EXPECT_EQ failure messages instead of raw bytes.
void PrintTo(const GridPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace zerandi::pictures

namespace {

using namespace zerandi::pictures;

struct Case {
    const char* name;
    Schematic schematic;
    std::vector<GridPoint> dots;
};

TEST(JunctionDots, MarkOnlyPointsWhereThreeOrMoreConnectionsMeet) {
    const Case cases[] = {
        {"wire ending on another wire", {W({{0, 0}, {10, 0}}), W({{5, 0}, {5, 5}})}, {{5, 0}}},
        {"two wires crossing", {W({{0, 0}, {10, 0}}), W({{5, -5}, {5, 5}})}, {}},
        {"a corner", {W({{0, 0}, {5, 0}, {5, 5}})}, {}},
        {"resistor between two wires", {W({{0, 0}, {2, 0}}), R({2, 0}, {6, 0}, "R1"), W({{6, 0}, {8, 0}})}, {}},
        {"three parts at one point", {R({0, 0}, {0, 4}, "R1"), R({0, 4}, {0, 8}, "R2"), W({{0, 4}, {3, 4}})}, {{0, 4}}},
        {"terminal circle on a branch",
         {Port({0, 0}, "VCC", Side::Left), W({{0, 0}, {5, 0}}), R({0, 0}, {0, 4}, "R1")},
         {}},
        {"reference pin of the 431 at a wire's end", {U431({4, 0}), W({{0, 2}, {2, 2}})}, {}},
        {"reference pin of the 431 on a wire's middle", {U431({4, 0}), W({{0, 2}, {4, 2}})}, {{2, 2}}},
        {"transistor base on a divider", {Npn({4, 4}, "Q1"), W({{0, 4}, {4, 4}}), R({2, 4}, {2, 8}, "R2")}, {{2, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_EQ compares whole vectors, so count and order of the dots must both match what
        // JunctionDots returns.
        EXPECT_EQ(JunctionDots(c.schematic), c.dots);
    }
}

}  // namespace
