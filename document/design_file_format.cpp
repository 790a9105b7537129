// The design file's text: the document as JSON and back. The analysis and
// search settings are read and written from their descriptors
// (engine/settings/setting_table.h), which docs/design-file.md describes.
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
#include "engine/settings/setting_check.h"

namespace zerandi {

namespace {

using analysis::SettingRange;
using Kind = JsonValue::Kind;

using settings::ResistorKey;
using settings::Setting;
using settings::SettingKind;
using VS = VariantSettings;

// Reads through an accessor that takes the settings to change.
template <class Get>
auto Read(const VS& s, Get get) {
    // The accessors take mutable settings because the reader writes through the very same ones
    // (there a.number(s) is bound to a double&). The writer only reads, so casting away const lets
    // one accessor table serve both directions.
    return get(const_cast<VS&>(s));
}

// The object at `name` in `object`, made when missing.
JsonValue& Member(JsonValue& object, const std::string& name) {
    // Section calls this once per dot in a setting's name, so settings sharing a prefix land in
    // one nested object. The first member with the name is returned, and only when none matches is
    // an empty object appended.
    for (auto& [key, value] : object.members)
        if (key == name) return value;
    return object.Add(name, JsonValue::Object());
}

// ---- writing ----

JsonValue NumberOrNull(double x) { return std::isfinite(x) ? JsonValue::Number(x) : JsonValue(); }

// An infinite end, as an open span has, is written as null. ReadSpan turns a null end back into
// -infinity for low and +infinity for high, so open limits and bounds read back open.
JsonValue Span(double low, double high) {
    JsonValue span = JsonValue::Object();
    span.Add("low", NumberOrNull(low));
    span.Add("high", NumberOrNull(high));
    return span;
}

// Builds the JSON tree of one document, which it only refers to, so the document must outlive the
// writer. Each object goes through Closed or ClosedAll under the same path the reader gave it, so
// members this version did not know are written back where they were.
class Writer {
public:
    explicit Writer(const DesignDocument& d) : d_(d) {}

    // Members come out in a fixed order: format, version, family, variant, then the note when not
    // empty, inputs, devices when any, analysis, solve and signoff when any. The top level's kept
    // unknown members follow last.
    JsonValue Document() const {
        JsonValue top = JsonValue::Object();
        top.Add("format", JsonValue::String(std::string(kDesignFormatName)));
        top.Add("version", JsonValue::WholeNumber(kDesignFormatVersion));
        // Family and variant are written as their numbers. Reading refuses either one outside 1 to
        // kFamilyCount or the family's variantCount.
        top.Add("family", JsonValue::WholeNumber(static_cast<unsigned>(d_.family)));
        top.Add("variant", JsonValue::WholeNumber(static_cast<unsigned>(d_.variant)));
        if (!d_.note.empty()) top.Add("note", JsonValue::String(d_.note));
        top.Add("inputs", Inputs());
        // Written only when a device was picked, so other designs save as before.
        if (JsonValue devices = Devices(); !devices.members.empty()) top.Add("devices", std::move(devices));
        top.Add("analysis", Section("analysis"));
        top.Add("solve", Section("solve"));
        if (JsonValue signoff = Signoff(); !signoff.members.empty()) top.Add("signoff", std::move(signoff));
        // The empty path is the one the reader gives the top level, so top-level unknown members
        // are found under it.
        return Closed(std::move(top), "");
    }

private:
    // The object with the members this version did not know appended.
    JsonValue Closed(JsonValue object, const std::string& path) const {
        // Paths are dotted like the reader's: "inputs", "signoff", "devices.<picker key>", or a
        // section followed by its nested names.
        const auto kept = d_.unknownMembers.find(path);
        if (kept == d_.unknownMembers.end()) return object;
        // A set of the names, so that many kept members append in linear time.
        std::unordered_set<std::string> names;
        for (const auto& member : object.members) names.insert(member.first);
        // A kept member whose name the writer already produced is skipped. The parser refuses a
        // name given twice, so a repeat would make the saved file unreadable.
        for (const auto& [key, value] : kept->second)
            if (names.insert(key).second) object.Add(key, value);
        return object;
    }

