// The design file's text: the document as JSON and back. Every key, its
// default and its range are described in docs/design-file.md.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "design_document.h"
#include "document/json_writer.h"
#include "engine/analysis/trip_function.h"
#include "engine/catalogue.h"
#include "engine/design/solve_limits.h"
#include "engine/formula_table.h"

namespace zerandi {

namespace {

using analysis::SettingRange;
using Kind = JsonValue::Kind;

// A value that must lie above zero.
constexpr SettingRange kPositiveRange{DBL_MIN, DBL_MAX};
// Preferred values are given by their three significant digits.
constexpr int kLowestMantissa = 100;
constexpr int kHighestMantissa = 999;

constexpr std::string_view kSinglePointKey = "single";

std::string ResistorKey(int n) { return "R" + std::to_string(n); }

// The key a limit is filed under: the function's name, "single" for the one point.
std::string LimitKey(const std::string& function) {
    return function.empty() ? std::string(kSinglePointKey) : function;
}

// The functions a variant's limits may name, as LimitKey gives them.
std::vector<std::string> LimitKeys(int family, int variant) {
    const VariantFormulas* formulas = FindFormulas(family, variant);
    if (formulas && formulas->points.size() == 2)
        return {std::string(PointName(PointKind::Recovery)), std::string(PointName(PointKind::Shutdown)),
                std::string(analysis::kHysteresisName)};
    return {std::string(kSinglePointKey)};
}

std::string_view DistributionName(analysis::Distribution d) {
    return d == analysis::Distribution::Normal ? "normal" : "uniform";
}

// ---- writing ----

JsonValue NumberOrNull(double x) { return std::isfinite(x) ? JsonValue::Number(x) : JsonValue(); }

JsonValue Span(double low, double high) {
    JsonValue span = JsonValue::Object();
    span.Add("low", NumberOrNull(low));
    span.Add("high", NumberOrNull(high));
    return span;
}

class Writer {
public:
    explicit Writer(const DesignDocument& d) : d_(d) {}

    JsonValue Document() const {
        JsonValue top = JsonValue::Object();
        top.Add("format", JsonValue::String(std::string(kDesignFormatName)));
        top.Add("version", JsonValue::WholeNumber(kDesignFormatVersion));
        top.Add("family", JsonValue::WholeNumber(static_cast<unsigned>(d_.family)));
        top.Add("variant", JsonValue::WholeNumber(static_cast<unsigned>(d_.variant)));
        if (!d_.note.empty()) top.Add("note", JsonValue::String(d_.note));
        top.Add("inputs", Inputs());
        // Written only when a device was picked, so other designs save as before.
        if (JsonValue devices = Devices(); !devices.members.empty()) top.Add("devices", std::move(devices));
        top.Add("analysis", Analysis());
        top.Add("solve", Solve());
        if (JsonValue signoff = Signoff(); !signoff.members.empty()) top.Add("signoff", std::move(signoff));
        return Closed(std::move(top), "");
    }

private:
    // The object with the members this version did not know appended.
    JsonValue Closed(JsonValue object, const std::string& path) const {
        const auto kept = d_.unknownMembers.find(path);
        if (kept == d_.unknownMembers.end()) return object;
        // A set of the names, so that many kept members append in linear time.
        std::unordered_set<std::string> names;
        for (const auto& member : object.members) names.insert(member.first);
        for (const auto& [key, value] : kept->second)
            if (names.insert(key).second) object.Add(key, value);
        return object;
    }

    // Written only when a name is given.
    JsonValue Signoff() const {
        JsonValue signoff = JsonValue::Object();
        for (const auto& [key, name] : {std::pair{"prepared", &d_.signoff.prepared},
                                        {"checked", &d_.signoff.checked},
                                        {"approved", &d_.signoff.approved}})
            if (!name->empty()) signoff.Add(key, JsonValue::String(*name));
        return Closed(std::move(signoff), "signoff");
    }

    JsonValue Inputs() const {
        JsonValue inputs = JsonValue::Object();
        for (const NumericFieldSpec& numeric : NumericFieldSpecs())
            inputs.Add(std::string(numeric.name), JsonValue::Number(d_.inputs[numeric.field]));
        for (int u = 0; u < kUnitFieldCount; ++u) {
            const auto field = static_cast<UnitField>(u);
            inputs.Add(std::string(NameOf(field)),
                       JsonValue::String(std::string(kUnitChoices[static_cast<std::size_t>(d_.inputs[field])])));
        }
        return Closed(std::move(inputs), "inputs");
    }

