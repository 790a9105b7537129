#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace zerandi::analysis {

// A closed range of reals, [lo, hi], that is known to hold a value. Every
// operation rounds its bounds outward, so the result holds the exact real
// result whatever rounding the double arithmetic did: the rounded bound is
// moved a further two units in the last place away from the range. An
// unknown value is the whole line [−∞, +∞].
// Interval{} is [0, 0]; a default-initialised Interval is left undefined, so
// that arrays of them cost nothing until they are written.
struct Interval {
    double lo;
    double hi;

    static Interval Point(double x) { return {x, x}; }
    static Interval Everything() {
        return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    }
    bool ContainsZero() const { return lo <= 0 && hi >= 0; }
    bool Bounded() const { return std::isfinite(lo) && std::isfinite(hi); }
    double Width() const { return hi - lo; }
    double Mid() const { return lo + (hi - lo) / 2; }
    double Magnitude() const { return std::max(std::abs(lo), std::abs(hi)); }
};

namespace interval_detail {

// At least one unit in the last place below (above) x, however x was rounded.
inline double Down(double x) {
    if (std::isnan(x)) return -std::numeric_limits<double>::infinity();
    if (x == std::numeric_limits<double>::infinity()) return std::numeric_limits<double>::max();
    return x - (std::abs(x) * 0x1p-51 + std::numeric_limits<double>::denorm_min());
}
inline double Up(double x) {
    if (std::isnan(x)) return std::numeric_limits<double>::infinity();
    if (x == -std::numeric_limits<double>::infinity()) return std::numeric_limits<double>::lowest();
    return x + (std::abs(x) * 0x1p-51 + std::numeric_limits<double>::denorm_min());
}

}  // namespace interval_detail

inline Interval operator+(Interval a, Interval b) {
    return {interval_detail::Down(a.lo + b.lo), interval_detail::Up(a.hi + b.hi)};
}
inline Interval operator-(Interval a, Interval b) {
    return {interval_detail::Down(a.lo - b.hi), interval_detail::Up(a.hi - b.lo)};
}
inline Interval operator*(Interval a, Interval b) {
    // 0 × ∞ is taken as 0: a factor known to be exactly zero wins.
    auto product = [](double x, double y) { return x == 0 || y == 0 ? 0.0 : x * y; };
    const double p1 = product(a.lo, b.lo), p2 = product(a.lo, b.hi), p3 = product(a.hi, b.lo), p4 = product(a.hi, b.hi);
    return {interval_detail::Down(std::min({p1, p2, p3, p4})), interval_detail::Up(std::max({p1, p2, p3, p4}))};
}
// The divisor must not contain zero; the caller checks.
inline Interval operator/(Interval a, Interval b) {
    const double q1 = a.lo / b.lo, q2 = a.lo / b.hi, q3 = a.hi / b.lo, q4 = a.hi / b.hi;
    return {interval_detail::Down(std::min({q1, q2, q3, q4})), interval_detail::Up(std::max({q1, q2, q3, q4}))};
}
inline Interval Hull(Interval a, Interval b) { return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)}; }

}  // namespace zerandi::analysis
