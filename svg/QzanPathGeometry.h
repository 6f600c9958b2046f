#pragma once

#include "svg/QzanPathPoints.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <cstdint>

class QzanPathData;

// The player draws paths as integer polylines: path data flattened into rounded points, elliptical
// arcs and Bezier curves sampled at a fixed number of points, and the small geometry that markers and
// text on a path use.
namespace QzanPathGeometry {

// Points of one elliptical arc, the first repeating the current point.
constexpr int ArcPoints = 300;
// Samples of one Bezier curve segment, from just after its start to its end point.
constexpr int CurveSamples = 300;
constexpr double DegreesToRadians = 0.017453293;
constexpr double RadiansToDegrees = 57.29577951308232;

// Drawing coordinates are held within plus or minus this bound, so that the sum or difference of two
// of them (a box's far edge, a step along a path) is still an int.
constexpr int CoordinateLimit = (1 << 30) - 1;

// Halves round up: 2.5 gives 3, -2.5 gives -2. Values beyond CoordinateLimit give it, NaN 0.
int roundToInt(double x);
// The box at (x, y) of the given size, each value rounded as by roundToInt, both edges held within
// CoordinateLimit: a box larger than the range covers all of it, one beyond it shrinks to its end.
QRect roundedBox(double x, double y, double width, double height);

// Flattens path data into out (cleared first): every command's end point rounded, arcs as ArcPoints
// points, curves as their samples with consecutive repeats dropped. Returns 0.
int32_t flattenPath(const QzanPathData &data, QzanPathPoints &out);

// The endpoint-parameterised arc from (x0, y0) to (x1, y1) as n rounded points, the first at the start
// and the last at the end. A zero radius gives the straight line, equal end points n copies of the end.
bool arcToPoints(QVector<QPoint> &points, double x0, double y0, double rx, double ry, double rotationDegrees,
                 bool largeArc, bool sweep, double x1, double y1, int n);

// Direction of the segment a-b in radians, y pointing down; 0 for a segment to the right, pi to the left.
double lineAngle(double ax, double ay, double bx, double by);
double lineAngleDegrees(const QPoint &a, const QPoint &b);
// Direction halfway between the segments a-b and b-c (the mean of their unit vectors); across a
// reversal, the direction of a-b turned by a right angle.
double bisectorAngle(const QPoint &a, const QPoint &b, const QPoint &c);
double bisectorAngleDegrees(const QPoint &a, const QPoint &b, const QPoint &c);

// The length of the polyline up to each of its first n points; false when n <= 1.
bool computePathDistances(const QVector<QPoint> &points, int n, QVector<double> &distances);
// The point at distance d along the first n points and the direction of the segment there; false
// when n <= 1, d < 0 or d is not less than the total length.
bool pointAtDistance(const QVector<QPoint> &points, const QVector<double> &distances, int n, double d, double &x,
                     double &y, double &angle);

// Reduces url(#id), url(id), #id or id, with blanks around, to the bare id, in place.
void parseUrlReference(QString &text);

} // namespace QzanPathGeometry