    // Only pickers the variant shows: a file of this variant may name no other.
    JsonValue Devices() const {
        JsonValue devices = JsonValue::Object();
        for (DevicePicker picker : kDevicePickers) {
            const std::optional<PickedDevice>& device = DeviceOf(d_, picker);
            if (!device || !ShowsPicker(d_.family, d_.variant, picker)) continue;
            JsonValue entry = JsonValue::Object();
            entry.Add("name", JsonValue::String(device->name));
            JsonValue filled = JsonValue::Object();
            for (const auto& [field, value] : device->filled)
                filled.Add(std::string(SpecOf(field).name), JsonValue::Number(value));
            entry.Add("filled", std::move(filled));
            const std::string key(PickerKey(picker));
            devices.Add(key, Closed(std::move(entry), "devices." + key));
        }
        return devices;
    }

    JsonValue Analysis() const {
        const analysis::AnalysisOptions& o = d_.settings.analysis;
        const analysis::ToleranceSettings& t = o.tolerances;
        JsonValue a = JsonValue::Object();
        a.Add("resistor_tolerance", JsonValue::Number(t.resistorTolerancePercent));
        JsonValue own = JsonValue::Object(), coefficients = JsonValue::Object();
        for (int n = 1; n <= analysis::kToleratedResistors; ++n) {
            const auto i = static_cast<std::size_t>(n - 1);
            if (t.partTolerancePercent[i]) own.Add(ResistorKey(n), JsonValue::Number(*t.partTolerancePercent[i]));
            if (t.temperatureCoefficientPpm[i] != 0)
                coefficients.Add(ResistorKey(n), JsonValue::Number(t.temperatureCoefficientPpm[i]));
        }
        a.Add("own_tolerance", std::move(own));
        a.Add("temperature_coefficient", std::move(coefficients));
        // Written only when some resistors track, so other designs save as before.
        JsonValue networks = JsonValue::Object();
        for (int n = 1; n <= analysis::kToleratedResistors; ++n)
            if (const int network = t.network[static_cast<std::size_t>(n - 1)]; network > 0)
                networks.Add(ResistorKey(n), JsonValue::WholeNumber(static_cast<unsigned>(network)));
        if (!networks.members.empty()) a.Add("tcr_network", std::move(networks));
        JsonValue temperature = JsonValue::Object();
        temperature.Add("low", JsonValue::Number(t.temperature.low));
        temperature.Add("high", JsonValue::Number(t.temperature.high));
        a.Add("temperature", Closed(std::move(temperature), "analysis.temperature"));
        a.Add("reference_drift", JsonValue::Number(t.referenceDriftPpm));
        a.Add("vbe_spread", JsonValue::Number(t.vbeSpread));
        a.Add("diode_drop_spread", JsonValue::Number(t.diodeDropSpread));
        JsonValue thermistor = JsonValue::Object();
        thermistor.Add("r25", JsonValue::Number(t.thermistor.r25));
        thermistor.Add("r25_tolerance", JsonValue::Number(t.thermistor.r25TolerancePercent));
        thermistor.Add("beta", JsonValue::Number(t.thermistor.beta));
        thermistor.Add("beta_tolerance", JsonValue::Number(t.thermistor.betaTolerancePercent));
        a.Add("thermistor", Closed(std::move(thermistor), "analysis.thermistor"));
        JsonValue monteCarlo = JsonValue::Object();
        monteCarlo.Add("samples", JsonValue::WholeNumber(o.monteCarlo.samples));
        monteCarlo.Add("seed", JsonValue::WholeNumber(o.monteCarlo.seed));
        monteCarlo.Add("distribution", JsonValue::String(std::string(DistributionName(o.monteCarlo.distribution))));
        monteCarlo.Add("bins", JsonValue::WholeNumber(static_cast<unsigned>(o.monteCarlo.histogramBins)));
        a.Add("monte_carlo", Closed(std::move(monteCarlo), "analysis.monte_carlo"));
        JsonValue fan = JsonValue::Object();
        fan.Add("from", JsonValue::Number(o.fanCurve.from));
        fan.Add("to", JsonValue::Number(o.fanCurve.to));
        fan.Add("steps", JsonValue::WholeNumber(static_cast<unsigned>(o.fanCurve.steps)));
        fan.Add("headroom", JsonValue::Number(o.fanCurve.headroom));
        a.Add("fan_curve", Closed(std::move(fan), "analysis.fan_curve"));
        // Limits in the order of the variant's functions, whatever order they were set in.
        JsonValue limits = JsonValue::Object();
        for (const std::string& key : LimitKeys(d_.family, d_.variant))
            for (const analysis::FunctionLimits& l : o.limits)
                if (LimitKey(l.function) == key)
                    limits.Add(key, Closed(Span(l.limits.lower, l.limits.upper), "analysis.limits." + key));
        a.Add("limits", std::move(limits));
        return Closed(std::move(a), "analysis");
    }

