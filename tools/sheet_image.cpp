/*
 * Typesets a formula sheet's lines into a QImage, choosing the largest type scale at which the
 * sheet fits the page limits. SheetLayout walks the lines once, placing text and math boxes by
 * baseline, collecting horizontal rules and a plain-text copy of what is drawn, and recording the
 * page width at which no formula would break. RenderSheet lays each candidate scale out twice,
 * first on the widest page to learn that width and then at the clamped width, searches scales with
 * LargestScale, widens vertical gaps on short sheets, and paints the result. The returned flag
 * reports whether the sheet fit without overflow or excess height.
 */
#include "sheet_image.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "math_render.h"
#include "scaled_canvas.h"
#include "math_tree.h"
#include "rich_text.h"
#include "text_wrap.h"

namespace zerandi::pictures {

namespace {

// Horizontal margin on both sides and the space above the first line, in unscaled pixels; neither
// grows with the type scale.
constexpr double kMargin = 20;
constexpr double kTop = 12;

// A box and the point on its baseline where its left end is painted.
struct Placed {
    QPointF baseline;
    MathBox box;
};

struct Layout {
    std::vector<Placed> boxes;
    std::vector<std::pair<double, double>> rules;  // y, thickness of horizontal rules
    QStringList text;
    std::vector<SheetFormula> formulas;
    double height = 0;
    double naturalWidth = 0;  // the page width at which no formula line breaks
    bool overflow = false;    // a formula line is wider than the page allows
    int gaps = 0;             // vertical gaps that `spread` widens
};

// The pixel size is rounded and never below 9, so at very small scales this text stops shrinking.
QFont Font(const QString& family, double px, bool bold) {
    QFont f(family);
    f.setPixelSize(std::max(9, static_cast<int>(std::lround(px))));
    f.setBold(bold);
    return f;
}

// One text piece at the box origin, with width, ascent and descent taken from the font metrics.
MathBox TextBox(const QFont& font, const QString& text) {
    const QFontMetricsF m(font);
    MathBox box;
    box.width = m.horizontalAdvance(text);
    box.ascent = m.ascent();
    box.descent = m.descent();
    box.pieces.push_back({MathPiece::Kind::Text, font, text, QPointF(0, 0), {}, 1});
    return box;
}

// Lays a sheet out for one type scale, page width and extra spacing.
class SheetLayout {
public:
    // rich_ is declared after body_ and bodyMath_, so it is built from them once they are
    // initialised; moving it above them in the member list would hand it unbuilt objects.
    SheetLayout(const QString& family, double scale, double width, double spread)
        : width_(width),
          spread_(spread),
          math_(family, 15.5 * scale),
          bodyMath_(family, 13.5 * scale),
          heading_(Font(family, 21 * scale, true)),
          section_(Font(family, 14.5 * scale, true)),
          state_(Font(family, 13.5 * scale, false)),
          label_(Font(family, 14 * scale, true)),
          caption_(Font(family, 14 * scale, true)),
          body_(Font(family, 13.5 * scale, false)),
          rich_(body_, bodyMath_) {}

    // Build resets only y_ and naturalWidth, so out_, the flags and the cached formula column
    // would carry over into a second call; RenderSheet uses a fresh instance for every layout.
    Layout Build(const std::vector<SheetLine>& content) {
        y_ = kTop;
        // naturalWidth starts at the smallest page width, so it never reports less than
        // kSheetMinWidth.
        out_.naturalWidth = kSheetMinWidth;
        for (std::size_t i = 0; i < content.size(); ++i) {
            const SheetLine& line = content[i];
            switch (line.kind) {
            case SheetLineKind::Heading: Heading(line); break;
            case SheetLineKind::Subject: Subject(line); break;
            case SheetLineKind::Section: Section(line); break;
            case SheetLineKind::Formula: Formula(line, content); break;
            case SheetLineKind::Caption: Caption(line); break;
            case SheetLineKind::Note: Prose(QString::fromStdString(line.text), kMargin + Indent(), 2); break;
            case SheetLineKind::Entry: {
                std::vector<const SheetLine*> cells;
                while (i < content.size() && content[i].kind == SheetLineKind::Entry) cells.push_back(&content[i++]);
                --i;
                Entries(cells);
                break;
            }
            }
        }
        // A 12 px foot below the last line.
        out_.height = y_ + 12;
        return out_;
    }

private:
    double Right() const { return width_ - kMargin; }
    // The indent equals the label font's pixel size, so it grows with the scale.
    double Indent() const { return 1.0 * label_.pixelSize(); }
    // Each call marks one stretchable vertical gap; spread_ is 0 while fitting, and RenderSheet
    // later shares spare height out by this count.
    double Gap() {
        ++out_.gaps;
        return spread_;
    }

