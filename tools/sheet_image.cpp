#include "sheet_image.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "text_wrap.h"

namespace zerandi::pictures {

namespace {

constexpr double kMargin = 20;
constexpr double kSectionIndent = 14;

struct Run {
    QFont font;
    QPointF baseline;
    QString text;
};

struct Layout {
    std::vector<Run> runs;
    std::vector<std::pair<double, double>> rules;  // y, thickness of horizontal rules
    QStringList text;
    double height = 0;
    double right = 0;  // right edge of the widest line
};

class SheetLayout {
public:
    SheetLayout(const QString& family, double scale) {
        heading_ = Font(family, 22 * scale, true);
        section_ = Font(family, 15 * scale, true);
        label_ = Font(family, 14 * scale, true);
        formula_ = Font(family, 14 * scale, false);
        body_ = Font(family, 13 * scale, false);
        caption_ = Font(family, 13.5 * scale, true);
    }

    Layout Build(const std::vector<SheetLine>& content) {
        y_ = 14;
        for (std::size_t i = 0; i < content.size(); ++i) {
            const SheetLine& line = content[i];
            switch (line.kind) {
            case SheetLineKind::Heading: Heading(line); break;
            case SheetLineKind::Subject: Prose(line, body_, kMargin, 4); break;
            case SheetLineKind::Section: Section(line); break;
            case SheetLineKind::Formula: Formula(line); break;
            case SheetLineKind::Caption: Caption(line); break;
            case SheetLineKind::Note: Prose(line, body_, kMargin + kSectionIndent, 2); break;
            case SheetLineKind::Entry: {
                std::vector<const SheetLine*> cells;
                while (i < content.size() && content[i].kind == SheetLineKind::Entry) cells.push_back(&content[i++]);
                --i;
                Entries(cells);
                break;
            }
            }
        }
        out_.height = y_ + 12;
        return out_;
    }

private:
    static QFont Font(const QString& family, double px, bool bold) {
        QFont f(family);
        f.setPixelSize(std::max(9, static_cast<int>(std::lround(px))));
        f.setBold(bold);
        return f;
    }

    void Place(const QFont& font, double x, const QString& text) {
        out_.runs.push_back({font, QPointF(x, y_ + QFontMetricsF(font).ascent()), text});
        out_.right = std::max(out_.right, x + QFontMetricsF(font).horizontalAdvance(text));
    }
    double LineHeight(const QFont& font) const { return QFontMetricsF(font).height() + 2; }
    double Right() const { return kSheetWidth - kMargin; }

    void Heading(const SheetLine& line) {
        const QString text = QString::fromStdString(line.text);
        const QFontMetricsF m(heading_);
        Place(heading_, (kSheetWidth - m.horizontalAdvance(text)) / 2, text);
        y_ += m.height() + 6;
        out_.rules.push_back({y_, 1.2});
        y_ += 8;
        out_.text << text;
    }

    void Section(const SheetLine& line) {
        y_ += 6;
        Place(section_, kMargin, QString::fromStdString(line.text));
        y_ += LineHeight(section_) + 1;
        inSection_ = true;
        out_.text << QString::fromStdString(line.text);
    }

    void Caption(const SheetLine& line) {
        if (!captionSeen_) {
            y_ += 6;
            out_.rules.push_back({y_, 0.6});
            y_ += 6;
            captionSeen_ = true;
        } else {
            y_ += 3;
        }
        Place(caption_, kMargin, QString::fromStdString(line.text));
        y_ += LineHeight(caption_);
        out_.text << QString::fromStdString(line.text);
    }

    void Formula(const SheetLine& line) {
        const double x = kMargin + (inSection_ ? kSectionIndent : 0);
        const QString label = QString::fromStdString(line.label + "：");
        const QString lhs = QString::fromStdString(line.result + " = ");
        const QString formula = QString::fromStdString(line.text);
        const QFontMetricsF lm(label_), fm(formula_);
        const double lhsX = x + lm.horizontalAdvance(label);
        const double formulaX = lhsX + fm.horizontalAdvance(lhs);
        Place(label_, x, label);
        Place(formula_, lhsX, lhs);
        // Continuation lines hang under the label, so long formulas keep their width.
        const double continuationX = x + 2 * lm.horizontalAdvance(QStringLiteral("中"));
        const std::vector<TextSpan> spans = WrapFormula(formula, fm, Right() - formulaX, Right() - continuationX);
        QString drawn;
        for (std::size_t k = 0; k < spans.size(); ++k) {
            if (k > 0) y_ += LineHeight(formula_);
            Place(formula_, k == 0 ? formulaX : continuationX, DrawnPiece(formula, spans[k]));
            drawn += formula.mid(spans[k].start, spans[k].length);
        }
        y_ += LineHeight(formula_) + 3;
        out_.text << label + lhs + drawn;
    }

    void Prose(const SheetLine& line, const QFont& font, double x, double after) {
        const QString text = QString::fromStdString(line.text);
        const QFontMetricsF m(font);
        QString drawn;
        for (const TextSpan& span : WrapProse(text, m, Right() - x)) {
            Place(font, x, DrawnPiece(text, span));
            drawn += text.mid(span.start, span.length);
            y_ += LineHeight(font);
        }
        y_ += after;
        out_.text << drawn;
    }

    // Two columns when every entry fits half the width, else one wrapped entry a line.
    void Entries(const std::vector<const SheetLine*>& cells) {
        const double x = kMargin + kSectionIndent;
        const double column = (Right() - x) / 2;
        const QFontMetricsF m(body_);
        bool twoColumns = true;
        for (const SheetLine* c : cells)
            if (m.horizontalAdvance(QString::fromStdString(c->text)) > column - 10) twoColumns = false;
        if (!twoColumns) {
            for (const SheetLine* c : cells) Prose(*c, body_, x, 0);
            y_ += 2;
            return;
        }
        for (std::size_t i = 0; i < cells.size(); i += 2) {
            for (std::size_t j = 0; j < 2 && i + j < cells.size(); ++j) {
                const QString text = QString::fromStdString(cells[i + j]->text);
                Place(body_, x + j * column, text);
                out_.text << text;
            }
            y_ += LineHeight(body_);
        }
        y_ += 2;
    }

    QFont heading_, section_, label_, formula_, body_, caption_;
    double y_ = 0;
    bool inSection_ = false;
    bool captionSeen_ = false;
    Layout out_;
};

}  // namespace

RenderedSheet RenderSheet(const std::vector<SheetLine>& content, const QString& fontFamily) {
    // Short sheets get larger type; long ones step down until they fit.
    double scale = 1.12;
    Layout layout = SheetLayout(fontFamily, scale).Build(content);
    while (layout.height > kSheetMaxHeight && scale > 0.75) {
        scale -= 0.01;
        layout = SheetLayout(fontFamily, scale).Build(content);
    }
    const int height = std::clamp(static_cast<int>(std::ceil(layout.height)), kSheetMinHeight, kSheetMaxHeight);

    QImage image(kSheetWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto& [y, thickness] : layout.rules) {
        painter.setPen(QPen(QColor(90, 90, 90), thickness));
        painter.drawLine(QPointF(kMargin, y), QPointF(kSheetWidth - kMargin, y));
    }
    painter.setPen(Qt::black);
    for (const Run& run : layout.runs) {
        painter.setFont(run.font);
        painter.drawText(run.baseline, run.text);
    }
    return {image, layout.text, layout.height <= kSheetMaxHeight && layout.right <= kSheetWidth - kMargin / 2};
}

}  // namespace zerandi::pictures
