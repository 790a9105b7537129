/*
 * Tests that a design document survives being written as text and read back, and that choosing a
 * variant resets the inputs, keeps settings for each variant and keeps or drops picked devices.
 * Edited builds a document with every field and setting moved off its default. The round-trip test
 * then checks that serializing, parsing and serializing again gives the same bytes and the same
 * analysis report. With edits one member of a design's JSON by dotted path, so the refusal test
 * can check that each broken file reports its status and the key at fault. Two tests read
 * docs/design-file.md from the source tree: its examples must parse, and its settings tables must
 * match settings::SettingsTable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "document/design_document.h"
#include "engine/analysis/analysis_export.h"
#include "engine/exports/analysis_json.h"
#include "engine/catalogue.h"
#include "engine/formula_table.h"
#include "engine/report.h"
#include "engine/variant_layout.h"

namespace zerandi {
namespace {

// Every field moved off its initial value, every setting off its default.
DesignDocument Edited(int family, int variant) {
    // Starts from the variant's defaults, so only the edits below differ from what DefaultDesign
    // gives.
    DesignDocument d = *DefaultDesign(family, variant);
    // Picked before the values move: the file keeps a device typed over.
    for (DevicePicker picker : kDevicePickers)
        if (ShowsPicker(family, variant, picker)) DeviceOf(d, picker) = PickDevice(picker, "器件 \"甲\"", d.inputs);
    // step grows by one for each field, so each field gets its own offset: the first moves by
    // 0.125, the second by 0.25, and so on.
    int step = 1;
    for (const NumericFieldSpec& numeric : NumericFieldSpecs()) {
        const double moved = numeric.initial + 0.125 * step++;
        // A moved value above the field's maximum is replaced by 0.5 below the initial value, so
        // the field still leaves its initial value. For example, initial 1 and maximum 1.2 as the
        // third field: 1 + 0.375 = 1.375 exceeds 1.2, so 0.5 is set.
        d.inputs.Set(numeric.field, moved <= numeric.maximum ? moved : numeric.initial - 0.5);
    }
    // Unit indices cycle 0, 1, 2 over the unit fields in index order.
    for (int u = 0; u < kUnitFieldCount; ++u) d.inputs.SetUnit(static_cast<UnitField>(u), u % 3);
    analysis::AnalysisOptions& a = d.settings.analysis;
    a.tolerances.resistorTolerancePercent = 2.5;
    a.tolerances.partTolerancePercent[1] = 0.1;
    a.tolerances.temperatureCoefficientPpm[2] = 25;
    a.tolerances.temperature = {-20, 70};
    a.tolerances.referenceDriftPpm = 20;
    a.tolerances.vbeSpread = 0.1;
    a.tolerances.diodeDropSpread = 0.05;
    a.tolerances.thermistor = {47000, 2, 3950, 0.5};
    a.monteCarlo = {2000, 7, analysis::Distribution::Normal, 25};
    a.fanCurve = {10, 90, 8, 1.5};
    // Circuits with two points get two named limits and two solve targets, and the others get one
    // unnamed limit and one target. The refusal cases show that a two-point circuit rejects a
    // single target and rejects a limit for a point it lacks.
    const bool twoPoints = FindFormulas(family, variant)->points.size() == 2;
    if (twoPoints) {
        // The infinite upper bound makes the round trip cover how an unbounded limit is written
        // and read back.
        a.limits = {{"hysteresis", {0.5, 2}}, {"recovery", {1, INFINITY}}};
        d.settings.solve.targets = {200.5, 207.5};
    } else {
        // The empty name stands for the single point's limit, and its lower bound is minus
        // infinity.
        a.limits = {{"", {-INFINITY, 12.25}}};
        d.settings.solve.targets = {12};
    }
    SolveSettings& s = d.settings.solve;
    s.series = design::ESeries::E96;
    s.preferredMantissas = {100, 221, 475};
    s.top = 5;
    s.dividerCurrent = design::Bounds{2e-5, 5e-4};
    s.dividerTotal = design::Bounds{1000, INFINITY};
    // Fixes resistor 2 at 4990 ohms; the refusal case for solve.fixed.R2 shows that zero is out of
    // range.
    s.fixed = {{2, 4990}};
    s.maxPower = 0.25;
    s.maxVoltage = 200;
    // The note holds a newline and double quotes, so the written text must escape both and read
    // them back.
    d.note = "审核：R2 改为 4.99 K\n\"第二版\"";
    // The middle signoff entry is left empty, and the round-trip test checks only the first and
    // the third.
    d.signoff = {"王工", "", "张工"};
    // A file holds only what its variant can use.
    settings::KeepUsable(family, variant, d.settings);
    return d;
}

// Parses the text and returns its document. On failure it records a test failure with the status,
// key and detail, and returns an empty DesignDocument so the caller's comparisons still run.
DesignDocument Reopened(const std::string& text) {
    const DesignReadResult r = ParseDesign(text);
    EXPECT_TRUE(r.ok()) << DesignFileStatusName(r.error.status) << " " << r.error.key << " " << r.error.detail;
    return r.ok() ? *r.document : DesignDocument{};
}

// Covers each picture from 1 to kPictureCount, mapped to its family and variant, so every
// variant's file is round-tripped.
TEST(DesignFile, EveryVariantRoundTripsByteForByteAndComputesAlike) {
    for (int picture = 1; picture <= kPictureCount; ++picture) {
        const FamilyVariant fv = VariantOfPicture(picture);
        SCOPED_TRACE(std::to_string(fv.family) + "-" + std::to_string(fv.variant));
        const DesignDocument typed = Edited(fv.family, fv.variant);
        const std::string saved = SerializeDesign(typed);
        const DesignDocument opened = Reopened(saved);
        // Writing what was read must reproduce the first text exactly, not merely an equal
        // document.
        EXPECT_EQ(SerializeDesign(opened), saved);
        EXPECT_TRUE(SameDesign(opened, typed));
        EXPECT_EQ(opened.note, typed.note);
        EXPECT_EQ(opened.signoff.prepared, "王工");
        EXPECT_EQ(opened.signoff.approved, "张工");
        EXPECT_EQ(opened.devices, typed.devices);

        // Compares the analysis JSON and the exported text, so a setting that changes the
        // computation but is lost or altered in the file shows up as a difference.
        const auto report = [](const DesignDocument& d) {
            const analysis::DesignAnalysis result =
                analysis::AnalyseDesign(d.family, d.variant, d.inputs, d.settings.analysis);
            return analysis::AnalysisJson(result) + analysis::ExportText(d.family, d.variant, d.inputs, &result);
        };
        EXPECT_EQ(report(opened), report(typed));
    }
}

TEST(DesignFile, MissingKeysTakeTheVariantsDefaults) {
    // Only format, version, family and variant are given, and everything else must equal the
    // variant's defaults, compared through their serialized text.
    const DesignDocument d = Reopened(R"({"format": "zerandi-design", "version": 1, "family": 6, "variant": 1})");
    EXPECT_EQ(SerializeDesign(d), SerializeDesign(*DefaultDesign(6, 1)));
    EXPECT_EQ(d.settings.analysis.monteCarlo.samples, analysis::MonteCarloOptions{}.samples);
    // Monte Carlo runs when the file says nothing about it.
    EXPECT_TRUE(d.settings.analysis.runMonteCarlo);
}

TEST(DesignFile, UnknownKeysAreKeptWhereTheyStoodAndWrittenBack) {
    std::string text = SerializeDesign(*DefaultDesign(4, 2));
    // A zero-length replace at a known key inserts the unknown member just before it: at the root,
    // inside monte_carlo, and inside the object that holds "high": 0.001.
    text.replace(text.find("\"family\""), 0, "\"reviewed_by\": {\"name\": \"李工\", \"on\": [2026, 12, 1]},\n  ");
    text.replace(text.find("\"seed\""), 0, "\"stream\": \"pcg\",\n    ");
    text.replace(text.find("\"high\": 0.001"), 0, "\"unit\": \"A\",\n      ");
    const DesignDocument d = Reopened(text);
    // Unknown members are grouped by the dotted path of their object, and the empty string names
    // the root.
    ASSERT_EQ(d.unknownMembers.at("").size(), 1u);
    EXPECT_EQ(d.unknownMembers.at("analysis.monte_carlo")[0].first, "stream");
    const std::string again = SerializeDesign(d);
    // The nested unknown object comes back spread over lines with the writer's own indentation.
    EXPECT_NE(again.find("\"reviewed_by\": {\n    \"name\": \"李工\""), std::string::npos) << again;
    EXPECT_NE(again.find("\"stream\": \"pcg\""), std::string::npos);
    // In the written text the unknown member follows "high", although it was inserted before it.
    EXPECT_NE(again.find("\"high\": 0.001,\n      \"unit\": \"A\""), std::string::npos) << again;
    // The written-back text reads and writes to itself again.
    EXPECT_EQ(SerializeDesign(Reopened(again)), again);
}

// The design's text with one member set (created along the way) or removed.
std::string With(const std::string& path, const std::optional<std::string>& json,
                 const DesignDocument& d = *DefaultDesign(6, 1)) {
    // Starts from the design's own serialized text, so each case differs from a readable file in
    // one member only.
    JsonValue root = ParseJson(SerializeDesign(d)).value;
    JsonValue* at = &root;
    std::string rest = path;
    // Walks the dotted path one key at a time. For "analysis.limits.single" it descends into
    // analysis, then limits, creating either as an empty object if absent, and then acts on
    // single.
    while (true) {
        const std::size_t dot = rest.find('.');
        const std::string key = rest.substr(0, dot);
        auto found = std::find_if(at->members.begin(), at->members.end(), [&](auto& m) { return m.first == key; });
        if (dot == std::string::npos) {
            // No json means remove the member; removing one that is absent leaves the text as it
            // was.
            if (!json) {
                if (found != at->members.end()) at->members.erase(found);
            } else {
                const JsonParseResult value = ParseJson(*json);
                // A replacement that is not valid JSON fails the test here, before the case is
                // run.
                EXPECT_TRUE(value.ok) << *json;
                // An existing member is replaced where it stands, while a new one is appended at
                // the end of its object.
                if (found != at->members.end()) found->second = value.value;
                else at->Add(key, value.value);
            }
            return FormatJson(root);
        }
        // Add returns a reference to the value it inserted, so a missing step becomes an empty
        // object to walk into.
        at = found != at->members.end() ? &found->second : &at->Add(key, JsonValue::Object());
        rest = rest.substr(dot + 1);
    }
}

// A zener detector with the zener picked for it.
DesignDocument WithZener() {
    // Family 2, variant 1 shows the zener picker, and picking ZD-A records which inputs the device
    // filled.
    DesignDocument d = *DefaultDesign(2, 1);
    DeviceOf(d, DevicePicker::Zener) = PickDevice(DevicePicker::Zener, "ZD-A", d.inputs);
    return d;
}

TEST(DesignFile, BrokenFilesAreRefusedNamingTheKey) {
    const std::string good = SerializeDesign(*DefaultDesign(6, 1));
    // Some statuses are less obvious. A top-level array reports the format key. An integer too
    // wide for any type still reads as a newer version or an unknown family. A fractional version,
    // or a count written with an exponent, is WrongType. A limit for a point the circuit lacks is
    // Refused, but one named by no circuit is OutOfRange.
    const struct {
        std::string name;
        std::string text;
        DesignFileStatus status;
        std::string key;
    } cases[] = {
        {"0 bytes", "", DesignFileStatus::Empty, ""},
        {"truncated", good.substr(0, good.size() / 2), DesignFileStatus::NotJson, ""},
        {"not an object", "[1, 2]", DesignFileStatus::NotADesign, "format"},
        {"another format", With("format", "\"kicad\""), DesignFileStatus::NotADesign, "format"},
        {"no format", With("format", std::nullopt), DesignFileStatus::NotADesign, "format"},
        {"newer version", With("version", "2"), DesignFileStatus::NewerVersion, "version"},
        {"version 0", With("version", "0"), DesignFileStatus::OutOfRange, "version"},
        {"fractional version", With("version", "1.5"), DesignFileStatus::WrongType, "version"},
        {"unknown family", With("family", "11"), DesignFileStatus::UnknownVariant, "family"},
        {"version of 21 digits", With("version", "999999999999999999999"), DesignFileStatus::NewerVersion, "version"},
        {"no version", With("version", std::nullopt), DesignFileStatus::MissingKey, "version"},
        {"family of 20 digits", With("family", "99999999999999999999"), DesignFileStatus::UnknownVariant, "family"},
        {"family 0", With("family", "0"), DesignFileStatus::UnknownVariant, "family"},
        {"unknown variant", With("variant", "3"), DesignFileStatus::UnknownVariant, "variant"},
        {"no variant", With("variant", std::nullopt), DesignFileStatus::MissingKey, "variant"},
        {"field as text", With("inputs.T1", "\"2.5\""), DesignFileStatus::WrongType, "inputs.T1"},
        {"field beyond its range", With("inputs.T5", "1e9"), DesignFileStatus::OutOfRange, "inputs.T5"},
        {"unknown unit", With("inputs.U6", "\"k\""), DesignFileStatus::OutOfRange, "inputs.U6"},
        {"inputs not an object", With("inputs", "[]"), DesignFileStatus::WrongType, "inputs"},
        {"tolerance beyond its range", With("analysis.resistor_tolerance", "51"), DesignFileStatus::OutOfRange,
         "analysis.resistor_tolerance"},
        {"own tolerance of R8", With("analysis.own_tolerance.R8", "1"), DesignFileStatus::OutOfRange,
         "analysis.own_tolerance.R8"},
        {"temperatures swapped", With("analysis.temperature.low", "90"), DesignFileStatus::Refused,
         "analysis.temperature"},
        {"fan curve of a circuit without a fan", With("analysis.fan_curve.steps", "5"), DesignFileStatus::Refused,
         "analysis.fan_curve.steps"},
        {"too many samples", With("analysis.monte_carlo.samples", "10000001"), DesignFileStatus::OutOfRange,
         "analysis.monte_carlo.samples"},
        {"negative samples", With("analysis.monte_carlo.samples", "-1"), DesignFileStatus::OutOfRange,
         "analysis.monte_carlo.samples"},
        {"samples with an exponent", With("analysis.monte_carlo.samples", "1e5"), DesignFileStatus::WrongType,
         "analysis.monte_carlo.samples"},
        {"seed beyond 64 bits", With("analysis.monte_carlo.seed", "18446744073709551616"),
         DesignFileStatus::OutOfRange, "analysis.monte_carlo.seed"},
        {"unknown distribution", With("analysis.monte_carlo.distribution", "\"cauchy\""),
         DesignFileStatus::OutOfRange, "analysis.monte_carlo.distribution"},
        {"limit of a point the circuit lacks", With("analysis.limits.single", "{\"low\": 1, \"high\": 2}"),
         DesignFileStatus::Refused, "analysis.limits.single"},
        {"limit of no point at all", With("analysis.limits.middle", "{\"low\": 1, \"high\": 2}"),
         DesignFileStatus::OutOfRange, "analysis.limits.middle"},
        {"limits swapped", With("analysis.limits.recovery", "{\"low\": 2, \"high\": 1}"),
         DesignFileStatus::Refused, "analysis.limits.recovery"},
        {"one target for two points", With("solve.targets", "[400]"), DesignFileStatus::Refused,
         "solve.targets"},
        {"unknown series", With("solve.series", "\"E7\""), DesignFileStatus::OutOfRange, "solve.series"},
        {"no proposals", With("solve.top", "0"), DesignFileStatus::OutOfRange, "solve.top"},
        {"fixed resistor of no ohms", With("solve.fixed.R2", "0"), DesignFileStatus::OutOfRange, "solve.fixed.R2"},
        {"note as a number", With("note", "1"), DesignFileStatus::WrongType, "note"},
        {"device of a picker the circuit lacks", With("devices.zener.name", "\"BZX84C5V1\"", *DefaultDesign(1, 2)),
         DesignFileStatus::OutOfRange, "devices.zener"},
        {"device without a name", With("devices.reference.filled.T1", "2.5", *DefaultDesign(1, 2)),
         DesignFileStatus::WrongType, "devices.reference.name"},
        {"device filling a field its picker does not", With("devices.zener.filled.T1", "2.5", WithZener()),
         DesignFileStatus::OutOfRange, "devices.zener.filled.T1"},
        {"device value beyond the field's range", With("devices.zener.filled.G2", "500", WithZener()),
         DesignFileStatus::OutOfRange, "devices.zener.filled.G2"},
    };
    // Statuses are compared by name, so a mismatch prints readable words; the empty key marks
    // faults that concern no member.
    for (const auto& c : cases) {
        const DesignReadResult r = ParseDesign(c.text);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(DesignFileStatusName(r.error.status), DesignFileStatusName(c.status)) << c.name;
        EXPECT_EQ(r.error.key, c.key) << c.name;
    }
}

TEST(DesignDocument, SettingsStayWithTheVariantTheyWereMadeFor) {
    // Settings are edited on variant 6-1, then the variant is switched away and back to show that
    // each variant keeps its own.
    DesignDocument d = *DefaultDesign(6, 1);
    d.settings.analysis.limits = {{"recovery", {410, 440}}};
    d.settings.analysis.tolerances.resistorTolerancePercent = 0.5;
    d.inputs.Set(NumField::T6, 2);

    // On 8-1 that variant's settings apply, here no limits and a resistor tolerance of 1, not the
    // ones edited for 6-1.
    ASSERT_TRUE(SelectVariant(d, 8, 1));
    EXPECT_TRUE(d.settings.analysis.limits.empty());
    EXPECT_EQ(d.settings.analysis.tolerances.resistorTolerancePercent, 1);
    d.settings.analysis.monteCarlo.samples = 5000;

    // Returning to 6-1 restores its limits and tolerance, while the edited input does not come
    // back.
    ASSERT_TRUE(SelectVariant(d, 6, 1));
    ASSERT_EQ(d.settings.analysis.limits.size(), 1u);
    EXPECT_EQ(d.settings.analysis.limits[0].limits.lower, 410);
    EXPECT_EQ(d.settings.analysis.tolerances.resistorTolerancePercent, 0.5);
    // The inputs were reset as choosing the variant resets them.
    EXPECT_EQ(d.inputs[NumField::T6], 1);
    EXPECT_EQ(d.inputs[UnitField::U6], kInitialUnitIndex);

    // The sample count set while on 8-1 is kept for 8-1 across the visit to 6-1.
    ASSERT_TRUE(SelectVariant(d, 8, 1));
    EXPECT_EQ(d.settings.analysis.monteCarlo.samples, 5000u);
    // Only the variant saved with is in the file.
    EXPECT_EQ(SerializeDesign(d).find("410"), std::string::npos);

    // A variant that does not exist is refused, and the selection stays as it was.
    EXPECT_FALSE(SelectVariant(d, 8, 9));
    EXPECT_EQ(d.variant, 1);
}

// The file names the device; whether the inputs still hold its values is
// read from the inputs, so typing a value back makes it stand again.
TEST(DesignDocument, APickedDeviceStandsUntilItsValuesAreTypedOver) {
    // The three zener fields are typed before the pick, so filled records exactly these values in
    // this order.
    DesignDocument d = *DefaultDesign(2, 1);
    d.inputs.Set(NumField::T2, 4.8);
    d.inputs.Set(NumField::U2, 5.1);
    d.inputs.Set(NumField::G2, 5.4);
    DeviceOf(d, DevicePicker::Zener) = PickDevice(DevicePicker::Zener, "ZD-A", d.inputs);
    const PickedDevice& zener = *DeviceOf(d, DevicePicker::Zener);
    EXPECT_EQ(zener.filled, (std::vector<std::pair<NumField, double>>{
                                {NumField::T2, 4.8}, {NumField::U2, 5.1}, {NumField::G2, 5.4}}));
    // Right after the pick, no input differs from what the device filled.
    EXPECT_TRUE(ChangedSincePicked(zener, d.inputs).empty());
    const std::string text = SerializeDesign(d);
    // Checks the written layout: devices are keyed by picker, and each holds its name and the
    // fields it filled, starting with T2.
    EXPECT_NE(text.find("\"devices\": {\n    \"zener\": {\n      \"name\": \"ZD-A\",\n      \"filled\": {\n        "
                        "\"T2\": 4.8,"),
              std::string::npos)
        << text;

    // Changing U2 marks only U2, and typing the filled value back clears the mark, because the
    // comparison reads the current inputs.
    d.inputs.Set(NumField::U2, 5.2);
    EXPECT_EQ(ChangedSincePicked(zener, d.inputs), std::vector<NumField>{NumField::U2});
    d.inputs.Set(NumField::U2, 5.1);
    EXPECT_TRUE(ChangedSincePicked(zener, d.inputs).empty());

    // Another zener variant keeps the device; a reference circuit drops it.
    ASSERT_TRUE(SelectVariant(d, 2, 3));
    ASSERT_TRUE(ShowsPicker(2, 3, DevicePicker::Zener));
    EXPECT_TRUE(DeviceOf(d, DevicePicker::Zener).has_value());
    ASSERT_TRUE(SelectVariant(d, 1, 2));
    // Variant 1-2 has no zener picker, so the device is dropped and the written file has no
    // devices member.
    EXPECT_FALSE(DeviceOf(d, DevicePicker::Zener).has_value());
    EXPECT_EQ(SerializeDesign(d).find("devices"), std::string::npos);

    // A variant that shows the reference picker but presets VREF and its
    // tolerance itself: the values are the template's, not the device's.
    DeviceOf(d, DevicePicker::Reference) = PickDevice(DevicePicker::Reference, "REF-A", d.inputs);
    ASSERT_TRUE(SelectVariant(d, 1, 3));
    EXPECT_TRUE(DeviceOf(d, DevicePicker::Reference).has_value());
    ASSERT_TRUE(ShowsPicker(4, 5, DevicePicker::Reference));
    // The device is dropped on 4-5 although ShowsPicker holds for that variant.
    ASSERT_TRUE(SelectVariant(d, 4, 5));
    EXPECT_FALSE(DeviceOf(d, DevicePicker::Reference).has_value());
}

TEST(DesignDocument, ChoosingAVariantSetsItsPresets) {
    // For each layout, starts from 1-1 with every numeric field at its maximum, so a value that is
    // not reset stands out.
    for (const VariantLayout& layout : VariantLayouts()) {
        const FamilyVariant fv = VariantOfPicture(layout.picture);
        DesignDocument d = *DefaultDesign(1, 1);
        for (const NumericFieldSpec& numeric : NumericFieldSpecs()) d.inputs.Set(numeric.field, numeric.maximum);
        ASSERT_TRUE(SelectVariant(d, fv.family, fv.variant));
        for (const LayoutRow& row : layout.rows)
            if (const int n = ResistorOfRow(row.kind)) {
                bool preset = false;
                // A resistor whose value field has a preset is checked against the preset below,
                // not against 1.
                for (const Preset& p : layout.presets) preset = preset || p.field == ResistorValueField(n);
                if (!preset) {
                    // Resistor values without a preset are reset to 1 when the variant is chosen.
                    EXPECT_EQ(d.inputs[ResistorValueField(n)], 1) << layout.picture;
                }
            }
        for (const Preset& p : layout.presets) EXPECT_EQ(d.inputs[p.field], p.value) << layout.picture;
    }
}

// The format's description carries one example per family; each must read.
TEST(DesignFile, TheDocumentedExamplesRead) {
    // ZERANDI_SOURCE_DIR is joined to the literal, so the document is read from the source tree.
    std::ifstream doc(ZERANDI_SOURCE_DIR "/docs/design-file.md");
    ASSERT_TRUE(doc) << "docs/design-file.md is missing";
    std::stringstream whole;
    whole << doc.rdbuf();
    const std::string text = whole.str();
    std::set<int> families;
    int examples = 0;
    // Each fenced json block is parsed on its own. at += 8 skips the eight characters of the
    // opening fence line, and the next search starts from the block's contents.
    for (std::size_t at = text.find("```json\n"); at != std::string::npos; at = text.find("```json\n", at)) {
        at += 8;
        // The block ends at the next three backticks, and a fence left open fails the test.
        const std::size_t end = text.find("```", at);
        ASSERT_NE(end, std::string::npos);
        const DesignReadResult r = ParseDesign(text.substr(at, end - at));
        ++examples;
        EXPECT_TRUE(r.ok()) << "example " << examples << ": " << DesignFileStatusName(r.error.status) << " "
                            << r.error.key << " " << r.error.detail;
        if (r.ok()) {
            families.insert(r.document->family);
        }
    }
    // Every family needs at least one example that parsed, since failed examples add no family.
    EXPECT_EQ(families.size(), static_cast<std::size_t>(kFamilyCount));
}

// The description of the settings is the one their descriptors give, so that
// a setting added, renamed or given another range or default shows there.
TEST(DesignFile, TheDocumentedSettingsAreTheDescriptors) {
    std::ifstream doc(ZERANDI_SOURCE_DIR "/docs/design-file.md");
    std::stringstream whole;
    whole << doc.rdbuf();
    const std::string text = whole.str();
    for (const char* section : {"analysis", "solve"}) {
        // The section heading is a third-level heading with the section name in backticks.
        const std::size_t heading = text.find("### `" + std::string(section) + "`\n");
        ASSERT_NE(heading, std::string::npos) << section;
        const std::size_t table = text.find("| Key |", heading);
        // The table runs from its header row to the first blank line. It keeps the table's last
        // newline but not the blank line, and must match the generated table character for
        // character.
        EXPECT_EQ(text.substr(table, text.find("\n\n", table) + 1 - table), settings::SettingsTable(section))
            << "regenerate the table of `" << section << "` from settings::SettingsTable";
    }
}

}  // namespace
}  // namespace zerandi
