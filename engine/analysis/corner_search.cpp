/*
 * Evaluates a trip function at every corner of its toleranced quantities, with each quantity at
 * its low or high end, and records the highest and lowest values, the corners that give them, and
 * any floating-point faults. A corner is a bit mask over function.Quantities(). DescribeCorner and
 * CornerLabel read a mask in the same order, so they need the CornerSearch that produced it.
 * Divisor signs collected across all corners decide poleInside.
 */
#include "corner_search.h"

namespace zerandi::analysis {

CornerSearch SearchCorners(const ToleranceModel& model, const TripFunction& function) {
    CornerSearch s;
    s.quantities = function.Quantities();
    const auto n = static_cast<int>(s.quantities.size());
    // Beyond the limit, the search returns with exhaustive false and corners 0. The limit caps the
    // work at 2^14 = 16384 evaluations.
    if (n > kMaxCornerQuantities) return s;
    s.exhaustive = true;

    std::vector<double> slots = model.nominalSlots;
    // There is one sign record per term, sized to its divisions and kept across all corners, so a
    // divisor that is positive at one corner and negative at another is caught.
    std::vector<DivisorSigns> signs;
    for (const TripFunction::Term& t : function.Terms())
        signs.push_back({std::vector<unsigned char>(static_cast<std::size_t>(t.program->DivisionCount()), 0)});

    std::vector<double> termValues(function.Terms().size());
    s.corners = 1u << n;
    for (std::uint32_t corner = 0; corner < s.corners; ++corner) {
        // Each corner starts from the nominal slot values, not from the values the previous corner
        // left behind.
        for (int index : s.quantities) {
            const auto slot = static_cast<std::size_t>(model.quantities[static_cast<std::size_t>(index)].slot);
            slots[slot] = model.nominalSlots[slot];
        }
        for (int i = 0; i < n; ++i) {
            const Quantity& q = model.quantities[static_cast<std::size_t>(s.quantities[static_cast<std::size_t>(i)])];
            // With n = 2, corner 2 (binary 10) puts quantity 0 at its low end and quantity 1 at
            // its high end.
            ApplyQuantity(q, (corner >> i) & 1 ? q.high : q.low, slots.data());
        }
        FpFault fault = FpFault::None;
        // Evaluation stops at the first term that faults. Combine still runs, but a faulting
        // corner's value is discarded just below.
        for (std::size_t t = 0; t < function.Terms().size() && fault == FpFault::None; ++t) {
            const Evaluation e = function.Terms()[t].program->Evaluate(slots.data(), &signs[t]);
            fault = e.fault;
            termValues[t] = e.value;
        }
        const double value = function.Combine(termValues.data());
        if (fault != FpFault::None) {
            // Every fault is counted, but only the first fault's kind and corner are kept.
            // Faulting corners never affect the maximum or minimum.
            if (s.faults++ == 0) s.firstFault = fault, s.firstFaultCorner = corner;
            continue;
        }
        // The first valid corner sets both extremes. Strict comparisons mean that on a tie the
        // earlier corner is kept.
        if (!s.found || value > s.maximum) s.maximum = value, s.maximumCorner = corner;
        if (!s.found || value < s.minimum) s.minimum = value, s.minimumCorner = corner;
        s.found = true;
    }
    for (const DivisorSigns& d : signs) s.poleInside = s.poleInside || d.ChangesSign();
    return s;
}

std::vector<std::pair<std::string, char>> DescribeCorner(const std::vector<Quantity>& quantities,
                                                         const CornerSearch& search, std::uint32_t corner) {
    std::vector<std::pair<std::string, char>> described;
    // Bit i set gives '+' (high end); bit i clear gives '-'.
    for (std::size_t i = 0; i < search.quantities.size(); ++i)
        described.emplace_back(quantities[static_cast<std::size_t>(search.quantities[i])].name,
                               (corner >> i) & 1 ? '+' : '-');
    return described;
}

std::string CornerLabel(const std::vector<Quantity>& quantities, const CornerSearch& search, std::uint32_t corner) {
    std::string label;
    for (const auto& [name, sign] : DescribeCorner(quantities, search, corner))
        label += (label.empty() ? "" : " ") + name + sign;
    return label;
}

}  // namespace zerandi::analysis