    // Written only when a name is given.
    JsonValue Signoff() const {
        JsonValue signoff = JsonValue::Object();
        // An empty name is left out. The object is closed before Document tests it for members, so
        // kept unknown members alone are enough for it to be written.
        for (const auto& [key, name] : {std::pair{"prepared", &d_.signoff.prepared},
                                        {"checked", &d_.signoff.checked},
                                        {"approved", &d_.signoff.approved}})
            if (!name->empty()) signoff.Add(key, JsonValue::String(*name));
        return Closed(std::move(signoff), "signoff");
    }

    JsonValue Inputs() const {
        JsonValue inputs = JsonValue::Object();
        // Every numeric field is written, whether or not it differs from the default, each under
        // its spec's name.
        for (const NumericFieldSpec& numeric : NumericFieldSpecs())
            inputs.Add(std::string(numeric.name), JsonValue::Number(d_.inputs[numeric.field]));
        for (int u = 0; u < kUnitFieldCount; ++u) {
            const auto field = static_cast<UnitField>(u);
            // The stored unit is an index into kUnitChoices, and the reader turns the text back
            // into its position there, so that table's order is the file's encoding.
            inputs.Add(std::string(NameOf(field)),
                       JsonValue::String(std::string(kUnitChoices[static_cast<std::size_t>(d_.inputs[field])])));
        }
        return Closed(std::move(inputs), "inputs");
    }

    // Only pickers the variant shows: a file of this variant may name no other.
    JsonValue Devices() const {
        // The devices object itself is not closed. Reading refuses any member of it that is not a
        // shown picker's key, so it can hold no unknown members to keep.
        JsonValue devices = JsonValue::Object();
        for (DevicePicker picker : kDevicePickers) {
            const std::optional<PickedDevice>& device = DeviceOf(d_, picker);
            // A picked device whose picker this variant does not show is left out, because reading
            // refuses a key outside the shown list.
            if (!device || !ShowsPicker(d_.family, d_.variant, picker)) continue;
            JsonValue entry = JsonValue::Object();
            entry.Add("name", JsonValue::String(device->name));
            JsonValue filled = JsonValue::Object();
            // Reading accepts only the names of the picker's own fields, as FieldsOfPicker lists
            // them, and puts them back in that order.
            for (const auto& [field, value] : device->filled)
                filled.Add(std::string(SpecOf(field).name), JsonValue::Number(value));
            entry.Add("filled", std::move(filled));
            const std::string key(PickerKey(picker));
            // The entry's path matches the one the reader builds with devices.PathOf(key), so its
            // kept unknown members return to it.
            devices.Add(key, Closed(std::move(entry), "devices." + key));
        }
        return devices;
    }

    // The settings of one section ("analysis", "solve"), each where its key puts it.
    JsonValue Section(std::string_view section) const {
        // Settings come in descriptor order, and only this section's are kept. A dotted name
        // nests: "a.b.c" passes through Member for "a" and then "b", and "c" is added to the
        // innermost object.
        JsonValue object = JsonValue::Object();
        for (const Setting& setting : settings::Settings()) {
            if (setting.Section() != section) continue;
            // A setting with nothing to write, such as Networks with no tracking resistor, is left
            // out entirely, so reading keeps the default for it.
            std::optional<JsonValue> value = Value(setting);
            if (!value) continue;
            const std::string_view name = setting.Name();
            JsonValue* parent = &object;
            std::size_t start = 0;
            for (std::size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', start)) {
                parent = &Member(*parent, std::string(name.substr(start, dot - start)));
                start = dot + 1;
            }
            parent->Add(std::string(name.substr(start)), std::move(*value));
        }
        // The section name is the path prefix, so nested objects are closed under the same paths
        // the reader's Object gives them.
        return ClosedAll(std::move(object), std::string(section));
    }

    // The object and every object within it with their unknown members.
    JsonValue ClosedAll(JsonValue object, const std::string& path) const {
        // Children are closed first, each under its parent's path plus "." and its name, and then
        // the object itself. This reaches every object the section holds, spans and per-resistor
        // items included.
        for (auto& [key, value] : object.members)
            if (value.kind == Kind::Object) value = ClosedAll(std::move(value), path + "." + key);
        return Closed(std::move(object), path);
    }

