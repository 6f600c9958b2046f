/*
 * Turns each motor's thrust curve into the force, mass flow and point of application the body
 * feels at a flight time, and tells when the motors have burnt out. Each motor keeps its own place
 * in its curve between calls. The thrust direction comes from components stored when the mount
 * turns are set, so they must be set before the thrust is computed.
 */
#include "sim6dof/KernelThrust.h"

#include "sim6dof/KernelFlightBody.h"

#include <algorithm>

double thrustAt(const ThrustCurve &curve, double timeSinceFiringS, int &cursor)
{
    const int count = int(std::min(curve.timeS.size(), curve.thrustN.size()));
    if (timeSinceFiringS <= 0 || count == 0)
        return 0;
    // A clock that went back (a new flight on the same binding) reads the curve from its start.
    if (cursor < 0 || cursor > count || (cursor > 0 && curve.timeS[cursor - 1] > timeSinceFiringS))
        cursor = 0;
    // Leaves the cursor on the first sample later than the time, so a clock running forward passes
    // each sample once.
    while (cursor < count && curve.timeS[cursor] <= timeSinceFiringS)
        ++cursor;
    if (cursor == count)
        return 0;
    const double t1 = curve.timeS[cursor];
    const double f1 = curve.thrustN[cursor];
    // Before the first sample the thrust rises linearly from zero at firing: with a first sample
    // of 50 N at 0.1 s, 0.05 s gives 25 N.
    const double t0 = cursor > 0 ? curve.timeS[cursor - 1] : 0;
    const double f0 = cursor > 0 ? curve.thrustN[cursor - 1] : 0;
    if (t1 == t0)
        return f1;
    return f0 + (f1 - f0) * (timeSinceFiringS - t0) / (t1 - t0);
}

void computeThrust(FlightBody &body, double flightTimeS)
{
    const FlightBodyState &s = body.state;
    const Vector3 tailM =
        s.positionM - s.axisDirection * ((body.bodyLengthCal - centerOfGravityNow(body)) * body.referenceDiameterM);
    for (int i = 0; i < body.motorCount; ++i) {
        FlightMotor &motor = body.motors[i];
        double thrustN = 0;
        if (motor.curve)
            thrustN = thrustAt(*motor.curve, flightTimeS - motor.ignitionTimeS - motor.ignitionDelayS,
                               motor.curveCursor);
        double flowKgS = 0;
        double pressureThrustN = 0;
        if (thrustN > 0) {
            // The mass flow follows the curve's thrust alone, before the pressure term: 100 N at
            // 200 s burns about 0.051 kg/s.
            if (motor.specificImpulseS > 0)
                flowKgS = thrustN / motor.specificImpulseS / UnitConstant::standardGravity;
            // Negative where the air pressure exceeds the reference; added only while the curve
            // gives thrust, so a burnt-out motor pushes nothing.
            pressureThrustN = (kNozzleReferencePressurePa - s.airPressurePa) * motor.nozzleExitAreaM2;
        } else {
            thrustN = 0;
        }
        motor.thrustMagnitudeN = thrustN + pressureThrustN;
        motor.massFlowRateKgS = flowKgS;
        motor.thrustPointM =
            tailM + s.lateralAxis * motor.lateralOffsetM + s.normalAxis * motor.normalOffsetM;
        const Vector3 direction = s.axisDirection * motor.thrustAxial + s.lateralAxis * motor.thrustLateral
                                  + s.normalAxis * motor.thrustNormal;
        motor.thrustN = vectorNormalised(direction) * motor.thrustMagnitudeN;
    }
}

double motorBurnoutTimeS(const FlightMotor &motor)
{
    if (!motor.curve || motor.curve->timeS.isEmpty())
        return 0;
    return motor.ignitionTimeS + motor.ignitionDelayS + motor.curve->timeS.last();
}

double motorsBurnoutTimeS(const FlightBody &body)
{
    // Starting from zero, a body without motors counts as burnt out from time zero.
    double burnoutS = 0;
    for (int i = 0; i < body.motorCount; ++i)
        burnoutS = std::max(burnoutS, motorBurnoutTimeS(body.motors[i]));
    return burnoutS;
}

bool motorsBurntOut(const FlightBody &body, double flightTimeS)
{
    return flightTimeS >= motorsBurnoutTimeS(body);
}

void setMountTurns(FlightMotor &motor, double aboutYRad, double aboutXRad)
{
    motor.mountAboutYRad = aboutYRad;
    motor.mountAboutXRad = aboutXRad;
    const Vector3 direction = inMountAxes(motor, {1, 0, 0});
    motor.thrustAxial = direction.x;
    motor.thrustLateral = direction.y;
    motor.thrustNormal = direction.z;
}

Vector3 inMountAxes(const FlightMotor &motor, const Vector3 &direction)
{
    // The order matters: the first turn tilts the thrust off the axis, the second swings it round
    // the axis and alone would leave an axial thrust unchanged.
    const Vector3 turned = rotateAboutAxis(direction, {0, 1, 0}, motor.mountAboutYRad);
    return rotateAboutAxis(turned, {1, 0, 0}, motor.mountAboutXRad);
}
