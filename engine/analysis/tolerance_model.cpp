#include "tolerance_model.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/symbols.h"
#include "engine/variants/variant_record.h"

namespace zerandi::analysis {

namespace {

// A bound worked out from typed figures (0.4 − 0.1, 2.5 × 0.99) carries the
// rounding of binary arithmetic in its last bits (0.30000000000000004).
// Fifteen significant digits are what a double holds of any decimal, so
// rounding to them gives back the decimal the figures stand for, and
// exports show the bound as a person would write it.
double AsDecimal(double x) {
    if (!std::isfinite(x)) return x;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 14);
    double decimal = x;
    std::from_chars(text, written.ptr, decimal);
    return decimal;
}

}  // namespace

Quantity RelativeQuantity(std::string name, int slot, double nominal, double fraction) {
    const double size = std::abs(nominal);
    const double down = size * std::min(fraction, 1 - kMinRelativeFactor);
    return {std::move(name),
            slot,
            nominal,
            AsDecimal(nominal - down),
            AsDecimal(nominal + size * fraction),
            nominal,
            size * fraction / 3};
}

Quantity AbsoluteQuantity(std::string name, int slot, double nominal, double spread) {
    spread = std::abs(spread);
    return {std::move(name), slot, nominal, AsDecimal(nominal - spread), AsDecimal(nominal + spread), nominal, spread / 3};
}

Quantity RangeQuantity(std::string name, int slot, double nominal, double limitA, double limitB) {
    const double low = AsDecimal(std::min(limitA, limitB)), high = AsDecimal(std::max(limitA, limitB));
    return {std::move(name), slot, nominal, low, high, (low + high) / 2, (high - low) / 6};
}

