#include "report_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QPdfWriter>
#include <QFile>
#include <QSvgGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <optional>

#include "page_layout.h"
#include "pdf_media.h"
#include "pdf_text_map.h"
#include "report_document.h"
#include "zerandi/version.h"

namespace zerandi::report {

namespace {

// The text document is laid out in CSS pixels and scaled onto the PDF's own resolution.
constexpr double kLayoutDpi = 96;
constexpr double kFooterHeight = 24;
const QMarginsF kPageMargins(16, 14, 16, 12);  // mm

// The paragraph that runs across height y of the document, if one does.
QTextBlock BlockAcross(const QTextDocument& document, double y) {
    const int position = document.documentLayout()->hitTest(QPointF(1, y), Qt::FuzzyHit);
    if (position < 0) return {};
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid() || !block.layout()) return {};
    const QRectF rect = document.documentLayout()->blockBoundingRect(block);
    return rect.top() < y - 0.5 && rect.bottom() > y + 0.5 ? block : QTextBlock();
}

// Paints a band of the document at `y` on the page.
void PaintBand(QPainter& painter, QTextDocument& document, const Band& band, double y, double width) {
    painter.save();
    painter.translate(0, y - band.top);
    painter.setClipRect(QRectF(0, band.top, width, band.Height()));
    // The layout draws every line of a paragraph any part of which is in its
    // clip: the painter's clip hides the lines beyond the band, but their
    // text would stay in the PDF's text layer, on both pages. A paragraph
    // running across an edge of the band is left out of the layout's drawing
    // and its lines in the band are drawn one by one.
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    double top = band.top, bottom = band.bottom;
    const QTextBlock above = BlockAcross(document, band.top), below = BlockAcross(document, band.bottom);
    if (above.isValid()) top = std::max(top, layout->blockBoundingRect(above).bottom());
    if (below.isValid()) bottom = std::min(bottom, layout->blockBoundingRect(below).top());
    if (bottom - top > 1) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top + 0.5, width, bottom - top - 1);
        layout->draw(&painter, context);
    }
    std::vector<QTextBlock> across;
    if (above.isValid()) across.push_back(above);
    if (below.isValid() && !(below == above)) across.push_back(below);
    for (const QTextBlock& block : across) {
        const QTextLayout* lines = block.layout();
        const QRectF rect = layout->blockBoundingRect(block);
        const QPointF origin = rect.topLeft() - lines->boundingRect().topLeft();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double lineTop = origin.y() + line.y();
            if (lineTop >= band.top - 0.5 && lineTop < band.bottom - 0.5) line.draw(&painter, origin);
        }
    }
    painter.restore();
}

// One part of a report laid out on its own pages: the summary, or one design.
// Each is laid out, printed and dropped before the next, so that a report's
// memory does not grow with its designs.
struct LaidOut {
    std::unique_ptr<PdfMedia> media = std::make_unique<PdfMedia>();
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    std::vector<PageBands> pages;
};

struct PageGeometry {
    double scale = 1;   // device pixels per layout pixel
    double width = 0;   // of the text, in layout pixels
    double height = 0;  // of a page's text, above the footer
};

PageGeometry GeometryOf(const QPdfWriter& writer) {
    const double scale = writer.resolution() / kLayoutDpi;
    const QRect paint = writer.pageLayout().paintRectPixels(writer.resolution());
    return {scale, paint.width() / scale, paint.height() / scale - kFooterHeight};
}

LaidOut LayOut(const std::function<QString(ReportMedia&)>& html, const QString& fontFamily, const PageGeometry& g) {
    LaidOut out;
    QTextDocument& document = *out.document;
    document.setDocumentMargin(0);
    QFont font;
    font.setFamilies(ReportFontFamilies(fontFamily));
    font.setPointSizeF(9);
    // No ligatures (ReportFont).
    font.setLetterSpacing(QFont::AbsoluteSpacing, kNoLigatureSpacing);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(ReportStyle(fontFamily));
    document.documentLayout()->registerHandler(QTextFormat::ImageObject, out.media.get());
    document.setHtml(html(*out.media));
    document.setTextWidth(g.width);
    out.pages = PaginateDocument(document, g.height, DesignOfAnchor);
    return out;
}

// Prints a part's pages with their footers, numbered from `first` of `total`;
// appends the text of every page.
void PrintPart(QPdfWriter& writer, QPainter& painter, const LaidOut& part, const PageGeometry& g, const QString& footerLeft,
               int first, int total, const QString& fontFamily, std::vector<QStringList>& texts) {
    const QFont footerFont = ReportFont(fontFamily, 10);
    const QFontMetricsF metrics(footerFont);
    for (std::size_t i = 0; i < part.pages.size(); ++i) {
        const PageBands& page = part.pages[i];
        const int number = first + static_cast<int>(i);
        if (number > 0) writer.newPage();
        painter.save();
        // In layout pixels: the painter is scaled, and a point size would be the device's.
        painter.scale(g.scale, g.scale);
        double y = 0;
        if (page.header) {
            PaintBand(painter, *part.document, *page.header, 0, g.width);
            y = page.header->Height();
        }
        PaintBand(painter, *part.document, page.body, y, g.width);
        const QString right = QStringLiteral("第 %1 / %2 页").arg(number + 1).arg(total);
        painter.setFont(footerFont);
        painter.setPen(QColor(90, 90, 90));
        const QRectF area(0, g.height + 6, g.width, kFooterHeight - 6);
        const QString left =
            metrics.elidedText(footerLeft, Qt::ElideMiddle, g.width - metrics.horizontalAdvance(right) - 16);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, left);
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, right);
        painter.restore();

        QStringList text = page.text;
        for (const QString& object : page.objects) text << part.media->ChartText(object);
        text << left << right;
        texts.push_back(text);
    }
}

