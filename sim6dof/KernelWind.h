#pragma once

#include "sim6dof/KernelVector.h"

struct FlightBody;
struct LaunchConditions;

// The wind and the air's flow over a body.

// The air's velocity (m/s) at a position, from the wind table at its geodetic height, level there;
// its direction is taken on the compass of the launch site, so that it keeps it over the whole
// flight, across a pole too: a wind from direction 0 (north) blows toward the site's south. Empty
// tables give no wind.
Vector3 windAt(const Vector3 &positionM, const LaunchConditions &conditions);

// The flow of the air over a body, formed once per evaluation of its forces.
struct Airflow
{
    Vector3 windMs;
    Vector3 airVelocityMs;        // velocity − wind
    double airspeedMs = 0;
    double machNumber = 0;
    double angleOfAttackDeg = 0;  // 0 … 180
    double foldedAngleDeg = 0;    // 180 − α above 90
    double dynamicPressurePa = 0;
};

Airflow airflowAt(const FlightBody &body, const LaunchConditions &conditions);
// α folded into 0 … 90 degrees.
double foldedAngle(double angleOfAttackDeg);
double machNumber(const FlightBody &body, const LaunchConditions &conditions);
double angleOfAttack(const FlightBody &body, const LaunchConditions &conditions);