    // The baseline sits one ascent below y_, so y_ is the top of the box.
    void Put(double x, const MathBox& box) { out_.boxes.push_back({QPointF(x, y_ + box.ascent), box}); }
    // Widens the natural page width to hold content ending at right plus the right margin.
    void Need(double right) { out_.naturalWidth = std::max(out_.naturalWidth, right + kMargin); }

    void Heading(const SheetLine& line) {
        const QString text = QString::fromStdString(line.text);
        const MathBox box = TextBox(heading_, text);
        Need(kMargin + box.width);
        // The heading is centred on the page, yet it asks only for its width plus both margins.
        Put((width_ - box.width) / 2, box);
        y_ += box.ascent + box.descent + 5;
        // A 1.2 px rule under the heading, with 8 px before the next line.
        out_.rules.push_back({y_, 1.2});
        y_ += 8;
        out_.text << text;
    }

    // What the sheet computes, on one line: the page is made wide enough for it.
    void Subject(const SheetLine& line) {
        const QString text = QString::fromStdString(line.text);
        Need(kMargin + rich_.Width(text));
        Prose(text, kMargin, 4);
    }

    void Section(const SheetLine& line) {
        y_ += 7 + Gap();
        MathBox box = TextBox(section_, QString::fromStdString(line.text));
        // The state of the circuit in lighter type: 恢复点：输出为高，D1 截止
        if (!line.label.empty()) box.Append(RichText(state_, bodyMath_).Box(QString::fromStdString(line.label)));
        Need(kMargin + box.width);
        Put(kMargin, box);
        y_ += box.ascent + box.descent + 2;
        // Once any section appears, every later formula is indented, since the flag is never
        // cleared.
        inSection_ = true;
        out_.text << QString::fromStdString(line.text + line.label);
    }

    void Caption(const SheetLine& line) {
        // Only the first caption is preceded by a stretchable gap and a thin rule that separates
        // the legend from the formulas; later captions get 3 px.
        if (!captionSeen_) {
            y_ += 6 + Gap();
            out_.rules.push_back({y_, 0.6});
            y_ += 6;
            captionSeen_ = true;
        } else {
            y_ += 3;
        }
        const MathBox box = TextBox(caption_, QString::fromStdString(line.text));
        Put(kMargin, box);
        y_ += box.ascent + box.descent + 1;
        out_.text << QString::fromStdString(line.text);
    }

    // What a formula line computes: "VI =".
    MathBox Result(const SheetLine& line) const {
        MathBox lhs = math_.Symbol(line.result);
        lhs.Append(math_.Equals());
        return lhs;
    }

    // Where the formulas of a sheet start: after the widest label and result.
    double FormulaColumn(const std::vector<SheetLine>& content) {
        // Computed once per layout from every Formula line of the content, so all formulas of the
        // sheet start in one column: the widest label with "：", 4 px, and the widest result with
        // its equals sign. The section indent is not included; Formula adds it.
        if (formulaX_) return *formulaX_;
        double x = 0;
        for (const SheetLine& l : content)
            if (l.kind == SheetLineKind::Formula)
                x = std::max(x, TextBox(label_, QString::fromStdString(l.label + "：")).width + 4 + Result(l).width);
        formulaX_ = x;
        return x;
    }

