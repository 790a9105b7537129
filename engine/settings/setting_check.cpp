/*
 * Checks one variant's settings against the descriptor table, and can also put the settings that
 * variant cannot use back to their defaults. CheckSettings walks Settings() in table order with a
 * Checker that keeps the descriptor in hand, so every fault it builds carries that descriptor, its
 * full key, the family and the variant; the first fault ends the walk. Each kind is checked its
 * own way: ranges, span order, limit points the variant has, and target counts. Usable decides
 * from the variant's capabilities and solve plan whether a setting, or one resistor of it, may
 * differ from its default. KeepUsable applies the same test to rewrite settings instead of
 * refusing them, and FaultReason turns a fault into message text.
 */
#include "setting_check.h"

#include <algorithm>
#include <cmath>

#include "engine/analysis/variant_capabilities.h"
#include "engine/design/solve_plan.h"
#include "engine/formula_table.h"
#include "document/json_writer.h"

namespace zerandi::settings {

namespace {

using VS = VariantSettings;

// Every accessor in the table takes the settings to change, so reading the const settings goes
// through a const_cast. The auto return type drops any reference, so callers get a copy and cannot
// write through it.
template <class Get>
auto Read(const VS& s, Get get) {
    return get(const_cast<VS&>(s));
}

// True only if the variant has a solve plan and resistor n is among the resistors that plan solves
// for; a variant without a plan solves for none.
bool Solves(int family, int variant, int n) {
    const design::SolvePlan* plan = design::FindSolvePlan(family, variant);
    if (!plan) return false;
    const std::vector<int> solved = design::SolvedResistors(*plan);
    return std::ranges::find(solved, n) != solved.end();
}

// Holds one variant and its settings for a whole CheckSettings walk. Check stores the descriptor
// in hand in setting_, and key(), Base, Number, Whole and NotUsable all read it, so these helpers
// only work after Check has set it.
class Checker {
public:
    Checker(int family, int variant, const VS& settings) : family_(family), variant_(variant), s_(settings) {}

