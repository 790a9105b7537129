/*
 * Describes every setting of a variant in one ordered table, and derives from it the lookups,
 * texts and default tests that other code shares. Each entry ties a key to its kind, range, unit,
 * need, command-line option, form place and caption. It also holds accessors into VariantSettings:
 * plain references for most settings, and small functions that map per-resistor items onto arrays
 * or onto the sorted fixed-resistor list. Lookup by key or by option scans the table. DefaultText,
 * RangeText and AtDefault read through the same accessors, comparing against or printing a
 * default-constructed VariantSettings. SettingsTable renders one section as a Markdown table, and
 * the table's order is the order CheckSettings follows.
 */
#include "setting_table.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "engine/analysis/fan_curve.h"
#include "engine/analysis/trip_function.h"
#include "engine/design/solve_limits.h"
#include "engine/formula_table.h"
#include "document/json_writer.h"

namespace zerandi::settings {

namespace {

using analysis::Distribution;
using VS = VariantSettings;

// A value that must lie above zero.
constexpr analysis::SettingRange kPositive{DBL_MIN, DBL_MAX};
// The limits and targets settings use this range. RangeText gives their kinds fixed texts, so it
// never reaches RangeOf for them.
constexpr analysis::SettingRange kAnyNumber{-DBL_MAX, DBL_MAX};

// Indexed by the Distribution enumerator's value, which the choice accessors cast to and from int;
// the static_assert fixes both values.
constexpr std::string_view kDistributionNames[] = {"uniform", "normal"};
static_assert(static_cast<int>(Distribution::Uniform) == 0 && static_cast<int>(Distribution::Normal) == 1);
// Parallel to design::kAllSeries by position. The series setter maps a chosen index through
// kAllSeries, while RangeText and DefaultText print these names. The static_assert checks only
// that the counts agree.
constexpr std::string_view kSeriesNames[] = {"E6", "E12", "E24", "E48", "E96", "E192"};
static_assert(std::size(kSeriesNames) == std::size(design::kAllSeries));

// Shorthand for the tolerance block that most analysis accessors reach into, with a const overload
// for the read-only accessors.
analysis::ToleranceSettings& T(VS& s) { return s.analysis.tolerances; }
const analysis::ToleranceSettings& T(const VS& s) { return s.analysis.tolerances; }

// Resistors are numbered from 1, so resistor n lives at index n - 1, and n must not exceed the
// array's size.
std::optional<double> OwnTolerance(const VS& s, int n) { return T(s).partTolerancePercent[static_cast<std::size_t>(n - 1)]; }
void SetOwnTolerance(VS& s, int n, std::optional<double> x) { T(s).partTolerancePercent[static_cast<std::size_t>(n - 1)] = x; }

// A resistor without a coefficient has 0.
std::optional<double> Coefficient(const VS& s, int n) {
    const double ppm = T(s).temperatureCoefficientPpm[static_cast<std::size_t>(n - 1)];
    // Absence is read as 0 and written back as 0. An explicit 0 is therefore the same as none: a
    // per-resistor check skips it and AtDefault sees the default.
    return ppm != 0 ? std::optional(ppm) : std::nullopt;
}
void SetCoefficient(VS& s, int n, std::optional<double> x) {
    T(s).temperatureCoefficientPpm[static_cast<std::size_t>(n - 1)] = x.value_or(0);
}

std::optional<double> Fixed(const VS& s, int n) {
    // The first entry for resistor n gives its ohms; no entry means the resistor is not fixed.
    for (const design::FixedResistor& f : s.solve.fixed)
        if (f.resistor == n) return f.ohms;
    return std::nullopt;
}
// Kept in resistor order, whatever order they were given in.
void SetFixed(VS& s, int n, std::optional<double> x) {
    std::vector<design::FixedResistor>& fixed = s.solve.fixed;
    // Any earlier entry for n is removed first, so a resistor appears at most once, and an absent
    // x only removes it. With R1 and R3 fixed, setting R2 to 4700 gives R1, R2, R3, and then
    // setting R2 to none gives R1, R3 again.
    std::erase_if(fixed, [n](const design::FixedResistor& f) { return f.resistor == n; });
    if (!x) return;
    fixed.push_back({n, *x});
    // The sort need not be stable, since each resistor now has at most one entry.
    std::ranges::sort(fixed, {}, &design::FixedResistor::resistor);
}

// In the order of the design file.
const Setting kSettings[] = {
    {.key = "analysis.resistor_tolerance", .kind = SettingKind::Number,
     .range = analysis::kResistorToleranceRange, .unit = "± %", .use = Use::Tolerance,
     .option = "--rtol", .argument = "PERCENT", .help = "every resistor's tolerance in ±%",
     .place = FormPlace::MonteCarlo, .caption = "电阻公差 ±%",
     .tip = "每个电阻的公差，单独设定公差的电阻除外", .decimals = 3, .step = 0.1,
     .access = {.number = [](VS& s) -> double& { return T(s).resistorTolerancePercent; }},
     .echo = "rtol_percent", .echoRank = 1},
    {.key = "analysis.own_tolerance", .kind = SettingKind::PerResistor,
     .range = analysis::kPartToleranceRange, .unit = "± %", .needs = Needs::Resistor, .use = Use::Tolerance,
     .option = "--tol", .argument = "Rn=PERCENT", .help = "one resistor's own tolerance in ±%",
     .note = "repeat for each; the others take --rtol",
     .place = FormPlace::Parts, .caption = "公差 ±%", .tip = "勾选“单独”后此电阻用自己的公差，否则用电阻公差",
     .decimals = 2, .step = 0.05,
     .access = {.item = OwnTolerance, .setItem = SetOwnTolerance},
     .echo = "tol_percent", .echoRank = 11},
    {.key = "analysis.temperature_coefficient", .kind = SettingKind::PerResistor,
     .range = analysis::kTemperatureCoefficientRange, .unit = "± ppm/K", .needs = Needs::Resistor,
     .use = Use::Tolerance, .option = "--tcr", .argument = "Rn=PPM",
     .help = "one resistor's temperature coefficient in ±ppm/K", .note = "repeat for each",
     .place = FormPlace::Parts, .caption = "温度系数 ±ppm/K", .tip = "自 25 ℃ 起作用；0 为不计温漂",
     .decimals = 0, .step = 25,
     .access = {.item = Coefficient, .setItem = SetCoefficient},
     .echo = "tcr_ppm", .echoRank = 12},
    {.key = "analysis.tcr_network", .kind = SettingKind::Networks, .range = {1, analysis::kToleratedResistors},
     .needs = Needs::Resistor, .use = Use::Tolerance, .option = "--tcr-track", .argument = "Rn,Rn...",
     .help = "resistors of one network (give them the same --tcr): on a Monte Carlo board their coefficients "
             "share one sign, so their ratio does not drift",
     .note = "repeat for each network",
     .access = {.networks = [](VS& s) -> std::array<int, analysis::kToleratedResistors>& { return T(s).network; }},
     .echo = "tcr_networks", .echoRank = 13},
    {.key = "analysis.temperature", .kind = SettingKind::Span, .range = analysis::kOperatingTemperatureRange,
     .unit = "℃", .use = Use::Tolerance, .option = "--temp", .argument = "LOW:HIGH",
     .help = "operating temperature in ℃", .note = "tolerances hold at 25 ℃, coefficients act from there",
     .place = FormPlace::Temperature, .caption = "最低温度 (℃)|最高温度 (℃)",
     .tip = "工作温度范围；最低温度不得高于最高温度", .decimals = 1, .step = 5,
     .access = {.number = [](VS& s) -> double& { return T(s).temperature.low; },
                .high = [](VS& s) -> double& { return T(s).temperature.high; }},
     .echo = "temperature", .echoRank = 9},
    {.key = "analysis.reference_drift", .kind = SettingKind::Number, .range = analysis::kReferenceDriftRange,
     .unit = "± ppm/K", .needs = Needs::Reference, .use = Use::Tolerance, .option = "--vref-drift",
     .argument = "PPM", .help = "the reference's drift in ±ppm/K", .place = FormPlace::Temperature,
     .caption = "基准温漂 ±ppm/K", .tip = "基准电压 VREF 的温度漂移，自 25 ℃ 起作用", .decimals = 1, .step = 5,
     .access = {.number = [](VS& s) -> double& { return T(s).referenceDriftPpm; }},
     .echo = "vref_drift_ppm", .echoRank = 10},
    {.key = "analysis.vbe_spread", .kind = SettingKind::Number, .range = analysis::kVbeSpreadRange, .unit = "± V",
     .needs = Needs::Transistor, .use = Use::Tolerance, .option = "--vbe-spread", .argument = "V",
     .help = "±V on VBE and VQBE", .note = "the formula sheet's 0.46 to 0.78 V over temperature",
     .place = FormPlace::MonteCarlo, .caption = "VBE/VQBE 偏差 ±V", .tip = "晶体管 VBE/VQBE 在温度与电流范围内的偏差",
     .decimals = 3, .step = 0.01,
     .access = {.number = [](VS& s) -> double& { return T(s).vbeSpread; }},
     .echo = "vbe_spread", .echoRank = 2},
    {.key = "analysis.diode_drop_spread", .kind = SettingKind::Number, .range = analysis::kDiodeDropSpreadRange,
     .unit = "± V", .needs = Needs::Diode, .use = Use::Tolerance, .option = "--vd1-spread", .argument = "V",
     .help = "±V on the diode drop VD1 (0.4 V)", .place = FormPlace::MonteCarlo, .caption = "VD1 偏差 ±V",
     .tip = "回差二极管正向压降（公式取 0.4 V）的偏差", .decimals = 3, .step = 0.01,
     .access = {.number = [](VS& s) -> double& { return T(s).diodeDropSpread; }},
     .echo = "vd1_spread", .echoRank = 3},
    {.key = "analysis.thermistor.r25", .kind = SettingKind::Number, .range = analysis::kR25Range, .unit = "Ω",
     .needs = Needs::Thermistor, .option = "--r25", .argument = "OHM",
     .help = "thermistor resistance at 25 ℃", .place = FormPlace::Thermistor, .caption = "R25 (Ω)",
     .tip = "热敏电阻在 25 ℃ 时的阻值", .decimals = 0, .step = 100,
     .access = {.number = [](VS& s) -> double& { return T(s).thermistor.r25; }},
     .echo = "r25", .echoRank = 4},
    {.key = "analysis.thermistor.r25_tolerance", .kind = SettingKind::Number,
     .range = analysis::kThermistorToleranceRange, .unit = "± %", .needs = Needs::Thermistor,
     .option = "--r25-tol", .argument = "PERCENT", .help = "the thermistor's R25 tolerance in ±%",
     .place = FormPlace::Thermistor, .caption = "R25 公差 ±%", .tip = "R25 的公差", .decimals = 3, .step = 0.1,
     .access = {.number = [](VS& s) -> double& { return T(s).thermistor.r25TolerancePercent; }},
     .echo = "r25_tol_percent", .echoRank = 5},
    {.key = "analysis.thermistor.beta", .kind = SettingKind::Number, .range = analysis::kBetaRange, .unit = "K",
     .needs = Needs::Thermistor, .option = "--beta", .argument = "K", .help = "thermistor B value",
     .place = FormPlace::Thermistor, .caption = "B 值 (K)", .tip = "热敏电阻的 B 值", .decimals = 0, .step = 10,
     .access = {.number = [](VS& s) -> double& { return T(s).thermistor.beta; }},
     .echo = "beta", .echoRank = 6},
    {.key = "analysis.thermistor.beta_tolerance", .kind = SettingKind::Number,
     .range = analysis::kThermistorToleranceRange, .unit = "± %", .needs = Needs::Thermistor,
     .option = "--beta-tol", .argument = "PERCENT", .help = "the thermistor's B tolerance in ±%",
     .place = FormPlace::Thermistor, .caption = "B 值公差 ±%", .tip = "B 值的公差", .decimals = 3, .step = 0.1,
     .access = {.number = [](VS& s) -> double& { return T(s).thermistor.betaTolerancePercent; }},
     .echo = "beta_tol_percent", .echoRank = 7},
    {.key = "analysis.monte_carlo.samples", .kind = SettingKind::Count,
     .counts = {analysis::kSampleCountRange.minimum, analysis::kSampleCountRange.maximum},
     .option = "--samples", .argument = "N", .help = "Monte Carlo samples (0: no Monte Carlo run)",
     .place = FormPlace::MonteCarlo, .caption = "样本数", .tip = "蒙特卡罗样本数；0 为不做蒙特卡罗", .step = 10000,
     .access = {.count = [](const VS& s) -> std::uint64_t { return s.analysis.monteCarlo.samples; },
                .setCount =
                    [](VS& s, std::uint64_t n) {
                        s.analysis.monteCarlo.samples = static_cast<std::size_t>(n);
                        // The run flag follows the count set through this setter: 0 samples
                        // switches the Monte Carlo run off and any other count switches it on.
                        // Resetting the count to its default therefore resets the flag as well.
                        s.analysis.runMonteCarlo = n > 0;
                    }},
     .echo = "samples", .echoRank = 14},
    {.key = "analysis.monte_carlo.seed", .kind = SettingKind::Count, .counts = {0, UINT64_MAX},
     .option = "--seed", .argument = "S", .help = "random seed, a whole number", .place = FormPlace::MonteCarlo,
     .caption = "随机种子", .tip = "同一种子得到同样的样本",
     .access = {.count = [](const VS& s) -> std::uint64_t { return s.analysis.monteCarlo.seed; },
                .setCount = [](VS& s, std::uint64_t n) { s.analysis.monteCarlo.seed = n; }},
     .echo = "seed", .echoRank = 15},
    {.key = "analysis.monte_carlo.distribution", .kind = SettingKind::Choice, .choices = kDistributionNames,
     .option = "--dist", .argument = "uniform|normal",
     .help = "each quantity uniform over its tolerance, or normal with tolerance = 3 sigma and cut there (which "
             "leaves its sigma about 1.3 % below tolerance / 3)",
     .place = FormPlace::MonteCarlo, .caption = "分布", .tip = "各公差量在其公差内的分布",
     .access = {.choice = [](const VS& s) { return static_cast<int>(s.analysis.monteCarlo.distribution); },
                .setChoice = [](VS& s, int i) { s.analysis.monteCarlo.distribution = static_cast<Distribution>(i); }},
     .echo = "distribution", .echoRank = 16},
    {.key = "analysis.monte_carlo.bins", .kind = SettingKind::Count,
     .counts = {analysis::kHistogramBinRange.minimum, analysis::kHistogramBinRange.maximum}, .option = "--bins",
     .argument = "N", .help = "histogram bins",
     .access = {.count = [](const VS& s) -> std::uint64_t { return static_cast<std::uint64_t>(s.analysis.monteCarlo.histogramBins); },
                .setCount = [](VS& s, std::uint64_t n) { s.analysis.monteCarlo.histogramBins = static_cast<int>(n); }}},
    {.key = "analysis.fan_curve.from", .kind = SettingKind::Number, .range = analysis::kFanTemperatureRange,
     .unit = "℃", .needs = Needs::FanCurve, .option = "--fan-from", .argument = "C",
     .help = "fan curve start in ℃", .place = FormPlace::FanCurve, .caption = "起始温度 (℃)",
     .tip = "风扇曲线的起始温度", .decimals = 1, .step = 5,
     .access = {.number = [](VS& s) -> double& { return s.analysis.fanCurve.from; }}},
    {.key = "analysis.fan_curve.to", .kind = SettingKind::Number, .range = analysis::kFanTemperatureRange,
     .unit = "℃", .needs = Needs::FanCurve, .option = "--fan-to", .argument = "C", .help = "fan curve end in ℃",
     .place = FormPlace::FanCurve, .caption = "终止温度 (℃)", .tip = "风扇曲线的终止温度", .decimals = 1, .step = 5,
     .access = {.number = [](VS& s) -> double& { return s.analysis.fanCurve.to; }}},
    {.key = "analysis.fan_curve.steps", .kind = SettingKind::Count,
     .counts = {analysis::kFanStepRange.minimum, analysis::kFanStepRange.maximum}, .needs = Needs::FanCurve,
     .option = "--fan-steps", .argument = "N", .help = "fan curve steps", .place = FormPlace::FanCurve,
     .caption = "步数", .tip = "风扇曲线的温度步数",
     .access = {.count = [](const VS& s) -> std::uint64_t { return static_cast<std::uint64_t>(s.analysis.fanCurve.steps); },
                .setCount = [](VS& s, std::uint64_t n) { s.analysis.fanCurve.steps = static_cast<int>(n); }}},
    {.key = "analysis.fan_curve.headroom", .kind = SettingKind::Number, .range = analysis::kFanHeadroomRange,
     .unit = "V", .needs = Needs::FanCurve, .option = "--fan-headroom", .argument = "V",
     .help = "the fan amplifier's output stays this far below VDD; the curve is clipped there and the clipped "
             "points marked",
     .place = FormPlace::FanCurve, .caption = "输出距 VDD (V)", .tip = "放大器输出最高只到 VDD 减去此值",
     .decimals = 2, .step = 0.1,
     .access = {.number = [](VS& s) -> double& { return s.analysis.fanCurve.headroom; }},
     .echo = "fan_headroom", .echoRank = 8},
    {.key = "analysis.limits", .kind = SettingKind::Limits, .range = kAnyNumber, .option = "--limits",
     .argument = "POINT:LO:HI",
     .help = "lower and upper limits of single, recovery, shutdown or hysteresis, in the result's unit; either end "
             "may be left out",
     .note = "once for each point", .place = FormPlace::Limits, .caption = "下限|上限",
     .tip = "合格率、超出 ppm 与 Cpk 按蒙特卡罗样本和 RSS 估计给出；界限标在分布图上。", .decimals = 4,
     .access = {.limits = [](VS& s) -> std::vector<analysis::FunctionLimits>& { return s.analysis.limits; }}},

    {.key = "solve.targets", .kind = SettingKind::Targets, .range = kAnyNumber, .use = Use::Search,
     .help = "the trip points to search for: the single point, or the recovery then the shutdown point; none to "
             "take them on the command line (TARGET) or from the design's present values",
     .access = {.targets = [](VS& s) -> std::vector<double>& { return s.solve.targets; }}},
    {.key = "solve.series", .kind = SettingKind::Choice, .choices = kSeriesNames, .use = Use::Search,
     .option = "--series", .argument = "E6|E12|E24|E48|E96|E192", .help = "the resistor series",
     .access = {.choice = [](const VS& s) { return static_cast<int>(s.solve.series); },
                .setChoice = [](VS& s, int i) { s.solve.series = design::kAllSeries[static_cast<std::size_t>(i)]; }}},
    {.key = "solve.preferred", .kind = SettingKind::Mantissas, .range = {100, 999}, .use = Use::Search,
     .option = "--prefer", .argument = "1,2.2,4.7", .help = "only these values of the series (any decade)",
     .access = {.mantissas = [](VS& s) -> std::vector<int>& { return s.solve.preferredMantissas; }}},
    {.key = "solve.top", .kind = SettingKind::Count,
     .counts = {static_cast<std::uint64_t>(design::kFewestProposals), static_cast<std::uint64_t>(design::kMostProposals)},
     .use = Use::Search, .option = "--top", .argument = "N", .help = "proposals",
     .access = {.count = [](const VS& s) -> std::uint64_t { return static_cast<std::uint64_t>(s.solve.top); },
                .setCount = [](VS& s, std::uint64_t n) { s.solve.top = static_cast<int>(n); }}},
    {.key = "solve.current", .kind = SettingKind::Bounds, .range = {0, DBL_MAX}, .unit = "A", .use = Use::Search,
     .option = "--current", .argument = "MIN:MAX",
     .help = "the divider's current in A at every target; either end may be left out",
     .access = {.bounds = [](VS& s) -> std::optional<design::Bounds>& { return s.solve.dividerCurrent; }}},
    {.key = "solve.total", .kind = SettingKind::Bounds, .range = {0, DBL_MAX}, .unit = "Ω", .use = Use::Search,
     .option = "--total", .argument = "MIN:MAX",
     .help = "the divider's total resistance in ohms (K and M may be typed); either end may be left out",
     .access = {.bounds = [](VS& s) -> std::optional<design::Bounds>& { return s.solve.dividerTotal; }}},
    {.key = "solve.fixed", .kind = SettingKind::PerResistor,
     .range = {design::kFixedResistorOhms.low, design::kFixedResistorOhms.high}, .unit = "Ω",
     .needs = Needs::SolvedResistor, .use = Use::Search, .option = "--fix", .argument = "Rn=VALUE",
     .help = "use this resistor as given (K and M may be typed), as a string of equal parts when its voltage or "
             "power needs it",
     .note = "once for each resistor",
     .access = {.item = Fixed, .setItem = SetFixed}},
    {.key = "solve.max_power", .kind = SettingKind::Number, .range = kPositive, .unit = "W", .use = Use::Search,
     .option = "--max-power", .argument = "W", .help = "power in each resistor",
     .access = {.number = [](VS& s) -> double& { return s.solve.maxPower; }}},
    {.key = "solve.max_voltage", .kind = SettingKind::Number, .range = kPositive, .unit = "V", .use = Use::Search,
     .option = "--max-voltage", .argument = "V",
     .help = "voltage across each resistor; a higher one becomes a string of equal parts",
     .access = {.number = [](VS& s) -> double& { return s.solve.maxVoltage; }}},
    {.key = "solve.max_input", .kind = SettingKind::OptionalNumber, .range = kPositive, .unit = "V",
     .needs = Needs::HighestInput, .use = Use::Search, .option = "--vin-max", .argument = "V",
     .help = "the highest operating input, in volts of the watched input: the divider current and each "
             "resistor's power and voltage are checked there as well as at the trip points",
     .note = "not for families whose divider sits across a voltage the circuit holds (references, "
             "over-temperature, fan)",
     .access = {.optionalNumber = [](VS& s) -> std::optional<double>& { return s.solve.maxInput; }}},
};

// Reads through an accessor that takes the settings to change.
template <class Get>
auto Read(const VS& s, Get get) {
    // The auto return type drops the reference, so the caller gets a copy and the const_cast never
    // leads to a write.
    return get(const_cast<VS&>(s));
}

// The shortest decimal that reads back as x, without an exponent: "10000000", "0.00001".
std::string Number(double x) {
    char text[400];
    // Without a precision, fixed to_chars writes the fewest digits that read back as x. DBL_MAX
    // takes 309 digits and the smallest magnitudes a few hundred leading zeros, both within the
    // 400-character buffer. to_chars fails only when the buffer is too small, and ShortestDecimal
    // then gives the text instead.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, end) : ShortestDecimal(x);
}

std::string RangeOf(analysis::SettingRange r) {
    // kPositive is matched first so that it reads "above 0" instead of its DBL_MIN digits. Other
    // ranges open at DBL_MAX read "X or above", as in {0, DBL_MAX} giving "0 or above". Closed
    // ranges read "X to Y", as in {100, 999} giving "100 to 999".
    if (r.minimum == kPositive.minimum && r.maximum == kPositive.maximum) return "above 0";
    if (r.maximum == DBL_MAX) return Number(r.minimum) + " or above";
    return Number(r.minimum) + " to " + Number(r.maximum);
}

std::string BoundsText(const std::optional<design::Bounds>& b) {
    if (!b) return "none";
    // An infinite upper end is left blank, matching an option whose upper end was left out: low
    // 0.001 with an infinite high prints "0.001:". An absent bound prints "none".
    return Number(b->low) + ":" + (std::isfinite(b->high) ? Number(b->high) : std::string());
}

}  // namespace

// The table in design-file order; CheckSettings, KeepUsable and the lookups below all walk it in
// this order.
std::span<const Setting> Settings() { return kSettings; }

const Setting* FindSetting(std::string_view key) {
    // A linear scan by full key. The first match wins, and nullptr means there is no such setting.
    for (const Setting& s : kSettings)
        if (s.key == key) return &s;
    return nullptr;
}

const Setting* FindOptionSetting(std::string_view option) {
    // Settings without a command-line option, such as solve.targets, are skipped, so an empty
    // query never matches them.
    for (const Setting& s : kSettings)
        if (!s.option.empty() && s.option == option) return &s;
    return nullptr;
}

std::string DefaultText(const Setting& s) {
    // Prints what a default-constructed VariantSettings holds, through the same accessors used on
    // real settings. List kinds print "none" because their default is empty. Choice prints the
    // name at the default index, and Bounds prints as BoundsText gives it.
    const VS defaults;
    switch (s.kind) {
    case SettingKind::Number: return Number(Read(defaults, s.access.number));
    case SettingKind::Count: return std::to_string(s.access.count(defaults));
    case SettingKind::Choice: return std::string(s.choices[static_cast<std::size_t>(s.access.choice(defaults))]);
    case SettingKind::Span: return Number(Read(defaults, s.access.number)) + ":" + Number(Read(defaults, s.access.high));
    case SettingKind::PerResistor:
    case SettingKind::Networks:
    case SettingKind::Limits:
    case SettingKind::Targets:
    case SettingKind::Mantissas: return "none";
    case SettingKind::Bounds: return BoundsText(Read(defaults, s.access.bounds));
    case SettingKind::OptionalNumber: {
        const std::optional<double> x = Read(defaults, s.access.optionalNumber);
        if (x) return Number(*x);
        // solve.max_input has no stored default, so the text names a rule instead of a number:
        // kDefaultMaxInputFactor times the larger target.
        if (s.key == "solve.max_input") return Number(design::kDefaultMaxInputFactor) + " × the larger target";
        return "none";
    }
    }
    return {};
}

// The range in words, as SettingsTable's Range column and FaultReason's OutOfRange reasons show
// it. Kinds sharing a numeric range go through RangeOf; the others have fixed wordings.
std::string RangeText(const Setting& s) {
    switch (s.kind) {
    case SettingKind::Number:
    case SettingKind::PerResistor:
    case SettingKind::Bounds:
    case SettingKind::OptionalNumber: return RangeOf(s.range);
    case SettingKind::Span: return "each " + RangeOf(s.range) + ", the lower first";
    // Counts print as whole numbers. For the seed, {0, UINT64_MAX} gives "0 to
    // 18446744073709551615".
    case SettingKind::Count: return std::to_string(s.counts.minimum) + " to " + std::to_string(s.counts.maximum);
    case SettingKind::Choice: {
        std::string names;
        for (std::size_t i = 0; i < s.choices.size(); ++i)
            names += (i == 0 ? "" : i + 1 == s.choices.size() ? " or " : ", ") + std::string(s.choices[i]);
        return names;
    }
    case SettingKind::Networks: return "two resistors or more of R1 to R" + std::to_string(analysis::kToleratedResistors);
    case SettingKind::Limits: return "any numbers, the lower first";
    case SettingKind::Targets: return "none, or one per point";
    case SettingKind::Mantissas: return "three significant digits each";
    }
    return {};
}

bool AtDefault(const Setting& s, const VariantSettings& settings) {
    // Compares against a default-constructed VariantSettings. A NaN never equals its default, so a
    // NaN value never counts as default.
    const VS defaults;
    switch (s.kind) {
    case SettingKind::Number: return Read(settings, s.access.number) == Read(defaults, s.access.number);
    case SettingKind::Count: return s.access.count(settings) == s.access.count(defaults);
    case SettingKind::Choice: return s.access.choice(settings) == s.access.choice(defaults);
    case SettingKind::Span:
        return Read(settings, s.access.number) == Read(defaults, s.access.number) &&
               Read(settings, s.access.high) == Read(defaults, s.access.high);
    case SettingKind::PerResistor:
        // Compares every resistor's item, absent ones included, so a value on any single resistor
        // takes the setting off its default.
        for (int n = 1; n <= kResistorCount; ++n)
            if (s.access.item(settings, n) != s.access.item(defaults, n)) return false;
        return true;
    case SettingKind::Networks: return Read(settings, s.access.networks) == Read(defaults, s.access.networks);
    // Limits, targets and mantissas count as default only when empty; they are not compared with
    // the defaults.
    case SettingKind::Limits: return Read(settings, s.access.limits).empty();
    case SettingKind::Targets: return Read(settings, s.access.targets).empty();
    case SettingKind::Mantissas: return Read(settings, s.access.mantissas).empty();
    case SettingKind::Bounds: {
        const auto& a = Read(settings, s.access.bounds);
        const auto& b = Read(defaults, s.access.bounds);
        // Equal when both are absent, or when both are present with equal ends.
        return a.has_value() == b.has_value() && (!a || (a->low == b->low && a->high == b->high));
    }
    case SettingKind::OptionalNumber: return Read(settings, s.access.optionalNumber) == Read(defaults, s.access.optionalNumber);
    }
    return true;
}

// ResistorKey(2) gives "R2", the name used in fault keys and messages.
std::string ResistorKey(int n) { return "R" + std::to_string(n); }

std::vector<std::string> LimitKeys(int family, int variant) {
    // A variant with exactly two formula points gets recovery, shutdown and the hysteresis key.
    // Any other variant, including one without formulas, gets only "single".
    const VariantFormulas* formulas = FindFormulas(family, variant);
    if (formulas && formulas->points.size() == 2)
        return {std::string(PointName(PointKind::Recovery)), std::string(PointName(PointKind::Shutdown)),
                std::string(analysis::kHysteresisName)};
    return {"single"};
}

// The single point's function is the empty string. These two map it to and from the key "single",
// and any other name passes through unchanged.
std::string LimitKey(const std::string& function) { return function.empty() ? std::string("single") : function; }
std::string FunctionOfLimitKey(const std::string& key) { return key == "single" ? std::string() : key; }

namespace {

// The Type column of SettingsTable, in terms of the design file's JSON values.
std::string_view TypeText(SettingKind kind) {
    switch (kind) {
    case SettingKind::Number: return "number";
    case SettingKind::Count: return "whole number";
    case SettingKind::Choice: return "string";
    case SettingKind::Span: return "object `{\"low\", \"high\"}`";
    case SettingKind::PerResistor: return "object `{\"R2\": x}`";
    case SettingKind::Networks: return "object `{\"R1\": 1, \"R2\": 1}`: the network of each tracking resistor";
    case SettingKind::Limits: return "object `{\"recovery\": {\"low\", \"high\"}}`";
    case SettingKind::Targets: return "array of numbers";
    case SettingKind::Mantissas: return "array of whole numbers";
    case SettingKind::Bounds: return "`{\"low\", \"high\"}` or `null`";
    case SettingKind::OptionalNumber: return "number or `null`";
    }
    return {};
}

}  // namespace

std::string SettingsTable(std::string_view section) {
    // Writes the header and separator rows first, then one row per setting whose Section() equals
    // section, in table order.
    std::string t = "| Key | Type | Default | Range | Option | Meaning |\n|---|---|---|---|---|---|\n";
    for (const Setting& s : kSettings) {
        if (s.Section() != section) continue;
        std::string type(TypeText(s.kind));
        // The unit is appended to the type, as in "number, ± %", and the note is appended to the
        // help after a semicolon.
        if (!s.unit.empty()) type += ", " + std::string(s.unit);
        std::string meaning(s.help);
        if (!s.note.empty()) meaning += "; " + std::string(s.note);
        // A setting without a command-line option shows a dash in the Option column. Default and
        // Range come from DefaultText and RangeText, so the table prints the same wording that
        // messages use.
        t += "| `" + std::string(s.Name()) + "` | " + type + " | " + DefaultText(s) + " | " + RangeText(s) + " | " +
             (s.option.empty() ? std::string("—") : "`" + std::string(s.option) + "`") + " | " + meaning + " |\n";
    }
    return t;
}

}  // namespace zerandi::settings