    void Formula(const SheetLine& line, const std::vector<SheetLine>& content) {
        const double x = kMargin + (inSection_ ? Indent() : 0);
        const double formulaX = x + FormulaColumn(content);
        const MathNode math = BuildMath(*line.expression);
        const double unbroken = math_.Layout(math).width;
        // The unbroken width counts as needed even when the line then breaks, which lets the probe
        // pass find the page width at which nothing breaks.
        Need(formulaX + unbroken);

        // Continuation lines are indented under the formula's start.
        const double nextX = formulaX + 1.2 * math_.Size();
        // The first line gets the space from the formula column to the right margin, later lines
        // that space less the 1.2 em continuation indent.
        const std::vector<MathLine> lines = math_.Lines(math, Right() - formulaX, Right() - nextX);
        SheetFormula record{line.expression, {}};
        std::string source;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const MathBox& box = lines[k].box;
            const double lineX = k == 0 ? formulaX : nextX;
            // Any line wider than its space to the right margin, with 0.5 px of slack, marks the
            // layout as overflowing.
            if (lineX + box.width > Right() + 0.5) out_.overflow = true;
            if (k == 0) {
                // Label and result share the first line's baseline.
                MathBox head = TextBox(label_, QString::fromStdString(line.label + "："));
                // All three boxes share a baseline at the taller of the formula's and the label's
                // ascents, and the result is right-aligned to end at the formula column.
                const double ascent = std::max(box.ascent, head.ascent);
                out_.boxes.push_back({QPointF(x, y_ + ascent), head});
                const MathBox lhs = Result(line);
                out_.boxes.push_back({QPointF(formulaX - lhs.width, y_ + ascent), lhs});
                out_.boxes.push_back({QPointF(lineX, y_ + ascent), box});
                y_ += ascent + std::max(box.descent, head.descent);
            } else {
                // Continuation lines are separated by 0.15 em.
                y_ += 0.15 * math_.Size();
                Put(lineX, box);
                y_ += box.ascent + box.descent;
            }
            record.lineSources.push_back(lines[k].source);
            source += lines[k].source;
        }
        // Each formula is followed by 0.3 em plus one stretchable gap.
        y_ += 0.3 * math_.Size() + Gap();
        out_.formulas.push_back(record);
        // The plain text joins label, result and the concatenated line sources, as in 中心值：Vo =
        // followed by the formula source.
        out_.text << QString::fromStdString(line.label + "：" + line.result + " = " + source);
    }

    void Prose(const QString& text, double x, double after) {
        // Text wraps by rich-text width into the space from x to the right margin; each line
        // advances by the body font's height plus 2 px, and the plain-text copy takes the source
        // spans rather than the drawn pieces.
        const TextMeasure measure = [&](const QString& piece) { return rich_.Width(piece); };
        QString drawn;
        for (const TextSpan& span : WrapProse(text, measure, Right() - x)) {
            const MathBox box = rich_.Box(DrawnPiece(text, span));
            Put(x, box);
            y_ += QFontMetricsF(body_).height() + 2;
            drawn += text.mid(span.start, span.length);
        }
        y_ += after;
        out_.text << drawn;
    }

    // Two columns when every entry fits half the width, else one wrapped entry a line.
    void Entries(const std::vector<const SheetLine*>& cells) {
        const double x = kMargin + Indent();
        // Example: with Right() at 580 and x at 34, each column is 273 px, and two columns are
        // used only if every entry is at most 261 px wide.
        const double column = (Right() - x) / 2;
        bool twoColumns = true;
        for (const SheetLine* c : cells)
            if (rich_.Width(QString::fromStdString(c->text)) > column - 12) twoColumns = false;
        if (!twoColumns) {
            for (const SheetLine* c : cells) Prose(QString::fromStdString(c->text), x, 0);
            y_ += 2;
            return;
        }
        // Entries fill rows left to right, two per row; an odd last entry sits alone in the left
        // column.
        for (std::size_t i = 0; i < cells.size(); i += 2) {
            for (std::size_t j = 0; j < 2 && i + j < cells.size(); ++j) {
                const QString text = QString::fromStdString(cells[i + j]->text);
                Put(x + static_cast<double>(j) * column, rich_.Box(text));
                out_.text << text;
            }
            y_ += QFontMetricsF(body_).height() + 2;
        }
        y_ += 2;
    }