    // The setting's value in the file; none for one not written.
    std::optional<JsonValue> Value(const Setting& setting) const {
        const VS& s = d_.settings;
        const settings::Access& a = setting.access;
        switch (setting.kind) {
        case SettingKind::Number: return JsonValue::Number(Read(s, a.number));
        // Counts go through WholeNumber, whose exact decimal text is written rather than the
        // double. A count such as 9007199254740993, above 2^53, keeps every digit, and reading
        // parses that text with from_chars.
        case SettingKind::Count: return JsonValue::WholeNumber(a.count(s));
        case SettingKind::Choice:
            // The choice's index picks its text. Reading stores the text's position in the same
            // choices list.
            return JsonValue::String(std::string(setting.choices[static_cast<std::size_t>(a.choice(s))]));
        // Low comes through the number accessor and high through its own one. Reading fills both
        // from the span's object under the setting's key.
        case SettingKind::Span: return Span(Read(s, a.number), Read(s, a.high));
        case SettingKind::PerResistor: {
            JsonValue items = JsonValue::Object();
            // Only resistors that have a value are written, under keys such as "R2". A resistor
            // without one keeps its default on reading.
            for (int n = 1; n <= kResistorCount; ++n)
                if (const std::optional<double> x = a.item(s, n)) items.Add(ResistorKey(n), JsonValue::Number(*x));
            return items;
        }
        case SettingKind::Networks: {
            // Written only when some resistors track, so other designs save as before.
            JsonValue networks = JsonValue::Object();
            const auto& of = Read(s, a.networks);
            // A network of 0 or below means the resistor does not track and is left out. The list
            // is indexed from 0, so resistor n sits at n - 1.
            for (int n = 1; n <= analysis::kToleratedResistors; ++n)
                if (const int network = of[static_cast<std::size_t>(n - 1)]; network > 0)
                    networks.Add(ResistorKey(n), JsonValue::WholeNumber(static_cast<unsigned>(network)));
            if (networks.members.empty()) return std::nullopt;
            return networks;
        }
        case SettingKind::Limits: {
            // In the order of the variant's functions, whatever order they were set in.
            JsonValue limits = JsonValue::Object();
            // A stored limit whose key is not among the variant's functions is left out.
            for (const std::string& key : settings::LimitKeys(d_.family, d_.variant))
                for (const analysis::FunctionLimits& l : Read(s, a.limits))
                    if (settings::LimitKey(l.function) == key) limits.Add(key, Span(l.limits.lower, l.limits.upper));
            return limits;
        }
        case SettingKind::Targets: {
            JsonValue targets = JsonValue::Array();
            // Each target is written with its shortest decimal text, and the array is read back
            // element by element against the setting's range.
            for (double t : Read(s, a.targets)) targets.items.push_back(JsonValue::Number(t));
            return targets;
        }
        case SettingKind::Mantissas: {
            JsonValue preferred = JsonValue::Array();
            // Reading checks each mantissa with CheckedWhole, which refuses a fraction or
            // exponent. WholeNumber's integer text always passes that test.
            for (int m : Read(s, a.mantissas)) preferred.items.push_back(JsonValue::WholeNumber(static_cast<unsigned>(m)));
            return preferred;
        }
        case SettingKind::Bounds: {
            const std::optional<design::Bounds>& b = Read(s, a.bounds);
            // No bounds is written as null, which reading turns back into no bounds by resetting
            // the optional.
            return b ? Span(b->low, b->high) : JsonValue();
        }
        case SettingKind::OptionalNumber: {
            const std::optional<double>& x = Read(s, a.optionalNumber);
            // Unset is written as null. Reading skips a null and keeps the default design's value.
            return x ? JsonValue::Number(*x) : JsonValue();
        }
        }
        // Reached only for a kind outside the enumerators handled above, which then writes
        // nothing.
        return std::nullopt;
    }

