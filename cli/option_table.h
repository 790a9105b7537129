#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "document/design_document.h"

namespace zerandi::cli {

enum class ReportFormat { Json, Text, Csv };

// What the options of the commands set: the design's settings (so options
// given on the command line land on the settings a design file brought), and
// how a command writes its answer.
struct OptionSettings {
    VariantSettings design;
    bool json = false;                          // --json
    ReportFormat format = ReportFormat::Json;  // --format
    std::optional<std::string> note;            // --note
    std::optional<std::string> outputPath;      // -o
};

// Which part of the help lists an option.
enum class OptionGroup { Report, Analysis, Tolerance, Solve, File, Netlist };

// One option of zerandi-calc. Every command reads its options from this one
// table: "--opt VALUE" and "--opt=VALUE" alike, a flag without a value, and
// an option given twice refused unless it names a different item each time.
struct Option {
    std::string_view name;      // "--samples"
    std::string_view argument;  // "N" for the help; empty for a flag that takes no value
    OptionGroup group;
    // For an option given once per item (--tol R2=1, --limits recovery:…):
    // the item a value names. nullptr for an option given once.
    std::string (*item)(std::string_view value);
    void (*apply)(OptionSettings& settings, std::string_view option, std::string_view value);
    // What it sets, with its unit, range and default, for the help.
    std::string help;
    // For an option that sets an analysis or search setting: its descriptor.
    const settings::Setting* setting = nullptr;
};

const std::vector<Option>& Options();
const Option* FindOption(std::string_view name);

// The names of a group's options, in table order.
std::vector<std::string_view> OptionNames(std::initializer_list<OptionGroup> groups);
// "[--samples N] [--tol Rn=PERCENT]... ": the groups' options for a usage line,
// those given once per item marked "...".
std::string OptionsSynopsis(std::initializer_list<OptionGroup> groups);

struct GivenOption {
    const Option* option;
    std::string_view value;
};

// A command line taken apart: options, positional words and FIELD=VALUE
// assignments, in any order.
struct CommandLine {
    std::vector<GivenOption> options;           // in the order given
    std::vector<std::string_view> positionals;  // words without "=", in order
    std::vector<std::string_view> assignments;  // FIELD=VALUE, in order

    bool Has(std::string_view option) const;
};

// Throws UsageError for an option not in `accepted`, an option without its
// value, a value given to a flag, and an option given twice (or an item
// given twice to a per-item option).
CommandLine ParseCommandLine(Args args, std::span<const std::string_view> accepted);

// Applies the options in the order given; later settings win over what
// `settings` held (defaults, or the settings a design file brought).
void ApplyOptions(const CommandLine& line, OptionSettings& settings);

// The settings' check for the design the command works on, as every entry
// point makes it, and an option typed for a setting the variant cannot use
// (even at its default): throws UsageError naming the option.
void CheckTypedSettings(const CommandLine& line, const DesignDocument& design);

}  // namespace zerandi::cli