    JsonValue Solve() const {
        const SolveSettings& s = d_.settings.solve;
        JsonValue solve = JsonValue::Object();
        JsonValue targets = JsonValue::Array();
        for (double t : s.targets) targets.items.push_back(JsonValue::Number(t));
        solve.Add("targets", std::move(targets));
        solve.Add("series", JsonValue::String(std::string(design::SeriesName(s.series))));
        JsonValue preferred = JsonValue::Array();
        for (int m : s.preferredMantissas) preferred.items.push_back(JsonValue::WholeNumber(static_cast<unsigned>(m)));
        solve.Add("preferred", std::move(preferred));
        solve.Add("top", JsonValue::WholeNumber(static_cast<unsigned>(s.top)));
        solve.Add("current", s.dividerCurrent
                                 ? Closed(Span(s.dividerCurrent->low, s.dividerCurrent->high), "solve.current")
                                 : JsonValue());
        solve.Add("total", s.dividerTotal ? Closed(Span(s.dividerTotal->low, s.dividerTotal->high), "solve.total")
                                          : JsonValue());
        JsonValue fixed = JsonValue::Object();
        for (int n = 1; n <= kResistorCount; ++n)
            for (const design::FixedResistor& f : s.fixed)
                if (f.resistor == n) fixed.Add(ResistorKey(n), JsonValue::Number(f.ohms));
        solve.Add("fixed", std::move(fixed));
        solve.Add("max_power", JsonValue::Number(s.maxPower));
        solve.Add("max_voltage", JsonValue::Number(s.maxVoltage));
        solve.Add("max_input", s.maxInput ? JsonValue::Number(*s.maxInput) : JsonValue());
        return Closed(std::move(solve), "solve");
    }

    const DesignDocument& d_;
};

// ---- reading ----

// Reading stops at the first fault; the caller gets it as the result's error.
struct Refusal {
    DesignFileError error;
};

[[noreturn]] void Refuse(DesignFileStatus status, std::string key, std::string detail) {
    DesignFileError error;
    error.status = status;
    error.key = std::move(key);
    error.detail = std::move(detail);
    throw Refusal{std::move(error)};
}

std::string RangeDetail(SettingRange r) {
    if (r.minimum == kPositiveRange.minimum && r.maximum == kPositiveRange.maximum) return "above 0";
    return ShortestDecimal(r.minimum) + " to " + ShortestDecimal(r.maximum);
}

// One object of the file: takes its known members by name, checking each;
// members not taken are the unknown ones.
class ObjectReader {
public:
    ObjectReader(const JsonValue* object, std::string path) : object_(object), path_(std::move(path)) {
        if (object_ && object_->kind != Kind::Object) Refuse(DesignFileStatus::WrongType, path_, "an object");
    }

    std::string PathOf(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }
    const std::string& Path() const { return path_; }

    // The member, or nullptr when it is missing (a null counts as given).
    const JsonValue* Take(std::string_view key) {
        taken_.emplace_back(key);
        return object_ ? object_->Find(key) : nullptr;
    }

    ObjectReader Child(std::string_view key) { return ObjectReader(Take(key), PathOf(key)); }

    void Number(std::string_view key, double& out, SettingRange range) {
        if (const JsonValue* v = Take(key)) out = CheckedNumber(*v, PathOf(key), range);
    }

    template <class T>
    void Whole(std::string_view key, T& out, T minimum, T maximum) {
        if (const JsonValue* v = Take(key)) out = CheckedWhole(*v, PathOf(key), minimum, maximum);
    }

    const std::string* Text(std::string_view key) {
        const JsonValue* v = Take(key);
        if (!v) return nullptr;
        if (v->kind != Kind::String) Refuse(DesignFileStatus::WrongType, PathOf(key), "a string");
        return &v->text;
    }

