/*
 * Turns analysis results into the Chinese text that is shown for them: titles for functions and
 * distributions, the hysteresis heading for a family, labels for temperatures beyond the
 * thermistor's range, where a guaranteed extreme is reached, and the list of notes under each
 * function. One table of bound sentences is read by both BoundNoteText and FunctionNotes, so a
 * check shows the same sentence in both places.
 */
#include "analysis_words.h"

#include <cmath>

#include "text_table.h"
#include "variant_capabilities.h"

namespace zerandi::analysis {

namespace {

// One sentence for each pair of check result and bound side. Only Inside and Outside have entries,
// so Matches, Unknown and Unbounded produce no bound note anywhere.
struct BoundNote {
    BoundCheck check;
    bool maximum;
    const char* text;
};
constexpr BoundNote kBoundNotes[] = {
    {BoundCheck::Inside, true, "规定最大值不是真实最大值：有元件组合超出它"},
    {BoundCheck::Inside, false, "规定最小值不是真实最小值：有元件组合低于它"},
    {BoundCheck::Outside, true, "规定最大值高于真实最大值（偏保守）"},
    {BoundCheck::Outside, false, "规定最小值低于真实最小值（偏保守）"},
};

}  // namespace

std::string_view BoundNoteText(BoundCheck check, bool maximum) {
    for (const BoundNote& n : kBoundNotes)
        if (n.check == check && n.maximum == maximum) return n.text;
    // A pair that is not in the table gives an empty view, which stands for no note.
    return {};
}

std::string_view FunctionTitle(std::string_view name) {
    // Only the three point kinds and the hysteresis name get titles; every other name is returned
    // as it came in.
    for (PointKind kind : {PointKind::Single, PointKind::Recovery, PointKind::Shutdown})
        if (PointName(kind) == name) return PointTitle(kind);
    if (name == kHysteresisName) return "回差";
    return name;
}

std::string HysteresisHeading(int family, int variant) {
    const std::string title(FunctionTitle(kHysteresisName));
    const std::optional<HysteresisOrder> order = HysteresisOrderOf(family);
    // A family with no hysteresis order gets the generic wording.
    if (!order) return title + "（两点之差，标称时为正）";
    if (*order == HysteresisOrder::ShutdownMinusRecovery) return title + "（关断点 − 恢复点，过压检测正常工作时为正）";
    // The recovery-minus-shutdown order is worded as thermistor resistance when the variant has
    // trip temperatures, and as an undervoltage difference otherwise.
    if (CapabilitiesOf(family, variant).tripTemperatures)
        return title + "（恢复点 − 关断点的热敏电阻阻值：关断温度高于恢复温度，正常工作时为正）";
    return title + "（恢复点 − 关断点，欠压检测正常工作时为正）";
}

std::string_view BeyondTitle(Beyond beyond) {
    switch (beyond) {
    case Beyond::Above: return "高于 150 ℃（超出热敏电阻范围）";
    case Beyond::Below: return "低于 −55 ℃（超出热敏电阻范围）";
    default: return {};
    }
}

std::string_view DistributionNote(Distribution d) {
    return d == Distribution::Normal ? "抽样截于公差处，σ 比公差/3 低约 1.3 %" : "";
}

std::string_view DistributionTitle(Distribution d) {
    return d == Distribution::Normal ? "正态分布 (公差 = 3σ)" : "均匀分布";
}

std::string GuaranteedPlace(const DesignAnalysis& a, const FunctionAnalysis& f, const GuaranteedSide& side,
                            const std::function<std::string(double, std::string_view unit)>& value) {
    std::string text;
    // side.at[i] holds the value of quantity f.corners.quantities[i]. Bounding the loop by both
    // sizes keeps either vector from being read past its end.
    for (std::size_t i = 0; i < side.at.size() && i < f.corners.quantities.size(); ++i) {
        const Quantity& q = a.quantities[static_cast<std::size_t>(f.corners.quantities[i])];
        text += text.empty() ? "" : " ";
        // An end reached through other arithmetic than the range's own
        // (0.4 − 0.1 against 0.3) may differ from it in the last bits.
        const double close = 1e-9 * (q.high - q.low);
        if (std::fabs(side.at[i] - q.high) <= close) text += q.name + "+";
        else if (std::fabs(side.at[i] - q.low) <= close) text += q.name + "-";
        else text += q.name + " " + value(side.at[i], UnitOf(q.name));
    }
    return text.empty() ? "标称" : text;
}

std::vector<std::string> FunctionNotes(const FunctionAnalysis& f) {
    std::vector<std::string> notes;
    if (f.oneThreshold) notes.emplace_back(kOneThresholdText);
    for (const BoundNote& n : kBoundNotes)
        if ((n.maximum ? f.maximumCheck : f.minimumCheck) == n.check) notes.emplace_back(n.text);
    const CornerSearch& c = f.corners;
    if (!c.exhaustive) notes.push_back("超过 " + std::to_string(kMaxCornerQuantities) + " 个公差量，未搜索角点");
    // The unbounded note takes precedence and suppresses the not-rigorous note.
    if (f.guaranteed.unbounded || c.poleInside) notes.emplace_back("公差范围内除数经过零：保证范围无界");
    else if (f.guaranteed.evaluated && !f.guaranteed.Rigorous())
        notes.emplace_back("保证范围的搜索在上下界相遇前停止：真实极值在“至少”与“至多”之间");
    // Written as faults over corners searched, for example 3/16, followed by the kind of the first
    // fault.
    if (c.faults > 0)
        notes.push_back(std::to_string(c.faults) + "/" + std::to_string(c.corners) + " 个角点计算出错（" +
                        std::string(FpFaultMessage(c.firstFault)) + "）");
    if (!f.spread.ok()) notes.emplace_back("标称点计算出错");
    return notes;
}

}  // namespace zerandi::analysis
