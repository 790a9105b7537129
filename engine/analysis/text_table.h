#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zerandi::analysis {

// Significant digits of the plain-text report, as the result box shows them.
inline constexpr int kReportDigits = 4;

// x with the given significant digits: fixed notation from 0.001 up to
// 999999 ("15.00", "0.01230", "100000"), exponent form outside ("1.500e-05").
std::string Significant(double x, int digits);
// The decimals that Significant gives x in fixed notation; none where it
// takes the exponent form (or x is not finite).
std::optional<int> SignificantDecimals(double x, int digits);
// x in fixed notation with the given decimals ("424.4", "0.0120").
std::string Fixed(double x, int decimals);
// x in the exponent form with the given significant digits ("1.500e-05").
std::string Scientific(double x, int digits);

// x in its unit, with the unit's usual prefix for ohms ("10.00 kΩ"); the
// unit "%" takes a fraction (0.01 → "1.000 %"); no unit gives the bare number.
std::string WithUnit(double x, std::string_view unit, int digits);

// The unit of a quantity or input as the formulas name it ("V", "Ω", "%", "℃"…);
// the reference tolerance a is a fraction shown in percent.
std::string_view UnitOf(std::string_view name);

// Columns to the display width of their widest cell, a CJK character counting
// two; cells of right-aligned columns are padded on the left.
class TextTable {
public:
    enum class Align { Left, Right };
    TextTable(std::vector<std::string> headers, std::vector<Align> aligns);
    void Add(std::vector<std::string> row);
    // Each line starts with the indent; no trailing blanks.
    std::string Render(std::string_view indent) const;
    const std::vector<std::vector<std::string>>& Rows() const { return rows_; }

private:
    std::vector<std::string> headers_;
    std::vector<Align> aligns_;
    std::vector<std::vector<std::string>> rows_;
};

std::size_t DisplayWidth(std::string_view utf8);

}  // namespace zerandi::analysis