    // The members of a keyed object ("R2": …), all of which must be known names.
    std::vector<std::pair<std::string, const JsonValue*>> Entries(const std::vector<std::string>& names) const {
        std::vector<std::pair<std::string, const JsonValue*>> entries;
        if (!object_) return entries;
        for (const auto& [key, value] : object_->members) {
            if (std::find(names.begin(), names.end(), key) == names.end()) {
                std::string list;
                for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
                Refuse(DesignFileStatus::OutOfRange, PathOf(key), list.empty() ? "none" : "one of " + list);
            }
            entries.emplace_back(key, &value);
        }
        return entries;
    }

    // Keeps the members no Take asked for.
    void KeepUnknown(DesignDocument& d) const {
        if (!object_) return;
        for (const auto& [key, value] : object_->members)
            if (std::find(taken_.begin(), taken_.end(), key) == taken_.end())
                d.unknownMembers[path_].emplace_back(key, value);
    }

    static double CheckedNumber(const JsonValue& v, const std::string& path, SettingRange range) {
        if (v.kind != Kind::Number) Refuse(DesignFileStatus::WrongType, path, "a number");
        if (!range.Contains(v.number)) Refuse(DesignFileStatus::OutOfRange, path, RangeDetail(range));
        return v.number;
    }

    template <class T>
    static T CheckedWhole(const JsonValue& v, const std::string& path, T minimum, T maximum) {
        if (v.kind != Kind::Number) Refuse(DesignFileStatus::WrongType, path, "a whole number");
        const std::string& literal = v.text;
        if (literal.find_first_of(".eE") != std::string::npos)
            Refuse(DesignFileStatus::WrongType, path, "a whole number");
        const std::string range = std::to_string(minimum) + " to " + std::to_string(maximum);
        if (literal.front() == '-' && minimum >= 0) Refuse(DesignFileStatus::OutOfRange, path, range);
        T value{};
        const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
        if (ec != std::errc() || end != literal.data() + literal.size() || value < minimum || value > maximum)
            Refuse(DesignFileStatus::OutOfRange, path, range);
        return value;
    }

private:
    const JsonValue* object_;
    std::string path_;
    std::vector<std::string> taken_;
};

// {"low": x or null, "high": y or null}, low not above high; a null end is open.
std::pair<double, double> ReadSpan(ObjectReader span, SettingRange range, DesignDocument& d) {
    double ends[2] = {-INFINITY, INFINITY};
    const char* keys[2] = {"low", "high"};
    for (int i = 0; i < 2; ++i) {
        const JsonValue* v = span.Take(keys[i]);
        if (v && v->kind != Kind::Null) ends[i] = ObjectReader::CheckedNumber(*v, span.PathOf(keys[i]), range);
    }
    if (ends[0] > ends[1]) Refuse(DesignFileStatus::OutOfRange, span.PathOf("low"), "not above high");
    span.KeepUnknown(d);
    return {ends[0], ends[1]};
}

std::vector<std::string> ResistorKeys(int count) {
    std::vector<std::string> keys;
    for (int n = 1; n <= count; ++n) keys.push_back(ResistorKey(n));
    return keys;
}

int ResistorNumber(const std::string& key) { return key[1] - '0'; }

class Reader {
public:
    DesignDocument Document(const JsonValue& root) {
        ObjectReader top(&root, "");
        const std::string* format = top.Text("format");
        if (!format || *format != kDesignFormatName)
            Refuse(DesignFileStatus::NotADesign, "format", std::string(kDesignFormatName));
        for (const char* key : {"version", "family", "variant"})
            if (!top.Take(key)) Refuse(DesignFileStatus::MissingKey, key, {});
        // Any whole number above this program's version is a newer one, however
        // many digits it has; the circuit is named by numbers from small ranges.
        const auto whole = [&](const char* key, std::int64_t minimum, std::int64_t maximum, DesignFileStatus outside) {
            const JsonValue& v = *top.Take(key);
            if (v.kind != Kind::Number || v.text.find_first_of(".eE") != std::string::npos)
                Refuse(DesignFileStatus::WrongType, key, "a whole number");
            const std::string range = std::to_string(minimum) + " to " + std::to_string(maximum);
            const bool negative = v.text.front() == '-';
            const bool huge = v.text.size() - (negative ? 1 : 0) > 18;
            const std::int64_t value = huge ? 0 : std::stoll(v.text);
            if (!negative && (huge || value > maximum))
                Refuse(outside, key, outside == DesignFileStatus::NewerVersion ? v.text : range);
            if (negative || value < minimum)
                Refuse(outside == DesignFileStatus::NewerVersion ? DesignFileStatus::OutOfRange : outside, key, range);
            return value;
        };
        whole("version", 1, kDesignFormatVersion, DesignFileStatus::NewerVersion);
        const int family = static_cast<int>(whole("family", 1, kFamilyCount, DesignFileStatus::UnknownVariant));
        const int variant = static_cast<int>(
            whole("variant", 1, FindFamily(family)->variantCount, DesignFileStatus::UnknownVariant));
        if (PictureNumber(family, variant) == 0)
            Refuse(DesignFileStatus::UnknownVariant, "variant",
                   "1 to " + std::to_string(FindFamily(family)->variantCount));
        d_ = *DefaultDesign(family, variant);
        if (const std::string* note = top.Text("note")) d_.note = *note;
        Inputs(top.Child("inputs"));
        Devices(top.Child("devices"));
        Analysis(top.Child("analysis"));
        Solve(top.Child("solve"));
        Signoff(top.Child("signoff"));
        top.KeepUnknown(d_);
        return std::move(d_);
    }

private:
    void Inputs(ObjectReader inputs) {
        for (const NumericFieldSpec& numeric : NumericFieldSpecs()) {
            double value = d_.inputs[numeric.field];
            inputs.Number(numeric.name, value, {numeric.minimum, numeric.maximum});
            d_.inputs.Set(numeric.field, value);
        }
        std::vector<std::string> choices(kUnitChoices.begin(), kUnitChoices.end());
        for (int u = 0; u < kUnitFieldCount; ++u) {
            const auto field = static_cast<UnitField>(u);
            const std::string* text = inputs.Text(NameOf(field));
            if (!text) continue;
            const auto index = std::find(choices.begin(), choices.end(), *text);
            if (index == choices.end())
                Refuse(DesignFileStatus::OutOfRange, inputs.PathOf(NameOf(field)), "R, K, M or NC");
            d_.inputs.SetUnit(field, static_cast<int>(index - choices.begin()));
        }
        inputs.KeepUnknown(d_);
    }

