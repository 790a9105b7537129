#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "design_inputs.h"

namespace zerandi {

// The quantities that formulas are written in. Each is bound either to an
// input field or to a fixed constant.
// Grouped as the rows of fields are.
// clang-format off
enum class Symbol : int {
    VREF, a,
    R1, R2, R3, R4, R5, R6, R7,
    Vzmin, Vz, Vzmax,
    VBE, VQBE,
    VCCmax, VCCmin, VOH, VOFF, VDD,
    RT,
    drift, temperature,
    VD1,
};
// clang-format on
inline constexpr int kSymbolCount = 23;

// The input a symbol reads: a numeric field's value times a factor, or a
// resistor's ohms. A fixed constant reads none.
struct SymbolSource {
    std::optional<NumField> field;
    double factor = 1;
    int resistor = 0;  // R<n> when 1..7
};

struct SymbolInfo {
    Symbol symbol;
    std::string_view name;           // as the formulas write it
    std::string_view meaning;        // Chinese description for formula sheets
    std::string_view unit;           // "V", "Ω", "%", "mV/℃", "℃" or empty
    std::optional<double> constant;  // value of a fixed constant (VD1)
    SymbolSource source;             // for every symbol that is no constant
};

const std::array<SymbolInfo, kSymbolCount>& Symbols();
const SymbolInfo& InfoOf(Symbol s);
std::optional<Symbol> FindSymbol(std::string_view name);

// Value of every symbol for one calculation.
using SymbolValues = std::array<double, kSymbolCount>;

// The numeric field a symbol reads (for a resistor its value field; its unit
// list is ResistorUnitField); none for a constant.
std::optional<NumField> FieldOf(Symbol s);

// The symbols that read resistor Rn's ohms: Rn itself, and RT, which reads
// the row of the resistor it stands in for. Empty outside 1..7.
const std::vector<Symbol>& SymbolsOfResistor(int n);

// Binds the symbols to the inputs by their sources: VREF = T1, a = U1 × 0.01,
// Rn = typed value × unit multiplier, Vzmin/Vz/Vzmax = T2/U2/G2, VBE = VQBE =
// T3, VCCmax = VOH = VOFF = VDD = T12, VCCmin = T13, RT = R5, drift = T4,
// temperature = U4, VD1 = 0.4.
SymbolValues BindSymbols(const DesignInputs& in);

inline double& At(SymbolValues& v, Symbol s) { return v[static_cast<std::size_t>(s)]; }
inline double At(const SymbolValues& v, Symbol s) { return v[static_cast<std::size_t>(s)]; }

}  // namespace zerandi
