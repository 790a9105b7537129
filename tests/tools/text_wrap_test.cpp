#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "cjk_font.h"
#include "engine/formula_table.h"
#include "text_wrap.h"

namespace {

using zerandi::pictures::DrawnPiece;
using zerandi::pictures::TextSpan;

QFontMetricsF Metrics() {
    QFont font(zerandi::pictures::FindCjkFontFamily());
    font.setPixelSize(14);
    return QFontMetricsF(font);
}

QString Joined(const QString& text, const std::vector<TextSpan>& spans) {
    QString out;
    for (const TextSpan& s : spans) out += text.mid(s.start, s.length);
    return out;
}

TEST(FormulaWrap, EveryFormulaBreaksOnlyBeforeAnOperatorAndLosesNothing) {
    const QFontMetricsF m = Metrics();
    const double width = 230;
    for (const zerandi::VariantFormulas& v : zerandi::FormulaTable())
        for (const zerandi::PointFormulas& p : v.points)
            for (const zerandi::Expression* e : {&p.centre, &p.maximum, &p.minimum}) {
                const QString text = QString::fromStdString(e->Text());
                SCOPED_TRACE(e->Text());
                const auto spans = zerandi::pictures::WrapFormula(text, m, width, width);
                EXPECT_EQ(Joined(text, spans), text);
                for (std::size_t i = 0; i < spans.size(); ++i) {
                    EXPECT_LE(m.horizontalAdvance(DrawnPiece(text, spans[i])), width);
                    if (i > 0) {
                        EXPECT_TRUE(QString("×/+−").contains(DrawnPiece(text, spans[i]).front()));
                    }
                }
            }
}

TEST(ProseWrap, KeepsNumbersWithTheirUnitsAndClosingPunctuationOnItsLine) {
    const QFontMetricsF m = Metrics();
    const QString text = QStringLiteral("最大值与中心值相差 ±0.2 V，为光耦的温度影响余量。中心值 +1.1 V，最大值 +1.3 V，最小值 +0.9 V。");
    for (double width = 60; width <= 400; width += 7) {
        const auto spans = zerandi::pictures::WrapProse(text, m, width);
        EXPECT_EQ(Joined(text, spans), text);
        for (const TextSpan& s : spans) {
            const QString piece = DrawnPiece(text, s);
            EXPECT_FALSE(piece.startsWith("V")) << piece.toStdString();
            EXPECT_FALSE(piece.startsWith("，") || piece.startsWith("。")) << piece.toStdString();
        }
    }
}

}  // namespace
