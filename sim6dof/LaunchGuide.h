#pragma once

#include "sim6dof/KernelVector.h"

class GeodesyState;
struct FlightBody;
struct LaunchConditions;

// The launch guide (rod or rail): a straight line from its base point along its direction, which
// holds the rocket until it has travelled the guide's length.

struct GuideGeometry
{
    Vector3 baseM;     // earth-fixed
    Vector3 direction; // unit, toward the top of the guide
};

// A guide that leans guideElevationDeg from the vertical toward north, turned clockwise (seen from
// above) by guideAzimuthDeg; a guide that drifts with the wind has moved its base by the wind at
// the base over the flight time.
GuideGeometry guideGeometry(GeodesyState &geodesy, const LaunchConditions &conditions, double flightTimeS);

// The body at the base of the guide, its axis along it, moving at the start velocity (plus the
// wind for a drifting guide) and rolling at the start roll rate; no acceleration.
void placeOnGuide(FlightBody &body, const GuideGeometry &guide, const LaunchConditions &conditions,
                  double startRollRateDegS);

// How far (m) a position lies up the guide from its base: below 0 under the start.
double travelAlongGuideM(const GuideGeometry &guide, const Vector3 &positionM);

// While the guide still holds the rocket: it has travelled less than the guide's length, and no more
// than 5 s have passed since it last rested on its pad (a motor lit late, a stage lit on the pad, a
// rocket that rose on part of its thrust and settled back, waits at rest without using up the
// guide's time). The pad holds it for its first centimetre whatever the guide's length, and a rocket
// at its start rests on it whatever the time: without the thrust to lift it, it stays on the pad.
bool isHeldByGuide(double travelledM, double guideLengthM, double sinceLastRestS);

// How far along the guide (m), and how fast along it (m/s), the rounding of the earth-fixed
// coordinates may move a rocket at rest: the guide's tolerance.
constexpr double kGuideToleranceM = 1e-6;

// The rocket stands at the guide's start, not moving up it, each within the guide's tolerance.
bool isOnPad(const FlightBody &body, const GuideGeometry &guide, const LaunchConditions &conditions);

// The pad stops a rocket that has come back down the guide to its start: it rests there, moving
// only as the guide does. False, and nothing changed, when it is not on the pad (isOnPad).
bool stopOnPad(FlightBody &body, const GuideGeometry &guide, const LaunchConditions &conditions);

// The travel (m) at which the guide's hold next changes, for a rocket that has travelled
// travelledM: the end of its first centimetre, then the end of the guide.
double nextGuideChangeM(double travelledM, double guideLengthM);
// The travel (m) at which the guide's hold last changed below a rocket that has travelled
// travelledM: the end of its first centimetre once past it, else the pad at the guide's start.
double lastGuideChangeM(double travelledM);
// The time (s) in which a rocket moving at speedMs, accelerating at accelerationMs2, covers
// distanceM (> 0) in its direction of travel; +infinity when it never does.
double timeToTravelS(double distanceM, double speedMs, double accelerationMs2);
// How long after its last rest on the pad the guide holds a rocket at most.
double guideTimeLimitS();

// Replaces the forces by their guided form: no normal force; the weight's component along the
// guide from the first step; no drag before the rocket has moved 1 cm; the thrust of all motors as
// the first motor's thrust along the axis, acting at the centre of gravity. Before the rocket has
// moved beyond the guide's tolerance (or below its start), the pad carries the weight the thrust does
// not lift: the force along the guide is never below 0, and exactly 0 while the pad holds it.
// Returns the aligned thrust (N).
// dragTravelM: the travel that decides whether the drag acts, when not the rocket's own (a step that
// ends at the first centimetre holds the drag it started with).
double applyGuidedForces(FlightBody &body, const GuideGeometry &guide, const LaunchConditions &conditions,
                         double travelledM);
double applyGuidedForces(FlightBody &body, const GuideGeometry &guide, const LaunchConditions &conditions,
                         double travelledM, double dragTravelM);