namespace {

struct RuleContext {
    const SymbolValues& values;
    const ToleranceSettings& settings;
    double Value(Symbol s) const { return At(values, s); }
};

using SpreadRule = Quantity (*)(const RuleContext&, std::string name, int slot);

double NominalOf(const RuleContext& c, int slot) { return c.values[static_cast<std::size_t>(slot)]; }

int ResistorNumber(int slot) { return slot - static_cast<int>(Symbol::R1) + 1; }

Quantity ResistorSpread(const RuleContext& c, std::string name, int slot) {
    return RelativeQuantity(std::move(name), slot, NominalOf(c, slot),
                            c.settings.ResistorTolerancePercent(ResistorNumber(slot)) / 100);
}
Quantity ThermistorSpread(const RuleContext& c, std::string name, int slot) {
    return RelativeQuantity(std::move(name), slot, NominalOf(c, slot), c.settings.thermistor.r25TolerancePercent / 100);
}
// VREF carries its own tolerance; a is never varied on its own.
Quantity ReferenceSpread(const RuleContext& c, std::string name, int slot) {
    return RelativeQuantity(std::move(name), slot, NominalOf(c, slot), c.Value(Symbol::a));
}
Quantity ZenerSpread(const RuleContext& c, std::string name, int slot) {
    return RangeQuantity(std::move(name), slot, NominalOf(c, slot), c.Value(Symbol::Vzmin), c.Value(Symbol::Vzmax));
}
// The auxiliary supply's zener also drifts over the temperature span; the
// drift is typed in mV/℃, as the specified maximum and minimum read it.
Quantity DriftingZenerSpread(const RuleContext& c, std::string name, int slot) {
    const double drift = c.Value(Symbol::drift) * c.Value(Symbol::temperature) * 0.001;
    const double a = c.Value(Symbol::Vzmin), b = c.Value(Symbol::Vzmax);
    return RangeQuantity(std::move(name), slot, NominalOf(c, slot), std::min(a, b) - drift, std::max(a, b) + drift);
}
// The box is ± the VBE spread; a Monte Carlo board's VBE follows its
// temperature within it.
Quantity TransistorSpread(const RuleContext& c, std::string name, int slot) {
    Quantity q = AbsoluteQuantity(std::move(name), slot, NominalOf(c, slot), c.settings.vbeSpread);
    q.followsTemperature = true;
    q.perKelvin = kVbePerKelvin;
    return q;
}
Quantity DiodeSpread(const RuleContext& c, std::string name, int slot) {
    return AbsoluteQuantity(std::move(name), slot, NominalOf(c, slot), c.settings.diodeDropSpread);
}
// The centre formula reads VCCmax; the supply ranges down to VCCmin.
Quantity SupplySpread(const RuleContext& c, std::string name, int slot) {
    return RangeQuantity(std::move(name), slot, NominalOf(c, slot), c.Value(Symbol::VCCmin), c.Value(Symbol::VCCmax));
}

struct SymbolRule {
    Symbol symbol;
    std::string_view name;
    SpreadRule spread;
};

// Symbols of the centre formulas that vary, in the order they are listed.
// Any other symbol (VOH, VOFF, VDD) is fixed at its input value.
constexpr std::array kSymbolRules{
    SymbolRule{Symbol::R1, "R1", ResistorSpread},      SymbolRule{Symbol::R2, "R2", ResistorSpread},
    SymbolRule{Symbol::R3, "R3", ResistorSpread},      SymbolRule{Symbol::R4, "R4", ResistorSpread},
    SymbolRule{Symbol::R5, "R5", ResistorSpread},      SymbolRule{Symbol::R6, "R6", ResistorSpread},
    SymbolRule{Symbol::R7, "R7", ResistorSpread},      SymbolRule{Symbol::RT, "RT", ThermistorSpread},
    SymbolRule{Symbol::VREF, "VREF", ReferenceSpread}, SymbolRule{Symbol::Vz, "Vz", ZenerSpread},
    SymbolRule{Symbol::VBE, "VBE", TransistorSpread},  SymbolRule{Symbol::VQBE, "VQBE", TransistorSpread},
    SymbolRule{Symbol::VD1, "VD1", DiodeSpread},       SymbolRule{Symbol::VCCmax, "VCC", SupplySpread},
};

// The spread of a rule that a variant record names in place of the general one.
SpreadRule SpreadOf(variants::SpreadRule rule) {
    switch (rule) {
    case variants::SpreadRule::DriftingZener: return DriftingZenerSpread;
    }
    return nullptr;
}

const SymbolRule* RuleFor(int family, int variant, Symbol s) {
    // The variant's own rules, made once for every record.
    static const std::vector<std::vector<SymbolRule>> kOwnRules = [] {
        std::vector<std::vector<SymbolRule>> own;
        for (const variants::PlacedVariant& v : variants::AllVariants()) {
            own.emplace_back();
            for (const variants::SymbolSpread& r : v.record->tolerance.spreads)
                own.back().push_back({r.symbol, r.name, SpreadOf(r.rule)});
        }
        return own;
    }();
    if (const variants::PlacedVariant* v = variants::FindVariant(family, variant))
        for (const SymbolRule& r : kOwnRules[static_cast<std::size_t>(v->picture - 1)])
            if (r.symbol == s) return &r;
    for (const SymbolRule& r : kSymbolRules)
        if (r.symbol == s) return &r;
    return nullptr;
}

// A temperature coefficient of ± ppm/K over the operating range scales the
// part's value by a factor within 1 ± ppm × 1e-6 × the farthest excursion
// from 25 ℃: a quantity of its own, so that it varies apart from the part's
// tolerance. The corners take every factor in that box; a Monte Carlo board
// takes 1 + sign × ppm × 1e-6 × (T − 25 ℃) at its one temperature T, the
// sign its part's own (or its network's).
Quantity DriftQuantity(std::string_view part, int slot, double ppmPerKelvin, const TemperatureSpan& span,
                       int signGroup) {
    const double reach = ppmPerKelvin * 1e-6 * span.Excursion();
    Quantity q = RangeQuantity(DriftName(part), slot, 1, 1 - reach, 1 + reach);
    q.apply = Apply::Scale;
    q.followsTemperature = true;
    q.perKelvin = ppmPerKelvin * 1e-6;
    q.signGroup = signGroup;
    return q;
}

// Sign groups: VREF's own 0, a resistor's own n (1 … 7), a network's
// kToleratedResistors + its number.
constexpr int kReferenceSignGroup = 0;

void AddDrifts(ToleranceModel& model, const ToleranceSettings& settings, const std::vector<int>& usedSlots) {
    const auto used = [&](Symbol s) { return std::ranges::find(usedSlots, static_cast<int>(s)) != usedSlots.end(); };
    for (int n = 1; n <= kToleratedResistors; ++n) {
        const auto symbol = static_cast<Symbol>(static_cast<int>(Symbol::R1) + n - 1);
        const double ppm = settings.temperatureCoefficientPpm[static_cast<std::size_t>(n - 1)];
        const int network = settings.network[static_cast<std::size_t>(n - 1)];
        if (used(symbol) && ppm > 0)
            model.quantities.push_back(DriftQuantity("R" + std::to_string(n), static_cast<int>(symbol), ppm,
                                                     settings.temperature,
                                                     network > 0 ? kToleratedResistors + network : n));
    }
    if (used(Symbol::VREF) && settings.referenceDriftPpm > 0)
        model.quantities.push_back(DriftQuantity("VREF", static_cast<int>(Symbol::VREF), settings.referenceDriftPpm,
                                                 settings.temperature, kReferenceSignGroup));
}

}  // namespace

