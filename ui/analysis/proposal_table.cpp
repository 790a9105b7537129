#include "proposal_table.h"

#include <algorithm>
#include <cmath>

#include "analysis_texts.h"

namespace zerandi {

namespace {

using namespace design;
using Mark = TableCell::Mark;

QString SignedPercent(double fraction) {
    return (fraction >= 0 ? QStringLiteral("+") : QString()) + QString::number(fraction * 100, 'f', 3) +
           QStringLiteral(" %");
}

QString Prefix(PointKind kind) { return kind == PointKind::Single ? QString() : TargetTitle(kind); }

struct PointColumn {
    const char* caption;
    TableCell (*cell)(const Proposal&, std::size_t point);
};

TableCell Guaranteed(const Proposal& p, std::size_t point, bool maximum) {
    if (!p.guaranteed || point >= p.guaranteed->points.size()) return {QStringLiteral("—")};
    const GuaranteedBounds& g = p.guaranteed->points[point];
    if (!g.bounded) return {QStringLiteral("无界"), Mark::Warning};
    return Figure(maximum ? g.maximum : g.minimum);
}

const PointColumn kPointColumns[] = {
    {"中心", [](const Proposal& p, std::size_t i) { return Figure(p.values[i]); }},
    {"误差", [](const Proposal& p, std::size_t i) { return TableCell{SignedPercent(p.errors[i])}; }},
    {"规定最大", [](const Proposal& p, std::size_t i) { return Figure(p.specified[i].maximum); }},
    {"规定最小", [](const Proposal& p, std::size_t i) { return Figure(p.specified[i].minimum); }},
    {"保证最大", [](const Proposal& p, std::size_t i) { return Guaranteed(p, i, true); }},
    {"保证最小", [](const Proposal& p, std::size_t i) { return Guaranteed(p, i, false); }},
};

}  // namespace

TableData ProposalTable(const SolveOutcome& outcome) {
    const QString unit = UnitText(outcome.unit);
    const bool twoPoint = outcome.points.size() == 2;
    TableData t;
    t.headers << QStringLiteral("#");
    for (int n : outcome.solvedFor) t.headers << QStringLiteral("R%1").arg(n);
    t.headers << QStringLiteral("保证误差");
    if (twoPoint) t.headers << QStringLiteral("窗口") << QStringLiteral("保证回差最小 (") + unit + u')';
    t.headers << QStringLiteral("最大功率 (W)") << QStringLiteral("最高电压 (V)");
    for (PointKind kind : outcome.points)
        for (const PointColumn& c : kPointColumns)
            t.headers << Prefix(kind) + QString::fromUtf8(c.caption) +
                             (std::string_view(c.caption) == "误差" ? QString() : QStringLiteral(" (") + unit + u')');

    int rank = 0;
    for (const Proposal& p : outcome.proposals) {
        std::vector<TableCell> row{{QString::number(++rank)}};
        double power = 0, volts = 0;
        for (const ProposedResistor& r : p.resistors) {
            row.push_back({Utf8(design::ResistorText(r))});
            power = std::max(power, r.load.power);
            volts = std::max(volts, r.load.voltage);
        }
        row.push_back({p.guaranteedError
                           ? (std::isfinite(*p.guaranteedError) ? QStringLiteral("±") + Percent(*p.guaranteedError)
                                                                : QStringLiteral("无界"))
                           : QStringLiteral("—")});
        if (twoPoint) {
            const bool apart = p.overlap == Overlap::Apart;
            const Mark mark = apart || !p.overlap ? Mark::None : Mark::Warning;
            row.push_back({OverlapText(p.overlap), mark});
            const auto& h = p.guaranteed ? p.guaranteed->hysteresis : std::nullopt;
            row.push_back(h && h->bounded ? Figure(h->minimum, mark) : TableCell{QStringLiteral("—"), mark});
        }
        row.push_back(Figure(power));
        row.push_back(Figure(volts));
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
            sentences << QStringLiteral("注意：这个电路的恢复点%1关断点，而恢复点目标 %2 %4 不%1关断点目标 %3 %4：请对调两个目标。")
                             .arg(n.hysteresisSign < 0 ? QStringLiteral("低于") : QStringLiteral("高于"),
                                  Number(n.target), Number(n.otherTarget), unit);
            break;
        case SolveNote::BestMissesTarget:
            sentences << QStringLiteral("注意：最佳组合的%1动作点在 %2 %3，偏离目标 %4 %3（%5）。")
                             .arg(which, Number(n.target * (1 + n.error)), unit, Number(n.target),
                                  SignedPercent(n.error));
            break;
        }
    }
    return sentences;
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