    // {"reference": {"name": …, "filled": {"T1": …, "U1": …}}}: pickers the
    // variant shows, fields their picker fills, each within its range.
    void Signoff(ObjectReader signoff) {
        for (const auto& [key, name] : {std::pair{"prepared", &d_.signoff.prepared},
                                        {"checked", &d_.signoff.checked},
                                        {"approved", &d_.signoff.approved}})
            if (const std::string* given = signoff.Text(key)) *name = *given;
        signoff.KeepUnknown(d_);
    }

    void Devices(ObjectReader devices) {
        std::vector<std::string> shown;
        for (DevicePicker picker : kDevicePickers)
            if (ShowsPicker(d_.family, d_.variant, picker)) shown.emplace_back(PickerKey(picker));
        for (const auto& [key, value] : devices.Entries(shown)) {
            const DevicePicker picker =
                key == PickerKey(DevicePicker::Reference) ? DevicePicker::Reference : DevicePicker::Zener;
            ObjectReader entry(value, devices.PathOf(key));
            const std::string* name = entry.Text("name");
            if (!name) Refuse(DesignFileStatus::WrongType, entry.PathOf("name"), "a string");
            PickedDevice device{*name, {}};
            ObjectReader filled = entry.Child("filled");
            std::vector<std::string> names;
            for (NumField f : FieldsOfPicker(picker)) names.emplace_back(SpecOf(f).name);
            const auto given = filled.Entries(names);
            // In the picker's order, whatever order the file gave.
            for (NumField f : FieldsOfPicker(picker))
                for (const auto& [fieldName, v] : given)
                    if (fieldName == SpecOf(f).name)
                        device.filled.emplace_back(f,
                                                   ObjectReader::CheckedNumber(*v, filled.PathOf(fieldName),
                                                                               {SpecOf(f).minimum, SpecOf(f).maximum}));
            entry.KeepUnknown(d_);
            DeviceOf(d_, picker) = std::move(device);
        }
    }

