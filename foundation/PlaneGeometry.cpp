/*
 * Works on points, lines and angles in the plane, with results written to arrays or pointers of
 * the caller. Line functions build on lineSlope and intersectLines: a segment crossing is a line
 * crossing checked against both boxes, and a perpendicular's foot is a crossing with a constructed
 * second line. Polar functions convert to radius and angle and back; rotatePoint chains the two
 * conversions about a centre. Angles are in radians, and quadrants are numbered 0 to 3 from +x
 * towards +y.
 */
#include "foundation/PlaneGeometry.h"

#include "foundation/NumericHelpers.h"

#include <cmath>

namespace {

const double kVerticalSlope = 1e12;

bool isIntersection(double x, double y, const double *point)
{
    return x == point[0] && y == point[1];
}

// The line through P with the given second point Q, for perpendicularFoot.
void perpendicularThrough(double x1, double y1, double x2, double y2, double px, double py, double *q)
{
    // The offsets 100 and 10 only set how far Q lies from P; the direction alone matters, as
    // intersectLines takes the line as endless.
    if (x1 == x2) {
        q[0] = px + 100;
        q[1] = py;
    } else if (y1 != y2) {
        const double m = lineSlope(x1, y1, x2, y2);
        q[0] = px + 10;
        // Perpendicular slopes multiply to -1. m is not 0 here because the horizontal case has its
        // own branch.
        q[1] = py + 10 * (-1 / m);
    } else {
        q[0] = px;
        q[1] = py + 100;
    }
}

} // namespace

double pointDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1));
}

void midpoint(double x1, double y1, double x2, double y2, double *point)
{
    point[0] = (x1 + x2) / 2;
    point[1] = (y1 + y2) / 2;
}

double lineSlope(double x1, double y1, double x2, double y2)
{
    if (x2 - x1 == 0)
        return kVerticalSlope;
    if (y2 - y1 == 0)
        return 0;
    return (y2 - y1) / (x2 - x1);
}

bool pointInSegmentBox(double x1, double y1, double x2, double y2, double px, double py)
{
    // Borders count as inside. This tests the box only, so it proves a point is on the segment
    // only if the point is known to be on the line: (2, 0) passes for (0, 0) to (2, 2).
    return std::fmin(x1, x2) <= px && px <= std::fmax(x1, x2) && std::fmin(y1, y2) <= py
           && py <= std::fmax(y1, y2);
}

bool intersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    double *point)
{
    // Rounding makes nearly vertical lines count as vertical, such as x from 1 to 1.0000001, so
    // their huge slopes stay out of the formulas below.
    const bool firstVertical = roundToDecimals(x1, 6) == roundToDecimals(x2, 6);
    const bool secondVertical = roundToDecimals(x3, 6) == roundToDecimals(x4, 6);
    if (firstVertical && secondVertical)
        return false;
    if (y1 == y2 && y3 == y4)
        return false;
    double x;
    double y;
    if (firstVertical) {
        const double m2 = lineSlope(x3, y3, x4, y4);
        x = x1;
        // The second line's height at the x of the vertical one.
        y = m2 * x1 - m2 * x3 + y3;
    } else if (secondVertical) {
        const double m1 = lineSlope(x1, y1, x2, y2);
        x = x3;
        y = m1 * x3 - m1 * x1 + y1;
    } else {
        const double m1 = lineSlope(x1, y1, x2, y2);
        const double m2 = lineSlope(x3, y3, x4, y4);
        if (m1 == m2)
            return false; // parallel: no point to write
        x = (m1 * x1 - y1 - m2 * x3 + y3) / (m1 - m2);
        y = m1 * x - m1 * x1 + y1;
    }
    point[0] = x;
    point[1] = y;
    // A crossing that coincides with two of the four given points is reported as none, though the
    // point has been written. So (0, 0) to (2, 2) and (2, 2) to (4, 0), which only join at their
    // ends, give false.
    const int shared = isIntersection(x1, y1, point) + isIntersection(x2, y2, point) + isIntersection(x3, y3, point)
                       + isIntersection(x4, y4, point);
    return shared < 2;
}

bool segmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         double *point)
{
    if (!intersectLines(x1, y1, x2, y2, x3, y3, x4, y4, point))
        return false;
    // Both boxes are needed: the endless lines may cross within one segment but beyond the other.
    return pointInSegmentBox(x1, y1, x2, y2, point[0], point[1])
           && pointInSegmentBox(x3, y3, x4, y4, point[0], point[1]);
}

