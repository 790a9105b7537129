#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arguments.h"
#include "engine/analysis/analysis_settings.h"
#include "engine/analysis/design_analysis.h"
#include "engine/design/target_solver.h"

namespace zerandi::cli {

// Readers of option values. Each throws UsageError naming the option when
// the text is not a value it takes.

// A whole decimal number within [minimum, maximum].
std::uint64_t WholeNumber(std::string_view option, std::string_view text, std::uint64_t minimum,
                          std::uint64_t maximum);
// A finite decimal number within the setting's range.
double NumberIn(std::string_view option, std::string_view text, analysis::SettingRange range);
// A finite decimal number; `what` names it in the message.
double Number(std::string_view text, std::string_view what);
// A number above zero.
double Positive(std::string_view text, std::string_view what);
// "4.99K", "10k", "1M", "470R" or plain ohms, above zero.
double Resistance(std::string_view text, std::string_view what);

// "recovery:14.5:15.5", "hysteresis:0.5:" (an end left out is open); the
// point is kept as the engine names it ("" for single).
analysis::FunctionLimits Limits(std::string_view option, std::string_view text);
// The point a --limits value names, as typed ("recovery"); empty when it has no colon.
std::string LimitPoint(std::string_view text);

// "LOW:HIGH"; either end may be left out.
design::Bounds CurrentRange(std::string_view option, std::string_view text);
design::Bounds ResistanceRange(std::string_view option, std::string_view text);

// "R2=4.99K".
design::FixedResistor Fixed(std::string_view option, std::string_view text);
// "1,2.2,4.7": three significant digits each.
std::vector<int> Preferred(std::string_view list);

// The resistor an "Rn=…" value names ("R2"), as typed; empty when it names none.
std::string ResistorItem(std::string_view text);

// One of the named choices.
template <class T>
T Choice(std::string_view option, std::string_view text,
         std::initializer_list<std::pair<std::string_view, T>> choices) {
    std::string names;
    for (const auto& [name, value] : choices) {
        if (name == text) return value;
        names += (names.empty() ? "" : " or ") + std::string(name);
    }
    throw UsageError(std::string(option) + " takes " + names + ", not " + Quote(text));
}

}  // namespace zerandi::cli
