#pragma once

#include <QObject>
#include <QStringList>
#include <QTextObjectInterface>
#include <map>

#include "report_content.h"

namespace zerandi::report {

// The pictures and charts of a report printed through a QTextDocument: the
// HTML names them, and this handler of the document's image objects draws
// them, the pictures at their full print resolution and the charts as vector
// graphics (an image resource would rasterise them).
class PdfMedia : public QObject, public QTextObjectInterface, public ReportMedia {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    QString Picture(const QImage& image, QSizeF size) override;
    QString Chart(ChartPainter paint, QSizeF size) override;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

    // The strings a chart of the report draws, as its text layer holds them.
    QStringList ChartText(const QString& name) const;

private:
    QString Image(const QString& name, QSizeF size) const;

    struct Drawing {
        ChartPainter paint;
        QSizeF size;
    };
    std::map<QString, QImage> pictures_;
    std::map<QString, Drawing> charts_;
};

}  // namespace zerandi::report
