/*
 * Measures a segment whose ends are held by pointer, so length(), slope() and distanceTo() work
 * from the current coordinates. The cached length, slope and angles do not follow a moved end
 * until update() is called with the matching flags.
 */
#include "foundation/GLine.h"

#include "foundation/GPoint.h"
#include "foundation/PlaneGeometry.h"

#include <cmath>

namespace {

const double kDegreesPerRadian = 57.295779;
const double kNoFootDistance = 1e24;

} // namespace

GLine::GLine(GPoint *start, GPoint *end)
    : p1(start)
    , p2(end)
{
    // With a null end the cached values stay 0; the measuring methods dereference both ends
    // unchecked.
    if (p1 && p2)
        update(UpdateLength | UpdateSlope | UpdateAngle);
}

double GLine::length() const
{
    return pointDistance(p1->x, p1->y, p2->x, p2->y);
}

void GLine::midpoint(double &mx, double &my) const
{
    double point[2];
    ::midpoint(p1->x, p1->y, p2->x, p2->y, point);
    mx = point[0];
    my = point[1];
}

double GLine::slope() const
{
    return lineSlope(p1->x, p1->y, p2->x, p2->y);
}

void GLine::endPoints(double &x1, double &y1, double &x2, double &y2) const
{
    x1 = p1->x;
    y1 = p1->y;
    x2 = p2->x;
    y2 = p2->y;
}

void GLine::setSelected(bool on)
{
    selected = on;
}

bool GLine::distanceTo(const GPoint &point, double &distance) const
{
    // A second point on the perpendicular through the given one.
    double qx;
    double qy;
    // Vertical and horizontal lines are split off because the general case divides by the slope.
    // For (0,0)-(2,2) and point (2,0), the second point is (3,-1), the foot (1,1) and the distance
    // about 1.414.
    if (p1->x == p2->x) {
        qx = point.x + 1;
        qy = point.y;
    } else if (p1->y == p2->y) {
        qx = point.x;
        qy = point.y + 1;
    } else {
        qx = point.x + 1;
        qy = point.y - 1 / slope();
    }
    double foot[2];
    if (!intersectLines(p1->x, p1->y, p2->x, p2->y, point.x, point.y, qx, qy, foot)) {
        distance = kNoFootDistance;
        return false;
    }
    distance = pointDistance(point.x, point.y, foot[0], foot[1]);
    return pointInSegmentBox(p1->x, p1->y, p2->x, p2->y, foot[0], foot[1]);
}

GPoint *GLine::otherEnd(const GPoint *point) const
{
    if (!hasPoint(point))
        return nullptr;
    return point == p1 ? p2 : p1;
}

bool GLine::hasPoint(const GPoint *point) const
{
    return point == p1 || point == p2;
}

void GLine::update(int flags)
{
    if (flags & UpdateLength)
        m_length = length();
    if (flags & UpdateSlope)
        m_slope = slope();
    // The angles divide by m_length, so it must be refreshed first.
    if ((flags & UpdateLength) && (flags & UpdateAngle))
        updateAngles();
}

void GLine::updateAngles()
{
    if (m_length == 0) {
        angle = 0;
        return;
    }
    // The arcsine stays within -90 to 90, so left and right look alike: (0,0)-(3,4) and
    // (0,0)-(-3,4) both give about 53.13.
    angle = std::asin((p2->y - p1->y) / m_length) * kDegreesPerRadian;
    angleFromVertical = 90 - angle;
}
