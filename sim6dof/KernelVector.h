#pragma once

#include "foundation/NumericHelpers.h"
#include "foundation/UnitConversion.h"

#include <cmath>

// Three-vectors of the flight engine and the operations every physics file uses. Vectors are
// earth-centred, earth-fixed cartesian (x toward latitude 0 / longitude 0, z toward the north pole);
// angles inside vector work are radians.

namespace KernelConst {
constexpr double degToRad = 0.017453292519943334;
constexpr double radToDeg = 57.295779513082195;
} // namespace KernelConst

struct Vector3
{
    double x = 0;
    double y = 0;
    double z = 0;
};

inline Vector3 vectorAdd(const Vector3 &a, const Vector3 &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 vectorSubtract(const Vector3 &a, const Vector3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 vectorScale(double s, const Vector3 &v) { return {s * v.x, s * v.y, s * v.z}; }
inline double vectorDot(const Vector3 &a, const Vector3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 vectorCross(const Vector3 &a, const Vector3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double vectorLength(const Vector3 &v) { return std::sqrt(vectorDot(v, v)); }
inline void vectorZero(Vector3 &v) { v = Vector3(); }
inline bool isZero(const Vector3 &v) { return v.x == 0 && v.y == 0 && v.z == 0; }

inline Vector3 operator+(const Vector3 &a, const Vector3 &b) { return vectorAdd(a, b); }
inline Vector3 operator-(const Vector3 &a, const Vector3 &b) { return vectorSubtract(a, b); }
inline Vector3 operator-(const Vector3 &v) { return {-v.x, -v.y, -v.z}; }
inline Vector3 operator*(double s, const Vector3 &v) { return vectorScale(s, v); }
inline Vector3 operator*(const Vector3 &v, double s) { return vectorScale(s, v); }
inline Vector3 operator/(const Vector3 &v, double s) { return {v.x / s, v.y / s, v.z / s}; }
inline Vector3 &operator+=(Vector3 &a, const Vector3 &b) { return a = vectorAdd(a, b); }
inline Vector3 &operator-=(Vector3 &a, const Vector3 &b) { return a = vectorSubtract(a, b); }

// v with length 1; a zero vector stays zero.
inline Vector3 vectorNormalised(const Vector3 &v)
{
    const double length = vectorLength(v);
    return length > 0 ? v / length : Vector3();
}
// v with the given length in its own direction; a zero vector stays zero.
inline Vector3 vectorScaledTo(const Vector3 &v, double length)
{
    const double own = vectorLength(v);
    return own > 0 ? v * (length / own) : Vector3();
}
// The angle between a and b (rad): 0 when either is zero, pi for opposite vectors. Accurate near 0
// and π too, where the arc cosine of the dot product loses half its digits.
inline double vectorAngle(const Vector3 &a, const Vector3 &b)
{
    if (isZero(a) || isZero(b))
        return 0;
    return std::atan2(vectorLength(vectorCross(a, b)), vectorDot(a, b));
}
// v turned right-handed about axis by angleRad, its length kept; v unchanged for a zero v or axis.
Vector3 rotateAboutAxis(const Vector3 &v, const Vector3 &axis, double angleRad);
