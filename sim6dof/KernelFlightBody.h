#pragma once

#include "sim6dof/KernelGridTable.h"
#include "sim6dof/KernelVector.h"

#include <QVector>

#include <algorithm>
#include <limits>
#include <type_traits>

// The plain records the flight engine flies from: a body's state, its bound inputs, its motors and
// fin sets, and the launch conditions. SI units throughout; stations along a body are calibers of
// its reference diameter, measured from the nose tip. A binding step fills them once per
// simulation; nothing here reads a design element or a setting.

// Bits of the flight's state that the physics reads (the controller keeps the others).
namespace FlightStateBit {
enum : int {
    LiftedOff = 0x1,    // the rocket has moved from its start point
    GuideCleared = 0x2, // the rocket has left the launch guide
};
}

constexpr int kMaxMotorsPerBody = 16;
constexpr int kFinSetsPerBody = 5;

// Perturbation factors are never allowed below this, so a perturbed mass or inertia stays positive.
constexpr double kMinimumPerturbationFactor = 0.05;
// The factor 1 + change of a perturbed quantity, at least kMinimumPerturbationFactor.
inline double perturbationFactor(double change)
{
    return std::max(kMinimumPerturbationFactor, 1 + change);
}

// Thrust of one motor over the time since it fired: straight lines between the points, rising
// from 0 at time 0 to the first point, 0 from the last point on. Bound once, shared by the bodies
// that carry the motor and never changed during a flight.
struct ThrustCurve
{
    QVector<double> timeS; // ascending
    QVector<double> thrustN;
};

// One motor loadout as the physics sees it.
struct FlightMotor
{
    const ThrustCurve *curve = nullptr; // not owned; none: the motor gives no thrust
    int curveCursor = 0;                // curve segment of the last look-up; moves forward only
    int mountSerialNo = 0;              // the motor mount it sits in
    double totalImpulseNs = 0;          // of the motor record

    double ignitionTimeS = 0;  // flight time at which the loadout ignites
    double ignitionDelayS = 0; // the loadout's own delay after its ignition time
    double specificImpulseS = 0;
    double nozzleExitAreaM2 = 0;
    double lateralOffsetM = 0; // thrust point off the axis, along the lateral axis
    double normalOffsetM = 0;  // and along the normal axis
    // Thrust direction in body axes (axial, lateral, normal); 1, 0, 0 thrusts along the axis.
    double thrustAxial = 1;
    double thrustLateral = 0;
    double thrustNormal = 0;
    // The mount's own turns: the axis turned about y, then about x, gives its thrust direction.
    double mountAboutYRad = 0;
    double mountAboutXRad = 0;
    double propellantMassKg = 0; // remaining; the step burns it

    // Written by computeThrust.
    double massFlowRateKgS = 0;
    double thrustMagnitudeN = 0;
    Vector3 thrustPointM;
    Vector3 thrustN;
};

// The cosines and sines of a fin set's cant and of the spacing of its fins, as last formed (for the
// cant and number of fins they were formed for).
struct FinAngles
{
    double cantDeg = std::numeric_limits<double>::quiet_NaN();
    int finCount = 0;
    double cantCos = 1;
    double cantSin = 0;
    double spacingCos = 1;
    double spacingSin = 0;
};

// One fin set; a set with finCount 0 or less takes no part in the flight.
struct FinSet
{
    int finCount = 0; // fins spaced evenly around the body
    int serialNo = 0;
    double stationCal = 0;       // fin centre of pressure along the body
    double radialStationCal = 0; // fin centre of pressure from the axis
    double rollRadiusCal = 0;    // where a fin's rotation meets the air as over its span: √(∫c·y² dy / ∫c dy)
    double areaRatio = 0;        // one fin's area over the body's reference area
    double cantAngleDeg = 0;
    GridTable3 finTable;         // over Mach: c0, c1, c2 of one fin's normal-force coefficient in its angle (rad)
    Vector3 cantForceN;          // roll forcing of the set, written each step
    mutable FinAngles angles;    // formed by the moments when the cant or the fin count changes
};

// What the physics advances. A plain record: it copies for free.
struct FlightBodyState
{
    Vector3 positionM; // the centre of gravity
    Vector3 velocityMs; // relative to the earth-fixed frame
    Vector3 accelerationMs2; // of the most recent force evaluation
    Vector3 jerkMs3;
    // Attitude: three unit vectors in earth-fixed axes; normalAxis = axisDirection × lateralAxis.
    Vector3 axisDirection; // toward the nose
    Vector3 lateralAxis;
    Vector3 normalAxis;
    Vector3 angularVelocityRadS;
    Vector3 angularAccelerationRadS2;
    Vector3 angularJerkRadS3;

    Vector3 normalForceN;
    Vector3 appliedNormalForceN; // zero or normalForceN: the part that acts on the path
    Vector3 dragForceN;
    Vector3 gravityForceN;

