#include "pdf_media.h"

#include <QPainter>
#include <QTextImageFormat>

namespace zerandi::report {

QString PdfMedia::Image(const QString& name, QSizeF size) const {
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">").arg(name).arg(size.width()).arg(size.height());
}

QString PdfMedia::Picture(const QImage& image, QSizeF size) {
    const QString name = QStringLiteral("picture-%1").arg(pictures_.size());
    pictures_[name] = image;
    return Image(name, size);
}

QString PdfMedia::Chart(ChartPainter paint, QSizeF size) {
    const QString name = QStringLiteral("chart-%1").arg(charts_.size());
    charts_[name] = std::move(paint);
    return Image(name, size);
}

QSizeF PdfMedia::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    const QTextImageFormat image = format.toImageFormat();
    return {image.width(), image.height()};
}

void PdfMedia::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) {
    const QString name = format.toImageFormat().name();
    if (const auto picture = pictures_.find(name); picture != pictures_.end()) {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(rect, picture->second);
        painter->restore();
    } else if (const auto chart = charts_.find(name); chart != charts_.end()) {
        painter->save();
        chart->second(*painter, rect);
        painter->restore();
    }
}

}  // namespace zerandi::report