    // Number, Count, Choice, Span and OptionalNumber pass their range result through Whole, so the
    // usability test runs only once the value is in range. Per-resistor and network settings test
    // usability one resistor at a time instead.
    std::optional<SettingFault> Check(const Setting& setting) {
        setting_ = &setting;
        switch (setting.kind) {
        case SettingKind::Number: return Whole(Number(Read(s_, setting.access.number), key()));
        case SettingKind::Count: {
            const std::uint64_t n = setting.access.count(s_);
            if (!setting.counts.Contains(n)) return Fault(SettingProblem::OutOfRange, key(), static_cast<double>(n));
            return Whole(std::nullopt);
        }
        case SettingKind::Choice: {
            // A negative index is refused before the unsigned comparison, which would otherwise
            // turn it into a huge size and let it through.
            const int i = setting.access.choice(s_);
            if (i < 0 || static_cast<std::size_t>(i) >= setting.choices.size())
                return Fault(SettingProblem::OutOfRange, key(), i);
            return Whole(std::nullopt);
        }
        case SettingKind::Span: {
            const double low = Read(s_, setting.access.number), high = Read(s_, setting.access.high);
            // Each end is range-checked on its own, with ".low" or ".high" added to the key,
            // before their order is checked. Low 30 and high 20, both in range, pass these two
            // checks and then fail as LowAboveHigh on the bare key.
            if (auto f = Number(low, key() + ".low")) return f;
            if (auto f = Number(high, key() + ".high")) return f;
            if (low > high) return Span(key(), low, high);
            return Whole(std::nullopt);
        }
        case SettingKind::PerResistor:
            // Absent items are skipped, so only a resistor given its own value is checked. A set
            // item is range-checked first and then refused if the variant cannot use the setting
            // for that resistor, under a key such as "analysis.own_tolerance.R2".
            for (int n = 1; n <= kResistorCount; ++n) {
                const std::optional<double> x = setting.access.item(s_, n);
                if (!x) continue;
                const std::string at = key() + "." + ResistorKey(n);
                if (auto f = Number(*x, at)) return f;
                if (!Usable(setting, family_, variant_, n)) return NotUsable(at, n);
            }
            return std::nullopt;
        case SettingKind::Networks: {
            const auto& networks = Read(s_, setting.access.networks);
            for (int n = 1; n <= analysis::kToleratedResistors; ++n) {
                // Entry n - 1 holds resistor n's network number, and 0 means the resistor is in no
                // network. Any other number must lie in the setting's range.
                const int network = networks[static_cast<std::size_t>(n - 1)];
                if (network == 0) continue;
                const std::string at = key() + "." + ResistorKey(n);
                if (network < setting.range.minimum || network > setting.range.maximum)
                    return Fault(SettingProblem::OutOfRange, at, network);
                if (!Usable(setting, family_, variant_, n)) return NotUsable(at, n);
            }
            return std::nullopt;
        }
        case SettingKind::Limits: {
            // Only the point keys LimitKeys gives for this variant are accepted: "single" for a
            // one-point variant, or recovery, shutdown and hysteresis for a two-point one. The
            // fault records the point named so FaultReason can quote it.
            const std::vector<std::string> points = LimitKeys(family_, variant_);
            for (const analysis::FunctionLimits& l : Read(s_, setting.access.limits)) {
                const std::string point = LimitKey(l.function);
                const std::string at = key() + "." + point;
                if (std::ranges::find(points, point) == points.end()) {
                    SettingFault f = Base(SettingProblem::NoSuchPoint, at);
                    f.point = point;
                    return f;
                }
                // The limit ends are checked only for NaN and for their order, not against the
                // setting's range.
                if (std::isnan(l.limits.lower) || std::isnan(l.limits.upper))
                    return Fault(SettingProblem::OutOfRange, at, NAN);
                if (l.limits.lower > l.limits.upper) return Span(at, l.limits.lower, l.limits.upper);
            }
            return std::nullopt;
        }
        case SettingKind::Targets: {
            const std::vector<double>& targets = Read(s_, setting.access.targets);
            const VariantFormulas* formulas = FindFormulas(family_, variant_);
            const int points = formulas ? static_cast<int>(formulas->points.size()) : 0;
            // An empty list always passes. Otherwise there must be one target per formula point,
            // and the point count is 0 when the variant has no formulas. Two targets on a
            // one-point variant fail as WrongCount with count 1.
            if (!targets.empty() && static_cast<int>(targets.size()) != points) {
                SettingFault f = Base(SettingProblem::WrongCount, key());
                f.count = points;
                return f;
            }
            for (double t : targets)
                if (auto f = Number(t, key())) return f;
            return std::nullopt;
        }
        case SettingKind::Mantissas:
            for (int m : Read(s_, setting.access.mantissas))
                if (auto f = Number(m, key())) return f;
            return std::nullopt;
        case SettingKind::Bounds: {
            // An absent bound passes. An infinite upper end is an open end and skips the range
            // test, but a NaN upper end is refused. Then order is checked: low 5 with high
            // infinity passes, while low 5 with high 2 fails as LowAboveHigh.
            const std::optional<design::Bounds>& b = Read(s_, setting.access.bounds);
            if (!b) return std::nullopt;
            if (auto f = Number(b->low, key() + ".low")) return f;
            if (std::isfinite(b->high))
                if (auto f = Number(b->high, key() + ".high")) return f;
            if (std::isnan(b->high)) return Fault(SettingProblem::OutOfRange, key() + ".high", b->high);
            if (b->low > b->high) return Span(key(), b->low, b->high);
            return std::nullopt;
        }
        case SettingKind::OptionalNumber: {
            const std::optional<double>& x = Read(s_, setting.access.optionalNumber);
            // An unset value skips the range test but still goes through Whole.
            if (x)
                if (auto f = Number(*x, key())) return f;
            return Whole(std::nullopt);
        }
        }
        return std::nullopt;
    }

private:
    std::string key() const { return std::string(setting_->key); }

