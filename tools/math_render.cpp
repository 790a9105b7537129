/*
 * Typesets a tree of MathNode values into MathBox values for drawing. A MathBox is a list of
 * pieces (text at a point, stroked paths or filled paths) with a width, ascent and descent around
 * a baseline at y 0. Qt's y axis points down, so raised content has negative y. Layout recurses by
 * node kind, and Append chains boxes left to right. Nested fraction parts move up a level and
 * shrink through SizeAt. Lines cuts a top-level row into lines that fit given widths, and Paint
 * draws a finished box at an origin.
 */
#include "math_render.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace zerandi::pictures {

namespace {

using Kind = MathNode::Kind;

// The font size never drops below 10 pixels, however deeply fractions nest.
constexpr double kMinimumSize = 10;

QPainterPath Segment(QPointF a, QPointF b) {
    QPainterPath p;
    p.moveTo(a);
    p.lineTo(b);
    return p;
}

}  // namespace

// Shifts each piece right by the current width and up by rise; text uses its point and paths are
// translated. For example, an ascent of 10 appended with rise 5 raises the ascent to at least 15.
void MathBox::Append(const MathBox& other, double rise) {
    for (MathPiece piece : other.pieces) {
        const QPointF shift(width, -rise);
        piece.at += shift;
        piece.path.translate(shift);
        pieces.push_back(std::move(piece));
    }
    ascent = std::max(ascent, other.ascent + rise);
    descent = std::max(descent, other.descent - rise);
    width += other.width;
}

// save and restore leave the caller's pen, brush and font untouched; a text piece's point is its
// baseline start.
void MathBox::Paint(QPainter& painter, QPointF origin) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const MathPiece& piece : pieces) {
        switch (piece.kind) {
        case MathPiece::Kind::Text:
            painter.setPen(Qt::black);
            painter.setFont(piece.font);
            painter.drawText(origin + piece.at, piece.text);
            break;
        case MathPiece::Kind::Stroke:
            painter.setPen(QPen(Qt::black, piece.pen, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(piece.path.translated(origin));
            break;
        case MathPiece::Kind::Fill:
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawPath(piece.path.translated(origin));
            break;
        }
    }
    painter.restore();
}

MathTypesetter::MathTypesetter(QString family, double size) : family_(std::move(family)), size_(size) {}

double MathTypesetter::SizeAt(int level) const {
    const double factor = level == 0 ? 1.0 : level == 1 ? 0.84 : 0.74;
    return std::max(kMinimumSize, size_ * factor);
}

QFont MathTypesetter::Font(int level, bool italic) const {
    QFont f(family_);
    f.setPixelSize(static_cast<int>(std::lround(SizeAt(level))));
    f.setItalic(italic);
    return f;
}

// The math axis is half the cap height above the baseline; fraction bars and operator centres sit
// on it, at y = −axis.
double MathTypesetter::Axis(int level) const { return 0.5 * QFontMetricsF(Font(level, false)).capHeight(); }

// Row chains its children at the same level, and Parallel puts ∥ between them. Any other kind
// gives an empty box.
MathBox MathTypesetter::Layout(const MathNode& node, int level) const {
    switch (node.kind) {
    case Kind::Symbol: return SymbolBox(node, level);
    case Kind::Number: return NumberBox(node.base, level);
    case Kind::Operator: return OperatorBox(node.base, level);
    case Kind::Fraction: return FractionBox(node, level);
    case Kind::Fenced: return FencedBox(node, level);
    case Kind::Row: {
        MathBox row;
        for (const MathNode& item : node.children) row.Append(Layout(item, level));
        return row;
    }
    case Kind::Parallel: {
        MathBox row;
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0) row.Append(OperatorBox("∥", level));
            row.Append(Layout(node.children[i], level));
        }
        return row;
    }
    }
    return {};
}

