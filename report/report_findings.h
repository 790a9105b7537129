#pragma once

#include <QString>
#include <QStringList>

#include "engine/analysis/verdict.h"
#include "part_stress.h"
#include "report_content.h"

// The parts of a design's pages that judge it: verdicts, margins, what makes
// a failing point fail, trip temperatures and the fan curve.
namespace zerandi::report {

// The verdict as the report shows it, coloured by its class: "通过（2 项未给限值）".
QString VerdictHtml(const analysis::DesignVerdict& verdict);
QString VerdictHtml(analysis::Verdict verdict);

// A margin in the function's unit and in percent of its limit, signed
// (negative beyond the limit): "+0.1200 V（+0.8000 %）"; "—" without one.
QString MarginHtml(const analysis::DesignAnalysis& a, const analysis::Margin& m);

// For a failing point: by how much it leaves each limit, which parts dominate
// its spread, and what halving the largest would leave.
QString FailureHtml(const analysis::DesignAnalysis& a, const analysis::FunctionVerdict& v);

// Over-temperature: the trip temperatures beside the resistances (guaranteed,
// RSS ±3σ, Monte Carlo, specified) and the limits in ℃; empty for other families.
QString TripTemperatureHtml(const analysis::DesignAnalysis& a, const analysis::FunctionAnalysis& f);

// Fan control: the curve of VFAN over temperature as a table and a chart, the
// points held at the amplifier's ceiling marked; empty for other families.
QString FanCurveHtml(const analysis::DesignAnalysis& a, ReportMedia& media, const QString& fontFamily);

// The part-stress table with the ratings it is held to.
QString PartStressHtml(const PartStress& stress);

// The resistors over their ratings, one sentence each; empty when none is.
QStringList OverStressFindings(const PartStress& stress);

}  // namespace zerandi::report
