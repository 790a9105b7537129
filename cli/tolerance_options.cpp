/*
 * Builds the tolerance options shared by the analyze and solve commands. Each entry pairs a name
 * and an argument form with two functions: one returns the help text, and one parses the value
 * into ToleranceSettings. Number parsing goes through In, and the "Rn" forms go through
 * ResistorValue and ApplyNetwork. Every refusal is a UsageError that names the option and quotes
 * the text. Callers look an option up with FindToleranceOption, which gives null for an unknown
 * name, and list all of them for the help with ToleranceOptions.
 */
#include "tolerance_options.h"

#include <algorithm>
#include <cctype>

#include "arguments.h"

namespace zerandi::cli {

namespace {

using analysis::SettingRange;
using analysis::ToleranceSettings;

// Takes the bounds from the same SettingRange the help prints through RangeText, so the check and
// the help text agree.
double In(std::string_view option, std::string_view text, SettingRange range) {
    return ParseNumberInRange(option, text, range.minimum, range.maximum);
}

// "R3=0.1": the resistor's index 0 … 6 and the value after "=".
std::pair<std::size_t, std::string_view> ResistorValue(std::string_view option, std::string_view text,
                                                       std::string_view unit) {
    const std::size_t eq = text.find('=');
    // The "=" must sit at index 2, so "R12=1", "R=1" and text without "=" are all refused. For
    // example, "r3=0.1" passes the case-insensitive 'R' test and gives index 2 and value "0.1".
    // Only one digit is read, starting at '1'.
    if (eq == 2 && std::toupper(static_cast<unsigned char>(text[0])) == 'R' && text[1] >= '1' &&
        text[1] < '1' + analysis::kToleratedResistors)
        return {static_cast<std::size_t>(text[1] - '1'), text.substr(eq + 1)};
    throw UsageError(std::string(option) + " takes Rn=" + std::string(unit) + " for R1 to R" +
                     std::to_string(analysis::kToleratedResistors) + ", not " + Quote(text));
}

void ApplyTemperature(ToleranceSettings& s, std::string_view option, std::string_view text) {
    // For example, "-40:-10" is searched from index 1, so the colon is found at 3, giving low -40
    // and high -10.
    const std::size_t colon = text.find(':', 1);  // a leading minus sign is not the separator
    if (colon == std::string_view::npos)
        throw UsageError(std::string(option) + " takes LOW:HIGH in ℃, not " + Quote(text));
    const double low = In(option, text.substr(0, colon), analysis::kOperatingTemperatureRange);
    const double high = In(option, text.substr(colon + 1), analysis::kOperatingTemperatureRange);
    // Equal ends such as "25:25" are accepted; only a reversed pair is refused.
    if (low > high) throw UsageError(std::string(option) + " takes the lower temperature first, not " + Quote(text));
    s.temperature = {low, high};
}

// "R1,R2": resistors of one network, whose coefficients track.
void ApplyNetwork(ToleranceSettings& s, std::string_view option, std::string_view text) {
    // 0 marks a resistor in no network. A new network takes one more than the largest number in
    // use, so successive calls get 1, 2, and so on. s.network must not be empty, since the maximum
    // is dereferenced.
    const int network = 1 + *std::max_element(s.network.begin(), s.network.end());
    std::size_t parts = 0;
    // The loop runs while start <= size, so an empty text or a trailing comma still yields an
    // empty part, which is refused. For "R1,R2", the parts are [0,2) and [3,5), then start becomes
    // 6 and the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, comma - start);
        if (part.size() != 2 || std::toupper(static_cast<unsigned char>(part[0])) != 'R' || part[1] < '1' ||
            part[1] >= '1' + analysis::kToleratedResistors)
            throw UsageError(std::string(option) + " takes resistors R1 to R" +
                             std::to_string(analysis::kToleratedResistors) + " as Rn,Rn…, not " + Quote(text));
        int& of = s.network[static_cast<std::size_t>(part[1] - '1')];
        // Refuses a resistor in any network, including one given twice in the same text, such as
        // "R1,R1".
        if (of != 0) throw UsageError(std::string(option) + ": " + std::string(part) + " is in a network already");
        of = network;
        ++parts;
        start = comma + 1;
    }
    if (parts < 2) throw UsageError(std::string(option) + " takes two resistors or more, not " + Quote(text));
}

// The help texts are functions, so defaults are read from a default-constructed ToleranceSettings
// when the help is shown. The entry order is the order ToleranceOptions returns.
const std::vector<ToleranceOption> kOptions = {
    {"--rtol", "PERCENT",
     [] {
         return "every resistor's tolerance in ±%, " + RangeText(analysis::kResistorToleranceRange) + "; default " +
                PlainNumber(ToleranceSettings{}.resistorTolerancePercent);
     },
     [](ToleranceSettings& s, std::string_view o, std::string_view v) {
         s.resistorTolerancePercent = In(o, v, analysis::kResistorToleranceRange);
     }},
    {"--tol", "Rn=PERCENT",
     [] {
         return "one resistor's own tolerance in ±%, " + RangeText(analysis::kPartToleranceRange) +
                "; repeat for each; default --rtol";
     },
     [](ToleranceSettings& s, std::string_view o, std::string_view v) {
         const auto [index, value] = ResistorValue(o, v, "PERCENT");
         s.partTolerancePercent[index] = In(o, value, analysis::kPartToleranceRange);
     }},
    {"--tcr", "Rn=PPM",
     [] {
         return "one resistor's temperature coefficient in ±ppm/K, " +
                RangeText(analysis::kTemperatureCoefficientRange) + "; repeat for each; default 0";
     },
     [](ToleranceSettings& s, std::string_view o, std::string_view v) {
         const auto [index, value] = ResistorValue(o, v, "PPM");
         s.temperatureCoefficientPpm[index] = In(o, value, analysis::kTemperatureCoefficientRange);
     }},
    {"--tcr-track", "Rn,Rn...",
     [] {
         return std::string("resistors of one network (give them the same --tcr): on a Monte Carlo board their "
                            "coefficients share one sign, so their ratio does not drift; repeat for each network");
     },
     ApplyNetwork},
    {"--temp", "LOW:HIGH",
     [] {
         return "operating temperature in ℃, each " + RangeText(analysis::kOperatingTemperatureRange) + "; default " +
                PlainNumber(ToleranceSettings{}.temperature.low) + ":" +
                PlainNumber(ToleranceSettings{}.temperature.high) +
                "; tolerances hold at 25 ℃, coefficients act from there";
     },
     ApplyTemperature},
    {"--vref-drift", "PPM",
     [] {
         return "the reference's drift in ±ppm/K, " + RangeText(analysis::kReferenceDriftRange) + "; default " +
                PlainNumber(analysis::kDefaultReferenceDrift);
     },
     [](ToleranceSettings& s, std::string_view o, std::string_view v) {
         s.referenceDriftPpm = In(o, v, analysis::kReferenceDriftRange);
     }},
    {"--vbe-spread", "V",
     [] {
         return "±V on VBE and VQBE, " + RangeText(analysis::kVbeSpreadRange) + "; default " +
                PlainNumber(analysis::kDefaultVbeSpread) + " (the formula sheet's 0.46 to 0.78 V over temperature)";
     },
     [](ToleranceSettings& s, std::string_view o, std::string_view v) {
         s.vbeSpread = In(o, v, analysis::kVbeSpreadRange);
     }},
    {"--vd1-spread", "V",
     [] {
         return "±V on the diode drop VD1 (0.4 V), " + RangeText(analysis::kDiodeDropSpreadRange) + "; default " +
                PlainNumber(analysis::kDefaultDiodeDropSpread);
     },
     [](ToleranceSettings& s, std::string_view o, std::string_view v) {
         s.diodeDropSpread = In(o, v, analysis::kDiodeDropSpreadRange);
     }},
};

}  // namespace

std::string RangeText(SettingRange r) { return PlainNumber(r.minimum) + " to " + PlainNumber(r.maximum); }

const std::vector<ToleranceOption>& ToleranceOptions() { return kOptions; }

// Compares exact names and returns a pointer into kOptions, a namespace-scope table that lives for
// the whole program.
const ToleranceOption* FindToleranceOption(std::string_view name) {
    const auto found =
        std::find_if(kOptions.begin(), kOptions.end(), [&](const ToleranceOption& o) { return o.name == name; });
    return found == kOptions.end() ? nullptr : &*found;
}

}  // namespace zerandi::cli
