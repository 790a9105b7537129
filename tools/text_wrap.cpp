#include "text_wrap.h"

#include <algorithm>

namespace zerandi::pictures {

namespace {

struct BreakPoint {
    int position;  // the next piece starts here
    int cost;      // lower is a better place to break
};

bool IsOperator(QChar c) {
    return c == u'×' || c == u'/' || c == u'+' || c == u'−' || c == u'-' || c == u'*';
}

bool IsWide(QChar c) { return c.unicode() >= 0x2E80; }

bool IsClosingPunctuation(QChar c) {
    return QStringLiteral("，。；：、）》」！？%").contains(c);
}

double Width(const QString& text, TextSpan span, const QFontMetricsF& m) {
    return m.horizontalAdvance(DrawnPiece(text, span));
}

// Greedy line filling over the given break points; `prefer` picks among the
// break points that fit.
template <typename Prefer>
std::vector<TextSpan> Fill(const QString& text, const std::vector<BreakPoint>& breaks, const QFontMetricsF& m,
                           double firstWidth, double nextWidth, Prefer prefer) {
    std::vector<TextSpan> spans;
    int start = 0;
    while (start < text.size()) {
        const double width = spans.empty() ? firstWidth : nextWidth;
        if (Width(text, {start, static_cast<int>(text.size()) - start}, m) <= width) {
            spans.push_back({start, static_cast<int>(text.size()) - start});
            break;
        }
        std::vector<BreakPoint> fitting;
        for (const BreakPoint& b : breaks)
            if (b.position > start && Width(text, {start, b.position - start}, m) <= width) fitting.push_back(b);
        int end = 0;
        if (!fitting.empty()) {
            end = prefer(fitting, start, width);
        } else {
            // Nothing fits: cut at the last character that does.
            end = start + 1;
            while (end < text.size() && Width(text, {start, end + 1 - start}, m) <= width) ++end;
        }
        spans.push_back({start, end - start});
        start = end;
    }
    return spans;
}

}  // namespace

std::vector<TextSpan> WrapFormula(const QString& text, const QFontMetricsF& metrics, double firstWidth,
                                  double nextWidth) {
    std::vector<BreakPoint> breaks;
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(') ++depth;
        else if (c == u')') --depth;
        else if (c == u' ' && i + 1 < text.size() && IsOperator(text[i + 1])) {
            // Outer brackets first; a sum splits more naturally than a product, a
            // product more naturally than a quotient.
            const QChar op = text[i + 1];
            const int opCost = (op == u'+' || op == u'−' || op == u'-') ? 0 : (op == u'/' ? 3 : 1);
            breaks.push_back({i, 4 * depth + opCost});
        }
    }
    auto prefer = [&](const std::vector<BreakPoint>& fitting, int start, double width) {
        // The cheapest break in the last 45 % of the line, else the last that fits.
        const BreakPoint* best = nullptr;
        for (const BreakPoint& b : fitting) {
            if (Width(text, {start, b.position - start}, metrics) < 0.55 * width) continue;
            if (!best || b.cost <= best->cost) best = &b;
        }
        return best ? best->position : fitting.back().position;
    };
    return Fill(text, breaks, metrics, firstWidth, nextWidth, prefer);
}

std::vector<TextSpan> WrapProse(const QString& text, const QFontMetricsF& metrics, double width) {
    std::vector<BreakPoint> breaks;
    for (int i = 1; i < text.size(); ++i) {
        const QChar before = text[i - 1];
        const QChar after = text[i];
        if (IsClosingPunctuation(after)) continue;
        if (after == u' ' && before.isDigit()) continue;  // keep a number with its unit
        if (after == u' ' || IsWide(before) || IsWide(after)) breaks.push_back({i, 0});
    }
    auto last = [](const std::vector<BreakPoint>& fitting, int, double) { return fitting.back().position; };
    return Fill(text, breaks, metrics, width, width, last);
}

QString DrawnPiece(const QString& text, TextSpan span) {
    QString piece = text.mid(span.start, span.length);
    int blanks = 0;
    while (blanks < piece.size() && piece[blanks] == u' ') ++blanks;
    return piece.mid(blanks);
}

}  // namespace zerandi::pictures
