/*
 * Holds the fixed table of formula symbols, one entry per Symbol in enum order, and answers every
 * lookup from it: by symbol, by name, by resistor number and by the input field a symbol reads.
 * BindSymbols walks the same table to turn one set of design inputs into a value array indexed by
 * Symbol. A new symbol needs its enum value, a matching kSymbolCount and a table row at the same
 * position.
 */
#include "symbols.h"

#include "table_order.h"

namespace zerandi {

namespace {

using F = NumField;

constexpr double kDiodeDrop = 0.4;

// Resistor 0 sends FieldOf and BindSymbols down the field path; the factor scales the typed value,
// e.g. U1 typed as 5 gives a = 0.05.
constexpr SymbolSource Field(NumField field, double factor = 1) { return {field, factor, 0}; }
// An empty field with n > 0 makes BindSymbols read the resistor's ohms rather than a field.
constexpr SymbolSource Resistor(int n) { return {std::nullopt, 1, n}; }

// RT reads resistor 5, so it follows the R5 row; T12 and T3 each feed several symbols.
constexpr std::array<SymbolInfo, kSymbolCount> kSymbols{{
    {Symbol::VREF, "VREF", "基准电压", "V", std::nullopt, Field(F::T1)},
    {Symbol::a, "a", "基准误差（百分数/100）", "", std::nullopt, Field(F::U1, 0.01)},
    {Symbol::R1, "R1", "电阻R1", "Ω", std::nullopt, Resistor(1)},
    {Symbol::R2, "R2", "电阻R2", "Ω", std::nullopt, Resistor(2)},
    {Symbol::R3, "R3", "电阻R3", "Ω", std::nullopt, Resistor(3)},
    {Symbol::R4, "R4", "电阻R4", "Ω", std::nullopt, Resistor(4)},
    {Symbol::R5, "R5", "电阻R5", "Ω", std::nullopt, Resistor(5)},
    {Symbol::R6, "R6", "电阻R6", "Ω", std::nullopt, Resistor(6)},
    {Symbol::R7, "R7", "电阻R7", "Ω", std::nullopt, Resistor(7)},
    {Symbol::Vzmin, "Vzmin", "稳压管电压最小值", "V", std::nullopt, Field(F::T2)},
    {Symbol::Vz, "Vz", "稳压管电压中心值", "V", std::nullopt, Field(F::U2)},
    {Symbol::Vzmax, "Vzmax", "稳压管电压最大值", "V", std::nullopt, Field(F::G2)},
    {Symbol::VBE, "VBE", "三极管基射极电压", "V", std::nullopt, Field(F::T3)},
    {Symbol::VQBE, "VQBE", "调整管Q1基射极电压", "V", std::nullopt, Field(F::T3)},
    {Symbol::VCCmax, "VCCmax", "VCC最大值", "V", std::nullopt, Field(F::T12)},
    {Symbol::VCCmin, "VCCmin", "VCC最小值", "V", std::nullopt, Field(F::T13)},
    {Symbol::VOH, "VOH", "比较器输出高电平", "V", std::nullopt, Field(F::T12)},
    {Symbol::VOFF, "VOFF", "关断信号电压", "V", std::nullopt, Field(F::T12)},
    {Symbol::VDD, "VDD", "供电电压", "V", std::nullopt, Field(F::T12)},
    {Symbol::RT, "RT", "热敏电阻阻值", "Ω", std::nullopt, Resistor(5)},
    {Symbol::drift, "drift", "稳压管温漂", "mV/℃", std::nullopt, Field(F::T4)},
    {Symbol::temperature, "temperature", "温度变化范围", "℃", std::nullopt, Field(F::U4)},
    {Symbol::VD1, "VD1", "二极管D1正向压降", "V", kDiodeDrop, {}},
}};

// InfoOf and At index by the enum's integer value, which is only right while entry i names Symbol
// i.
static_assert(InEnumOrder(kSymbols, &SymbolInfo::symbol), "kSymbols is indexed by Symbol");

}  // namespace

const std::array<SymbolInfo, kSymbolCount>& Symbols() { return kSymbols; }

const SymbolInfo& InfoOf(Symbol s) { return kSymbols[static_cast<std::size_t>(s)]; }

// Linear, exact match on the formula name; an unknown name gives nullopt.
std::optional<Symbol> FindSymbol(std::string_view name) {
    for (const SymbolInfo& info : kSymbols)
        if (info.name == name) return info.symbol;
    return std::nullopt;
}

std::optional<NumField> FieldOf(Symbol s) {
    const SymbolSource& source = InfoOf(s).source;
    // A resistor gives its typed-value field, not its ohms.
    if (source.resistor > 0) return ResistorValueField(source.resistor);
    return source.field;
}

const std::vector<Symbol>& SymbolsOfResistor(int n) {
    // Built once on first call; slot 0 stays empty, and slot 5 holds R5 and RT in table order.
    static const std::array<std::vector<Symbol>, 8> kByResistor = [] {
        std::array<std::vector<Symbol>, 8> by{};
        for (const SymbolInfo& info : kSymbols)
            if (info.source.resistor > 0) by[static_cast<std::size_t>(info.source.resistor)].push_back(info.symbol);
        return by;
    }();
    // Any n outside 1..7, e.g. 0 or 8, falls to the empty slot 0.
    return kByResistor[static_cast<std::size_t>(n >= 1 && n <= 7 ? n : 0)];
}

SymbolValues BindSymbols(const DesignInputs& in) {
    SymbolValues v{};
    for (const SymbolInfo& info : kSymbols) {
        const SymbolSource& source = info.source;
        double& value = At(v, info.symbol);
        // The constant is tested first because VD1's source has no field, so dereferencing it
        // would be invalid.
        if (info.constant) value = *info.constant;
        else if (source.resistor > 0) value = in.ResistorOhms(source.resistor);
        else value = in[*source.field] * source.factor;
    }
    return v;
}

}  // namespace zerandi