    double width_;
    double spread_;
    MathTypesetter math_;
    MathTypesetter bodyMath_;
    QFont heading_, section_, state_, label_, caption_, body_;
    RichText rich_;
    double y_ = 0;
    bool inSection_ = false;
    bool captionSeen_ = false;
    std::optional<double> formulaX_;
    Layout out_;
};

int PageWidth(double natural) {
    // Rounded up and clamped, so a sheet needing more than kSheetMaxWidth still gets the maximum
    // width, and its formulas break.
    return std::clamp(static_cast<int>(std::ceil(natural)), kSheetMinWidth, kSheetMaxWidth);
}

// The largest scale from `high` down to `low`, to a hundredth, at which the
// layout is accepted: coarse steps first, then the hundredths above the hit.
template <typename Accept>
std::optional<double> LargestScale(double high, double low, Accept accept) {
    // Example with high 1.2 and low 0.95: if 1.2 fails and 1.15 passes, it tries 1.19 down to 1.16
    // and returns the first that passes, else 1.15. The 1e-9 slack keeps floating-point steps from
    // skipping the ends of the range.
    constexpr double kCoarse = 0.05, kFine = 0.01;
    for (double s = high; s >= low - 1e-9; s -= kCoarse) {
        if (!accept(s)) continue;
        for (double t = std::min(high, s + kCoarse - kFine); t > s + 1e-9; t -= kFine)
            if (accept(t)) return t;
        return s;
    }
    return std::nullopt;
}

}  // namespace

RenderedSheet RenderSheet(const std::vector<SheetLine>& content, const QString& fontFamily, double pixelScale) {
    // The page is as wide as the widest formula needs at that scale.
    auto layoutAt = [&](double scale, double spread) {
        // The probe at the widest page with zero spread measures naturalWidth; the sheet is then
        // laid out again at the clamped width, because line breaking and the two-column test
        // depend on the width.
        const Layout probe = SheetLayout(fontFamily, scale, kSheetMaxWidth, 0).Build(content);
        const int width = PageWidth(probe.naturalWidth);
        return std::make_pair(width, SheetLayout(fontFamily, scale, width, spread).Build(content));
    };
    auto fitsPage = [&](double scale, bool unbroken) {
        // A scale fits when no formula line overflows and the height is within the maximum; in
        // unbroken mode the natural width must also fit the widest page, meaning no formula had to
        // break.
        const auto [width, layout] = layoutAt(scale, 0);
        return !layout.overflow && layout.height <= kSheetMaxHeight &&
               (!unbroken || layout.naturalWidth <= kSheetMaxWidth);
    };
    // The largest type at which the sheet fits; first with every formula on
    // one line, then letting long formulas break.
    constexpr double kLargest = 1.2, kUnbroken = 0.95, kSmallest = 0.75;
    std::optional<double> scale = LargestScale(kLargest, kUnbroken, [&](double s) { return fitsPage(s, true); });
    // The first search stops at 0.95 and requires unbroken formulas; only if no scale passes may
    // formulas break, down to 0.75. If neither search passes, scale stays empty, the smallest
    // scale is used, and the sheet is reported as not fitting.
    if (!scale) scale = LargestScale(kLargest, kSmallest, [&](double s) { return fitsPage(s, false); });
    auto [width, layout] = layoutAt(scale.value_or(kSmallest), 0);

    // A short sheet spreads its blocks rather than leave the foot of the page empty.
    if (scale && layout.height < kSheetMinHeight && layout.gaps > 0) {
        // The spare height less 8 px is shared among the gaps, at most 20 px each: 60 px spare
        // over 4 gaps gives 13 px. The width is kept, since spreading only moves lines down.
        const double spread = std::min(20.0, (kSheetMinHeight - 8 - layout.height) / layout.gaps);
        layout = SheetLayout(fontFamily, *scale, width, spread).Build(content);
    }

    // The height is clamped, so content taller than kSheetMaxHeight falls outside the image.
    const int height = std::clamp(static_cast<int>(std::ceil(layout.height)), kSheetMinHeight, kSheetMaxHeight);
    QImage image = ScaledCanvas(width, height, pixelScale);
    QPainter painter(&image);
    // Only a print picture is scaled: the 96-dpi pictures are drawn exactly as they always were.
    if (pixelScale != 1) painter.scale(pixelScale, pixelScale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Rules run from margin to margin in grey, each with its stored thickness.
    for (const auto& [y, thickness] : layout.rules) {
        painter.setPen(QPen(QColor(90, 90, 90), thickness));
        painter.drawLine(QPointF(kMargin, y), QPointF(width - kMargin, y));
    }
    for (const Placed& p : layout.boxes) p.box.Paint(painter, p.baseline);
    painter.end();
    // The flag is true only when a scale was found and the final layout, spreading included, stays
    // within the maximum height without overflow.
    return {image, layout.text, layout.formulas,
            scale.has_value() && layout.height <= kSheetMaxHeight && !layout.overflow};
}

}  // namespace zerandi::pictures
