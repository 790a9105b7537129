#include "pdf_media.h"

#include <QPainter>
#include <QTextImageFormat>

#include "drawn_text.h"

namespace zerandi::report {

namespace {

// The picture with its white paper made clear, so that the page's own white
// shows there. A viewer that scales the picture down to the screen averages
// its pixels with integer arithmetic and turns a white 255 into 254 (poppler
// does): an opaque white picture then shows as a faint grey box on the page.
QImage OnThePage(const QImage& picture) {
    QImage clear = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x)
            if (line[x] == qRgb(255, 255, 255)) line[x] = qRgba(255, 255, 255, 0);
    }
    return clear;
}

}  // namespace

QString PdfMedia::Image(const QString& name, QSizeF size) const {
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">").arg(name).arg(size.width()).arg(size.height());
}

QString PdfMedia::Picture(const QImage& image, QSizeF size) {
    const QString name = QStringLiteral("picture-%1").arg(pictures_.size());
    pictures_[name] = OnThePage(image);
    return Image(name, size);
}

QString PdfMedia::Chart(ChartPainter paint, QSizeF size) {
    const QString name = QStringLiteral("chart-%1").arg(charts_.size());
    charts_[name] = {std::move(paint), size};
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
        // The PDF writer would otherwise store a picture as JPEG whenever that
        // is smaller, and line art would gain grey ringing around its lines.
        painter->setRenderHint(QPainter::LosslessImageRendering, true);
        painter->drawImage(rect, picture->second);
        painter->restore();
    } else if (const auto chart = charts_.find(name); chart != charts_.end()) {
        painter->save();
        chart->second.paint(*painter, rect);
        painter->restore();
    }
}

QStringList PdfMedia::ChartText(const QString& name) const {
    const auto chart = charts_.find(name);
    if (chart == charts_.end()) return {};
    const Drawing& d = chart->second;
    return TextDrawnBy([&d](QPainter& p) { d.paint(p, QRectF(QPointF(0, 0), d.size)); }, d.size);
}

}  // namespace zerandi::report
