#include "report_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTextDocument>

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

// The words of a page's footer: the design (or the summary) left, the page right.
struct Footer {
    QString left;
    QString right;
};

Footer FooterOf(const std::vector<SignoffDesign>& designs, int design, int page, int pages) {
    QString left = design >= 0 && static_cast<std::size_t>(design) < designs.size()
                       ? DesignFooter(designs[static_cast<std::size_t>(design)])
                       : ReportTitle(designs);
    return {left, QStringLiteral("第 %1 / %2 页").arg(page + 1).arg(pages)};
}

// Paints a band of the document at `y` on the page.
void PaintBand(QPainter& painter, QTextDocument& document, const Band& band, double y, double width) {
    painter.save();
    painter.translate(0, y - band.top);
    painter.setClipRect(QRectF(0, band.top, width, band.Height()));
    QAbstractTextDocumentLayout::PaintContext context;
    // The bands meet where a line ends and the next begins; the layout draws
    // a line that touches its clip, so the clip it is given stops short of the edges.
    context.clip = QRectF(0, band.top + 0.25, width, band.Height() - 0.5);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

// Prints the document on pages cut where nothing is split (page_layout.h),
// with each page's footer. Returns the text of every page.
std::vector<QStringList> PrintPages(QPdfWriter& writer, QTextDocument& document, const PdfMedia& media,
                                    const std::vector<SignoffDesign>& designs, const QString& fontFamily) {
    const double scale = writer.resolution() / kLayoutDpi;
    const QRect paint = writer.pageLayout().paintRectPixels(writer.resolution());
    const double width = paint.width() / scale, height = paint.height() / scale - kFooterHeight;
    document.setTextWidth(width);
    const std::vector<PageBands> pages = PaginateDocument(document, height, DesignOfAnchor);

    std::vector<QStringList> texts;
    QPainter painter(&writer);
    // In layout pixels: the painter is scaled, and a point size would be the device's.
    const QFont footerFont = ReportFont(fontFamily, 10);
    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        const PageBands& page = pages[static_cast<std::size_t>(i)];
        if (i > 0) writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        double y = 0;
        if (page.header) {
            PaintBand(painter, document, *page.header, 0, width);
            y = page.header->Height();
        }
        PaintBand(painter, document, page.body, y, width);
        const Footer footer = FooterOf(designs, page.design, i, count);
        painter.setFont(footerFont);
        painter.setPen(QColor(90, 90, 90));
        const QRectF area(0, height + 6, width, kFooterHeight - 6);
        const QFontMetricsF metrics(footerFont);
        const QString left = metrics.elidedText(footer.left, Qt::ElideMiddle,
                                                width - metrics.horizontalAdvance(footer.right) - 16);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, left);
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, footer.right);
        painter.restore();

        QStringList text = page.text;
        for (const QString& object : page.objects) text << media.ChartText(object);
        text << left << footer.right;
        texts.push_back(text);
    }
    return texts;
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
        // Inline in HTML: the element itself, without the XML declaration before it.
        const qsizetype start = svg.indexOf("<svg");
        return start < 0 ? QString() : QString::fromUtf8(svg.mid(start));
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

        PdfMedia media;
        QTextDocument document;
        document.setDocumentMargin(0);
        QFont font;
        font.setFamilies(ReportFontFamilies(context.fontFamily));
        font.setPointSizeF(9);
        // No ligatures (ReportFont).
        font.setLetterSpacing(QFont::AbsoluteSpacing, kNoLigatureSpacing);
        document.setDefaultFont(font);
        document.setDefaultStyleSheet(ReportStyle(context.fontFamily));
        document.documentLayout()->registerHandler(QTextFormat::ImageObject, &media);
        document.setHtml(ReportBody(designs, context, media));
        out.pageText = PrintPages(writer, document, media, designs, context.fontFamily);
    }
    out.bytes = MendTextMaps(std::move(out.bytes), IdeographsOfRadicals(ReportFontFamilies(context.fontFamily)));
    return out;
}

QByteArray SignoffPdf(const std::vector<SignoffDesign>& designs, const ReportContext& context) {
    return SignoffPdfWithText(designs, context).bytes;
}

QByteArray SignoffHtml(const std::vector<SignoffDesign>& designs, const ReportContext& context) {
    HtmlMedia media;
    const QString body = ReportBody(designs, context, media);
    const QString page = QStringLiteral(
                             "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
                             "<title>%1</title>\n<style>\n%2"
                             "body { max-width: 760px; margin: 24px auto; font-size: 10.5pt; }\n"
                             "img, svg { max-width: 100%; height: auto; }\n"
                             "@media print { div[style] { break-before: page; } }\n"
                             "</style>\n</head>\n<body>\n%3</body>\n</html>\n")
                             .arg(ReportTitle(designs).toHtmlEscaped(), ReportStyle(context.fontFamily), body);
    return page.toUtf8();
}

bool WriteSignoffReport(const QString& path, ReportFormat format, const std::vector<SignoffDesign>& designs,
                        const ReportContext& context, QString* error) {
    const QByteArray bytes = format == ReportFormat::Pdf ? SignoffPdf(designs, context) : SignoffHtml(designs, context);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = QStringLiteral("无法写入报告 %1：%2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace zerandi::report
