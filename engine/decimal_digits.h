#pragma once

#include <cstdint>

namespace zerandi {

// |x| rounded to 18 significant decimal digits (halves to even, on the exact
// binary value) as one integer: |x| ≈ significand × 10^(E − 18), with
// 10^17 ≤ significand < 10^18. x must be finite and not zero.
struct DecimalSignificand {
    std::uint64_t significand;
    int E;
};
DecimalSignificand EighteenDigitSignificand(double x);

// The same as digits: |x| ≈ 0.d1 d2 … d18 × 10^E.
struct DecimalDigits {
    char digits[18];
    int E;
};
DecimalDigits EighteenDigits(double x);

// The same through the standard library's scientific conversion; the
// reference that EighteenDigits must agree with.
DecimalDigits EighteenDigitsByToChars(double x);

}  // namespace zerandi
