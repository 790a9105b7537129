/*
 * Turns the text of one setting option into a value on VariantSettings, builds each setting's help
 * line, and words a settings fault for the command line. ApplySetting branches on the setting's
 * kind and writes through that setting's Access functions, so it never names a field itself.
 * Numbers pass through Value, which reads search resistances with K or M suffixes and checks other
 * numbers against the setting's range. Text that is not a value throws UsageError naming the
 * option; whether the value suits the chosen variant is left to the settings' own check.
 */
#include "setting_options.h"

#include <algorithm>
#include <cctype>
#include <cfloat>

#include "arguments.h"
#include "option_values.h"

namespace zerandi::cli {

namespace {

using settings::Setting;
using settings::SettingKind;

// Matches ignoring case, and only when the lengths are equal, so "e24" selects "E24" but a prefix
// such as "E2" matches nothing; the cast to unsigned char keeps tolower defined for bytes above
// 127.
bool SameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The search's resistances may carry K or M.
bool InOhms(const Setting& s) { return s.unit == "Ω" && s.use == settings::Use::Search; }

// A number of the setting: ohms may carry K or M; a range from just above
// zero is said as "above zero".
double Value(const Setting& s, std::string_view option, std::string_view text) {
    // Search resistances accept suffixes, so the range is checked here rather than in NumberIn,
    // which lets the refusal quote both bounds in ohms.
    if (InOhms(s)) {
        const double ohms = Resistance(text, std::string(option) + " value");
        if (!s.range.Contains(ohms))
            throw UsageError(std::string(option) + " value " + Quote(text) + " must lie between " +
                             PlainNumber(s.range.minimum) + " and " + PlainNumber(s.range.maximum) + " ohms");
        return ohms;
    }
    // A minimum of DBL_MIN stands for "above zero", so Positive words the refusal that way instead
    // of quoting the smallest double as a bound.
    if (s.range.minimum == DBL_MIN) return Positive(text, option);
    return NumberIn(option, text, s.range);
}

// "R1,R2": resistors of one network, whose coefficients track.
void ApplyNetwork(std::array<int, analysis::kToleratedResistors>& networks, std::string_view option,
                  std::string_view text) {
    // Each call starts a new network numbered one past the highest so far, so zero means "in no
    // network": after one value put two resistors in network 1, the next value's resistors get 2.
    const int network = 1 + *std::max_element(networks.begin(), networks.end());
    std::size_t parts = 0;
    // The loop runs while start is at most the size, so a trailing comma gives an empty last part
    // that the size check refuses; find's npos is clipped to the size so the last part runs to the
    // end.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, comma - start);
        // A part is R or r and exactly one digit from 1 to kToleratedResistors, so "R10" or "R 1"
        // is refused.
        if (part.size() != 2 || std::toupper(static_cast<unsigned char>(part[0])) != 'R' || part[1] < '1' ||
            part[1] >= '1' + analysis::kToleratedResistors)
            throw UsageError(std::string(option) + " takes resistors R1 to R" +
                             std::to_string(analysis::kToleratedResistors) + " as Rn,Rn…, not " + Quote(text));
        int& of = networks[static_cast<std::size_t>(part[1] - '1')];
        // A resistor already in any network is refused, including one repeated in this same value
        // such as "R1,R1", so networks never share a member.
        if (of != 0) throw UsageError(std::string(option) + ": " + std::string(part) + " is in a network already");
        of = network;
        ++parts;
        start = comma + 1;
    }
    // A network of one resistor has nothing to track with, so at least two parts are required.
    if (parts < 2) throw UsageError(std::string(option) + " takes two resistors or more, not " + Quote(text));
}

}  // namespace