    const DesignDocument& d_;
};

// ---- reading ----

// Reading stops at the first fault; the caller gets it as the result's error.
struct Refusal {
    // Thrown by Refuse and by Reader::Document's final check, and caught only in ParseDesign,
    // which hands its error back. The half-read document is dropped.
    DesignFileError error;
};

// Never returns, so a failed check needs nothing after it and can sit in any helper, however deep
// the reading has gone.
[[noreturn]] void Refuse(DesignFileStatus status, std::string key, std::string detail) {
    DesignFileError error;
    error.status = status;
    error.key = std::move(key);
    error.detail = std::move(detail);
    throw Refusal{std::move(error)};
}

std::string RangeDetail(SettingRange r) {
    // DBL_MIN is the smallest positive normal double, so a range from it to DBL_MAX reads as
    // "above 0". Any other range shows both ends: {1, 10} gives "1 to 10".
    if (r.minimum == DBL_MIN && r.maximum == DBL_MAX) return "above 0";
    return ShortestDecimal(r.minimum) + " to " + ShortestDecimal(r.maximum);
}

// One object of the file: takes its known members by name, checking each;
// members not taken are the unknown ones.
class ObjectReader {
public:
    // A missing object (a null pointer) is allowed: every Take then finds nothing and every
    // default stays. A member that is there but is not an object is refused at once, under its own
    // path.
    ObjectReader(const JsonValue* object, std::string path) : object_(object), path_(std::move(path)) {
        if (object_ && object_->kind != Kind::Object) Refuse(DesignFileStatus::WrongType, path_, "an object");
    }

    std::string PathOf(std::string_view key) const {
        // The top level has the empty path, so its members are named alone ("format") and nested
        // ones with dots ("inputs.<name>").
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }
    const std::string& Path() const { return path_; }

    // The member, or nullptr when it is missing (a null counts as given).
    const JsonValue* Take(std::string_view key) {
        // The key is recorded before the lookup, so a known key is never kept as unknown, whether
        // or not the file has it.
        taken_.emplace_back(key);
        return object_ ? object_->Find(key) : nullptr;
    }

    // Taking the key first marks it known in this object, so the child's whole member is not kept
    // again at this level.
    ObjectReader Child(std::string_view key) { return ObjectReader(Take(key), PathOf(key)); }

    void Number(std::string_view key, double& out, SettingRange range) {
        // A missing member leaves out as it was, so the caller's default stands. A null counts as
        // present and is refused as not a number.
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
        // A missing object gives no entries. The error lists the accepted names after "one of", or
        // says "none" when no name is accepted, as for a variant that shows no picker.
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
        // Kept under this reader's path, which is the key the writer's Closed looks up.
        if (!object_) return;
        for (const auto& [key, value] : object_->members)
            if (std::find(taken_.begin(), taken_.end(), key) == taken_.end())
                d.unknownMembers[path_].emplace_back(key, value);
    }

    // The type is checked first, then the range. A string or null gives WrongType, and a number
    // outside the range gives OutOfRange with the range in words.
    static double CheckedNumber(const JsonValue& v, const std::string& path, SettingRange range) {
        if (v.kind != Kind::Number) Refuse(DesignFileStatus::WrongType, path, "a number");
        if (!range.Contains(v.number)) Refuse(DesignFileStatus::OutOfRange, path, RangeDetail(range));
        return v.number;
    }

