/*
 * Writes the echo of analysis settings by walking the settings descriptor table: it keeps the
 * descriptors that have a non-empty echo key, orders them by echoRank, and writes each value
 * through the descriptor's access functions. The accessors read from a local VariantSettings whose
 * analysis member is assigned the given options, so values come from those options rather than
 * from stored settings.
 */
#include "settings_echo.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings/setting_table.h"

namespace zerandi::analysis {

namespace {

using settings::Setting;
using settings::SettingKind;

void WriteValue(JsonWriter& j, const Setting& s, VariantSettings& v) {
    switch (s.kind) {
    case SettingKind::Number: j.Number(s.access.number(v)); break;
    case SettingKind::Count: j.Integer(static_cast<unsigned long long>(s.access.count(v))); break;
    // The choice is written as its text from the descriptor's choice list, not as its index.
    case SettingKind::Choice: j.String(s.choices[static_cast<std::size_t>(s.access.choice(v))]); break;
    // A span is a two-element array, low value first, then high.
    case SettingKind::Span: j.BeginArray().Number(s.access.number(v)).Number(s.access.high(v)).End(); break;
    case SettingKind::PerResistor:
        j.BeginObject();
        for (int n = 1; n <= kToleratedResistors; ++n)
            if (const std::optional<double> x = s.access.item(v, n)) j.Key(settings::ResistorKey(n)).Number(*x);
        j.End();
        break;
    case SettingKind::Networks: {
        // One array of resistors per network, in network order.
        const std::array<int, kToleratedResistors>& network = s.access.networks(v);
        j.BeginArray();
        // networks maps each resistor n to a network id; ids are visited from 1 up and an id no
        // resistor has writes nothing. Example: with only resistors 1 and 2 given id 1 and
        // resistor 3 given id 2, this writes two arrays, the first with the keys of resistors 1
        // and 2, the second with the key of resistor 3.
        for (int id = 1; id <= kToleratedResistors; ++id) {
            bool open = false;
            for (int n = 1; n <= kToleratedResistors; ++n) {
                if (network[static_cast<std::size_t>(n - 1)] != id) continue;
                if (!open) j.BeginArray();
                open = true;
                j.String(settings::ResistorKey(n));
            }
            if (open) j.End();
        }
        j.End();
        break;
    }
    default: j.Null(); break;  // no setting of another kind is echoed
    }
}

}  // namespace

void WriteSettingsEcho(JsonWriter& j, const AnalysisOptions& options) {
    std::vector<const Setting*> echoed;
    for (const Setting& s : settings::Settings())
        if (!s.echo.empty()) echoed.push_back(&s);
    // Sorted by the echoRank projection, so the echo key order follows rank, not table order.
    std::ranges::sort(echoed, {}, &Setting::echoRank);

    // The accessors take a VariantSettings, so the options are assigned into a local one before
    // reading.
    VariantSettings v;
    v.analysis = options;
    j.BeginObject();
    for (const Setting* s : echoed) {
        j.Key(s->echo);
        WriteValue(j, *s, v);
    }
    j.End();
}

}  // namespace zerandi::analysis
