#pragma once

#include "svg/Qzan2DPoint.h"

#include <QString>

#include <cstdint>
#include <vector>

// The "points" list of polyline and polygon elements. An empty list means no points.
class Qzan2DPointArray
{
public:
    Qzan2DPointArray() = default;
    virtual ~Qzan2DPointArray();

    Qzan2DPointArray(const Qzan2DPointArray &) = default;
    Qzan2DPointArray &operator=(const Qzan2DPointArray &) = default;

    const std::vector<Qzan2DPoint> &points() const { return m_points; }
    void append(const Qzan2DPoint &point) { m_points.push_back(point); }
    void clear() { m_points.clear(); }

    // "x,y x,y ...": the SVG form that parse reads back.
    virtual int32_t format(QString &text) const;
    virtual int32_t parseCString(const char *text);
    // Numbers separated by commas and/or white space, taken in pairs. The list is emptied first;
    // 1043 for a text that holds anything else or an odd count, the pairs before the fault kept.
    virtual int32_t parse(const QString &text);

    // Appends a copy of every point to target (a new list the caller owns when null) and returns it.
    Qzan2DPointArray *clone(Qzan2DPointArray *target = nullptr) const;
    // Same count and points equal pair by pair.
    bool equals(const Qzan2DPointArray &other) const;

private:
    std::vector<Qzan2DPoint> m_points;
};