MathBox MathTypesetter::SymbolBox(const MathNode& node, int level) const {
    // Letters italic, the digits of a name (R1) and the subscript upright.
    MathBox box;
    const QFont italic = Font(level, true);
    const QFont upright = Font(level, false);
    const QFontMetricsF mi(italic), mu(upright);
    box.ascent = mu.ascent();
    box.descent = mu.descent();
    const QString base = QString::fromStdString(node.base);
    // Trailing digits are split off: "R12" becomes "R" in italic and "12" upright; a name made
    // only of digits is all upright.
    int split = static_cast<int>(base.size());
    while (split > 0 && base[split - 1].isDigit()) --split;
    if (split > 0) {
        box.pieces.push_back({MathPiece::Kind::Text, italic, base.left(split), QPointF(0, 0), {}, 1});
        box.width += mi.horizontalAdvance(base.left(split));
        box.width += 0.06 * SizeAt(level);  // the slant leans into what follows
    }
    if (split < base.size()) {
        box.pieces.push_back({MathPiece::Kind::Text, upright, base.mid(split), QPointF(box.width, 0), {}, 1});
        box.width += mu.horizontalAdvance(base.mid(split));
    }
    // The subscript is 0.68 of the size, at least 8 pixels, dropped 0.24 em below the baseline and
    // tucked back 0.03 em; the descent grows to cover it.
    if (!node.sub.empty()) {
        QFont small(family_);
        small.setPixelSize(static_cast<int>(std::lround(std::max(8.0, 0.68 * SizeAt(level)))));
        const QFontMetricsF ms(small);
        const QString sub = QString::fromStdString(node.sub);
        const double drop = 0.24 * SizeAt(level);
        box.width -= 0.03 * SizeAt(level);
        box.pieces.push_back({MathPiece::Kind::Text, small, sub, QPointF(box.width, drop), {}, 1});
        box.width += ms.horizontalAdvance(sub);
        box.descent = std::max(box.descent, drop + ms.descent());
    }
    return box;
}

MathBox MathTypesetter::NumberBox(const std::string& text, int level) const {
    MathBox box;
    const QFont font = Font(level, false);
    const QFontMetricsF m(font);
    const QString t = QString::fromStdString(text);
    box.pieces.push_back({MathPiece::Kind::Text, font, t, QPointF(0, 0), {}, 1});
    box.width = m.horizontalAdvance(t);
    box.ascent = m.ascent();
    box.descent = m.descent();
    return box;
}

MathBox MathTypesetter::Equals() const { return OperatorBox("=", 0); }

// Signs are drawn as paths centred on the axis, not as font glyphs. The width is the space before,
// plus the glyph, plus the same space after; leading drops the space before, for a sign that opens
// a line. At level 0 with em 20, "+" has 5.2 + 12.4 + 5.2 = 22.8. A sign not listed here gets an
// empty path with that same width.
MathBox MathTypesetter::OperatorBox(const std::string& sign, int level, bool leading) const {
    const double em = SizeAt(level);
    const double axis = Axis(level);
    const double pen = std::max(1.0, em / 14.0);
    const QFontMetricsF m(Font(level, false));
    MathBox box;
    box.ascent = m.ascent();
    box.descent = m.descent();
    // An empty sign is an implied product: a thin gap with no drawing.
    if (sign.empty()) {  // product by juxtaposition
        box.width = 0.12 * em;
        return box;
    }
    const double space = leading ? 0 : (level == 0 ? 0.26 : 0.18) * em;
    double glyph = 0.62 * em;
    QPainterPath path;
    MathPiece::Kind kind = MathPiece::Kind::Stroke;
    const double mid = space + glyph / 2;
    if (sign == "+" || sign == "−" || sign == "=") {
        const double half = 0.27 * em;
        if (sign == "=") {
            path.addPath(Segment({mid - half, -axis - 0.11 * em}, {mid + half, -axis - 0.11 * em}));
            path.addPath(Segment({mid - half, -axis + 0.11 * em}, {mid + half, -axis + 0.11 * em}));
        } else {
            path.addPath(Segment({mid - half, -axis}, {mid + half, -axis}));
            if (sign == "+") path.addPath(Segment({mid, -axis - half}, {mid, -axis + half}));
        }
    } else if (sign == "×") {
        glyph = 0.5 * em;
        const double half = 0.17 * em;
        const double c = space + glyph / 2;
        path.addPath(Segment({c - half, -axis - half}, {c + half, -axis + half}));
        path.addPath(Segment({c - half, -axis + half}, {c + half, -axis - half}));
    } else if (sign == "·") {
        glyph = 0.22 * em;
        // The middle dot is the one filled sign, a disc of radius 0.06 em on the axis.
        path.addEllipse(QPointF(space + glyph / 2, -axis), 0.06 * em, 0.06 * em);
        kind = MathPiece::Kind::Fill;
    } else if (sign == "∥") {
        glyph = 0.3 * em;
        const double c = space + glyph / 2;
        // The two strokes stand 0.14 em apart and reach 0.42 em above and below the axis.
        const double half = 0.42 * em;
        path.addPath(Segment({c - 0.07 * em, -axis - half}, {c - 0.07 * em, -axis + half}));
        path.addPath(Segment({c + 0.07 * em, -axis - half}, {c + 0.07 * em, -axis + half}));
    }
    box.pieces.push_back({kind, {}, {}, {}, path, pen});
    box.width = glyph + space + (level == 0 ? 0.26 : 0.18) * em;
    return box;
}

