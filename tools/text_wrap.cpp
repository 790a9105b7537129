/*
 * Wraps prose into line pieces in two passes: it first collects the positions where a piece may
 * start, then greedily measures pieces with the caller's measure. Each line takes the furthest
 * break that still fits, or splits between characters when none does.
 */
#include "text_wrap.h"

namespace zerandi::pictures {

namespace {

// Any code point at or above this value counts as wide, so a break is allowed on either side of
// it.
bool IsWide(QChar c) { return c.unicode() >= 0x2E80; }

bool IsClosingPunctuation(QChar c) { return QStringLiteral("，。；：、）》」！？%").contains(c); }

}  // namespace

std::vector<TextSpan> WrapProse(const QString& text, const TextMeasure& measure, double width) {
    std::vector<int> breaks;  // a piece may start at each of these
    for (int i = 1; i < text.size(); ++i) {
        const QChar before = text[i - 1];
        const QChar after = text[i];
        if (IsClosingPunctuation(after)) continue;
        if (after == u' ' && before.isDigit()) continue;  // keep a number with its unit
        if (after == u' ' || IsWide(before) || IsWide(after)) breaks.push_back(i);
    }
    // The piece is measured as it is drawn, so a blank that opens a continuation piece does not
    // count against the width.
    auto fits = [&](int start, int end) { return measure(DrawnPiece(text, {start, end - start})) <= width; };

    // Greedy: each line takes the last break that fits; with none, it takes
    // as many characters as fit.
    std::vector<TextSpan> spans;
    const int size = static_cast<int>(text.size());
    int start = 0;
    while (start < size) {
        if (fits(start, size)) {
            spans.push_back({start, size - start});
            break;
        }
        int end = 0;
        for (int b : breaks)
            if (b > start && fits(start, b)) end = b;
        // When no break fits, at least one character is taken even if it alone is too wide, so
        // start always advances and the loop ends.
        if (end == 0) {
            end = start + 1;
            while (end < size && fits(start, end + 1)) ++end;
        }
        spans.push_back({start, end - start});
        start = end;
    }
    return spans;
}

std::vector<TextSpan> WrapProse(const QString& text, const QFontMetricsF& metrics, double width) {
    return WrapProse(
        text, [&](const QString& piece) { return metrics.horizontalAdvance(piece); }, width);
}

QString DrawnPiece(const QString& text, TextSpan span) {
    QString piece = text.mid(span.start, span.length);
    int blanks = 0;
    while (blanks < piece.size() && piece[blanks] == u' ') ++blanks;
    return piece.mid(blanks);
}

}  // namespace zerandi::pictures
