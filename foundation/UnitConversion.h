#pragma once

// Conversions between the display units of each quantity. Every function takes the value, the unit
// indices and a decimals count: -1 (or any negative count) leaves the result unrounded, otherwise it is
// rounded with roundToDecimals. An index outside a quantity's table leaves the value unchanged.
//
// Internal units: length mm, distance m, mass g, velocity m/s, acceleration m/s^2, angle rad, force N,
// pressure mm Hg, temperature degree Celsius.

// Unit indices of each quantity.
namespace LengthUnit {
enum : int { Inch = 0, Millimeter = 1, Foot = 2, Meter = 3, Mile = 4, Kilometer = 5, Centimeter = 6, Gee = 7 };
}
namespace MassUnit {
enum : int { Ounce = 0, Pound = 1, Gram = 2, Kilogram = 3 };
}
namespace VelocityUnit {
enum : int { FootPerSecond = 0, MilePerHour = 1, MeterPerSecond = 2, KilometerPerHour = 3, Mach = 4 };
}
namespace AngleUnit {
enum : int { Degree = 0, Radian = 1 };
}
namespace TemperatureUnit {
enum : int { Fahrenheit = 0, Celsius = 1, Kelvin = 2 };
}
namespace ForceUnit {
enum : int { Newton = 0, PoundForce = 1 };
}
namespace PressureUnit {
enum : int { Bar = 0, Millibar = 1, Pascal = 2, MillimeterHg = 3, InchHg = 4 };
}
namespace DensityUnit {
enum : int { PoundPerCubicFoot = 0, KilogramPerCubicMeter = 1, GramPerCubicCentimeter = 2 };
}
namespace LinearDensityUnit {
enum : int { GramPerMillimeter = 0, GramPerCentimeter = 1, OuncePerInch = 2 };
}
namespace SurfaceDensityUnit {
enum : int { GramPerSquareCentimeter = 0, OuncePerSquareInch = 1 };
}

// Constants of the conversion rules.
namespace UnitConstant {
constexpr double standardGravity = 9.80665;     // m/s^2 per g
constexpr double speedOfSound = 340.294;        // m/s per Mach
constexpr double degreesToRadians = 0.017453293;
constexpr double radiansToDegrees = 57.295779;
constexpr double fahrenheitToCelsius = 0.5555555555555556;
constexpr double celsiusToFahrenheit = 1.8;
constexpr double fahrenheitOffset = 32;
constexpr double kelvinOffset = 273.15;
} // namespace UnitConstant

// The form every quantity's conversion shares, so that a binder can hold any of them.
using UnitConvertFunction = double (*)(double value, int from, int to, int decimals);

double convertLength(double value, int from, int to, int decimals);
double convertAcceleration(double value, int from, int to, int decimals); // length units per s^2, 7 = g
double convertArea(double value, int from, int to, int decimals);         // squares of the length units
double convertMass(double value, int from, int to, int decimals);
double convertVelocity(double value, int from, int to, int decimals); // Mach is never rounded
double convertAngle(double value, int from, int to, int decimals);
double convertTemperature(double value, int from, int to, int decimals);
double convertForce(double value, int from, int to, int decimals);
double convertPressure(double value, int from, int to, int decimals);
double convertDensity(double value, int from, int to, int decimals);
double convertLinearDensity(double value, int from, int to, int decimals);
double convertSurfaceDensity(double value, int from, int to, int decimals);
double convertMomentOfInertia(double value, int massFrom, int lengthFrom, int massTo, int lengthTo, int decimals);
