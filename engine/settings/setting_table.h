#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "variant_settings.h"

namespace zerandi::settings {

// The shape of a setting's value, which says how every front end reads,
// writes, offers and checks it.
enum class SettingKind {
    Number,          // a number within the range
    Count,           // a whole number within the count range
    Choice,          // one of the names
    Span,            // {"low", "high"}: both within the range, low not above high; "LOW:HIGH"
    PerResistor,     // {"R2": x}: a number within the range for some of R1 … R7; "Rn=VALUE", once per resistor
    Networks,        // {"R1": 1, "R2": 1}: the network each tracking resistor is in; "Rn,Rn…", once per network
    Limits,          // {"recovery": {"low", "high"}}: either end open (null); "POINT:LO:HI", once per point
    Targets,         // [x, …]: none, or one per point of the variant
    Mantissas,       // [100 … 999]: three significant digits each; "1,2.2,4.7"
    Bounds,          // {"low", "high"} (an open high end null) or null for none; "LOW:HIGH"
    OptionalNumber,  // a number within the range, or null for the default
};

// What a variant must have for a setting to mean anything there. A setting
// the variant cannot use must keep its default.
enum class Needs {
    Nothing,
    Reference,      // reads VREF
    Transistor,     // reads VBE or VQBE
    Diode,          // reads the diode drop VD1
    Thermistor,     // RT is an NTC thermistor
    FanCurve,       // VFAN follows the thermistor over temperature
    Resistor,       // per resistor: the variant reads Rn as a resistor
    SolvedResistor, // per resistor: the search solves for Rn
    HighestInput,   // the divider follows an input that rises above the trip points
};

// Which commands take the setting's option: --analyze, both (the
// tolerances, which the search uses too), or --solve.
enum class Use { Analysis, Tolerance, Search };

// Where the analysis window offers the setting.
enum class FormPlace { None, MonteCarlo, Thermistor, FanCurve, Temperature, Parts, Limits };

struct CountRange {
    std::uint64_t minimum;
    std::uint64_t maximum;
    bool Contains(std::uint64_t n) const { return n >= minimum && n <= maximum; }
};

// How a setting's value is reached in the settings of a variant; only the
// members of its kind are set.
struct Access {
    double& (*number)(VariantSettings&) = nullptr;  // Number; the low end of a Span
    double& (*high)(VariantSettings&) = nullptr;    // the high end of a Span
    std::uint64_t (*count)(const VariantSettings&) = nullptr;
    void (*setCount)(VariantSettings&, std::uint64_t) = nullptr;
    int (*choice)(const VariantSettings&) = nullptr;  // index into the names
    void (*setChoice)(VariantSettings&, int) = nullptr;
    std::optional<double> (*item)(const VariantSettings&, int n) = nullptr;  // PerResistor: Rn's value, if set
    void (*setItem)(VariantSettings&, int n, std::optional<double>) = nullptr;
    std::array<int, analysis::kToleratedResistors>& (*networks)(VariantSettings&) = nullptr;
    std::vector<analysis::FunctionLimits>& (*limits)(VariantSettings&) = nullptr;
    std::vector<double>& (*targets)(VariantSettings&) = nullptr;
    std::vector<int>& (*mantissas)(VariantSettings&) = nullptr;
    std::optional<design::Bounds>& (*bounds)(VariantSettings&) = nullptr;
    std::optional<double>& (*optionalNumber)(VariantSettings&) = nullptr;
};

// One analysis or search setting, described once: the design file, the
// command line and its help, the analysis window and the file's
// documentation are all made from these.
struct Setting {
    std::string_view key = {};  // its path in the design file: "analysis.monte_carlo.seed"
    SettingKind kind = SettingKind::Number;
    analysis::SettingRange range{0, 0};  // Number, Span, PerResistor, Bounds, OptionalNumber
    CountRange counts{0, 0};             // Count
    std::span<const std::string_view> choices = {};  // Choice: the names in the file and on the command line
    std::string_view unit = {};                 // "± %", "ppm/K", "V": the value's unit, for the help and the file's description
    Needs needs = Needs::Nothing;
    Use use = Use::Analysis;
    std::string_view option = {};    // "--seed"
    std::string_view argument = {};  // "S", for the help
    std::string_view help = {};      // what it sets; the help adds the range and the default
    std::string_view note = {};      // said after the default
    FormPlace place = FormPlace::None;
    std::string_view caption = {};  // the form's caption; a Span's two captions are split by "|"
    std::string_view tip = {};      // the form's tool tip
    int decimals = 3;          // the form's decimals and step of a number
    double step = 1;
    Access access = {};
    // Its key in the settings an analysis echoes (`zerandi-calc --analyze`'s
    // JSON), where it has one, and its place there.
    std::string_view echo = {};
    int echoRank = 0;

    // The key within its section ("monte_carlo.seed") and the section ("analysis").
    std::string_view Section() const { return key.substr(0, key.find('.')); }
    std::string_view Name() const { return key.substr(key.find('.') + 1); }
};

// Every setting, in the order of the design file.
std::span<const Setting> Settings();
const Setting* FindSetting(std::string_view key);
const Setting* FindOptionSetting(std::string_view option);

// A setting's value in text, as the help and the file's description give
// it: its default, its range.
std::string DefaultText(const Setting& setting);
std::string RangeText(const Setting& setting);
// Whether the setting holds its default in these settings.
bool AtDefault(const Setting& setting, const VariantSettings& settings);

// Resistor Rn's key inside a per-resistor object: "R2".
std::string ResistorKey(int n);
// The names a variant's limits may be given for: "single", or "recovery",
// "shutdown" and "hysteresis"; the engine names the single point "".
std::vector<std::string> LimitKeys(int family, int variant);
std::string LimitKey(const std::string& function);
std::string FunctionOfLimitKey(const std::string& key);

// The rows of the file's description of one section ("analysis" or
// "solve"), as the tables of docs/design-file.md show them.
std::string SettingsTable(std::string_view section);

}  // namespace zerandi::settings