    // Every fault starts here, so each one carries the setting in hand, the full key at fault, and
    // the family and variant.
    SettingFault Base(SettingProblem problem, std::string at) const {
        SettingFault f;
        f.problem = problem;
        f.setting = setting_;
        f.key = std::move(at);
        f.family = family_;
        f.variant = variant_;
        return f;
    }
    SettingFault Fault(SettingProblem problem, std::string at, double value) const {
        SettingFault f = Base(problem, std::move(at));
        f.value = value;
        return f;
    }
    SettingFault Span(std::string at, double low, double high) const {
        SettingFault f = Base(SettingProblem::LowAboveHigh, std::move(at));
        f.low = low;
        f.high = high;
        return f;
    }
    // The key passed in is dropped. NotUsableFault rebuilds the key from the setting's key and n,
    // which gives the same text the callers built.
    SettingFault NotUsable(std::string, int n) const { return NotUsableFault(*setting_, family_, variant_, n); }

    std::optional<SettingFault> Number(double x, std::string at) const {
        // NaN is refused explicitly before the range test, so the result does not depend on how
        // Contains treats NaN.
        if (std::isnan(x) || !setting_->range.Contains(x)) return Fault(SettingProblem::OutOfRange, std::move(at), x);
        return std::nullopt;
    }

    // A whole setting the variant cannot use must keep its default.
    std::optional<SettingFault> Whole(std::optional<SettingFault> fault) const {
        if (fault) return fault;
        // Only a setting the variant cannot use at all is tested here. It passes as long as it
        // still equals its default, so an untouched setting never faults.
        if (!Usable(*setting_, family_, variant_) && !AtDefault(*setting_, s_)) return NotUsable(key(), 0);
        return std::nullopt;
    }

