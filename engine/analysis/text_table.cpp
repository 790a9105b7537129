/*
 * Formats numbers and text for the reports. Numbers are printed with std::to_chars, so the output
 * does not depend on locale. Significant picks fixed or scientific notation from the exponent
 * after rounding, and WithUnit adds units and ohm prefixes. TextTable pads each column to its
 * widest display width, counting East Asian wide characters as two columns, and renders headers
 * and rows line by line.
 */
#include "text_table.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "engine/symbols.h"
#include "tolerance_model.h"

namespace zerandi::analysis {

namespace {

struct Prefix {
    double scale;
    const char* text;
};
// Largest first, so 2.2e6 Ω at three digits is written "2.20 MΩ"; values under 1000 keep the bare
// unit.
constexpr Prefix kOhmPrefixes[] = {{1e6, "M"}, {1e3, "k"}};

// Allowances the tolerance model adds beside the formula symbols (Vopto, VZ3)
// are voltages.
constexpr std::string_view kAllowanceUnit = "V";

// Locale-independent, whatever the program's locale says about decimal points.
std::string Printed(std::chars_format format, int precision, double x) {
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision).ptr;
    return std::string(buffer, end);
}

// Code-point ranges that DisplayWidth counts as two columns wide.
bool WideCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

}  // namespace

std::optional<int> SignificantDecimals(double x, int digits) {
    digits = std::clamp(digits, 1, 17);
    if (!std::isfinite(x)) return std::nullopt;
    // Zero has no exponent, so it gets digits − 1 decimals: 0 at four digits is "0.000".
    if (x == 0) return digits - 1;
    // The exponent after rounding, which can carry into the next decade (9.9996 → 10.00).
    const std::string scientific = Printed(std::chars_format::scientific, digits - 1, x);
    int exponent = 0;
    // The exponent follows the 'e'; a leading '+' is skipped because from_chars does not accept
    // it.
    const std::string_view e(scientific.c_str() + scientific.find('e') + 1);
    std::from_chars(e.data() + (e.front() == '+' ? 1 : 0), e.data() + e.size(), exponent);
    // Outside 1e-3 to 1e5 the caller falls back to scientific notation.
    if (exponent < -3 || exponent > 5) return std::nullopt;
    // 9.9996 at four digits prints as 1.000e+01, exponent 1, so 2 decimals give "10.00"; 123456 at
    // four digits gets 0 decimals.
    return std::max(0, digits - 1 - exponent);
}

std::string Fixed(double x, int decimals) { return Printed(std::chars_format::fixed, std::max(0, decimals), x); }

std::string Scientific(double x, int digits) {
    return Printed(std::chars_format::scientific, std::clamp(digits, 1, 17) - 1, x);
}

std::string Significant(double x, int digits) {
    digits = std::clamp(digits, 1, 17);
    // NaN and the infinities are written as words before any exponent is read.
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-∞" : "∞";
    if (const std::optional<int> decimals = SignificantDecimals(x, digits)) return Fixed(x, *decimals);
    return Scientific(x, digits);
}

std::string WithUnit(double x, std::string_view unit, int digits) {
    // A "%" quantity is a fraction: 0.0125 at three digits reads "1.25 %".
    if (unit == "%") return Significant(x * 100, digits) + " %";
    if (unit == "Ω") {
        for (const Prefix& p : kOhmPrefixes)
            if (std::fabs(x) >= p.scale) return Significant(x / p.scale, digits) + " " + p.text + "Ω";
    }
    if (unit.empty()) return Significant(x, digits);
    return Significant(x, digits) + " " + std::string(unit);
}

std::string_view UnitOf(std::string_view name) {
    if (IsDrift(name)) return "";  // a factor on its part
    const std::optional<Symbol> symbol = FindSymbol(name);
    // Names not among the formula symbols are the model's allowances, which are voltages.
    if (!symbol) return kAllowanceUnit;
    if (*symbol == Symbol::a) return "%";
    return InfoOf(*symbol).unit;
}

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The sequence length comes from the lead byte, and the mask strips its marker bits: a
        // 0xE4 lead keeps its low four bits.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        auto c = static_cast<char32_t>(length == 1 ? lead : lead & (0x3F >> (length - 1)));
        // A sequence cut short at the end of the string stops at its last byte.
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        width += WideCharacter(c) ? 2u : 1u;
        i += static_cast<std::size_t>(length);
    }
    return width;
}

TextTable::TextTable(std::vector<std::string> headers, std::vector<Align> aligns)
    : headers_(std::move(headers)), aligns_(std::move(aligns)) {
    // Columns without an alignment default to right-aligned.
    aligns_.resize(headers_.size(), Align::Right);
}

void TextTable::Add(std::vector<std::string> row) {
    // Rows are padded or cut to the header count, so Render can index every column of every row.
    row.resize(headers_.size());
    rows_.push_back(std::move(row));
}

std::string TextTable::Render(std::string_view indent) const {
    std::vector<std::size_t> widths(headers_.size());
    for (std::size_t c = 0; c < headers_.size(); ++c) {
        widths[c] = DisplayWidth(headers_[c]);
        for (const auto& row : rows_) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    std::string out;
    auto line = [&](const std::vector<std::string>& cells) {
        std::string text(indent);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const std::string pad(widths[c] - DisplayWidth(cells[c]), ' ');
            // Columns are separated by two spaces, and trailing spaces are trimmed from each line,
            // so a left-aligned last column leaves none behind.
            if (c > 0) text += "  ";
            text += aligns_[c] == Align::Right ? pad + cells[c] : cells[c] + pad;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out += text + "\n";
    };
    line(headers_);
    for (const auto& row : rows_) line(row);
    return out;
}

}  // namespace zerandi::analysis
