/*
 * Stands in for a real paint target: QPainter gets its engine from the device, and each drawing
 * call it passes on raises one counter that a test reads through draws. State changes are accepted
 * and not counted. The counter is never reset, so several paints on one device add up; use a new
 * device or take the difference.
 */
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

// A paint device of a size that keeps no pixels: its engine counts the calls that draw something
// (a shape, a path, a picture, a text), so a test counts the work a paint does without doing it.
class CountingDevice : public QPaintDevice
{
public:
    CountingDevice(int width, int height) : m_width(width), m_height(height) {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    long long draws() const { return m_engine.draws; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // The sizes in millimetres match the 96 dots per inch reported below: 960 pixels are 960 *
        // 25.4 / 96 = 254 mm.
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmWidthMM:
            return int(m_width * 25.4 / 96);
        case PdmHeightMM:
            return int(m_height * 25.4 / 96);
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects the ratio multiplied by this scale, so a ratio of 1 is the scale itself.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claiming all features keeps QPainter from emulating missing ones, which would change the
        // number of calls.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

        // Returning false here would make QPainter::begin fail, and nothing would be counted.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        Type type() const override { return QPaintEngine::User; }

        // One call counts once, however many shapes it carries: ten rectangles passed together add
        // 1.
        void drawRects(const QRect *, int) override { ++draws; }
        void drawRects(const QRectF *, int) override { ++draws; }
        void drawLines(const QLine *, int) override { ++draws; }
        void drawLines(const QLineF *, int) override { ++draws; }
        void drawEllipse(const QRectF &) override { ++draws; }
        void drawEllipse(const QRect &) override { ++draws; }
        void drawPath(const QPainterPath &) override { ++draws; }
        void drawPoints(const QPointF *, int) override { ++draws; }
        void drawPoints(const QPoint *, int) override { ++draws; }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { ++draws; }
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override { ++draws; }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++draws; }
        void drawTextItem(const QPointF &, const QTextItem &) override { ++draws; }
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { ++draws; }
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { ++draws; }

        long long draws = 0;
    };

    int m_width;
    int m_height;
    // Mutable because paintEngine is const but must hand out an engine that can be changed.
    mutable Engine m_engine;
};
