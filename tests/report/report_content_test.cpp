/*
 * Checks that the sign-off report built from sample design files states the figures the analysis
 * itself computed: trip temperatures, the fan curve with its clipped points, a failing point's
 * margin and dominant part, divider stress, and the cutting of long runs in free text. Each test
 * reads a design file, analyses it, renders the HTML and searches a tag-stripped copy for values
 * formatted the way the report formats them, so the checks hold whatever the numbers turn out to
 * be.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "cjk_font.h"
#include "design_files.h"
#include "engine/analysis/text_table.h"
#include "engine/analysis/verdict.h"
#include "report_html.h"
#include "report_writer.h"

namespace {

using namespace zerandi;

// One analysed design with its report; ReportOf keeps only the first design the file yields.
struct Reported {
    report::SignoffDesign design;
    QString html;
    QString text;  // the HTML's text, tags dropped
};

Reported ReportOf(const char* file) {
    const report::SubjectsRead read =
        report::ReadSubjects({QStringLiteral(ZERANDI_REPORT_DESIGNS "/") + QString::fromLatin1(file)});
    EXPECT_TRUE(read.ok()) << file;
    std::vector<report::SignoffDesign> designs = report::AnalyseSubjects(read.subjects);
    const report::ReportContext context{pictures::FindCjkFontFamily(), QStringLiteral("2026-01-01")};
    const QString html = QString::fromUtf8(report::SignoffHtml(designs, context));
    QString text = html;
    // SVG blocks go first, non-greedily one by one, so that text inside charts is not taken as
    // report text; the second pass strips every remaining tag.
    text.remove(QRegularExpression(QStringLiteral("<svg.*?</svg>"), QRegularExpression::DotMatchesEverythingOption));
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // front() requires the file to have produced at least one design.
    return {std::move(designs.front()), html, text};
}

// Uses the report's own digit count, so the expected string matches the report's rounding exactly.
std::string Shown(double x, std::string_view unit) { return analysis::WithUnit(x, unit, analysis::kReportDigits); }

void ExpectHas(const QString& text, const std::string& want) {
    EXPECT_TRUE(text.contains(QString::fromStdString(want))) << "no \"" << want << "\"";
}

TEST(ReportContent, OverTemperatureGivesTheTripTemperaturesOfTheAnalysis) {
    const Reported r = ReportOf("ntc-ot.zerandi");
    int points = 0;
    for (const analysis::FunctionAnalysis& f : r.design.analysis.functions) {
        // Only functions with a temperature view are counted; this over-temperature design must
        // give exactly two of them.
        if (!f.temperatures) continue;
        ++points;
        const analysis::TemperatureWindow& g = f.temperatures->guaranteed;
        ASSERT_TRUE(g.lowest && g.highest);
        ExpectHas(r.text, Shown(*g.lowest, "℃"));
        ExpectHas(r.text, Shown(*g.highest, "℃"));
    }
    EXPECT_EQ(points, 2);
}

TEST(ReportContent, FanControlGivesTheCurveWithItsClippedPoints) {
    const Reported r = ReportOf("fan.zerandi");
    const std::vector<analysis::FanCurvePoint>& curve = r.design.analysis.fanCurve;
    ASSERT_FALSE(curve.empty());
    int clipped = 0;
    for (const analysis::FanCurvePoint& p : curve) {
        ExpectHas(r.text, Shown(p.resistance, "Ω"));
        ExpectHas(r.text, Shown(p.nominal, "V"));
        // Adds 0 or 1 per point, so clipped counts the clipped points, and the report must have
        // exactly one such table cell for each.
        clipped += p.clipped;
    }
    EXPECT_GT(clipped, 0);
    EXPECT_EQ(r.html.count(QStringLiteral("<td>限幅</td>")), clipped);
}

// The failing PFC design: its shutdown point's guaranteed maximum lies above
// 420 V, by the margin the report states with the parts that dominate.
TEST(ReportContent, AFailingPointSaysByHowMuchAndWhy) {
    const Reported r = ReportOf("pfc-ovp.zerandi");
    const analysis::DesignVerdict v = analysis::JudgeDesign(r.design.analysis);
    ASSERT_EQ(v.verdict, analysis::Verdict::Fail);
    ExpectHas(r.text, "不通过（1 项未给限值）");
    for (const analysis::FunctionVerdict& f : v.functions) {
        if (f.passes) continue;
        // Margin above the 420 V limit; for example, a bound of 441 V gives 21 V over and a ratio
        // of 0.05.
        const double over = f.function->guaranteed.maximum.bound - 420;
        ASSERT_GT(over, 0);
        ExpectHas(r.text, "超出 " + Shown(over, "V") + "（" + Shown(over / 420, "%") + "）");
        // The report must name the first part in the spread as dominant.
        ExpectHas(r.text, "主导元件（占 RSS 方差）：" + f.function->spread.parts.front().part);
    }
}

// R1 and R2 of the PFC divider share the bus at its guaranteed highest point;
// R1 is over the default 150 V, which the summary page names.
TEST(ReportContent, PartStressOfTheDividerAndItsFinding) {
    const Reported r = ReportOf("pfc-ovp.zerandi");
    double highest = 0;
    for (const analysis::FunctionAnalysis& f : r.design.analysis.functions)
        if (!f.IsHysteresis()) highest = std::max(highest, f.guaranteed.maximum.bound);
    // These resistor values are written here and must match the design file; at 400 V, R1 takes
    // 400·4.5e6/4.524e6 ≈ 397.9 V and dissipates V²/R1.
    const double r1 = 4.5e6, r2 = 24e3;
    const double volts = highest * r1 / (r1 + r2);
    ExpectHas(r.text, Shown(volts, "V"));
    ExpectHas(r.text, Shown(volts * volts / r1, "W"));

    const report::SubjectsRead read = report::ReadSubjects(
        {QStringLiteral(ZERANDI_REPORT_DESIGNS "/pfc-ovp.zerandi"), QStringLiteral(ZERANDI_REPORT_DESIGNS "/fan.zerandi")});
    const report::ReportContext context{pictures::FindCjkFontFamily(), QStringLiteral("2026-01-01")};
    const QString html = QString::fromUtf8(report::SignoffHtml(report::AnalyseSubjects(read.subjects), context));
    // The summary is everything before the first design's anchor, so the finding must appear on
    // that page and not only in the design section.
    const QString summary = html.left(html.indexOf(QStringLiteral("id=\"design-1\"")));
    EXPECT_TRUE(summary.contains(QStringLiteral("元件过应力"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("R1 承受"))) << summary.toStdString();
}

// A run without a space longer than the layout can break in linear time is
// cut with its length; words and short runs stay as written.
TEST(ReportContent, LongRunsInFreeTextAreCutWithTheirLength) {
    const std::string run(1000, 'x');
    const QString cut = report::html::FreeText("前 " + run + " 后 <b>");
    // The run is cut to kLongestWord characters and followed by a note giving its full length, and
    // the markup after it is escaped.
    EXPECT_EQ(cut, QStringLiteral("前 ") + QString(report::html::kLongestWord, u'x') +
                       QStringLiteral("…（此处连续 1000 个字符无空格，已截断） 后 &lt;b&gt;"));
    const std::string words = "https://example.com/a-long-but-ordinary-address w1 w2";
    // Ordinary words and a long address made of short pieces come through unchanged.
    EXPECT_EQ(report::html::FreeText(words), QString::fromStdString(words));
}

}  // namespace
