/*
 * Checks that prose wrapping, measured with 14-pixel CJK font metrics, splits mixed Chinese text
 * into spans that rejoin to the whole text, and that no drawn piece begins with the unit V or a
 * closing comma or full stop.
 */
#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "cjk_font.h"
#include "text_wrap.h"

namespace {

using zerandi::pictures::DrawnPiece;
using zerandi::pictures::TextSpan;

QFontMetricsF Metrics() {
    QFont font(zerandi::pictures::FindCjkFontFamily());
    font.setPixelSize(14);
    return QFontMetricsF(font);
}

// Rejoins the raw spans, so any character lost or repeated between spans shows in the comparison.
QString Joined(const QString& text, const std::vector<TextSpan>& spans) {
    QString out;
    for (const TextSpan& s : spans) out += text.mid(s.start, s.length);
    return out;
}

TEST(ProseWrap, KeepsNumbersWithTheirUnitsAndClosingPunctuationOnItsLine) {
    const QFontMetricsF m = Metrics();
    const QString text = QStringLiteral(
        "最大值与中心值相差 ±0.2 V，为光耦的温度影响余量。中心值 +1.1 V，最大值 +1.3 V，最小值 +0.9 V。");
    // Widths 60, 67, … 396: 49 widths, narrow enough to force breaks near each number.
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
