#include "families.h"
#include "shared_pieces.h"

// clang-format off

namespace zerandi::variants {

using namespace pieces;
using enum PointKind;
using enum Direction;
using enum Edge;

FamilyRecord AuxiliarySupply() {
    return {10, "辅助供电电路", "auxiliary supply", "Vo", "辅助供电输出电压", std::nullopt, ThermistorRole::None, {
    // Series pass transistor Q1 from VI, its base held by Z1 that R1 feeds.
    // The drift is typed in mV/℃, so drift × temperature is in millivolts and
    // is scaled to volts before it is added.
    {
        .drawing = "auxiliary-series-pass",
        .points = {{Single, {"Vz − VQBE",
                             "drift × temperature × 0.001 + Vzmax − VQBE",
                             "Vzmin − drift × temperature × 0.001 − VQBE"}}},
        .layout = {{kZenerPicker, kVz, {RowKind::Transistor, "VQBE"}, {RowKind::Drift, "温漂"}}, PickerAction::ApplyZener,
                   {{NumField::T3, 0.65}, {NumField::T4, 1}, {NumField::U4, 1}}},
        // The zener also drifts over the temperature span.
        .tolerance = {{{Symbol::Vz, "Vz", SpreadRule::DriftingZener}}, {}},
        .sheet = {{"0.001：温漂换算系数，mV 换算为 V"},
                  {"温漂电压（V）= drift（mV/℃）× temperature（℃）× 0.001，最大值加上、最小值减去。",
                   "启动时VI须足以使Vo高于控制IC的启动电压。"}},
        .spice = {"", {{Single, Up, "vo", Rise, kOneVolt}},
                  {{"R1", "1k", "zener feed resistor"}, {"RLOAD", "1k", "load on Vo"}},
                  "VIN vi 0 DC {VSUP}\n"
                  "R1 vi b {R1}\n"
                  "XZ1 0 b ZVZ\n"
                  "Q1 vi b vo QPASS\n"
                  "RLOAD vo 0 {RLOAD}\n",
                  "* Q1 is given the saturation current that makes its VBE equal VQBE at the load current.\n"},
    },
    }};
}

}  // namespace zerandi::variants