    template <class T>
    static T CheckedWhole(const JsonValue& v, const std::string& path, T minimum, T maximum) {
        // Judged on the literal text the parser kept, not on the double, so rounding cannot hide
        // anything. "3.0" and "1e3" are refused though whole in value, and "18446744073709551616"
        // overflows from_chars for a 64-bit unsigned and is refused as out of range.
        if (v.kind != Kind::Number) Refuse(DesignFileStatus::WrongType, path, "a whole number");
        const std::string& literal = v.text;
        if (literal.find_first_of(".eE") != std::string::npos)
            Refuse(DesignFileStatus::WrongType, path, "a whole number");
        const std::string range = std::to_string(minimum) + " to " + std::to_string(maximum);
        // A parsed number's literal always has at least one digit, so front() has a character to
        // read. A minus sign where the minimum is zero or more is refused here as out of range,
        // before from_chars sees it.
        if (literal.front() == '-' && minimum >= 0) Refuse(DesignFileStatus::OutOfRange, path, range);
        T value{};
        const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
        if (ec != std::errc() || end != literal.data() + literal.size() || value < minimum || value > maximum)
            Refuse(DesignFileStatus::OutOfRange, path, range);
        return value;
    }

private:
    // Points into the parsed tree, which has to outlive the reader. It is null when the member was
    // missing.
    const JsonValue* object_;
    std::string path_;
    // Every key asked for, searched linearly by KeepUnknown.
    std::vector<std::string> taken_;
};

// {"low": x or null, "high": y or null}; a null end is open. Whether low
// lies above high is the settings' check.
std::pair<double, double> ReadSpan(ObjectReader& span, SettingRange range, bool nullable = true) {
    // Both ends start open, and a missing end stays open too. With nullable false, a null end
    // reaches CheckedNumber and is refused as not a number.
    double ends[2] = {-INFINITY, INFINITY};
    const char* keys[2] = {"low", "high"};
    for (int i = 0; i < 2; ++i) {
        const JsonValue* v = span.Take(keys[i]);
        if (v && (v->kind != Kind::Null || !nullable))
            ends[i] = ObjectReader::CheckedNumber(*v, span.PathOf(keys[i]), range);
    }
    return {ends[0], ends[1]};
}

std::vector<std::string> ResistorKeys(int count) {
    std::vector<std::string> keys;
    for (int n = 1; n <= count; ++n) keys.push_back(ResistorKey(n));
    return keys;
}

// The one digit after the key's first letter, so "R2" gives 2. Keys reach this only after Entries
// has matched them against ResistorKeys.
int ResistorNumber(const std::string& key) { return key[1] - '0'; }

// Reads one parsed document. It starts from the variant's default design and overwrites whatever
// the file gives, refusing the first bad member by throwing. Readers for the top level and every
// settings object live in objects_, so the unknown members of all of them can be kept once reading
// is done.
class Reader {
public:
    DesignDocument Document(const JsonValue& root) {
        // std::map keeps references valid across inserts, so top stays usable while Object adds
        // readers for the settings' paths. The "" entry is also where Object's recursion stops.
        ObjectReader& top = objects_.emplace("", ObjectReader(&root, "")).first->second;
        // A missing or different format is NotADesign. It is checked before anything else, so JSON
        // of another kind is named as such.
        const std::string* format = top.Text("format");
        if (!format || *format != kDesignFormatName)
            Refuse(DesignFileStatus::NotADesign, "format", std::string(kDesignFormatName));
        // Presence is checked for all three before any value is read, so a missing one is
        // MissingKey. This also makes the dereference inside whole below valid.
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
        // The version's value is only checked and is not used further.
        whole("version", 1, kDesignFormatVersion, DesignFileStatus::NewerVersion);
        const int family = static_cast<int>(whole("family", 1, kFamilyCount, DesignFileStatus::UnknownVariant));
        // family is already within 1 to kFamilyCount here, so FindFamily is given a number inside
        // the families' range.
        const int variant = static_cast<int>(
            whole("variant", 1, FindFamily(family)->variantCount, DesignFileStatus::UnknownVariant));
        // A variant within the family's count can still be refused when PictureNumber gives 0 for
        // it. The detail then repeats the count's range.
        if (PictureNumber(family, variant) == 0)
            Refuse(DesignFileStatus::UnknownVariant, "variant",
                   "1 to " + std::to_string(FindFamily(family)->variantCount));
        // Every member the file leaves out keeps the variant's default value.
        d_ = *DefaultDesign(family, variant);
        if (const std::string* note = top.Text("note")) d_.note = *note;
        // Child takes each key, so these three are never kept as unknown at the top level. Their
        // readers are temporaries outside objects_, so Inputs, Signoff and each device entry keep
        // their own unknown members.
        Inputs(top.Child("inputs"));
        Devices(top.Child("devices"));
        Signoff(top.Child("signoff"));
        // Settings are read in descriptor order. Object builds a settings object's reader the
        // first time a key reaches it.
        for (const Setting& setting : settings::Settings()) ReadSetting(setting);
        // This waits until every setting is read, because a later setting may take a member of an
        // object an earlier one already opened.
        for (const auto& [path, object] : objects_) object.KeepUnknown(d_);
        // What every entry point checks: a setting the variant cannot use,
        // a span whose low end lies above its high end, a limit of a point
        // the variant does not have.
        if (const auto fault = settings::CheckSettings(d_.family, d_.variant, d_.settings)) {
            DesignFileError error;
            error.status = DesignFileStatus::Refused;
            error.key = fault->key;
            error.detail = settings::FaultReason(*fault);
            error.setting = *fault;
            throw Refusal{std::move(error)};
        }
        // d_ is moved out, so each Reader reads one document.
        return std::move(d_);
    }

private:
    // Each numeric field starts from its default, which Number leaves alone when the member is
    // missing. The field is then set either way.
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
            // A unit's text must equal an entry of kUnitChoices exactly, and its position there
            // becomes the stored unit.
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
        // A missing name keeps the default. A name that is not a string is refused by Text.
        for (const auto& [key, name] : {std::pair{"prepared", &d_.signoff.prepared},
                                        {"checked", &d_.signoff.checked},
                                        {"approved", &d_.signoff.approved}})
            if (const std::string* given = signoff.Text(key)) *name = *given;
        signoff.KeepUnknown(d_);
    }

