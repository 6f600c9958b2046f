#pragma once

#include "foundation/QzanBaseAttribute.h"

#include <QString>

#include <cstdint>

// Four numbers: the "viewBox" of the svg, symbol and marker elements ("min-x min-y width height").
class QzanQuadBase : public QzanBaseAttribute
{
public:
    QzanQuadBase() = default;

    double getX() const { return m_x; }
    double getY() const { return m_y; }
    double getWidth() const { return m_width; }
    double getHeight() const { return m_height; }
    // Stores the four numbers and marks the value set.
    void setAll(double x, double y, double width, double height);

    // "x y width height".
    int32_t format(QString &text) const;
    // A null text reads as the empty text.
    int32_t parseCString(const char *text);
    // Up to four numbers separated by white space and/or commas; missing ones are 0. 1021 for a part
    // that is no number, 1039 for a fifth number; a failure changes nothing.
    int32_t parse(const QString &text);

    using QzanBaseAttribute::equals;
    // Flags equal and the four numbers equal by compareDoubles.
    bool equals(const QzanQuadBase &other) const;

private:
    double m_x = 0;
    double m_y = 0;
    double m_width = 0;
    double m_height = 0;
};
