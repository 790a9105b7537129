#pragma once

namespace zerandi {

// |x| rounded to 18 significant decimal digits (halves to even, on the exact
// binary value): |x| ≈ 0.d1 d2 … d18 × 10^E. x must be finite and not zero.
struct DecimalDigits {
    char digits[18];
    int E;
};
DecimalDigits EighteenDigits(double x);

// The same through the standard library's scientific conversion; the
// reference that EighteenDigits must agree with.
DecimalDigits EighteenDigitsByToChars(double x);

}  // namespace zerandi
