#pragma once

#include <QString>

#include <cstdint>

// One x, y pair of a point list.
class Qzan2DPoint
{
public:
    Qzan2DPoint() = default;
    Qzan2DPoint(double x, double y) : m_x(x), m_y(y) {}
    virtual ~Qzan2DPoint();

    Qzan2DPoint(const Qzan2DPoint &) = default;
    Qzan2DPoint &operator=(const Qzan2DPoint &) = default;

    double x() const { return m_x; }
    double y() const { return m_y; }

    // "x y", appended to the text or replacing it.
    virtual int32_t format(QString &text, bool append) const;
    virtual int32_t parseCString(const char *text);
    // Two numbers separated by a comma and/or white space; 1043 for any other text, which changes nothing.
    virtual int32_t parse(const QString &text);

    // Copies x and y into target (a new point the caller owns when null) and returns it.
    Qzan2DPoint *clone(Qzan2DPoint *target = nullptr) const;
    // x and y equal by compareDoubles.
    bool equals(const Qzan2DPoint &other) const;

private:
    double m_x = 0;
    double m_y = 0;
};