    double massKg = 0;

    double airDensityKgM3 = 0;
    double airPressurePa = 0;
    double airTemperatureK = 0;
    double speedOfSoundMs = 0;

    // Coefficients of the last force evaluation, kept for output.
    double lastDragCoefficient = 0;
    double lastNormalForceCoefficient = 0;
    double lastCenterOfPressureCal = 0;
    double lastCenterOfPressureAtZeroAlphaCal = 0;

    double rollAngleDeg = 0; // accumulated roll about the axis, within one turn

    bool landed = false;
    bool recoveryDeployed = false; // descends under its recovery device: descent drag, no moments
    bool separated = false;
    bool carriedDown = false; // landed aboard the stack that carried it; the ground counts for it
};

// The body axes of a state as a right-handed orthonormal set: the axis direction, the lateral axis
// made square to it, and their cross product. The inner states of a step carry axes that have
// drifted from such a set by the square of their turn.
struct BodyAxes
{
    Vector3 x;
    Vector3 y;
    Vector3 z;

    explicit BodyAxes(const FlightBodyState &s)
        : x(vectorNormalised(s.axisDirection))
        , y(vectorNormalised(s.lateralAxis - x * vectorDot(s.lateralAxis, x)))
        , z(vectorCross(x, y))
    {
    }
    // Components along the axes, and back.
    Vector3 in(const Vector3 &v) const { return {vectorDot(v, x), vectorDot(v, y), vectorDot(v, z)}; }
    Vector3 from(const Vector3 &v) const { return x * v.x + y * v.y + z * v.z; }
};

// One flying body: its state and the inputs bound before the flight.
struct FlightBody
{
    FlightBodyState state;

    double referenceDiameterM = 0; // the caliber and the reference length
    double referenceAreaM2 = 0;    // reference area of every coefficient
    double bodyLengthCal = 0;

    // Inertia tensor in body axes (x along the axis, y lateral, z normal): roll in XX, pitch and yaw
    // in YY and ZZ; the off-diagonal entries are the tensor's own (bound as 0).
    double inertiaXXKgM2 = 0;
    double inertiaXYKgM2 = 0;
    double inertiaXZKgM2 = 0;
    double inertiaYYKgM2 = 0;
    double inertiaYZKgM2 = 0;
    double inertiaZZKgM2 = 0;

    GridTable1 cgTable;               // mass (kg) → centre of gravity (calibers)
    GridTable3 dragTable;             // over Mach: a, b, n of Cd = a + b·sin(α)^n
    GridTable1 baseDragTable;         // over Mach: base-drag coefficient
    GridTable3 normalForceTable;      // over Mach: c0, c1, c2 in the angle of attack (rad)
    GridTable3 centerOfPressureTable; // over Mach: c0, c1, c2 in the angle of attack (rad), calibers
    double dragMultiplier = 0;
    double normalForceMultiplier = 0;
    double centerOfPressureOffsetCal = 0;

    FlightMotor motors[kMaxMotorsPerBody];
    int motorCount = 0;
    FinSet finSets[kFinSetsPerBody];

    // Appends a motor; false, and nothing changed, when the body already carries kMaxMotorsPerBody.
    bool addMotor(const FlightMotor &motor)
    {
        if (motorCount >= kMaxMotorsPerBody)
            return false;
        motors[motorCount++] = motor;
        return true;
    }
};

// Copying a body or its state is a plain memory copy: no allocation, no shared data to detach.
static_assert(std::is_trivially_copyable<FlightBodyState>::value, "the state is plain data");
static_assert(std::is_trivially_copyable<FlightBody>::value, "a body is plain data");

// Centre of gravity (calibers from the nose) at the body's present mass.
inline double centerOfGravityNow(const FlightBody &body)
{
    return lookupLinear(body.cgTable, body.state.massKg);
}

// The launch site, guide and air of one flight.
struct LaunchConditions
{
    double longitudeDeg = 0;
    double latitudeDeg = 0;
    double launchAltitudeM = 0;
    double guideAzimuthDeg = 0;
    double guideElevationDeg = 0; // from the vertical: 0 is a vertical guide
    double guideLengthM = 0;
    double startVelocityMs = 0;
    double landingAltitudeM = 0; // ground level for altitudes above ground and for landing
    double barometerMmHg = 760; // at the launch altitude; 0 for the standard atmosphere
    double temperatureC = 25;
    double humidityPercent = 0;
    // Wind over geodetic height (m): the direction it blows from (degrees clockwise from north) and
    // its speed (m/s). The two tables share their grid.
    GridTable1 windDirectionTable;
    GridTable1 windSpeedTable;
    int guideType = 0; // 0 fixed to the earth, 1 or more drifts with the wind
};