double perpendicularFoot(double x1, double y1, double x2, double y2, double px, double py, double *foot)
{
    double q[2];
    perpendicularThrough(x1, y1, x2, y2, px, py, q);
    // When P is itself an end of the line, the foot coincides with both and intersectLines answers
    // false; the foot is written all the same and 0 is the true distance.
    if (!intersectLines(x1, y1, x2, y2, px, py, q[0], q[1], foot))
        return 0;
    return pointDistance(px, py, foot[0], foot[1]);
}

void pointAtDistance(double x0, double y0, double *point, double distance)
{
    const double dx = point[0] - x0;
    const double dy = point[1] - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    // asin cannot tell left from right, so the signs of dx and dy pick the quadrant. From (0, 0)
    // through (-3, 4) at distance 10 the quadrant is 1 and the point becomes about (-6, 8).
    const double angle = length == 0 ? 0.0 : std::asin(dy / length); // no direction: along +x
    int quadrant;
    if (dx >= 0)
        quadrant = dy >= 0 ? 0 : 3;
    else
        quadrant = dy >= 0 ? 1 : 2;
    double offset[2];
    polarOffset(distance, angle, quadrant, offset);
    point[0] = x0 + offset[0];
    point[1] = y0 + offset[1];
}

int angleQuadrant(double angle)
{
    // The angle is not wrapped, so it must lie within one turn either way. One on a border belongs
    // to the lower quadrant.
    const double t = std::fabs(angle);
    int quadrant;
    if (t <= QzanConst::halfPi)
        quadrant = 0;
    else if (t <= QzanConst::pi)
        quadrant = 1;
    else if (t <= QzanConst::threeHalvesPi)
        quadrant = 2;
    else
        quadrant = 3;
    // A negative angle mirrors the quadrants: -2 has the size of quadrant 1 and so lies in
    // quadrant 2.
    return angle < 0 ? 3 - quadrant : quadrant;
}

void polarOffset(double r, double angle, int quadrant, double *point)
{
    // Only the sizes are taken from r and angle; the signs come from the quadrant alone, so a
    // negative r gives the same point as a positive one.
    double x = std::fabs(r * std::cos(angle));
    double y = std::fabs(r * std::sin(angle));
    if (quadrant == 1 || quadrant == 2)
        x = -x;
    if (quadrant == 2 || quadrant == 3)
        y = -y;
    point[0] = x;
    point[1] = y;
}

void polarToPoint(double r, double angle, double *x, double *y)
{
    if (r == 0) {
        *x = 0;
        *y = 0;
        return;
    }
    // Cache of the last angle; one per thread, so callers on any thread are safe.
    thread_local double cachedAngle = 0;
    // The starting values belong to angle 0, so a first call with that angle may skip the
    // computation.
    thread_local double cachedCos = 1;
    thread_local double cachedSin = 0;
    if (angle != cachedAngle) {
        // Rounding makes a quarter turn land exactly on the axis, at the price of an error that
        // grows with r, up to about 0.0056 for r = 1000.
        cachedCos = roundToDecimals(std::cos(angle), 5);
        cachedSin = roundToDecimals(std::sin(angle), 5);
        cachedAngle = angle;
    }
    *x = cachedCos * r;
    *y = cachedSin * r;
}

void pointToPolar(double x, double y, double *r, double *angle, bool fullTurn)
{
    if (x == 0 && y == 0) {
        *r = 0;
        *angle = 0;
        return;
    }
    *r = std::sqrt(x * x + y * y);
    *angle = std::asin(y / *r);
    // Without fullTurn the angle stays between -pi/2 and pi/2, and points mirrored left to right,
    // such as (1, 1) and (-1, 1), share one angle.
    if (!fullTurn)
        return;
    // Brings the angle into one positive turn: (-1, -1) has an asin of -pi/4 and gets 5/4 pi,
    // while (1, -1) gets 7/4 pi.
    if (x < 0)
        *angle = QzanConst::pi - *angle;
    else if (y < 0)
        *angle += QzanConst::twoPi;
}

void rotatePoint(double *point, double cx, double cy, double angle)
{
    double r;
    double a;
    // The full turn is required, or points left of the centre would be rotated as their mirror
    // images. Turning (3, 2) about (2, 2) by a quarter gives r = 1 and a = 0, then the offset (0,
    // 1), and so (2, 3).
    pointToPolar(point[0] - cx, point[1] - cy, &r, &a, true);
    polarToPoint(r, a + angle, &point[0], &point[1]);
    point[0] += cx;
    point[1] += cy;
}