double TemperatureSpan::Excursion() const {
    return std::max(std::abs(low - kReferenceCelsius), std::abs(high - kReferenceCelsius));
}

double ToleranceSettings::ResistorTolerancePercent(int n) const {
    const std::optional<double>& own = partTolerancePercent[static_cast<std::size_t>(n - 1)];
    return own ? *own : resistorTolerancePercent;
}

std::string DriftName(std::string_view part) { return "TC(" + std::string(part) + ")"; }

std::string PartOf(std::string_view quantity) {
    if (quantity.starts_with("TC(") && quantity.ends_with(")"))
        return std::string(quantity.substr(3, quantity.size() - 4));
    return std::string(quantity);
}

bool IsDrift(std::string_view quantity) { return quantity.starts_with("TC("); }

std::vector<int> ToleranceModel::QuantitiesOf(const ModelProgram& program) const {
    std::vector<int> found;
    for (std::size_t q = 0; q < quantities.size(); ++q) {
        const auto& slots = program.Slots();
        if (std::find(slots.begin(), slots.end(), quantities[q].slot) != slots.end())
            found.push_back(static_cast<int>(q));
    }
    return found;
}

const Quantity* ToleranceModel::Find(std::string_view name) const {
    for (const Quantity& q : quantities)
        if (q.name == name) return &q;
    return nullptr;
}

void SetModelResistor(ToleranceModel& model, const ToleranceSettings& settings, int n, double ohms) {
    SymbolValues values{};
    std::copy_n(model.nominalSlots.begin(), values.size(), values.begin());
    for (Symbol s : SymbolsOfResistor(n)) {
        const int slot = static_cast<int>(s);
        model.nominalSlots[static_cast<std::size_t>(slot)] = ohms;
        values[static_cast<std::size_t>(slot)] = ohms;
        const SymbolRule* rule = RuleFor(model.family, model.variant, s);
        for (Quantity& q : model.quantities)
            if (q.slot == slot && q.apply == Apply::Set) q = rule->spread(RuleContext{values, settings}, q.name, slot);
    }
}

ToleranceModel BuildToleranceModel(int family, int variant, const DesignInputs& inputs,
                                   const ToleranceSettings& settings) {
    const VariantFormulas* formulas = FindFormulas(family, variant);
    if (!formulas) {
        throw std::invalid_argument("no circuit " + std::to_string(family) + "-" + std::to_string(variant));
    }
    ToleranceModel model;
    model.family = family;
    model.variant = variant;
    model.unit = formulas->unit;
    model.diode = formulas->diode;

    const SymbolValues values = BindSymbols(inputs);
    model.nominalSlots.assign(values.begin(), values.end());
    std::vector<LiteralBinding> literals;
    std::vector<Quantity> allowances;
    // Fixed allowances that the formulas write as numbers.
    for (const variants::Allowance& r : variants::FindVariant(family, variant)->record->tolerance.allowances) {
        const int slot = static_cast<int>(model.nominalSlots.size());
        const double nominal = std::stod(std::string(r.literal));
        model.nominalSlots.push_back(nominal);
        literals.push_back({std::string(r.literal), slot});
        allowances.push_back(RangeQuantity(std::string(r.name), slot, nominal, r.low, r.high));
    }

    for (const PointFormulas& p : formulas->points) model.points.push_back({p.kind, ModelProgram(p.centre, literals)});

    // Quantities in the order of the rule table (R1 … R7, RT, VREF, …), then
    // the stated allowances, then the temperature coefficients: every value
    // a slot is set to comes before what scales it.
    std::vector<int> usedSlots;
    for (const PointModel& p : model.points)
        for (int slot : p.program.Slots())
            if (std::ranges::find(usedSlots, slot) == usedSlots.end()) usedSlots.push_back(slot);
    const RuleContext context{values, settings};
    for (const SymbolRule& general : kSymbolRules) {
        const int slot = static_cast<int>(general.symbol);
        if (std::ranges::find(usedSlots, slot) == usedSlots.end()) continue;
        const SymbolRule* rule = RuleFor(family, variant, general.symbol);
        model.quantities.push_back(rule->spread(context, std::string(rule->name), slot));
    }
    model.quantities.insert(model.quantities.end(), allowances.begin(), allowances.end());
    AddDrifts(model, settings, usedSlots);
    std::erase_if(model.quantities, [](const Quantity& q) { return !(q.high > q.low); });
    model.temperature = settings.temperature;
    return model;
}

}  // namespace zerandi::analysis
