#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "design_analysis.h"

namespace zerandi::analysis {

// "结果", "恢复点", "关断点", "回差" for the function names "", "recovery",
// "shutdown", "hysteresis"; any other name as it is.
std::string_view FunctionTitle(std::string_view name);

// The hysteresis's heading with its definition for the family: which
// difference it is, positive for a working detector.
std::string HysteresisHeading(int family, int variant);

// "均匀分布" or "正态分布 (公差 = 3σ)".
std::string_view DistributionTitle(Distribution d);
// What the title leaves out: the normal draws are cut at the tolerance, which
// leaves their σ about 1.3 % below tolerance / 3; empty for uniform draws.
std::string_view DistributionNote(Distribution d);

// "高于 150 ℃（超出热敏电阻范围）" or "低于 −55 ℃（…）" for a temperature beyond
// the thermistor's range; empty within it.
std::string_view BeyondTitle(Beyond beyond);

// Where a guaranteed extreme is reached: "R1+ R2- R5 10.3 kΩ", a quantity at
// an end of its range by its sign, one inside it by its value as `value`
// writes it (with the quantity's unit); "标称" when nothing varies.
std::string GuaranteedPlace(const DesignAnalysis& a, const FunctionAnalysis& f, const GuaranteedSide& side,
                            const std::function<std::string(double, std::string_view unit)>& value);

// What a specified bound's check found, as one sentence: "规定最大值不是真实最大值：…";
// empty where the bound is the true extreme or was not checked.
std::string_view BoundNoteText(BoundCheck check, bool maximum);

// Plain sentences on what the corners found: where a specified bound is not
// the true extreme, corners not searched, a pole inside the tolerances,
// corners or the nominal point that fault.
std::vector<std::string> FunctionNotes(const FunctionAnalysis& f);

}  // namespace zerandi::analysis
