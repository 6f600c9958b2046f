#include "sim6dof/KernelVector.h"

#include <cmath>

double vectorLength(const Vector3 &v)
{
    return std::sqrt(vectorDot(v, v));
}

Vector3 vectorNormalised(const Vector3 &v)
{
    const double length = vectorLength(v);
    return length > 0 ? v / length : Vector3();
}

Vector3 vectorScaledTo(const Vector3 &v, double length)
{
    const double own = vectorLength(v);
    return own > 0 ? v * (length / own) : Vector3();
}

double vectorAngle(const Vector3 &a, const Vector3 &b)
{
    if (isZero(a) || isZero(b))
        return 0;
    // Accurate near 0 and π too, where the arc cosine of the dot product loses half its digits.
    return std::atan2(vectorLength(vectorCross(a, b)), vectorDot(a, b));
}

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
    if (s < 0)
        norm = -norm;
    s /= norm;
    x /= norm;
    y /= norm;
    z /= norm;
    const Vector3 turned{
        (1 - 2 * (y * y + z * z)) * w.x + 2 * (x * y - z * s) * w.y + 2 * (x * z + y * s) * w.z,
        2 * (x * y + z * s) * w.x + (1 - 2 * (x * x + z * z)) * w.y + 2 * (y * z - x * s) * w.z,
        2 * (x * z - y * s) * w.x + 2 * (y * z + x * s) * w.y + (1 - 2 * (x * x + y * y)) * w.z};
    return vectorScaledTo(turned, length);
}
