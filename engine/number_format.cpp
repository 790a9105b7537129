/*
 * Formats one result double as text. NaN, the infinities and zero get fixed text. Any other value
 * has its 18-digit decimal significand cut to at most four significant digits and no digit below
 * the hundredths, rounded half away from zero, with trailing zeros dropped. It is then written in
 * fixed notation with two decimals, or from 10000 up as a mantissa with an E exponent.
 */
#include "number_format.h"

#include "decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace zerandi {

namespace {

constexpr int kKeptDigitsMax = 4;
constexpr int kExponentFormFrom = 5;  // E > 4: magnitude 10000 or more

constexpr std::string_view kZero = "0.00";

constexpr std::uint64_t kPowers[] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL,
                                     100000000000000000ULL};

}  // namespace

std::string FormatResultNumber(double x) {
    std::string out;
    AppendResultNumber(out, x);
    return out;
}

void AppendResultNumber(std::string& out, double x) {
    if (std::isnan(x)) {
        out += "NAN";
        return;
    }
    if (std::isinf(x)) {
        out += x < 0 ? "-INF" : "INF";
        return;
    }
    if (x == 0) {
        out += kZero;
        return;
    }

    // |x| = 0.d1 d2 … d18 × 10^E, the 18 digits as one integer
    const DecimalSignificand expansion = EighteenDigitSignificand(x);
    int E = expansion.E;

    // K is the number of digits kept: at most four, and none past the hundredths, which is digit
    // E+2 of 0.d1d2… × 10^E. For 3.14159, E is 1 and K is 3.
    const int K = std::min(kKeptDigitsMax, E + 2);
    // E of -3 or less means |x| is below 0.001, which cannot reach the hundredths. A negative
    // value here prints as 0.00 without its sign.
    if (K < 0) {
        out += kZero;
        return;
    }

    // d1 … dK and the digit after them, rounded half away from zero.
    const std::uint64_t leading = expansion.significand / kPowers[17 - K];
    std::uint64_t kept = leading / 10;
    int n = K;
    // With K of 0, only d1 decides: 0.005 has leading 5, kept becomes 1, which equals kPowers[0].
    // The carry path then gives n 1 and E -1, which prints "0.01".
    if (leading % 10 >= 5) {
        ++kept;
        if (kept == kPowers[K]) {  // the carry ran past d1
            kept = 1;
            n = 1;
            ++E;
        }
    }
    // Dropping trailing zeros makes n count the digits actually written. Fixed form pads with '0'
    // anyway, so this shortens exponent form: 12000 keeps 1200, becomes 12 with n 2, and prints
    // "1.2E4".
    while (n > 0 && kept % 10 == 0) {
        kept /= 10;
        --n;
    }
    // Reached when nothing rounded up from K of 0, for example 0.004, so kept stayed 0.
    if (n == 0) {
        out += kZero;
        return;
    }
    char digits[kKeptDigitsMax];
    for (int i = n - 1; i >= 0; --i, kept /= 10) digits[i] = static_cast<char>('0' + kept % 10);

    char text[32];
    char* p = text;
    if (x < 0) *p++ = '-';
    if (E >= kExponentFormFrom) {
        *p++ = digits[0];
        if (n > 1) {
            *p++ = '.';
            p = std::copy(digits + 1, digits + n, p);
        }
        *p++ = 'E';
        // 0.d1d2… × 10^E equals d1.d2… × 10^(E-1), hence the exponent E-1.
        p = std::to_chars(p, text + sizeof text, E - 1).ptr;
    } else {
        // Digit at 1-based position q of 0.d1 d2 …, "0" past the kept ones.
        auto digit = [&](int q) { return (q >= 1 && q <= n) ? digits[q - 1] : '0'; };
        // The integer part is E digits, or a single 0 when E ≤ 0, followed by two decimals. For
        // 3.14159, kept is 314 and the text is "3.14".
        if (E <= 0) *p++ = '0';
        for (int q = 1; q <= E; ++q) *p++ = digit(q);
        *p++ = '.';
        *p++ = digit(E + 1);
        *p++ = digit(E + 2);
    }
    out.append(text, p);
}

}  // namespace zerandi
