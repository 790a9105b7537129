#pragma once

#include <string>

namespace zerandi {

// Text of one result value: fixed notation with two decimals and at most four
// significant digits, exponent form ("1.235E4") from 10000 up. Rounding acts on
// the 18-significant-digit decimal expansion of the double, halves away from zero.
std::string FormatResultNumber(double x);
// The same text, appended to out.
void AppendResultNumber(std::string& out, double x);

}  // namespace zerandi