MathBox MathTypesetter::FractionBox(const MathNode& node, int level) const {
    const double em = SizeAt(level);
    // A "/" node stays inline: numerator, slash, then denominator, all at the same level. Every
    // fraction needs two children.
    if (node.base == "/") {  // inline: numerator / denominator
        MathBox box = Layout(node.children[0], level);
        const QFont font = Font(level, false);
        MathBox slash;
        slash.width = QFontMetricsF(font).horizontalAdvance("/") + 0.04 * em;
        slash.ascent = QFontMetricsF(font).ascent();
        slash.descent = QFontMetricsF(font).descent();
        slash.pieces.push_back({MathPiece::Kind::Text, font, "/", QPointF(0.02 * em, 0), {}, 1});
        box.Append(slash);
        box.Append(Layout(node.children[1], level));
        return box;
    }
    // In a stacked fraction both parts are set one level smaller.
    const MathBox num = Layout(node.children[0], level + 1);
    const MathBox den = Layout(node.children[1], level + 1);
    const double axis = Axis(level);
    const double bar = std::max(1.0, em / 15.0);
    const double gap = 0.1 * em;
    const double side = 0.08 * em;
    const double inner = std::max(num.width, den.width) + 0.12 * em;
    MathBox box;
    box.width = inner + 2 * side;
    // The numerator's baseline sits so that its descent ends one gap above the bar. With axis 7,
    // bar 1.33, gap 2 and descent 4, numBase is about −13.67, so Append raises it by 13.67.
    const double numBase = -axis - bar / 2 - gap - num.descent;
    const double denBase = -axis + bar / 2 + gap + den.ascent;
    MathBox placed;
    // Each part is centred in the inner width. Only the pieces are copied into the result; its
    // width, ascent and descent are set from the bases.
    placed.width = side + (inner - num.width) / 2;
    placed.Append(num, -numBase);
    box.pieces = placed.pieces;
    placed = MathBox();
    placed.width = side + (inner - den.width) / 2;
    placed.Append(den, -denBase);
    box.pieces.insert(box.pieces.end(), placed.pieces.begin(), placed.pieces.end());
    QPainterPath line;
    line.addRect(QRectF(side, -axis - bar / 2, inner, bar));
    box.pieces.push_back({MathPiece::Kind::Fill, {}, {}, {}, line, 1});
    box.ascent = -numBase + num.ascent;
    box.descent = denBase + den.descent;
    return box;
}