class HtmlMedia : public ReportMedia {
public:
    QString Picture(const QImage& image, QSizeF size) override {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QStringLiteral("<img alt=\"\" src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
            .arg(QString::fromLatin1(png.toBase64()))
            .arg(qRound(size.width()))
            .arg(qRound(size.height()));
    }

    QString Chart(ChartPainter paint, QSizeF size) override {
        QByteArray svg;
        QBuffer buffer(&svg);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setResolution(static_cast<int>(kLayoutDpi));
        generator.setSize(size.toSize());
        generator.setViewBox(QRectF(QPointF(0, 0), size));
        {
            QPainter painter(&generator);
            paint(painter, QRectF(QPointF(0, 0), size));
        }
        // Inline in HTML: the element itself, without the XML declaration
        // before it, nor the generator's title and description, which a
        // browser shows as the chart's tool tip ("Qt SVG Document").
        const qsizetype start = svg.indexOf("<svg");
        if (start < 0) return {};
        QString element = QString::fromUtf8(svg.mid(start));
        static const QRegularExpression generated(QStringLiteral("<title>[^<]*</title>\\s*|<desc>[^<]*</desc>\\s*"));
        return element.remove(generated);
    }
};

}  // namespace

std::optional<ReportFormat> ReportFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf")) return ReportFormat::Pdf;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return ReportFormat::Html;
    return std::nullopt;
}

PdfReport SignoffPdfWithText(const std::vector<SignoffDesign>& designs, const ReportContext& context) {
    PdfReport out;
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(kPageMargins, QPageLayout::Millimeter);
        writer.setTitle(ReportTitle(designs));
        writer.setCreator(QStringLiteral("Zerandi ") + QString::fromLatin1(kVersion));
        const PageGeometry g = GeometryOf(writer);
        const QString& font = context.fontFamily;
        const auto design = [&](std::size_t i) {
            return [&, i](ReportMedia& media) { return DesignHtml(designs[i], context, media, DesignAnchor(i), false); };
        };

        // First the pages each design takes, for the contents and the page count.
        std::vector<int> designPages;
        for (std::size_t i = 0; i < designs.size(); ++i)
            designPages.push_back(static_cast<int>(LayOut(design(i), font, g).pages.size()));
        const bool several = designs.size() > 1;
        std::vector<int> firstPages(designs.size());
        std::optional<LaidOut> summary;
        // The summary's own length moves the designs' first pages; numbers
        // of fewer digits never lengthen it, so this settles at once.
        int summaryPages = 0;
        for (int round = 0; several && round < 3; ++round) {
            int page = summaryPages;
            for (std::size_t i = 0; i < designs.size(); ++i) {
                firstPages[i] = page + 1;
                page += designPages[i];
            }
            summary = LayOut([&](ReportMedia&) { return SummaryHtml(designs, context, &firstPages); }, font, g);
            if (static_cast<int>(summary->pages.size()) == summaryPages) break;
            summaryPages = static_cast<int>(summary->pages.size());
        }
        int total = summaryPages;
        for (int n : designPages) total += n;

        QPainter painter(&writer);
        int printed = 0;
        if (summary) {
            PrintPart(writer, painter, *summary, g, ReportTitle(designs), 0, total, font, out.pageText);
            printed += static_cast<int>(summary->pages.size());
            summary.reset();
        }
        for (std::size_t i = 0; i < designs.size(); ++i) {
            const LaidOut part = LayOut(design(i), font, g);
            PrintPart(writer, painter, part, g, DesignFooter(designs[i]), printed, total, font, out.pageText);
            printed += static_cast<int>(part.pages.size());
        }
    }
    out.bytes = MendTextMaps(std::move(out.bytes), IdeographsOfRadicals(ReportFontFamilies(context.fontFamily)));
    return out;
}

QByteArray SignoffPdf(const std::vector<SignoffDesign>& designs, const ReportContext& context) {
    return SignoffPdfWithText(designs, context).bytes;
}

QByteArray SignoffHtml(const std::vector<SignoffDesign>& designs, const ReportContext& context) {
    HtmlMedia media;
    QString body = ReportBody(designs, context, media);
    // The layout the PDF's text document reads from attributes, a browser from the style sheet.
    body.replace(QStringLiteral(" align=\"center\""), QString());
    body.replace(QStringLiteral(" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\""), QString());
    const QString page = QStringLiteral(
                             "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
                             "<title>%1</title>\n<style>\n%2%3</style>\n</head>\n<body>\n%4</body>\n</html>\n")
                             .arg(ReportTitle(designs).toHtmlEscaped(), ReportStyle(context.fontFamily),
                                  HtmlPrintStyle(context.fontFamily), body);
    return page.toUtf8();
}

files::FileStatus WriteSignoffReport(const QString& path, ReportFormat format, const std::vector<SignoffDesign>& designs,
                                     const ReportContext& context) {
    const QByteArray bytes = format == ReportFormat::Pdf ? SignoffPdf(designs, context) : SignoffHtml(designs, context);
    return files::SaveFile(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace zerandi::report
