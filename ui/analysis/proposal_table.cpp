/*
 * Turns a solver outcome into what the search dialog shows: a table of proposals with a tooltip
 * per column, and sentences for notices, loads, refusals and window overlap. ProposalTable first
 * appends every header and its tip through one helper, which keeps the two lists the same length.
 * It then builds each row in the same column order. kPointColumns supplies both the per-point
 * headers and the per-point cells, so the two stay aligned. The other functions each map one
 * outcome field or enum to text.
 */
#include "proposal_table.h"

#include <algorithm>
#include <cmath>

#include "analysis_texts.h"

namespace zerandi {

namespace {

using namespace design;
using Mark = TableCell::Mark;

// Formats a percentage with three decimals and an explicit plus for zero and above: 0.0123 gives
// "+1.230 %", and -0.005 gives "-0.500 %".
QString SignedPercent(double fraction) {
    return (fraction >= 0 ? QStringLiteral("+") : QString()) + QString::number(fraction * 100, 'f', 3) +
           QStringLiteral(" %");
}

// Single-point variants get no prefix, so their columns read as plain captions; other kinds are
// prefixed with their target title.
QString Prefix(PointKind kind) { return kind == PointKind::Single ? QString() : TargetTitle(kind); }

struct PointColumn {
    const char* caption;
    const char* tip;
    TableCell (*cell)(const Proposal&, std::size_t point);
};

// Shows a dash when there is no guaranteed analysis or it has no entry for this point. Shows a
// warning-marked unbounded text when the bound could not be fixed. Otherwise it shows the
// requested extreme.
TableCell Guaranteed(const Proposal& p, std::size_t point, bool maximum) {
    if (!p.guaranteed || point >= p.guaranteed->points.size()) return {QStringLiteral("—")};
    const GuaranteedBounds& g = p.guaranteed->points[point];
    if (!g.bounded) return {QStringLiteral("无界"), Mark::Warning};
    return Figure(maximum ? g.maximum : g.minimum);
}

// There are six cells per trip point, in this order. Both the header loop and the row loop iterate
// this table, so adding an entry adds a header and a cell together.
const PointColumn kPointColumns[] = {
    {"中心", "用这组电阻时的中心值（所有元件取标称值）",
     [](const Proposal& p, std::size_t i) { return Figure(p.values[i]); }},
    {"误差", "中心值偏离目标的比例",
     [](const Proposal& p, std::size_t i) { return TableCell{SignedPercent(p.errors[i])}; }},
    {"规定最大", "公式表的最大值公式算出的值（即主窗口计算的最大值）",
     [](const Proposal& p, std::size_t i) { return Figure(p.specified[i].maximum); }},
    {"规定最小", "公式表的最小值公式算出的值（即主窗口计算的最小值）",
     [](const Proposal& p, std::size_t i) { return Figure(p.specified[i].minimum); }},
    {"保证最大", "所有公差与温漂任意组合时能达到的最大值",
     [](const Proposal& p, std::size_t i) { return Guaranteed(p, i, true); }},
    {"保证最小", "所有公差与温漂任意组合时能达到的最小值",
     [](const Proposal& p, std::size_t i) { return Guaranteed(p, i, false); }},
};

}  // namespace

TableData ProposalTable(const SolveOutcome& outcome) {
    const QString unit = UnitText(outcome.unit);
    // Two points means recovery and shut-off targets, which adds the window and hysteresis
    // columns.
    const bool twoPoint = outcome.points.size() == 2;
    TableData t;
    const auto column = [&t](const QString& header, const QString& tip) {
        t.headers << header;
        t.headerTips << tip;
    };
    // Each column call pushes one header and one tip, so headers and headerTips index the same
    // columns.
    column(QStringLiteral("#"), QStringLiteral("名次：按保证误差排序"));
    for (int n : outcome.solvedFor)
        column(QStringLiteral("R%1").arg(n), QStringLiteral("R%1 的提议阻值；“3 × 1.5 M”为三个 1.5 M 串联").arg(n));
    column(QStringLiteral("保证误差"), QStringLiteral("所有公差与温度同时取最坏时，动作点偏离目标的最大比例"));
    if (twoPoint) {
        column(QStringLiteral("窗口"), QStringLiteral("按保证范围的回差，恢复点与关断点是否可能重合"));
        column(QStringLiteral("保证回差最小 (") + unit + u')', QStringLiteral("按保证范围，回差能达到的最小值"));
    }
    column(QStringLiteral("最大功率 (W)"), QStringLiteral("各电阻（串联时每一只）中最大的功耗"));
    column(QStringLiteral("最高电压 (V)"), QStringLiteral("各电阻（串联时每一只）上最高的电压"));
    // The error column has no unit because its cells are signed percentages; every other point
    // column names the outcome's unit.
    for (PointKind kind : outcome.points)
        for (const PointColumn& c : kPointColumns)
            column(Prefix(kind) + QString::fromUtf8(c.caption) +
                       (std::string_view(c.caption) == "误差" ? QString() : QStringLiteral(" (") + unit + u')'),
                   Prefix(kind) + QString::fromUtf8(c.caption) + QStringLiteral("：") + QString::fromUtf8(c.tip));

    int rank = 0;
    for (const Proposal& p : outcome.proposals) {
        // Rank counts from 1 in the order the proposals arrive, which the header tip describes as
        // sorted by guaranteed error.
        std::vector<TableCell> row{{QString::number(++rank)}};
        double power = 0, volts = 0;
        // The power and voltage columns keep the largest load over all proposed resistors,
        // starting from zero.
        for (const ProposedResistor& r : p.resistors) {
            row.push_back({Utf8(design::ResistorText(r))});
            power = std::max(power, r.load.power);
            volts = std::max(volts, r.load.voltage);
        }
        // No guaranteed error gives a dash, an infinite one reads as unbounded, and otherwise it
        // is shown as ± the percentage.
        row.push_back({p.guaranteedError
                           ? (std::isfinite(*p.guaranteedError) ? QStringLiteral("±") + Percent(*p.guaranteedError)
                                                                : QStringLiteral("无界"))
                           : QStringLiteral("—")});
        if (twoPoint) {
            const bool apart = p.overlap == Overlap::Apart;
            // Only a judged result other than Apart is marked as a warning; the hysteresis cell
            // beside it carries the same mark.
            const Mark mark = apart || !p.overlap ? Mark::None : Mark::Warning;
            row.push_back({OverlapText(p.overlap), mark});
            const auto& h = p.guaranteed ? p.guaranteed->hysteresis : std::nullopt;
            // The smallest guaranteed hysteresis appears only when a guaranteed result exists and
            // its hysteresis is bounded; otherwise a dash appears.
            row.push_back(h && h->bounded ? Figure(h->minimum, mark) : TableCell{QStringLiteral("—"), mark});
        }
        row.push_back(Figure(power));
        row.push_back(Figure(volts));
        // The point cells follow the same point-then-column nesting as the headers above.
        for (std::size_t i = 0; i < outcome.points.size(); ++i)
            for (const PointColumn& c : kPointColumns) row.push_back(c.cell(p, i));
        t.rows.push_back(std::move(row));
    }
    return t;
}

QStringList NoticeSentences(const SolveOutcome& outcome) {
    QStringList sentences;
    const QString unit = UnitText(outcome.unit);
    for (const SolveNotice& n : outcome.notices) {
        // A negative point index is read as the first point, and an index past the outcome's
        // points gets no prefix.
        const auto i = static_cast<std::size_t>(std::max(0, n.point));
        const QString which = i < outcome.points.size() ? Prefix(outcome.points[i]) : QString();
        switch (n.note) {
        case SolveNote::TargetOutOfReach:
            sentences << QStringLiteral("注意：%1目标 %2 无法达到，电阻在系列范围内时只能在 %3 到 %4 %5 之间。")
                             .arg(which, Number(n.target), Number(n.reach.low), Number(n.reach.high), unit);
            break;
        case SolveNote::NothingWithinLimits:
            sentences << QStringLiteral("在这些约束下找不到合适的电阻组合。");
            break;
        case SolveNote::TargetsInWrongOrder:
            // The hysteresis sign picks the comparison word, which is used twice through %1; %4 is
            // the unit after both targets.
            sentences << QStringLiteral("注意：这个电路的恢复点%1关断点，而恢复点目标 %2 %4 不%1关断点目标 %3 %4：请对调两个目标。")
                             .arg(n.hysteresisSign < 0 ? QStringLiteral("低于") : QStringLiteral("高于"),
                                  Number(n.target), Number(n.otherTarget), unit);
            break;
        case SolveNote::FixedBreaksLimit: {
            const bool volts = n.quantity == LoadQuantity::Voltage;
            // For a resistor split into parts, this is its full string in brackets, built with the
            // part count.
            const QString string =
                n.parts > 1 ? QStringLiteral("（%1）").arg(Utf8(ResistorText({n.resistor, n.ohms, n.parts, {}})))
                            : QString();
            // The single-argument arg fills %1 with the resistor number; the multi-argument arg
            // that follows fills %2 to %8 in order.
            sentences << QStringLiteral("注意：R%1 固定 %2%3：%4%5 %6 %7 超过 %8 %7。")
                             .arg(n.resistor)
                             .arg(Utf8(ResistorText({n.resistor, n.ohms, 1, {}})), string,
                                  n.parts > 1 ? QStringLiteral("每段") : QString(),
                                  volts ? QStringLiteral("电压") : QStringLiteral("功率"), Number(n.value),
                                  volts ? QStringLiteral("V") : QStringLiteral("W"), Number(n.limit));
            break;
        }
        case SolveNote::BestMissesTarget:
            // The reached point is rebuilt from the relative error: a target of 10 with an error
            // of -0.02 is shown at 9.8.
            sentences << QStringLiteral("注意：最佳组合的%1动作点在 %2 %3，偏离目标 %4 %3（%5）。")
                             .arg(which, Number(n.target * (1 + n.error)), unit, Number(n.target),
                                  SignedPercent(n.error));
            break;
        }
    }
    return sentences;
}

QString LoadSentence(const SolveOutcome& outcome) {
    // No highest input means the divider sits across a voltage the circuit holds itself, so loads
    // are checked only at the trip points.
    if (!outcome.maxInput)
        return QStringLiteral("这个电路的分压跨在电路自身保持的电压上：分压电流和各电阻的功率、电压按各动作点核算。");
    return QStringLiteral("分压电流和各电阻的功率、电压按各动作点及最高输入 %1 V 核算%2。")
        .arg(Number(*outcome.maxInput),
             outcome.maxInputDefaulted ? QStringLiteral("（默认：较大目标 × %1）").arg(Number(kDefaultMaxInputFactor))
                                       : QString());
}

QString RefusalSentence(const SolveRequest& request, const SolveRequestError& e) {
    const QString resistor = QStringLiteral("R%1").arg(e.resistor);
    switch (e.refusal) {
    case SolveRefusal::NoSuchVariant: return QStringLiteral("没有这个电路。");
    case SolveRefusal::NothingToSolve: return QStringLiteral("这个电路的动作点不由可选的电阻决定，没有可以按目标求解的电阻。");
    case SolveRefusal::WrongTargetCount:
        return e.count == 1 ? QStringLiteral("这个电路只有一个目标值。")
                            : QStringLiteral("这个电路需要两个目标：恢复点和关断点。");
    case SolveRefusal::TargetNotPositive:
        return QStringLiteral("目标 %1 必须是大于零的有限数：电路只在正的电压或阻值处动作。").arg(Number(e.value));
    case SolveRefusal::ProposalCountOutOfRange:
        return QStringLiteral("列出的组合数必须在 %1 到 %2 之间。").arg(kFewestProposals).arg(kMostProposals);
    case SolveRefusal::PreferredNotInSeries:
        // For this refusal, e.count carries the value as a mantissa in hundredths, so 470 is shown
        // as 4.7.
        return QStringLiteral("优选值 %1 不在 %2 系列中。").arg(Number(e.count / 100.0), Utf8(SeriesName(request.series)));
    case SolveRefusal::FixedNotSolved:
        return QStringLiteral("%1 不是这个电路求解的电阻，请在主窗口中输入它。").arg(resistor);
    case SolveRefusal::FixedOutOfRange:
        return QStringLiteral("固定电阻 %1 必须在 %2 Ω 到 %3 Ω 之间。")
            .arg(resistor, Number(e.range.low), Number(e.range.high));
    case SolveRefusal::DividerCurrentRangeEmpty: return QStringLiteral("分压电流的范围为空或为负。");
    case SolveRefusal::DividerTotalRangeEmpty: return QStringLiteral("分压总电阻的范围为空或为负。");
    case SolveRefusal::PowerLimitNotPositive: return QStringLiteral("功率上限必须大于零。");
    case SolveRefusal::VoltageLimitNotPositive: return QStringLiteral("电压上限必须大于零。");
    case SolveRefusal::MaxInputNotPositive: return QStringLiteral("最高输入必须是大于零的有限数。");
    case SolveRefusal::MaxInputBelowTarget:
        return QStringLiteral("最高输入 %1 V 低于目标 %2 V：电路运行时到不了要它动作的点。")
            .arg(Number(e.value), Number(e.limit));
    case SolveRefusal::MaxInputNotApplicable:
        return QStringLiteral("这个电路的分压不随可升高的输入变化，没有最高输入可设。");
    case SolveRefusal::VoltageLimitUnmet:
        // The two-string arg fills %1 and %2, then the last arg puts the resistor count into %3.
        return QStringLiteral("电压上限 %1 V 无法满足：分压两端有 %2 V，超过 %3 个串联电阻加下臂电阻所能分担的。")
            .arg(Number(e.limit), Number(e.value))
            .arg(e.count);
    case SolveRefusal::RailVoltageOverLimit:
        return QStringLiteral("电压上限 %1 V 无法满足：%2 两端可达电路中的 %3 V。")
            .arg(Number(e.limit), resistor, Number(e.value));
    case SolveRefusal::PowerLimitUnmet:
        return QStringLiteral("功率上限 %1 W 无法满足：%2 至少消耗 %3 W。").arg(Number(e.limit), resistor, Number(e.value));
    case SolveRefusal::DividerCurrentUnmet:
        return QStringLiteral("分压电流范围无法满足：分压两端 %1 V 时，电流只能在 %2 A 到 %3 A 之间。")
            .arg(Number(e.value), Number(e.range.low), Number(e.range.high));
    }
    return {};
}

QString OverlapText(const std::optional<Overlap>& overlap) {
    if (!overlap) return QStringLiteral("—");
    switch (*overlap) {
    case Overlap::Apart: return QStringLiteral("不重叠");
    case Overlap::Overlapping: return QStringLiteral("重叠");
    case Overlap::Unproven: return QStringLiteral("未证明");
    }
    return {};
}

QString OverlapSentence(const Proposal& p) {
    // Never tripping is checked first, so it overrides any overlap judgement. With no judgement
    // the sentence is empty.
    if (p.neverTrips) return QStringLiteral("此设计不会触发：动作点在零或以下。");
    if (!p.overlap) return {};
    switch (*p.overlap) {
    case Overlap::Apart: return QStringLiteral("按保证范围，回差始终大于零：恢复点与关断点不会重合。");
    case Overlap::Overlapping:
        return QStringLiteral("注意：按保证范围，回差可降到零或以下，恢复点与关断点可能重合或互换。");
    case Overlap::Unproven:
        return QStringLiteral("注意：未能证明回差始终大于零（其下限没有确定），恢复点与关断点是否会重合未证明。");
    }
    return {};
}

}  // namespace zerandi
