#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>

// A device of a picture's size and resolution that takes everything painted on it and draws nothing:
// painting on it lays out text (loading the font engines a thread needs) without the picture's memory,
// which another thread can take meanwhile.
class LayoutOnlyDevice : public QPaintDevice {
public:
    explicit LayoutOnlyDevice(const QSize &size);
    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawRects(const QRect *, int) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawEllipse(const QRect &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawPoints(const QPoint *, int) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawTextItem(const QPointF &, const QTextItem &) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        Type type() const override { return QPaintEngine::User; }
    };
    // Resolution and depth as a picture has them: they decide the fonts that painting loads.
    struct PictureMetrics : QImage {
        PictureMetrics() : QImage(1, 1, QImage::Format_ARGB32_Premultiplied) {}
        using QImage::metric;
    };

    QSize _size;
    PictureMetrics _picture;
    mutable Engine _engine;
};