    int family_;
    int variant_;
    const VS& s_;
    const Setting* setting_ = nullptr;
};

}  // namespace

// Answers from the variant's capabilities, one branch per need. For Needs::Resistor, n = 0 asks
// whether any resistor is covered, and an n outside 1..kToleratedResistors is unusable. For
// SolvedResistor, n = 0 only asks whether a solve plan exists.
bool Usable(const Setting& setting, int family, int variant, int n) {
    const analysis::VariantCapabilities c = analysis::CapabilitiesOf(family, variant);
    switch (setting.needs) {
    case Needs::Nothing: return true;
    case Needs::Reference: return c.reference;
    case Needs::Transistor: return c.transistor;
    case Needs::Diode: return c.diode;
    case Needs::Thermistor: return c.thermistor;
    case Needs::FanCurve: return c.fanCurve;
    case Needs::Resistor:
        return n == 0 ? std::ranges::any_of(c.resistors, [](bool r) { return r; })
                      : n >= 1 && n <= analysis::kToleratedResistors && c.resistors[static_cast<std::size_t>(n - 1)];
    case Needs::SolvedResistor:
        if (n != 0) return Solves(family, variant, n);
        return design::FindSolvePlan(family, variant) != nullptr;
    case Needs::HighestInput: return design::HasHighestInput(family, variant);
    }
    return true;
}

// Rewrites instead of refusing. Per-resistor items take the default settings' item one resistor at
// a time, network entries are cleared to 0, and whole settings return to the default-constructed
// value. Counts and choices go through their setters, so resetting the sample count also resets
// runMonteCarlo.
void KeepUsable(int family, int variant, VariantSettings& settings) {
    VS defaults;
    for (const Setting& s : Settings()) {
        const Access& a = s.access;
        if (s.kind == SettingKind::PerResistor) {
            for (int n = 1; n <= kResistorCount; ++n)
                if (!Usable(s, family, variant, n)) a.setItem(settings, n, a.item(defaults, n));
            continue;
        }
        if (s.kind == SettingKind::Networks) {
            auto& networks = a.networks(settings);
            for (int n = 1; n <= analysis::kToleratedResistors; ++n)
                if (!Usable(s, family, variant, n)) networks[static_cast<std::size_t>(n - 1)] = 0;
            continue;
        }
        if (Usable(s, family, variant)) continue;
        switch (s.kind) {
        case SettingKind::Number: a.number(settings) = a.number(defaults); break;
        case SettingKind::Count: a.setCount(settings, a.count(defaults)); break;
        case SettingKind::Choice: a.setChoice(settings, a.choice(defaults)); break;
        case SettingKind::Span:
            a.number(settings) = a.number(defaults);
            a.high(settings) = a.high(defaults);
            break;
        case SettingKind::Limits: a.limits(settings) = a.limits(defaults); break;
        case SettingKind::Targets: a.targets(settings) = a.targets(defaults); break;
        case SettingKind::Mantissas: a.mantissas(settings) = a.mantissas(defaults); break;
        case SettingKind::Bounds: a.bounds(settings) = a.bounds(defaults); break;
        case SettingKind::OptionalNumber: a.optionalNumber(settings) = a.optionalNumber(defaults); break;
        case SettingKind::PerResistor:
        case SettingKind::Networks: break;
        }
    }
}

// Builds the fault without looking at the value. The key gets ".Rn" only for n > 0.
// readAsThermistor is set when the variant reads resistor n in place of its thermistor, and
// FaultReason words that case differently.
SettingFault NotUsableFault(const Setting& setting, int family, int variant, int n) {
    SettingFault f;
    f.problem = SettingProblem::NotUsable;
    f.setting = &setting;
    f.key = std::string(setting.key) + (n > 0 ? "." + ResistorKey(n) : std::string());
    f.family = family;
    f.variant = variant;
    f.resistor = n;
    f.lacking = setting.needs;
    if (setting.needs == Needs::Resistor && n > 0)
        f.readAsThermistor = analysis::CapabilitiesOf(family, variant).thermistorInPlaceOf == n;
    return f;
}

std::optional<SettingFault> CheckSettings(int family, int variant, const VariantSettings& settings) {
    Checker checker(family, variant, settings);
    // Stops at the first fault in table order, so a later setting's fault appears only once the
    // earlier ones are cleared.
    for (const Setting& s : Settings())
        if (auto fault = checker.Check(s)) return fault;
    return std::nullopt;
}

// Gives the reason without the key or option. OutOfRange adds the range text when the descriptor
// is known, and NotUsable words each missing need. NotUsable with Needs::Nothing, and any
// unhandled problem, fall back to the general phrases at the end.
std::string FaultReason(const SettingFault& f) {
    const std::string circuit = "circuit " + std::to_string(f.family) + " " + std::to_string(f.variant);
    const std::string resistor = ResistorKey(f.resistor);
    switch (f.problem) {
    case SettingProblem::OutOfRange:
        return ShortestDecimal(f.value) + " is out of range" +
               (f.setting ? " (" + RangeText(*f.setting) + ")" : std::string());
    case SettingProblem::LowAboveHigh:
        return "the lower end " + ShortestDecimal(f.low) + " lies above the upper end " + ShortestDecimal(f.high);
    case SettingProblem::NotUsable:
        switch (f.lacking) {
        case Needs::Nothing: break;
        case Needs::Reference: return circuit + " has no reference VREF";
        case Needs::Transistor: return circuit + " has no transistor VBE";
        case Needs::Diode: return circuit + " has no diode drop VD1";
        case Needs::Thermistor: return circuit + " has no thermistor";
        case Needs::FanCurve: return circuit + " has no fan curve";
        case Needs::Resistor:
            return f.readAsThermistor ? circuit + " reads " + resistor + " as the thermistor RT (see --r25-tol)"
                                      : circuit + " has no " + resistor;
        case Needs::SolvedResistor:
            return f.resistor ? circuit + " does not solve for " + resistor : circuit + " has nothing to solve";
        case Needs::HighestInput:
            return circuit + " has no highest input: its divider does not follow an input that rises above its trip "
                             "points";
        }
        return circuit + " cannot use it";
    case SettingProblem::NoSuchPoint: {
        // Words the point list by its size, which follows the two shapes LimitKeys returns.
        const std::vector<std::string> points = LimitKeys(f.family, f.variant);
        return circuit + (points.size() == 1 ? " has a single point, not \"" + f.point + "\""
                                             : " has recovery, shutdown and hysteresis, not \"" + f.point + "\"");
    }
    case SettingProblem::WrongCount:
        // count is the variant's point count, so 1 gives "takes none or one target" and 2 gives
        // "takes none or 2 targets".
        return circuit + (f.count == 1 ? " takes none or one target" : " takes none or " + std::to_string(f.count) + " targets");
    }
    return "is refused";
}

}  // namespace zerandi::settings
