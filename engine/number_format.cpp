#include "number_format.h"

#include "decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace zerandi {

namespace {

constexpr int kKeptDigitsMax = 4;
constexpr int kExponentFormFrom = 5;  // E > 4: magnitude 10000 or more

constexpr std::string_view kZero = "0.00";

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

    // |x| = 0.d1 d2 … d18 × 10^E
    const DecimalDigits expansion = EighteenDigits(x);
    const char* digits = expansion.digits;
    int E = expansion.E;

    const int K = std::min(kKeptDigitsMax, E + 2);
    if (K < 0) {
        out += kZero;
        return;
    }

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
    if (n == 0) {
        out += kZero;
        return;
    }

    if (x < 0) out += '-';
    if (E >= kExponentFormFrom) {
        out += kept[0];
        if (n > 1) {
            out += '.';
            out.append(kept + 1, kept + n);
        }
        out += 'E';
        char exponent[8];
        out.append(exponent, std::to_chars(exponent, exponent + sizeof exponent, E - 1).ptr);
        return;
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
}

}  // namespace zerandi
