#pragma once

#include <QString>
#include <QtGlobal>

// The most work one paint of a document may do: the elements drawn, each counted again wherever a
// use draws it, and the area painted, in areas of the device (a fill of the whole device once is 1):
// what the fills, outlines, pictures and texts cover of the device.
struct QzanPaintBound
{
    qint64 mostElements;
    double mostCoverage;
};

// The bound of the drawings the program composes (its 2-D views, their image exports and prints, the
// part templates) and of the SVG files its drawing view opens: well above the largest design within
// its bounds, which draws some 20 elements a part and covers its view a few times.
constexpr QzanPaintBound DrawingPaintBound{2000000, 1024};

// Counts the work of one paint as it is done, against its bound; past either count the paint is
// refused, the refusal naming the bound.
class QzanPaintWork
{
public:
    // Starts counting a paint on a device of the size in pixels.
    void start(const QzanPaintBound &bound, double deviceWidth, double deviceHeight);
    // Counts an element about to be drawn; false once the paint is refused.
    bool countElement();
    // Counts pixels of the device about to be painted; false once the paint is refused. An area
    // that is no number counts as the whole device.
    bool countArea(double pixels);

    bool isRefused() const { return !m_refusal.isEmpty(); }
    // The elements counted since the start.
    qint64 elements() const { return m_elements; }
    // "The drawing draws more than 1000 elements, the most that are drawn." or "The drawing covers
    // its area more than 64 times, the most that is painted."; empty while the paint is within its bound.
    QString refusal() const { return m_refusal; }

private:
    QzanPaintBound m_bound{0, 0};
    double m_deviceArea = 0;
    qint64 m_elements = 0;
    double m_area = 0;
    QString m_refusal;
};
