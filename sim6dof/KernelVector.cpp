/*
 * Turns vectors about an arbitrary axis with a unit quaternion built from the half angle.
 */
#include "sim6dof/KernelVector.h"

#include <cmath>

Vector3 rotateAboutAxis(const Vector3 &v, const Vector3 &axis, double angleRad)
{
    const double length = vectorLength(v);
    const double axisLength = vectorLength(axis);
    if (length * axisLength == 0)
        return v;
    const Vector3 u = axis / axisLength;
    const Vector3 w = v / length;
    const double half = angleRad / 2;
    double s = std::cos(half);
    double x = std::sin(half) * u.x;
    double y = std::sin(half) * u.y;
    double z = std::sin(half) * u.z;
    double norm = std::sqrt(s * s + x * x + y * y + z * z);
    // Negating all four parts gives the same turn: the matrix uses only their products.
    if (s < 0)
        norm = -norm;
    s /= norm;
    x /= norm;
    y /= norm;
    z /= norm;
    // A quarter turn about z has s = z = 0.707, taking (1, 0, 0) to (0, 1, 0).
    const Vector3 turned{
        (1 - 2 * (y * y + z * z)) * w.x + 2 * (x * y - z * s) * w.y + 2 * (x * z + y * s) * w.z,
        2 * (x * y + z * s) * w.x + (1 - 2 * (x * x + z * z)) * w.y + 2 * (y * z - x * s) * w.z,
        2 * (x * z - y * s) * w.x + 2 * (y * z + x * s) * w.y + (1 - 2 * (x * x + y * y)) * w.z};
    return vectorScaledTo(turned, length);
}
