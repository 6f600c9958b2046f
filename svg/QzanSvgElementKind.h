#pragma once

#include <cstdint>

// The element kind code that each element class stores and the player switches on.
namespace QzanSvgElementKind {
enum : int32_t {
    Base = 0,
    Circle = 1,
    ClipPath = 2,
    Defs = 3,
    Ellipse = 4,
    Group = 5,
    Image = 6,
    Line = 7,
    Marker = 8,
    Path = 9,
    Polygon = 10,
    Polyline = 11,
    Rect = 12,
    Svg = 14,
    Symbol = 15,
    Text = 16,
    TextPath = 17,
    Tref = 18,
    Tspan = 19,
    Use = 20,
    LinearGradient = 21,
    RadialGradient = 22,
    Stop = 23,
};
}
