#include "number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zerandi {

namespace {

constexpr int kSignificantDigits = 18;
constexpr int kKeptDigitsMax = 4;
constexpr int kExponentFormFrom = 5;  // E > 4: magnitude 10000 or more

const std::string kZero = "0.00";

}  // namespace

std::string FormatResultNumber(double x) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    if (x == 0) return kZero;

    // |x| = 0.d1 d2 … d18 × 10^E
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific,
                             kSignificantDigits - 1);
    *res.ptr = '\0';
    char digits[kSignificantDigits];
    digits[0] = buf[0];
    std::copy(buf + 2, buf + 1 + kSignificantDigits, digits + 1);
    const char* exp = std::find(buf, res.ptr, 'e') + 1;
    int e10 = 0;
    std::from_chars(*exp == '+' ? exp + 1 : exp, res.ptr, e10);
    int E = e10 + 1;

    const int K = std::min(kKeptDigitsMax, E + 2);
    if (K < 0) return kZero;

    char kept[kKeptDigitsMax];
    int n = K;
    std::copy(digits, digits + K, kept);
    if (digits[K] >= '5') {
        int i = K - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            kept[0] = '1';  // carry ran past d1
            n = 1;
            ++E;
        }
    }
    while (n > 0 && kept[n - 1] == '0') --n;
    if (n == 0) return kZero;

    std::string out;
    if (x < 0) out += '-';
    if (E >= kExponentFormFrom) {
        out += kept[0];
        if (n > 1) {
            out += '.';
            out.append(kept + 1, kept + n);
        }
        out += 'E';
        out += std::to_string(E - 1);
        return out;
    }
    // Digit at 1-based position p of 0.d1 d2 …, "0" past the kept ones.
    auto digit = [&](int p) { return (p >= 1 && p <= n) ? kept[p - 1] : '0'; };
    if (E <= 0) {
        out += '0';
    } else {
        for (int p = 1; p <= E; ++p) out += digit(p);
    }
    out += '.';
    out += digit(E + 1);
    out += digit(E + 2);
    return out;
}

}  // namespace zerandi
