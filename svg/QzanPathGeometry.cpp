/*
 * Turns path data into integer polylines and measures along them. A flattener walks the runs once,
 * making relative numbers absolute, sampling curves and arcs, and recording which points are
 * vertices and where subpaths begin. To find a position along a line, computePathDistances must
 * run first, since pointAtDistance searches its running totals. Angle helpers give directions in
 * radians or degrees, and coordinates are clamped to a limit when rounded.
 */
#include "svg/QzanPathGeometry.h"

#include "foundation/QzanErrors.h"
#include "svg/QzanPathCommandTable.h"
#include "svg/QzanPathData.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace QzanPathGeometry {

namespace {

constexpr double kPi = 3.14159265358979323846;

QPoint rounded(const QPointF &p)
{
    return QPoint(roundToInt(p.x()), roundToInt(p.y()));
}

double clampedAcos(double cosine)
{
    // Rounding can push a cosine just past 1, where acos gives NaN.
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

QPointF cubicAt(const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p1, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1;
}

QPointF quadraticAt(const QPointF &p0, const QPointF &c, const QPointF &p1, double t)
{
    const double u = 1 - t;
    return u * u * p0 + 2 * u * t * c + t * t * p1;
}

// Walks the command runs of path data, keeping the current point, the subpath start and the control
// point of the last curve for the smooth curve commands.
class Flattener
{
public:
    explicit Flattener(QzanPathPoints &out) : m_out(out) {}

    void item(const QzanPathListItem &run)
    {
        const int command = run.command();
        if (command == QzanPathCommandTable::ClosePath) {
            closePath();
            return;
        }
        const std::vector<QzanNumber> &numbers = run.parameters();
        const std::size_t step = std::size_t(QzanPathCommandTable::command(command).parameterCount);
        if (step == 0)
            return;
        for (std::size_t first = 0; first + step <= numbers.size(); first += step) {
            // Taken afresh for each repetition and shared by the points within it. From (5, 5), a
            // relative line run 10 0 0 10 goes to (15, 5) and then (15, 15).
            const QPointF origin = run.isRelative() ? m_current : QPointF();
            const auto value = [&](std::size_t i) { return numbers[first + i].value(); };
            const auto point = [&](std::size_t i) { return origin + QPointF(value(i), value(i + 1)); };
            // Further pairs of a moveto are linetos.
            const bool moveTo = command == QzanPathCommandTable::MoveTo;
            if (moveTo && first == 0)
                this->moveTo(point(0));
            else if (moveTo)
                lineTo(point(0));
            else
                segment(command, origin, value, point);
            // Set after the segment is drawn, because reflectedControl needs the kind of the
            // previous one.
            m_lastKind = command;
        }
    }

    // Call once after the last run. The closing entry lets subpath i end where entry i + 1 begins:
    // moves at points 0 and 4, with 7 points in all, give 0, 4, 7.
    void finish() { m_out.subpathStarts.append(m_out.count); }

private:
    template <typename Value, typename Point>
    void segment(int command, const QPointF &origin, const Value &value, const Point &point)
    {
        switch (command) {
        case QzanPathCommandTable::LineTo:
            lineTo(point(0));
            break;
        case QzanPathCommandTable::HorizontalLineTo:
            // The origin is zero for an absolute run: from (10, 20), H 5 goes to (5, 20) and h 5
            // to (15, 20).
            lineTo(QPointF(origin.x() + value(0), m_current.y()));
            break;
        case QzanPathCommandTable::VerticalLineTo:
            lineTo(QPointF(m_current.x(), origin.y() + value(0)));
            break;
        case QzanPathCommandTable::CurveTo:
            cubicTo(point(0), point(2), point(4));
            break;
        case QzanPathCommandTable::SmoothCurveTo:
            cubicTo(reflectedControl(QzanPathCommandTable::CurveTo, QzanPathCommandTable::SmoothCurveTo), point(0),
                    point(2));
            break;
        case QzanPathCommandTable::QuadraticCurveTo:
            quadraticTo(point(0), point(2));
            break;
        case QzanPathCommandTable::SmoothQuadraticCurveTo:
            quadraticTo(reflectedControl(QzanPathCommandTable::QuadraticCurveTo,
                                         QzanPathCommandTable::SmoothQuadraticCurveTo),
                        point(0));
            break;
        case QzanPathCommandTable::ArcTo:
            arcTo(value(0), value(1), value(2), value(3) != 0, value(4) != 0, point(5));
            break;
        }
    }

    void write(const QPoint &p)
    {
        m_out.points.append(p);
        ++m_out.count;
    }

    void moveTo(const QPointF &p)
    {
        m_current = m_start = p;
        m_out.subpathStarts.append(m_out.count);
        lineTo(p);
    }

    void lineTo(const QPointF &p)
    {
        // The current point stays unrounded so that small relative steps add up: three steps of
        // 0.4 from 0 write 0, 1, 1, where rounded positions would never leave 0.
        m_current = p;
        m_out.vertexIndices.append(m_out.count);
        write(rounded(p));
    }

    void closePath()
    {
        m_out.vertexIndices.append(m_out.count);
        write(rounded(m_start));
        m_current = m_start;
        // item() returns early for a close, so the kind is set here; otherwise a smooth curve
        // after it could reflect an outdated control point.
        m_lastKind = QzanPathCommandTable::ClosePath;
    }

    // The first control point of a smooth curve: the last curve's second control point reflected in
    // the current point when the last segment was a curve of the same family, else the current point.
    QPointF reflectedControl(int plainKind, int smoothKind) const
    {
        // With the current point (20, 0) and last control (10, 10) the result is (30, -10).
        if (m_lastKind == plainKind || m_lastKind == smoothKind)
            return 2 * m_current - m_lastControl;
        return m_current;
    }

    template <typename Curve> void sampleCurve(const QPointF &end, Curve at)
    {
        for (int i = 1; i <= CurveSamples; ++i) {
            // The last sample is the given end itself, free of rounding errors from the curve
            // formula.
            const QPoint p = rounded(i == CurveSamples ? end : at(double(i) / CurveSamples));
            // Samples that round to the previous point are dropped. The count test keeps last()
            // off an empty list when a path opens with a curve.
            if (m_out.count == 0 || m_out.points.last() != p)
                write(p);
        }
        m_out.vertexIndices.append(m_out.count - 1);
        m_current = end;
    }

    void cubicTo(const QPointF &c1, const QPointF &c2, const QPointF &end)
    {
        const QPointF start = m_current;
        sampleCurve(end, [&](double t) { return cubicAt(start, c1, c2, end, t); });
        m_lastControl = c2;
    }

    void quadraticTo(const QPointF &c, const QPointF &end)
    {
        const QPointF start = m_current;
        sampleCurve(end, [&](double t) { return quadraticAt(start, c, end, t); });
        m_lastControl = c;
    }

    void arcTo(double rx, double ry, double rotation, bool largeArc, bool sweep, const QPointF &end)
    {
        // The arc's first point repeats its start, and equal neighbours stay, unlike in
        // sampleCurve.
        QVector<QPoint> arc;
        arcToPoints(arc, m_current.x(), m_current.y(), rx, ry, rotation, largeArc, sweep, end.x(), end.y(),
                    ArcPoints);
        for (const QPoint &p : arc)
            write(p);
        m_out.vertexIndices.append(m_out.count - 1);
        m_current = end;
    }

    QzanPathPoints &m_out;
    QPointF m_current;
    QPointF m_start;
    QPointF m_lastControl;
    int m_lastKind = QzanPathCommandTable::Unspecified;
};

} // namespace

namespace {

// Rounded and held within [low, high]; NaN (from a broken file) gives 0.
int roundWithin(double x, double low, double high)
{
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2. The clamp comes before the cast because
    // casting a double outside int's range is undefined.
    const double rounded = std::floor(x + 0.5);
    if (std::isnan(rounded))
        return 0;
    return static_cast<int>(std::clamp(rounded, low, high));
}

// The extent from the rounded start to a far edge held within the range. A start within the range
// keeps the extent's own rounding; a start held at the range's end measures to the held far edge.
int roundedExtent(double start, int roundedStart, double extent)
{
    // A start of 10.4 with extent 5.4 keeps 5, though the far edge 15.8 would round to 16 and give
    // 6. The limits are shifted so that start plus extent stays within the coordinate range.
    if (std::floor(start + 0.5) == roundedStart)
        return roundWithin(extent, -double(CoordinateLimit) - roundedStart, double(CoordinateLimit) - roundedStart);
    return roundToInt(start + extent) - roundedStart;
}

} // namespace

int roundToInt(double x)
{
    return roundWithin(x, -double(CoordinateLimit), double(CoordinateLimit));
}

QRect roundedBox(double x, double y, double width, double height)
{
    const int left = roundToInt(x);
    const int top = roundToInt(y);
    return QRect(left, top, roundedExtent(x, left, width), roundedExtent(y, top, height));
}

int32_t flattenPath(const QzanPathData &data, QzanPathPoints &out)
{
    out.clear();
    Flattener flattener(out);
    for (const auto &run : data.items())
        flattener.item(*run);
    flattener.finish();
    return QzanResult::Ok;
}

// Converts the SVG endpoint form of an arc to centre, start angle and swept angle, then samples
// it. From (0, 0) to (10, 0) with radii 10, no rotation, largeArc false and sweep true, the centre
// is (5, 8.66), theta1 is -120 degrees and delta 60. A count of 0 or less gives an empty list.
bool arcToPoints(QVector<QPoint> &points, double x0, double y0, double rx, double ry, double rotationDegrees,
                 bool largeArc, bool sweep, double x1, double y1, int n)
{
    points.resize(std::max(n, 0));
    if (n <= 0)
        return true;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // The centre form is undefined for these; a line (or a point) is what the arc degenerates to.
    if (rx == 0 || ry == 0 || (x0 == x1 && y0 == y1)) {
        for (int i = 0; i < n; ++i) {
            // A single point lands on the end, which also avoids dividing by zero.
            const double t = n == 1 ? 1.0 : double(i) / (n - 1);
            points[i] = rounded(QPointF(x0 + t * (x1 - x0), y0 + t * (y1 - y0)));
        }
        return true;
    }
    const double phi = std::fmod(rotationDegrees, 360.0) * DegreesToRadians;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx2 = (x0 - x1) / 2;
    const double dy2 = (y0 - y1) / 2;
    const double x1p = cosPhi * dx2 + sinPhi * dy2;
    const double y1p = -sinPhi * dx2 + cosPhi * dy2;
    // Above 1, the radii cannot span the chord and are scaled until they just do: for a chord of
    // 10 and radii 2, lambda is 6.25 and the radii become 5.
    const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    const double numerator = rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p;
    const double denominator = rx2 * y1p * y1p + ry2 * x1p * x1p;
    // After scaling, the numerator is 0 in theory but may round slightly negative, which sqrt
    // would turn into NaN.
    double factor = std::sqrt(std::max(0.0, numerator / denominator));
    // Two ellipse centres fit the chord; the sign picks the one that suits both flags.
    if (largeArc == sweep)
        factor = -factor;
    const double cxp = factor * rx * y1p / ry;
    const double cyp = factor * -ry * x1p / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (x0 + x1) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (y0 + y1) / 2;

    const double ux = (x1p - cxp) / rx;
    const double uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx;
    const double vy = (-y1p - cyp) / ry;
    const double uLength = std::hypot(ux, uy);
    double theta1 = clampedAcos(ux / uLength);
    if (uy < 0)
        theta1 = -theta1;
    double delta = clampedAcos((ux * vx + uy * vy) / (uLength * std::hypot(vx, vy)));
    if (uy < 0)
        delta = -delta;
    // acos gives the short way round; a large arc takes the rest, so 60 degrees becomes 300.
    if (largeArc && std::abs(delta) < kPi)
        delta = std::copysign(2 * kPi - std::abs(delta), delta);
    // Direction comes from sweep alone: rising angles when set, falling when not.
    delta = sweep ? std::abs(delta) : -std::abs(delta);

    const auto at = [&](double t) {
        return rounded(QPointF(cx + rx * cosPhi * std::cos(t) - ry * sinPhi * std::sin(t),
                               cy + rx * sinPhi * std::cos(t) + ry * cosPhi * std::sin(t)));
    };
    for (int i = 0; i < n - 1; ++i)
        points[i] = at(theta1 + i * delta / n);
    // Set at the full angle, outside the loop's stepping, so that the polyline reaches the end
    // point.
    points[n - 1] = at(theta1 + delta);
    return true;
}

// The range differs from atan2: (0, 0) to (-1, -1) gives 225 degrees in radians, not -135. Equal
// points give kPi.
double lineAngle(double ax, double ay, double bx, double by)
{
    const double dy = by - ay;
    if (dy == 0)
        return ax < bx ? 0 : kPi;
    const double dx = bx - ax;
    if (dx == 0)
        return ay < by ? kPi / 2 : -kPi / 2;
    const double angle = std::asin(dy / std::sqrt(dx * dx + dy * dy));
    return dx < 0 ? kPi - angle : angle;
}

double lineAngleDegrees(const QPoint &a, const QPoint &b)
{
    return lineAngle(a.x(), a.y(), b.x(), b.y()) * RadiansToDegrees;
}

// Sums unit vectors, so a longer segment has no more weight and a zero-length one leaves the
// direction to the other. Directions (1, 0) and (0, 1) give 45 degrees, in radians.
double bisectorAngle(const QPoint &a, const QPoint &b, const QPoint &c)
{
    const auto unit = [](const QPoint &from, const QPoint &to) {
        const QPointF d = QPointF(to) - QPointF(from);
        const double length = std::hypot(d.x(), d.y());
        return length > 0 ? d / length : QPointF();
    };
    const QPointF sum = unit(a, b) + unit(b, c);
    // A line that doubles back sums to nearly zero and has no usable direction, so the
    // perpendicular to the first segment is taken.
    if (std::hypot(sum.x(), sum.y()) < 1e-9)
        return lineAngle(a.x(), a.y(), b.x(), b.y()) + kPi / 2;
    return std::atan2(sum.y(), sum.x());
}

double bisectorAngleDegrees(const QPoint &a, const QPoint &b, const QPoint &c)
{
    return bisectorAngle(a, b, c) * RadiansToDegrees;
}

// Points (0, 0), (3, 4), (3, 10) give totals 0, 5, 11. False means fewer than two points, too few
// for pointAtDistance.
bool computePathDistances(const QVector<QPoint> &points, int n, QVector<double> &distances)
{
    n = std::clamp(n, 0, int(points.size()));
    distances.resize(n);
    for (int i = 0; i < n; ++i) {
        const QPointF step = i == 0 ? QPointF() : QPointF(points[i]) - QPointF(points[i - 1]);
        distances[i] = i == 0 ? 0 : distances[i - 1] + std::hypot(step.x(), step.y());
    }
    return n > 1;
}

// Finds the first total above d and interpolates in the segment ending there. With totals 0, 5, 11
// and d = 8, the segment from (3, 4) to (3, 10) gives (3, 7) and angle kPi / 2. A negative d, or
// one at or past the full length, returns false and leaves the outputs alone.
bool pointAtDistance(const QVector<QPoint> &points, const QVector<double> &distances, int n, double d, double &x,
                     double &y, double &angle)
{
    n = std::min({n, int(points.size()), int(distances.size())});
    if (n <= 1)
        return false;
    for (int i = 0; i < n; ++i) {
        const double c = distances[i];
        if (!(d < c))
            continue;
        if (i == 0)
            return false;
        const double b = distances[i - 1];
        const QPoint &p = points[i - 1];
        const QPoint &q = points[i];
        // Here b <= d < c, so the divisor is above 0; repeated points, whose totals are equal,
        // have been passed over.
        x = (q.x() * (d - b) + p.x() * (c - d)) / (c - b);
        y = (q.y() * (d - b) + p.y() * (c - d)) / (c - b);
        angle = lineAngle(p.x(), p.y(), q.x(), q.y());
        return true;
    }
    return false;
}

// Both "url(#arrow)" and "#arrow" become "arrow". Text with neither form is just trimmed, and
// without a closing bracket the rest of the text is kept.
void parseUrlReference(QString &text)
{
    if (text.isEmpty())
        return;
    text = text.trimmed();
    const QLatin1String url("url(");
    const int open = text.indexOf(url);
    if (open >= 0) {
        text = text.mid(open + url.size());
        const int close = text.indexOf(QLatin1Char(')'));
        if (close >= 0)
            text.truncate(close);
    }
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
}

} // namespace QzanPathGeometry
