#include "report_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QSvgGenerator>
#include <QTextDocument>

#include "pdf_media.h"
#include "report_document.h"
#include "zerandi/version.h"

namespace zerandi::report {

namespace {

// The text document is laid out in CSS pixels and scaled onto the PDF's own resolution.
constexpr double kLayoutDpi = 96;
constexpr double kFooterHeight = 24;
const QMarginsF kPageMargins(16, 14, 16, 12);  // mm

void PrintPages(QPdfWriter& writer, QTextDocument& document, const QString& title, const QString& fontFamily) {
    const double scale = writer.resolution() / kLayoutDpi;
    const QRect paint = writer.pageLayout().paintRectPixels(writer.resolution());
    const QSizeF page(paint.width() / scale, paint.height() / scale - kFooterHeight);
    document.setPageSize(page);
    const int pages = document.pageCount();

    QPainter painter(&writer);
    // In layout pixels: the painter is scaled, and a point size would be the device's.
    QFont footerFont;
    footerFont.setFamilies(ReportFontFamilies(fontFamily));
    footerFont.setPixelSize(10);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.save();
        const QRectF clip(0, page.height() * i, page.width(), page.height());
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(QColor(90, 90, 90));
        const QRectF footer(0, page.height() + 6, page.width(), kFooterHeight - 6);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("第 %1 / %2 页").arg(i + 1).arg(pages));
        painter.restore();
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

QByteArray SignoffPdf(const std::vector<SignoffDesign>& designs, const ReportContext& context) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(kPageMargins, QPageLayout::Millimeter);
    const QString title = ReportTitle(designs);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Zerandi ") + QString::fromLatin1(kVersion));

    PdfMedia media;
    QTextDocument document;
    document.setDocumentMargin(0);
    QFont font;
    font.setFamilies(ReportFontFamilies(context.fontFamily));
    font.setPointSizeF(9);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(ReportStyle(context.fontFamily));
    document.documentLayout()->registerHandler(QTextFormat::ImageObject, &media);
    document.setHtml(ReportBody(designs, context, media));
    PrintPages(writer, document, title, context.fontFamily);
    return bytes;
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

files::FileStatus WriteSignoffReport(const QString& path, ReportFormat format, const std::vector<SignoffDesign>& designs,
                                     const ReportContext& context) {
    const QByteArray bytes = format == ReportFormat::Pdf ? SignoffPdf(designs, context) : SignoffHtml(designs, context);
    return files::SaveFile(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace zerandi::report
