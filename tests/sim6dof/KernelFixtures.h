#pragma once

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"

#include <QTest>

#include <cmath>

// Small bodies and sites for the kernel's tests.
namespace kernelfixture {

// The unit vectors east, north and up of the geodetic frame at a latitude and longitude, written
// from their textbook definitions (independent of the kernel's own local directions).
struct LocalFrame
{
    Vector3 east;
    Vector3 north;
    Vector3 up;
};

inline LocalFrame localFrame(double latitudeDeg, double longitudeDeg)
{
    const double phi = latitudeDeg * M_PI / 180;
    const double lambda = longitudeDeg * M_PI / 180;
    LocalFrame frame;
    frame.east = {-std::sin(lambda), std::cos(lambda), 0};
    frame.north = {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
    frame.up = {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
    return frame;
}

inline Vector3 positionAt(double latitudeDeg, double longitudeDeg, double heightM)
{
    GeodesyState geodesy;
    return geodesy.positionFromGeodetic(latitudeDeg, longitudeDeg, heightM);
}

// A 1 kg body of 50 mm diameter and 20 calibers, standing upright at a site, axis up, lateral
// axis east, with air of sea level; no tables, motors or fins.
inline FlightBody uprightBody(double latitudeDeg = 35, double longitudeDeg = -106, double heightM = 1000)
{
    const LocalFrame frame = localFrame(latitudeDeg, longitudeDeg);
    FlightBody body;
    FlightBodyState &s = body.state;
    s.positionM = positionAt(latitudeDeg, longitudeDeg, heightM);
    s.axisDirection = frame.up;
    s.lateralAxis = frame.east;
    s.normalAxis = vectorCross(frame.up, frame.east);
    s.massKg = 1;
    s.airDensityKgM3 = 1.225;
    s.airPressurePa = 101325;
    s.airTemperatureK = 288.15;
    s.speedOfSoundMs = 340.29;
    body.referenceDiameterM = 0.05;
    body.referenceAreaM2 = M_PI * 0.05 * 0.05 / 4;
    body.bodyLengthCal = 20;
    body.inertiaXXKgM2 = 0.0003;
    body.inertiaYYKgM2 = 0.1;
    body.inertiaZZKgM2 = 0.1;
    body.dragMultiplier = 1;
    body.normalForceMultiplier = 1;
    body.cgTable.appendPoint(0, 12);
    body.cgTable.appendPoint(10, 12);
    return body;
}

inline void setConstantTable(GridTable3 &table, double c0, double c1 = 0, double c2 = 0)
{
    table.clear();
    table.appendPoint(0, c0, c1, c2);
    table.appendPoint(100, c0, c1, c2);
}

inline void setConstantWind(LaunchConditions &conditions, double fromDeg, double speedMs)
{
    conditions.windDirectionTable.clear();
    conditions.windSpeedTable.clear();
    conditions.windDirectionTable.appendPoint(0, fromDeg);
    conditions.windDirectionTable.appendPoint(100000, fromDeg);
    conditions.windSpeedTable.appendPoint(0, speedMs);
    conditions.windSpeedTable.appendPoint(100000, speedMs);
}

constexpr int kFlying = FlightStateBit::LiftedOff | FlightStateBit::GuideCleared;

// Rows of launch sites 0.001 degrees (111.7 m) from a pole, with the direction of a wind that blows
// toward that pole: columns siteLatitudeDeg and fromDeg.
inline void addSitesBesideThePoles()
{
    QTest::addColumn<double>("siteLatitudeDeg");
    QTest::addColumn<double>("fromDeg");
    QTest::newRow("north pole") << 89.999 << 180.0;
    QTest::newRow("south pole") << -89.999 << 0.0;
}

// Angular momentum (earth-fixed) from the principal moments along the body axes.
inline Vector3 angularMomentum(const FlightBody &body)
{
    const FlightBodyState &s = body.state;
    const Vector3 &w = s.angularVelocityRadS;
    return s.axisDirection * (body.inertiaXXKgM2 * vectorDot(w, s.axisDirection))
           + s.lateralAxis * (body.inertiaYYKgM2 * vectorDot(w, s.lateralAxis))
           + s.normalAxis * (body.inertiaZZKgM2 * vectorDot(w, s.normalAxis));
}

} // namespace kernelfixture