MathBox MathTypesetter::FencedBox(const MathNode& node, int level) const {
    const MathBox inner = Layout(node.children.front(), level);
    const double em = SizeAt(level);
    const QFontMetricsF m(Font(level, false));
    // Plain brackets span the letters; around fractions they grow to the content.
    const double top = std::max(inner.ascent - 0.12 * em, m.capHeight() + 0.16 * em) + 0.04 * em;
    const double bottom = std::max(inner.descent - 0.1 * em, 0.2 * em) + 0.04 * em;
    const double height = top + bottom;
    const double width = std::min(0.45 * em, 0.26 * em + 0.05 * height);
    // Tall brackets, more than 1.6 em, are drawn 15 percent thicker.
    const double thick = std::max(1.1, em / 13.0) * (height > 1.6 * em ? 1.15 : 1.0);
    auto bracket = [&](bool left) {
        // A crescent whose outer curve bulges away from the content.
        auto x = [&](double v) { return left ? v : width - v; };
        const double tip = 0.88 * width;
        const double outer = 0.1 * width;
        const double midY = (bottom - top) / 2;
        QPainterPath p;
        p.moveTo(x(tip), -top);
        // For a quadratic curve whose ends share x = tip, the control point 2·outer − tip puts the
        // curve's middle at x = outer. The inner curve does the same at outer + thick, so the
        // crescent is thick pixels wide at its middle.
        p.quadTo(x(2 * outer - tip), midY, x(tip), bottom);
        p.quadTo(x(2 * (outer + thick) - tip), midY, x(tip), -top);
        p.closeSubpath();
        return p;
    };
    MathBox box;
    MathBox open;
    open.width = width;
    open.ascent = top;
    open.descent = bottom;
    open.pieces.push_back({MathPiece::Kind::Fill, {}, {}, {}, bracket(true), 1});
    MathBox close = open;
    // The closing bracket copies the opening one, with its path mirrored by x(v) = width − v.
    close.pieces.front().path = bracket(false);
    box.Append(open);
    box.Append(inner);
    box.Append(close);
    return box;
}

std::vector<MathLine> MathTypesetter::Lines(const MathNode& root, double firstWidth, double nextWidth) const {
    const std::vector<MathNode>& items = root.children;
    // Segments: the first operand, then each operator with its operand.
    struct Segment {
        std::size_t first, last;  // item range [first, last)
        bool sum;                 // starts with + or −
        double width;             // drawn after others on a line
    };
    std::vector<Segment> segments;
    // A segment is a lone item, or an operator together with the operand after it. Its width is
    // measured at level 0 with normal spacing.
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        if (items[i].kind == Kind::Operator && j < items.size()) ++j;
        const bool sum = items[i].kind == Kind::Operator && (items[i].base == "+" || items[i].base == "−");
        MathBox b;
        for (std::size_t k = i; k < j; ++k) b.Append(Layout(items[k], 0));
        segments.push_back({i, j, sum, b.width});
        i = j;
    }

    auto lineOf = [&](std::size_t from, std::size_t to) {
        MathLine line;
        for (std::size_t s = from; s < to; ++s)
            for (std::size_t k = segments[s].first; k < segments[s].last; ++k) {
                const MathNode& item = items[k];
                // Only the first item of a line after the first is drawn as a leading sign.
                const bool opens = s == from && k == segments[s].first && from > 0;
                if (opens) {
                    // A continued line starts with its sign; a product shows ×.
                    line.box.Append(OperatorBox(item.base.empty() || item.base == "·" ? "×" : item.base, 0, true));
                } else {
                    line.box.Append(Layout(item, 0));
                }
                // Each line also gathers the source text of its items.
                line.source += item.source;
            }
        return line;
    };

    // Greedy filling; the last + or − that fits wins over any product sign.
    std::vector<MathLine> lines;
    std::size_t start = 0;
    while (start < segments.size()) {
        // The first line has its own width limit; all later lines share nextWidth.
        const double width = lines.empty() ? firstWidth : nextWidth;
        double used = 0;
        std::size_t lastSum = 0, lastAny = 0, end = start;
        for (std::size_t s = start; s < segments.size(); ++s) {
            // A line always takes at least one segment, even one wider than the limit, so the loop
            // always advances.
            if (s > start && used + segments[s].width > width) break;
            used += segments[s].width;
            end = s + 1;
            // Break points are recorded after each segment that fits: lastAny is the latest one,
            // and lastSum is the latest one before a + or −.
            if (s + 1 < segments.size()) {
                if (segments[s + 1].sum) lastSum = s + 1;
                lastAny = s + 1;
            }
        }
        // If the rest does not fit, the line ends before the last + or − that fits. With widths
        // 50, +40 and ×40 and a limit of 100, the greedy end is 2 but the sum at 1 wins, giving
        // lines "a" and "+b ×c".
        if (end < segments.size()) {
            if (lastSum > start) end = lastSum;
            else if (lastAny > start) end = lastAny;
        }
        lines.push_back(lineOf(start, end));
        start = end;
    }
    return lines;
}

}  // namespace zerandi::pictures
