#include "sim6dof/KernelMoments.h"

#include "sim6dof/KernelAerodynamics.h"
#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelWind.h"

#include <cmath>

namespace {

bool isPresent(const FinSet &set)
{
    return set.finCount > 0;
}

Vector3 withoutComponentAlongUnit(const Vector3 &v, const Vector3 &unit)
{
    return v - unit * vectorDot(v, unit);
}

// The cosines and sines of a set's cant and of the spacing of its fins, kept with the set and formed
// again only when the cant or the number of fins has changed (they do not change in flight).
const FinAngles &anglesOf(const FinSet &set)
{
    FinAngles &a = set.angles;
    if (a.cantDeg != set.cantAngleDeg || a.finCount != set.finCount) {
        const double cantRad = set.cantAngleDeg * KernelConst::degToRad;
        const double spacingRad = 2 * QzanConst::pi / set.finCount;
        a.cantDeg = set.cantAngleDeg;
        a.finCount = set.finCount;
        a.cantCos = std::cos(cantRad);
        a.cantSin = std::sin(cantRad);
        a.spacingCos = std::cos(spacingRad);
        a.spacingSin = std::sin(spacingRad);
    }
    return a;
}

// One fin's normal force for a flow over the fin point with the components along and normal to
// the fin's chord (in the fin's plane; the spanwise flow does not count): along the fin's lift
// direction with the sign of the normal component, from the fin table at the angle between chord
// and flow. The table's coefficient is given on the body's reference area, as for the normal force
// and the cant forcing.
double finForceN(const FlightBodyState &s, const FinSet &set, double referenceAreaM2, double alongChordMs,
                 double normalMs)
{
    const double speedSquared = alongChordMs * alongChordMs + normalMs * normalMs;
    if (normalMs == 0 || speedSquared == 0)
        return 0;
    const double mach = s.speedOfSoundMs > 0 ? std::sqrt(speedSquared) / s.speedOfSoundMs : 0;
    // The angle folded into 0 … π/2 (a flow from behind the fin meets it as one from ahead).
    const double angleRad = std::atan(std::fabs(normalMs) / std::fabs(alongChordMs));
    const double forceN =
        lookupQuadratic(set.finTable, mach, angleRad) * s.airDensityKgM3 * 0.5 * speedSquared * referenceAreaM2;
    return normalMs > 0 ? forceN : -forceN;
}

// The body's cross-flow force for a flow x square to its axis: against x, over the body's side.
Vector3 crossFlowForce(const FlightBody &body, const Vector3 &x)
{
    const double d = body.referenceDiameterM;
    return x * (-body.state.airDensityKgM3 * 0.5 * vectorLength(x) * d * d * body.bodyLengthCal);
}

// The fins' damping moment for each of count angular velocities: the geometry of a fin and its
// force in the flow without rotation are formed once for all of them. A fin's force, (c × x) × â
// for the flow x across its span, is its lift direction (span × axis) times the flow's component
// along the fin's normal (span × chord), with the magnitude of the fin table.
void finDamping(const FlightBody &body, double cg, const Vector3 &airVelocityMs, const Vector3 *omegas,
                Vector3 *moments, int count)
{
    const FlightBodyState &s = body.state;
    const BodyAxes axes(s);
    const double d = body.referenceDiameterM;
    for (int k = 0; k < count; ++k)
        moments[k] = Vector3();
    for (const FinSet &set : body.finSets) {
        if (!isPresent(set))
            continue;
        const FinAngles &angles = anglesOf(set);
        // The fin met by its rotation as over its whole span: its force at the radius of its area's
        // second moment about the axis.
        const double radiusM = set.rollRadiusCal * d;
        const Vector3 back = axes.x * ((set.stationCal - cg) * d);
        // The first fin's span along the normal axis, its chord the axis canted toward the lateral
        // axis; fin i turned by 2πi/n about the axis.
        double turnCos = 1;
        double turnSin = 0;
        for (int i = 0; i < set.finCount; ++i) {
            const Vector3 span = axes.z * turnCos - axes.y * turnSin;
            const Vector3 chord = axes.x * angles.cantCos + (axes.y * turnCos + axes.z * turnSin) * angles.cantSin;
            const Vector3 normal = vectorCross(span, chord);
            const Vector3 finPoint = span * radiusM - back;
            // The moment of a unit force along the fin's lift direction.
            const Vector3 arm = vectorCross(finPoint, vectorCross(span, axes.x));
            const double forceU = finForceN(s, set, body.referenceAreaM2, vectorDot(airVelocityMs, chord),
                                            vectorDot(airVelocityMs, normal));
            for (int k = 0; k < count; ++k) {
                const Vector3 w = airVelocityMs + vectorCross(finPoint, omegas[k]);
                const double forceW =
                    finForceN(s, set, body.referenceAreaM2, vectorDot(w, chord), vectorDot(w, normal));
                moments[k] += arm * (forceW - forceU);
            }
            const double nextCos = turnCos * angles.spacingCos - turnSin * angles.spacingSin;
            turnSin = turnSin * angles.spacingCos + turnCos * angles.spacingSin;
            turnCos = nextCos;
        }
    }
}

// Cross-flow damping of the body, formed at o, half the body's length ahead of the centre of
// gravity. The cross flow of w = v_air + o × ω holds the motion of o; the air pushes o the other
// way, so the moment is o × (F_u − F_w): the arm is o itself, half the body's length forward of
// the centre of gravity, with the force against the point's motion.
// Added to moments[k] for each of count angular velocities; the force without rotation is formed once.
void addBodyDamping(const FlightBody &body, const Vector3 &airVelocityMs, const Vector3 *omegas, Vector3 *moments,
                    int count)
{
    const FlightBodyState &s = body.state;
    const Vector3 o = s.axisDirection * (body.referenceDiameterM * body.bodyLengthCal * 0.5);
    const Vector3 axisUnit = vectorNormalised(s.axisDirection);
    const Vector3 forceU = crossFlowForce(body, withoutComponentAlongUnit(airVelocityMs, axisUnit));
    for (int k = 0; k < count; ++k) {
        const Vector3 w = withoutComponentAlongUnit(airVelocityMs + vectorCross(o, omegas[k]), axisUnit);
        moments[k] = moments[k] + vectorCross(o, forceU - crossFlowForce(body, w));
    }
}

Vector3 normalForceMoment(const FlightBody &body, double cg)
{
    const FlightBodyState &s = body.state;
    const double armM = (s.lastCenterOfPressureCal - cg) * body.referenceDiameterM;
    return vectorScaledTo(vectorCross(s.normalForceN, s.axisDirection), vectorLength(s.normalForceN) * armM);
}

// dampingMomentsAt with the centre of gravity (cal) the body has.
void dampingMomentsWith(const FlightBody &body, double cg, const Airflow &flow, const Vector3 *omegasRadS,
                        Vector3 *momentsNm, int count)
{
    finDamping(body, cg, flow.airVelocityMs, omegasRadS, momentsNm, count);
    addBodyDamping(body, flow.airVelocityMs, omegasRadS, momentsNm, count);
}

} // namespace