    void Analysis(ObjectReader a) {
        analysis::AnalysisOptions& o = d_.settings.analysis;
        analysis::ToleranceSettings& t = o.tolerances;
        a.Number("resistor_tolerance", t.resistorTolerancePercent, analysis::kResistorToleranceRange);
        ObjectReader own = a.Child("own_tolerance");
        for (const auto& [key, value] : own.Entries(ResistorKeys(analysis::kToleratedResistors)))
            t.partTolerancePercent[static_cast<std::size_t>(ResistorNumber(key) - 1)] =
                ObjectReader::CheckedNumber(*value, own.PathOf(key), analysis::kPartToleranceRange);
        ObjectReader coefficients = a.Child("temperature_coefficient");
        for (const auto& [key, value] : coefficients.Entries(ResistorKeys(analysis::kToleratedResistors)))
            t.temperatureCoefficientPpm[static_cast<std::size_t>(ResistorNumber(key) - 1)] =
                ObjectReader::CheckedNumber(*value, coefficients.PathOf(key), analysis::kTemperatureCoefficientRange);
        ObjectReader networks = a.Child("tcr_network");
        for (const auto& [key, value] : networks.Entries(ResistorKeys(analysis::kToleratedResistors)))
            t.network[static_cast<std::size_t>(ResistorNumber(key) - 1)] =
                ObjectReader::CheckedWhole(*value, networks.PathOf(key), 1, analysis::kToleratedResistors);
        {
            ObjectReader temperature = a.Child("temperature");
            temperature.Number("low", t.temperature.low, analysis::kOperatingTemperatureRange);
            temperature.Number("high", t.temperature.high, analysis::kOperatingTemperatureRange);
            if (t.temperature.low > t.temperature.high)
                Refuse(DesignFileStatus::OutOfRange, temperature.PathOf("low"), "not above high");
            temperature.KeepUnknown(d_);
        }
        a.Number("reference_drift", t.referenceDriftPpm, analysis::kReferenceDriftRange);
        a.Number("vbe_spread", t.vbeSpread, analysis::kVbeSpreadRange);
        a.Number("diode_drop_spread", t.diodeDropSpread, analysis::kDiodeDropSpreadRange);
        {
            ObjectReader thermistor = a.Child("thermistor");
            thermistor.Number("r25", t.thermistor.r25, analysis::kR25Range);
            thermistor.Number("r25_tolerance", t.thermistor.r25TolerancePercent, analysis::kThermistorToleranceRange);
            thermistor.Number("beta", t.thermistor.beta, analysis::kBetaRange);
            thermistor.Number("beta_tolerance", t.thermistor.betaTolerancePercent,
                              analysis::kThermistorToleranceRange);
            thermistor.KeepUnknown(d_);
        }
        {
            ObjectReader mc = a.Child("monte_carlo");
            std::uint64_t samples = o.monteCarlo.samples;
            mc.Whole<std::uint64_t>("samples", samples, analysis::kSampleCountRange.minimum,
                                    analysis::kSampleCountRange.maximum);
            o.monteCarlo.samples = static_cast<std::size_t>(samples);
            mc.Whole<std::uint64_t>("seed", o.monteCarlo.seed, 0, UINT64_MAX);
            if (const std::string* name = mc.Text("distribution")) {
                if (*name == DistributionName(analysis::Distribution::Uniform))
                    o.monteCarlo.distribution = analysis::Distribution::Uniform;
                else if (*name == DistributionName(analysis::Distribution::Normal))
                    o.monteCarlo.distribution = analysis::Distribution::Normal;
                else Refuse(DesignFileStatus::OutOfRange, mc.PathOf("distribution"), "uniform or normal");
            }
            mc.Whole("bins", o.monteCarlo.histogramBins, static_cast<int>(analysis::kHistogramBinRange.minimum),
                     static_cast<int>(analysis::kHistogramBinRange.maximum));
            mc.KeepUnknown(d_);
        }
        o.runMonteCarlo = o.monteCarlo.samples > 0;
        {
            ObjectReader fan = a.Child("fan_curve");
            fan.Number("from", o.fanCurve.from, analysis::kFanTemperatureRange);
            fan.Number("to", o.fanCurve.to, analysis::kFanTemperatureRange);
            fan.Whole("steps", o.fanCurve.steps, static_cast<int>(analysis::kFanStepRange.minimum),
                      static_cast<int>(analysis::kFanStepRange.maximum));
            fan.Number("headroom", o.fanCurve.headroom, analysis::kFanHeadroomRange);
            fan.KeepUnknown(d_);
        }
        ObjectReader limits = a.Child("limits");
        for (const auto& [key, value] : limits.Entries(LimitKeys(d_.family, d_.variant))) {
            const auto [low, high] = ReadSpan(ObjectReader(value, limits.PathOf(key)), {-DBL_MAX, DBL_MAX}, d_);
            o.limits.push_back({key == kSinglePointKey ? std::string() : key, {low, high}});
        }
        a.KeepUnknown(d_);
    }