    // Only the keys of pickers this variant shows are accepted, so a device for a hidden picker
    // makes the whole file refused rather than ignored.
    void Devices(ObjectReader devices) {
        std::vector<std::string> shown;
        for (DevicePicker picker : kDevicePickers)
            if (ShowsPicker(d_.family, d_.variant, picker)) shown.emplace_back(PickerKey(picker));
        for (const auto& [key, value] : devices.Entries(shown)) {
            // Any shown key other than the reference picker's is read as the zener picker.
            const DevicePicker picker =
                key == PickerKey(DevicePicker::Reference) ? DevicePicker::Reference : DevicePicker::Zener;
            ObjectReader entry(value, devices.PathOf(key));
            const std::string* name = entry.Text("name");
            // An entry needs a name, and a missing one is reported as WrongType, expecting a
            // string.
            if (!name) Refuse(DesignFileStatus::WrongType, entry.PathOf("name"), "a string");
            PickedDevice device{*name, {}};
            // A missing "filled" gives an empty list. Any name there that is not one of the
            // picker's fields is refused by Entries.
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
            // The entry's unknown members are kept at "devices.<key>", where the writer's Devices
            // closes the entry.
            entry.KeepUnknown(d_);
            // DeviceOf gives the document's slot for the picker. A picker the file omits keeps its
            // default device.
            DeviceOf(d_, picker) = std::move(device);
        }
    }

    // The object at a path of the file ("analysis.thermistor"), read from its parent.
    ObjectReader& Object(const std::string& path) {
        // Memoised. "analysis.thermistor" first needs "analysis", which needs "", the top reader
        // Document placed first, where the recursion ends. Each new reader comes from Child, which
        // marks its name as taken in the parent.
        if (const auto found = objects_.find(path); found != objects_.end()) return found->second;
        const std::size_t dot = path.rfind('.');
        ObjectReader& parent = Object(dot == std::string::npos ? std::string() : path.substr(0, dot));
        ObjectReader child = parent.Child(dot == std::string::npos ? path : path.substr(dot + 1));
        return objects_.emplace(path, std::move(child)).first->second;
    }