void ApplySetting(const Setting& s, VariantSettings& settings, std::string_view option, std::string_view text) {
    const settings::Access& a = s.access;
    switch (s.kind) {
    case SettingKind::Number: a.number(settings) = Value(s, option, text); return;
    case SettingKind::Count: a.setCount(settings, WholeNumber(option, text, s.counts.minimum, s.counts.maximum)); return;
    case SettingKind::Choice: {
        for (std::size_t i = 0; i < s.choices.size(); ++i)
            if (SameLetters(s.choices[i], text)) return a.setChoice(settings, static_cast<int>(i));
        throw UsageError(std::string(option) + " takes " + settings::RangeText(s) + ", not " + Quote(text));
    }
    case SettingKind::Span: {
        // With the search starting at index 1, "-2:5" splits after "-2" instead of at an empty
        // first part; text with no colon after its first character is refused.
        const std::size_t colon = text.find(':', 1);  // a leading minus sign is not the separator
        if (colon == std::string_view::npos)
            throw UsageError(std::string(option) + " takes " + std::string(s.argument) + ", not " + Quote(text));
        // The low end goes through number and the high end through high, each read and
        // range-checked on its own.
        a.number(settings) = Value(s, option, text.substr(0, colon));
        a.high(settings) = Value(s, option, text.substr(colon + 1));
        return;
    }
    case SettingKind::PerResistor: {
        // For "R2=4.99K" the item is "R2"; the digit after R picks the resistor and the text after
        // the first '=' is its value.
        const std::string item = ResistorItem(text);
        if (item.empty())
            throw UsageError(std::string(option) + " takes " + std::string(s.argument) + " for R1 to R" +
                             std::to_string(kResistorCount) + ", not " + Quote(text));
        a.setItem(settings, item[1] - '0', Value(s, option, text.substr(text.find('=') + 1)));
        return;
    }
    case SettingKind::Networks: ApplyNetwork(a.networks(settings), option, text); return;
    case SettingKind::Limits: {
        // A limit given here takes the place of one the design file set for that point.
        analysis::FunctionLimits limits = Limits(option, text);
        // Dropping any entry for the same point before appending keeps one limit per point, so a
        // repeated option keeps the last value given.
        std::erase_if(a.limits(settings), [&](const auto& l) { return l.function == limits.function; });
        a.limits(settings).push_back(std::move(limits));
        return;
    }
    case SettingKind::Targets: return;  // typed as TARGET, not as an option
    case SettingKind::Mantissas: a.mantissas(settings) = Preferred(text); return;
    case SettingKind::Bounds:
        // Search resistances take an ohms range with suffixes; every other bounds setting is read
        // as a current range.
        a.bounds(settings) = InOhms(s) ? ResistanceRange(option, text) : CurrentRange(option, text);
        return;
    case SettingKind::OptionalNumber: a.optionalNumber(settings) = Value(s, option, text); return;
    }
}

// Only kinds that hold one number or count get their range added; choices, networks, limits and
// the rest rely on their own help text, and a default worded "none" is left out.
std::string SettingHelp(const Setting& s) {
    std::string help(s.help);
    switch (s.kind) {
    case SettingKind::Number:
    case SettingKind::Count:
    case SettingKind::Span:
    case SettingKind::PerResistor:
    case SettingKind::OptionalNumber:
        help += ", " + (InOhms(s) ? settings::RangeText(s) + " ohms" : settings::RangeText(s));
        break;
    default: break;
    }
    const std::string fallback = settings::DefaultText(s);
    if (fallback != "none") help += "; default " + fallback;
    if (!s.note.empty()) help += "; " + std::string(s.note);
    return help;
}

std::string SettingFaultMessage(const settings::SettingFault& f) {
    // Uses the option name when the fault came from a known setting, otherwise the raw key; then
    // adds the resistor and, for a missing point or any limits key, the last dotted part of the
    // key, so "analysis.limits.recovery" adds " recovery".
    std::string option = f.setting ? std::string(f.setting->option) : f.key;
    if (f.resistor > 0) option += " " + settings::ResistorKey(f.resistor);
    if (f.problem == settings::SettingProblem::NoSuchPoint || f.key.starts_with("analysis.limits."))
        option += " " + f.key.substr(f.key.rfind('.') + 1);
    return option + ": " + settings::FaultReason(f);
}

}  // namespace zerandi::cli
