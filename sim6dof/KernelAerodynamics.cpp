/*
 * Computes the normal force and drag of a body from table coefficients, dynamic pressure and
 * reference area, and leaves them in the body's state. computeNormalForce() has to run before
 * gateNormalForce(), which passes its force on or replaces it with zero. computeDrag() chooses
 * between no drag, ascent drag and descent drag. The caller supplies the airflow, which must
 * belong to the body's present state.
 */
#include "sim6dof/KernelAerodynamics.h"

#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelRecovery.h"
#include "sim6dof/KernelWind.h"

#include <cmath>

namespace {

// A motor thrusts, for the base drag, from this thrust on.
constexpr double kThrustingN = 1e-05;

// The normal-force coefficient of a body is bounded by that of a flat plate of its length.
double normalForceCoefficientCap(const FlightBody &body)
{
    // The side area, length times diameter, over the reference circle gives 4L/(πd): a body 20
    // calibres long is capped at about 25.5.
    return body.bodyLengthCal * 4 / QzanConst::pi;
}

} // namespace

AeroCoefficients aeroCoefficients(const FlightBody &body, double mach, double angleRad, int flightState)
{
    // On the guide the body cannot turn into the flow, so both tables are read at angle 0.
    if (!(flightState & FlightStateBit::GuideCleared))
        angleRad = 0;
    AeroCoefficients c;
    c.normalForceCoefficient = lookupQuadratic(body.normalForceTable, mach, angleRad) * body.normalForceMultiplier;
    c.centerOfPressureCal = lookupQuadratic(body.centerOfPressureTable, mach, angleRad) + body.centerOfPressureOffsetCal;
    c.centerOfPressureAtZeroAlphaCal = lookupQuadratic(body.centerOfPressureTable, mach, 0);
    return c;
}

void computeNormalForce(FlightBody &body, const Airflow &flow, int flightState)
{
    FlightBodyState &s = body.state;
    const AeroCoefficients c =
        aeroCoefficients(body, flow.machNumber, flow.foldedAngleDeg * KernelConst::degToRad, flightState);
    // Under a recovery device the drag acts along the whole air-relative flow and so already carries
    // its cross-flow share: a normal force on top would count that share twice.
    const double cn = s.recoveryDeployed
                          ? 0
                          : std::min(std::max(c.normalForceCoefficient, 0.0), normalForceCoefficientCap(body));
    // The coefficient lies between 0 and the cap here: a negative table value has become 0.
    const double magnitudeN = cn * flow.dynamicPressurePa * body.referenceAreaM2;
    // For a unit axis a, a × (a × v) is the part of v across the axis, reversed: axis (1,0,0) and
    // velocity (100,5,0) give (0,-5,0).
    const Vector3 crossFlow = vectorCross(s.axisDirection, vectorCross(s.axisDirection, flow.airVelocityMs));
    // A flow along the axis leaves no cross-flow direction to scale, so a zero force is set
    // directly.
    s.normalForceN = magnitudeN == 0 ? Vector3() : vectorScaledTo(crossFlow, magnitudeN);
    s.lastNormalForceCoefficient = cn;
    s.lastCenterOfPressureCal = c.centerOfPressureCal;
    s.lastCenterOfPressureAtZeroAlphaCal = c.centerOfPressureAtZeroAlphaCal;
}

void gateNormalForce(FlightBody &body, int flightState)
{
    FlightBodyState &s = body.state;
    if (flightState & FlightStateBit::GuideCleared)
        s.appliedNormalForceN = s.normalForceN;
    else
        vectorZero(s.appliedNormalForceN);
}

void computeAscentDrag(FlightBody &body, const Airflow &flow)
{
    FlightBodyState &s = body.state;
    // This table takes the angle in degrees, unlike the coefficient tables above, which take
    // radians.
    const double cd = lookupSinePower(body.dragTable, flow.machNumber, flow.foldedAngleDeg) * body.dragMultiplier;
    double totalThrustN = 0;
    double exitAreaM2 = 0;
    for (int i = 0; i < body.motorCount; ++i) {
        const double thrustN = vectorLength(body.motors[i].thrustN);
        totalThrustN += thrustN;
        if (thrustN >= kThrustingN)
            exitAreaM2 += body.motors[i].nozzleExitAreaM2;
    }
    // A burning motor fills part of the base with its exhaust. With exit area 0.0005 m² and
    // reference area 0.002 m², a quarter of the base drag coefficient is taken off at angle 0,
    // less as the angle grows. The area test also guards the division.
    double baseDragReduction = 0;
    if (totalThrustN >= kThrustingN && body.referenceAreaM2 > 0)
        baseDragReduction = lookupLinear(body.baseDragTable, flow.machNumber) * body.dragMultiplier
                            * (exitAreaM2 / body.referenceAreaM2)
                            * std::cos(flow.foldedAngleDeg * KernelConst::degToRad);
    // The recorded coefficient is the one before the base drag reduction; the force below includes
    // the reduction.
    s.lastDragCoefficient = cd;
    const double magnitudeN = (cd - baseDragReduction) * flow.dynamicPressurePa * body.referenceAreaM2;
    s.dragForceN = vectorScaledTo(flow.airVelocityMs, -magnitudeN);
}

void computeDrag(FlightBody &body, const Airflow &flow, int flightState)
{
    // Before lift-off just the force is cleared; lastDragCoefficient keeps its value.
    if (!(flightState & FlightStateBit::LiftedOff)) {
        vectorZero(body.state.dragForceN);
        return;
    }
    if (body.state.recoveryDeployed)
        computeDescentDrag(body, flow);
    else
        computeAscentDrag(body, flow);
}