    void ReadSetting(const Setting& setting) {
        // The key splits at its last dot into the parent object's path and the member's name, so
        // "a.b.c" gives "a.b" and "c".
        const std::string key(setting.key);
        const std::size_t dot = key.rfind('.');
        ObjectReader& parent = Object(key.substr(0, dot));
        const std::string name = key.substr(dot + 1);
        const std::string path = parent.PathOf(name);
        VS& s = d_.settings;
        const settings::Access& a = setting.access;
        switch (setting.kind) {
        // Read straight into the setting through its reference. A missing member leaves the
        // default.
        case SettingKind::Number: parent.Number(name, a.number(s), setting.range); break;
        case SettingKind::Count: {
            // The count accessor gives a value, not a reference, so the count goes through a local
            // and setCount, which stores it even when the file had none.
            std::uint64_t n = a.count(s);
            parent.Whole<std::uint64_t>(name, n, setting.counts.minimum, setting.counts.maximum);
            a.setCount(s, n);
            break;
        }
        case SettingKind::Choice:
            if (const std::string* text = parent.Text(name)) {
                const auto found = std::ranges::find(setting.choices, *text);
                if (found == setting.choices.end())
                    Refuse(DesignFileStatus::OutOfRange, path, settings::RangeText(setting));
                a.setChoice(s, static_cast<int>(found - setting.choices.begin()));
            }
            break;
        case SettingKind::Span: {
            // A span is an object at the setting's own key. A missing end keeps its default, and a
            // null end is refused as not a number.
            ObjectReader& span = Object(key);
            span.Number("low", a.number(s), setting.range);
            span.Number("high", a.high(s), setting.range);
            break;
        }
        case SettingKind::PerResistor: {
            ObjectReader& items = Object(key);
            // Only the resistors given are set, and the others keep their defaults. Each value is
            // checked against the setting's range.
            for (const auto& [item, value] : items.Entries(ResistorKeys(kResistorCount)))
                a.setItem(s, ResistorNumber(item),
                          ObjectReader::CheckedNumber(*value, items.PathOf(item), setting.range));
            break;
        }
        case SettingKind::Networks: {
            ObjectReader& items = Object(key);
            // Resistor n is stored at index n - 1. Its network must be a whole number within the
            // setting's range, taken as ints.
            for (const auto& [item, value] : items.Entries(ResistorKeys(analysis::kToleratedResistors)))
                a.networks(s)[static_cast<std::size_t>(ResistorNumber(item) - 1)] = ObjectReader::CheckedWhole(
                    *value, items.PathOf(item), static_cast<int>(setting.range.minimum),
                    static_cast<int>(setting.range.maximum));
            break;
        }
        case SettingKind::Limits: {
            // Any point's name is read; whether the variant has the point is the settings' check.
            ObjectReader& limits = Object(key);
            const std::vector<std::string> names = {"single", "recovery", "shutdown", "hysteresis"};
            // Each given point is read as a span with open ends allowed, its unknown members are
            // kept under the point's own path, and it is appended to the setting's list.
            for (const auto& [point, value] : limits.Entries(names)) {
                ObjectReader span(value, limits.PathOf(point));
                const auto [low, high] = ReadSpan(span, setting.range);
                span.KeepUnknown(d_);
                a.limits(s).push_back({settings::FunctionOfLimitKey(point), {low, high}});
            }
            break;
        }
        case SettingKind::Targets:
            // Each element is checked under the array's path, so an error names the array rather
            // than the element.
            if (const JsonValue* targets = parent.Take(name)) {
                if (targets->kind != Kind::Array) Refuse(DesignFileStatus::WrongType, path, "an array");
                for (const JsonValue& t : targets->items)
                    a.targets(s).push_back(ObjectReader::CheckedNumber(t, path, setting.range));
            }
            break;
        case SettingKind::Mantissas:
            if (const JsonValue* preferred = parent.Take(name)) {
                if (preferred->kind != Kind::Array) Refuse(DesignFileStatus::WrongType, path, "an array");
                for (const JsonValue& m : preferred->items)
                    a.mantissas(s).push_back(ObjectReader::CheckedWhole(m, path, static_cast<int>(setting.range.minimum),
                                                                        static_cast<int>(setting.range.maximum)));
            }
            break;
        case SettingKind::Bounds: {
            const JsonValue* v = parent.Take(name);
            if (!v) break;
            // Null clears the bounds, while a missing member keeps the default.
            if (v->kind == Kind::Null) {
                a.bounds(s).reset();
                break;
            }
            ObjectReader span(v, path);
            const auto [low, high] = ReadSpan(span, setting.range);
            span.KeepUnknown(d_);
            // An open low end becomes 0, while an open high end stays infinite.
            a.bounds(s) = design::Bounds{std::isfinite(low) ? low : 0, high};
            break;
        }
        case SettingKind::OptionalNumber:
            // A missing member and a null both keep the default value.
            if (const JsonValue* v = parent.Take(name); v && v->kind != Kind::Null)
                a.optionalNumber(s) = ObjectReader::CheckedNumber(*v, path, setting.range);
            break;
        }
    }

    std::map<std::string, ObjectReader> objects_;  // by path; "" for the top level
    DesignDocument d_;
};

}  // namespace

// The document is written as indented JSON ending in a newline.
std::string SerializeDesign(const DesignDocument& document) { return FormatJson(Writer(document).Document()); }

// Faults are told apart in order: empty text; text that is not JSON, with the line and column of
// the first failure; JSON whose top is not an object, reported like a wrong format; then whatever
// Reader refuses. The document is set only when reading succeeds.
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