    void Solve(ObjectReader s) {
        SolveSettings& solve = d_.settings.solve;
        if (const JsonValue* targets = s.Take("targets")) {
            if (targets->kind != Kind::Array) Refuse(DesignFileStatus::WrongType, s.PathOf("targets"), "an array");
            const std::size_t points = FindFormulas(d_.family, d_.variant)->points.size();
            if (!targets->items.empty() && targets->items.size() != points)
                Refuse(DesignFileStatus::OutOfRange, s.PathOf("targets"),
                       "none or " + std::to_string(points) + (points == 1 ? " number" : " numbers"));
            for (const JsonValue& t : targets->items)
                solve.targets.push_back(ObjectReader::CheckedNumber(t, s.PathOf("targets"), {-DBL_MAX, DBL_MAX}));
        }
        if (const std::string* name = s.Text("series")) {
            const auto series = design::ParseSeriesName(*name);
            if (!series || *name != design::SeriesName(*series))
                Refuse(DesignFileStatus::OutOfRange, s.PathOf("series"), "E6, E12, E24, E48, E96 or E192");
            solve.series = *series;
        }
        if (const JsonValue* preferred = s.Take("preferred")) {
            if (preferred->kind != Kind::Array)
                Refuse(DesignFileStatus::WrongType, s.PathOf("preferred"), "an array");
            for (const JsonValue& m : preferred->items)
                solve.preferredMantissas.push_back(
                    ObjectReader::CheckedWhole(m, s.PathOf("preferred"), kLowestMantissa, kHighestMantissa));
        }
        s.Whole("top", solve.top, 1, design::kMostProposals);
        const auto optionalSpan = [&](std::string_view key, std::optional<design::Bounds>& out) {
            const JsonValue* v = s.Take(key);
            if (!v) return;
            if (v->kind == Kind::Null) {
                out.reset();
                return;
            }
            const auto [low, high] = ReadSpan(ObjectReader(v, s.PathOf(key)), {0, DBL_MAX}, d_);
            out = design::Bounds{std::isfinite(low) ? low : 0, high};
        };
        optionalSpan("current", solve.dividerCurrent);
        optionalSpan("total", solve.dividerTotal);
        ObjectReader fixed = s.Child("fixed");
        for (const auto& [key, value] : fixed.Entries(ResistorKeys(kResistorCount)))
            solve.fixed.push_back({ResistorNumber(key), ObjectReader::CheckedNumber(*value, fixed.PathOf(key),
                                                                                   kPositiveRange)});
        s.Number("max_power", solve.maxPower, kPositiveRange);
        s.Number("max_voltage", solve.maxVoltage, kPositiveRange);
        if (const JsonValue* v = s.Take("max_input"); v && v->kind != Kind::Null)
            solve.maxInput = ObjectReader::CheckedNumber(*v, s.PathOf("max_input"), kPositiveRange);
        s.KeepUnknown(d_);
    }

    DesignDocument d_;
};

}  // namespace

std::string SerializeDesign(const DesignDocument& document) { return FormatJson(Writer(document).Document()); }

DesignReadResult ParseDesign(std::string_view text) {
    DesignReadResult result;
    if (text.empty()) {
        result.error.status = DesignFileStatus::Empty;
        return result;
    }
    const JsonParseResult json = ParseJson(text);
    if (!json.ok) {
        result.error.status = DesignFileStatus::NotJson;
        result.error.detail = json.error;
        result.error.line = json.line;
        result.error.column = json.column;
        return result;
    }
    if (json.value.kind != Kind::Object) {
        result.error.status = DesignFileStatus::NotADesign;
        result.error.key = "format";
        result.error.detail = std::string(kDesignFormatName);
        return result;
    }
    try {
        result.document = Reader().Document(json.value);
    } catch (const Refusal& refusal) {
        result.error = refusal.error;
    }
    return result;
}

}  // namespace zerandi
