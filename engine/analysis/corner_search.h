#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "trip_function.h"

namespace zerandi::analysis {

inline constexpr int kMaxCornerQuantities = 14;

// Every combination of the extremes of a function's quantities. Bit i of a
// corner mask is set when quantity Quantities()[i] is at its high ("+") end.
struct CornerSearch {
    bool exhaustive = false;  // false: more than kMaxCornerQuantities, nothing searched
    std::vector<int> quantities;
    std::uint32_t corners = 0;
    std::uint32_t faults = 0;  // corners where the formula stops with a fault
    FpFault firstFault = FpFault::None;
    std::uint32_t firstFaultCorner = 0;
    // A divisor changes sign between corners: the function has a pole inside
    // the tolerance box and its true extremes are unbounded.
    bool poleInside = false;
    bool found = false;  // at least one corner gave a value
    double maximum = 0;
    double minimum = 0;
    std::uint32_t maximumCorner = 0;
    std::uint32_t minimumCorner = 0;
};

CornerSearch SearchCorners(const ToleranceModel& model, const TripFunction& function);

// ("R1", '+'), ("VREF", '-'), … for one corner mask.
std::vector<std::pair<std::string, char>> DescribeCorner(const std::vector<Quantity>& quantities,
                                                         const CornerSearch& search, std::uint32_t corner);

// "R1+ R2- VREF+" for one corner mask; empty when nothing varies.
std::string CornerLabel(const std::vector<Quantity>& quantities, const CornerSearch& search, std::uint32_t corner);

}  // namespace zerandi::analysis
