#include "symbols.h"

namespace zerandi {

namespace {

constexpr double kDiodeDrop = 0.4;

constexpr std::array<SymbolInfo, kSymbolCount> kSymbols{{
    {Symbol::VREF, "VREF", "基准电压", "V", std::nullopt},
    {Symbol::a, "a", "基准误差（百分数/100）", "", std::nullopt},
    {Symbol::R1, "R1", "电阻R1", "Ω", std::nullopt},
    {Symbol::R2, "R2", "电阻R2", "Ω", std::nullopt},
    {Symbol::R3, "R3", "电阻R3", "Ω", std::nullopt},
    {Symbol::R4, "R4", "电阻R4", "Ω", std::nullopt},
    {Symbol::R5, "R5", "电阻R5", "Ω", std::nullopt},
    {Symbol::R6, "R6", "电阻R6", "Ω", std::nullopt},
    {Symbol::R7, "R7", "电阻R7", "Ω", std::nullopt},
    {Symbol::Vzmin, "Vzmin", "稳压管电压最小值", "V", std::nullopt},
    {Symbol::Vz, "Vz", "稳压管电压中心值", "V", std::nullopt},
    {Symbol::Vzmax, "Vzmax", "稳压管电压最大值", "V", std::nullopt},
    {Symbol::VBE, "VBE", "三极管基射极电压", "V", std::nullopt},
    {Symbol::VQBE, "VQBE", "调整管Q1基射极电压", "V", std::nullopt},
    {Symbol::VCCmax, "VCCmax", "VCC最大值", "V", std::nullopt},
    {Symbol::VCCmin, "VCCmin", "VCC最小值", "V", std::nullopt},
    {Symbol::VOH, "VOH", "比较器输出高电平", "V", std::nullopt},
    {Symbol::VOFF, "VOFF", "关断信号电压", "V", std::nullopt},
    {Symbol::VDD, "VDD", "供电电压", "V", std::nullopt},
    {Symbol::RT, "RT", "热敏电阻阻值", "Ω", std::nullopt},
    {Symbol::drift, "drift", "稳压管温漂", "mV/℃", std::nullopt},
    {Symbol::temperature, "temperature", "温度变化范围", "℃", std::nullopt},
    {Symbol::VD1, "VD1", "二极管D1正向压降", "V", kDiodeDrop},
}};

}  // namespace

const std::array<SymbolInfo, kSymbolCount>& Symbols() { return kSymbols; }

const SymbolInfo& InfoOf(Symbol s) { return kSymbols[static_cast<std::size_t>(s)]; }

std::optional<Symbol> FindSymbol(std::string_view name) {
    for (const SymbolInfo& info : kSymbols)
        if (info.name == name) return info.symbol;
    return std::nullopt;
}

SymbolValues BindSymbols(const DesignInputs& in) {
    SymbolValues v{};
    At(v, Symbol::VREF) = in[NumField::T1];
    At(v, Symbol::a) = in[NumField::U1] * 0.01;
    for (int n = 1; n <= kResistorCount; ++n)
        v[static_cast<std::size_t>(Symbol::R1) + static_cast<std::size_t>(n - 1)] = in.ResistorOhms(n);
    At(v, Symbol::Vzmin) = in[NumField::T2];
    At(v, Symbol::Vz) = in[NumField::U2];
    At(v, Symbol::Vzmax) = in[NumField::G2];
    At(v, Symbol::VBE) = in[NumField::T3];
    At(v, Symbol::VQBE) = in[NumField::T3];
    At(v, Symbol::VCCmax) = in[NumField::T12];
    At(v, Symbol::VCCmin) = in[NumField::T13];
    At(v, Symbol::VOH) = in[NumField::T12];
    At(v, Symbol::VOFF) = in[NumField::T12];
    At(v, Symbol::VDD) = in[NumField::T12];
    At(v, Symbol::RT) = in.ResistorOhms(5);
    At(v, Symbol::drift) = in[NumField::T4];
    At(v, Symbol::temperature) = in[NumField::U4];
    At(v, Symbol::VD1) = kDiodeDrop;
    return v;
}

}  // namespace zerandi
