/*
 * Collects the strings a painting draws by painting it on a device whose engine keeps only text.
 * TextDrawnBy makes a TextDevice and paints on it through a QPainter, which reaches the
 * TextEngine. It reads the engine's list once the painter is gone. Paths, polygons and pixmaps are
 * dropped.
 */
#include "drawn_text.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace zerandi::report {

namespace {

class TextEngine : public QPaintEngine {
public:
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    // Each text run the painter draws arrives here; appending keeps the drawing order.
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

class TextDevice : public QPaintDevice {
public:
    explicit TextDevice(QSizeF size) : size_(size.toSize()) {}
    // paintEngine is const but the painter draws through the engine it returns, hence the mutable
    // member.
    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList Texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        // Millimetres follow from a fixed 96 dpi: a width of 960 gives qRound(960 × 25.4 / 96) =
        // 254.
        case PdmWidthMM: return qRound(size_.width() * 25.4 / 96);
        case PdmHeightMM: return qRound(size_.height() * 25.4 / 96);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize size_;
    mutable TextEngine engine_;
};

}  // namespace

QStringList TextDrawnBy(const std::function<void(QPainter&)>& paint, QSizeF size) {
    TextDevice device(size);
    {
        QPainter painter(&device);
        paint(painter);
    }
    return device.Texts();
}

}  // namespace zerandi::report