void computeCantForcing(FlightBody &body, const Airflow &flow)
{
    if (body.state.recoveryDeployed) {
        for (FinSet &set : body.finSets)
            vectorZero(set.cantForceN);
        return;
    }
    for (FinSet &set : body.finSets) {
        if (!isPresent(set))
            continue;
        vectorZero(set.cantForceN);
        if (set.cantAngleDeg == 0)
            continue;
        double c = lookupQuadratic(set.finTable, flow.machNumber, std::fabs(set.cantAngleDeg) * KernelConst::degToRad);
        if (set.cantAngleDeg < 0)
            c = -c;
        const double forceN = c * flow.dynamicPressurePa * body.referenceAreaM2 * set.finCount;
        if (forceN != 0)
            set.cantForceN = body.state.axisDirection * forceN;
    }
}

void dampingMomentsAt(const FlightBody &body, const Airflow &flow, const Vector3 *omegasRadS, Vector3 *momentsNm,
                      int count)
{
    dampingMomentsWith(body, centerOfGravityNow(body), flow, omegasRadS, momentsNm, count);
}

double restoringMomentPerRad(const FlightBody &body, const Airflow &flow, int flightState)
{
    const double deltaRad = 0.01;
    const double angleRad = flow.foldedAngleDeg * KernelConst::degToRad;
    const AeroCoefficients at = aeroCoefficients(body, flow.machNumber, angleRad, flightState);
    const double beyond = aeroCoefficients(body, flow.machNumber, angleRad + deltaRad, flightState).normalForceCoefficient;
    const double slopePerRad = (beyond - at.normalForceCoefficient) / deltaRad;
    const double armM = (at.centerOfPressureCal - centerOfGravityNow(body)) * body.referenceDiameterM;
    return slopePerRad * flow.dynamicPressurePa * body.referenceAreaM2 * armM;
}

Vector3 totalMoment(const FlightBody &body, const Airflow &flow, const Vector3 *dampingNm)
{
    const FlightBodyState &s = body.state;
    if (s.recoveryDeployed)
        return {};
    const double cg = centerOfGravityNow(body);
    Vector3 moment = normalForceMoment(body, cg);
    for (int i = 0; i < body.motorCount; ++i) {
        const FlightMotor &motor = body.motors[i];
        if (!isZero(motor.thrustN))
            moment += vectorCross(motor.thrustPointM - s.positionM, motor.thrustN);
    }
    Vector3 ownDampingNm;
    if (dampingNm)
        ownDampingNm = *dampingNm;
    else
        dampingMomentsWith(body, cg, flow, &s.angularVelocityRadS, &ownDampingNm, 1);
    moment += ownDampingNm;
    for (const FinSet &set : body.finSets) {
        if (isPresent(set) && set.cantAngleDeg != 0)
            moment += set.cantForceN * (set.radialStationCal * body.referenceDiameterM);
    }
    return moment;
}
