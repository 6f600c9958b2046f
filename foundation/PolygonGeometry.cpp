/*
 * Treats a flat array of x, y pairs as an outline and derives area, centroid and polar radius of
 * gyration from it. The centroid and gyration code splits the outline into a fan of triangles
 * around point 0 and adds them with signed areas, so the parts a concave outline counts too much
 * cancel out. The gyration needs the centroid first and then walks the same fan again. The
 * remaining functions clean, measure or move the points in place, or compute regular n-gons from a
 * diameter.
 */
#include "foundation/PolygonGeometry.h"

#include "foundation/NumericHelpers.h"
#include "foundation/PlaneGeometry.h"

#include <cmath>

namespace {

// An absolute area in the squared unit of the points; it does not scale with the size of the
// figure.
const double kNegligibleTriangleArea = 1e-6;

double px(const double *points, int i) { return points[2 * i]; }
double py(const double *points, int i) { return points[2 * i + 1]; }

// Signed area of the fan triangle (P0, P[i-1], P[i]); positive when counter-clockwise.
double fanTriangleArea(const double *points, int i)
{
    // For (0,0), (1,0), (0,1) only x1 * y2 = 1 remains, which gives +0.5; with the last two points
    // swapped the result is -0.5.
    const double x0 = px(points, 0), y0 = py(points, 0);
    const double x1 = px(points, i - 1), y1 = py(points, i - 1);
    const double x2 = px(points, i), y2 = py(points, i);
    return (x1 * y2 + y1 * x0 + y0 * x2 - y0 * x1 - y1 * x2 - y2 * x0) / 2;
}

void fanTriangleMean(const double *points, int i, double *mean)
{
    mean[0] = (px(points, 0) + px(points, i - 1) + px(points, i)) / 3;
    mean[1] = (py(points, 0) + py(points, i - 1) + py(points, i)) / 3;
}

bool withinTolerance(const double *points, int i, int j, double tolerance)
{
    return std::fabs(px(points, i) - px(points, j)) < tolerance && std::fabs(py(points, i) - py(points, j)) < tolerance;
}

} // namespace

double polygonArea(const double *points, int count)
{
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        // The modulo joins the last point to the first, so the outline need not repeat its first
        // point.
        const int next = (i + 1) % count;
        sum += py(points, next) * px(points, i) - py(points, i) * px(points, next);
    }
    return std::fabs(sum) * 0.5;
}

double polygonCentroid(const double *points, int count, double *centroid, double *area)
{
    centroid[0] = 0;
    centroid[1] = 0;
    *area = 0;
    if (count < 3)
        return 0;
    double total = 0;
    for (int i = 2; i < count; ++i) {
        const double s = fanTriangleArea(points, i);
        total += s;
        // A triangle without area, for instance from collinear points, adds nothing to the
        // weighted sums.
        if (s == 0)
            continue;
        double mean[2];
        fanTriangleMean(points, i, mean);
        centroid[0] += s * mean[0];
        centroid[1] += s * mean[1];
    }
    // The sums carry the sign of the orientation, and dividing by the signed total removes it. The
    // absolute value is therefore taken only afterwards.
    if (total != 0) {
        centroid[0] /= total;
        centroid[1] /= total;
    }
    *area = std::fabs(total);
    return centroid[0];
}

double polygonSectionProperties(const double *points, int count)
{
    double centroid[2];
    double area;
    polygonCentroid(points, count, centroid, &area);
    if (area == 0)
        return 0;
    double sum = 0;
    for (int i = 2; i < count; ++i) {
        const double s = fanTriangleArea(points, i);
        if (std::fabs(s) < kNegligibleTriangleArea)
            continue;
        const double k = trianglePolarGyration(px(points, 0), py(points, 0), px(points, i - 1), py(points, i - 1),
                                               px(points, i), py(points, i));
        double mean[2];
        fanTriangleMean(points, i, mean);
        // Parallel axis theorem: k * k is the triangle's share about its own centroid, and d * d
        // moves it to the centroid of the whole figure.
        const double d = pointDistance(mean[0], mean[1], centroid[0], centroid[1]);
        sum += (k * k + d * d) * s;
    }
    // A clockwise outline sums negative areas.
    return std::sqrt(std::fabs(sum) / area);
}

double trianglePolarGyration(double xA, double yA, double xB, double yB, double xC, double yC)
{
    // J / A about the centroid is the sum of the squared sides over 36.
    const double ab = square(xB - xA) + square(yB - yA);
    const double bc = square(xC - xB) + square(yC - yB);
    const double ca = square(xA - xC) + square(yA - yC);
    // Sides 3, 4 and 5 give sqrt((9 + 16 + 25) / 36), about 1.18.
    return std::sqrt((ab + bc + ca) / 36);
}

int removeDuplicatePoints(double *points, int count, double tolerance)
{
    int n = count;
    int i = 1;
    while (i < n) {
        // After a removal i stays put, so the point that moved up is compared with the last kept
        // one. With tolerance 0.1, x values 0, 0.05, 0.12 on one level become 0, 0.12. The test is
        // strict, so tolerance 0 removes nothing.
        if (withinTolerance(points, i, i - 1, tolerance)) {
            for (int j = i; j < n - 1; ++j) {
                points[2 * j] = points[2 * (j + 1)];
                points[2 * j + 1] = points[2 * (j + 1) + 1];
            }
            --n;
        } else {
            ++i;
        }
    }
    // Without n > 1 a single remaining point would match itself and the count would drop to 0.
    if (n > 1 && withinTolerance(points, n - 1, 0, tolerance))
        --n;
    return n;
}

void pointsBoundingBox(const double *points, int count, double *minX, double *maxX, double *minY, double *maxY)
{
    if (!points || count <= 0) {
        *minX = *maxX = *minY = *maxY = 0;
        return;
    }
    *minX = *minY = 1e12;
    *maxX = *maxY = -1e12;
    for (int i = 0; i < count; ++i) {
        *minX = std::fmin(*minX, px(points, i));
        *maxX = std::fmax(*maxX, px(points, i));
        *minY = std::fmin(*minY, py(points, i));
        *maxY = std::fmax(*maxY, py(points, i));
    }
}

void scalePoints(double *points, int count, double factor, bool flipY)
{
    if (!points || count <= 0)
        return;
    if (factor != 0) {
        for (int i = 0; i < 2 * count; ++i)
            points[i] *= factor;
    }
    double minX, maxX, minY, maxY;
    // The box is measured after scaling because a negative factor swaps minimum and maximum.
    pointsBoundingBox(points, count, &minX, &maxX, &minY, &maxY);
    for (int i = 0; i < count; ++i) {
        points[2 * i] -= minX;
        points[2 * i + 1] -= minY;
    }
    if (!flipY)
        return;
    // The minimum is now 0, so maxY - y mirrors within the box: y values 2 and 5 have become 0 and
    // 3 and end as 3 and 0.
    pointsBoundingBox(points, count, &minX, &maxX, &minY, &maxY);
    for (int i = 0; i < count; ++i)
        points[2 * i + 1] = maxY - points[2 * i + 1];
}

double regularPolygonArea(double d, int n)
{
    if (n <= 0)
        return 0;
    // n triangles with two sides d / 2 and the angle 2 pi / n between them: d = 2, n = 4 gives 1 *
    // 4 * 0.5 = 2.
    return std::sin(QzanConst::twoPi / n) * (square(d / 2) * n) * 0.5;
}

double regularPrismVolume(double d, int n, double length)
{
    return regularPolygonArea(d, n) * length;
}
