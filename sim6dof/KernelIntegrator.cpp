#include "sim6dof/KernelIntegrator.h"

#include "sim6dof/KernelForces.h"
#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/KernelLinearSolver.h"
#include "sim6dof/KernelMoments.h"
#include "sim6dof/KernelWind.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

Vector3 mean(const Vector3 &a, const Vector3 &b)
{
    return (a + b) * 0.5;
}

double ceilToMillimetres(double metres)
{
    return std::ceil(metres * 1000) / 1000;
}

// Step fractions of the fastest damping time and of the oscillation period over 2π: λ·dt = 0.5
// decays close to e^(−λ·dt), and ω·dt = 0.1 lets an undamped oscillation grow by 0.5 % per step,
// less than the air takes out of it.
constexpr double kDampingStepFraction = 0.5;
constexpr double kOscillationStepFraction = 0.1;
// The probing rotation moves a point one body length from the centre of gravity at this fraction of
// the airspeed: small enough for the fin and body forces to grow linearly with it.
constexpr double kProbeSpeedFraction = 0.01;

bool hasMass(const FlightBody &body)
{
    return body.state.massKg > 0 && std::isfinite(body.state.massKg);
}

// The inertia tensor in earth-fixed axes: R·I·Rᵀ, the columns of R being the body axes.
void earthInertia(const FlightBody &body, Matrix3 &inertia)
{
    const FlightBodyState &s = body.state;
    const Vector3 axes[3] = {s.axisDirection, s.lateralAxis, s.normalAxis};
    const double bodyTensor[3][3] = {
        {body.inertiaXXKgM2, body.inertiaXYKgM2, body.inertiaXZKgM2},
        {body.inertiaXYKgM2, body.inertiaYYKgM2, body.inertiaYZKgM2},
        {body.inertiaXZKgM2, body.inertiaYZKgM2, body.inertiaZZKgM2}};
    double r[3][3];
    for (int column = 0; column < 3; ++column) {
        r[0][column] = axes[column].x;
        r[1][column] = axes[column].y;
        r[2][column] = axes[column].z;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    sum += r[i][k] * bodyTensor[k][l] * r[j][l];
            inertia[i][j] = sum;
        }
}

Vector3 product(const Matrix3 &m, const Vector3 &v)
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

} // namespace

double wrapRollAngle(double rollAngleDeg)
{
    if (rollAngleDeg > 360)
        return rollAngleDeg - std::trunc(rollAngleDeg / 360) * 360;
    if (rollAngleDeg < 360)
        return rollAngleDeg + std::fabs(std::trunc(rollAngleDeg / 360) * 360);
    return rollAngleDeg;
}

FlightBodyState integrateState(const FlightBodyState &start, const BodyAccelerations &next, double dtS)
{
    const double dt = std::fabs(dtS);
    FlightBodyState s = start;
    s.accelerationMs2 = next.linearMs2;
    s.angularAccelerationRadS2 = next.angularRadS2;
    s.jerkMs3 = (next.linearMs2 - start.accelerationMs2) / dt;
    s.angularJerkRadS3 = (next.angularRadS2 - start.angularAccelerationRadS2) / dt;

    const Vector3 a = mean(start.accelerationMs2, s.accelerationMs2);
    const Vector3 j = mean(start.jerkMs3, s.jerkMs3);
    const Vector3 alpha = mean(start.angularAccelerationRadS2, s.angularAccelerationRadS2);
    const Vector3 k = mean(start.angularJerkRadS3, s.angularJerkRadS3);
    const double dt2 = dt * dt / 2;
    const double dt3 = dt * dt * dt / 6;

    s.velocityMs = start.velocityMs + a * dt + j * dt2;
    s.angularVelocityRadS = start.angularVelocityRadS + alpha * dt + k * dt2;
    s.positionM = start.positionM + start.velocityMs * dt + a * dt2 + j * dt3;

    const Vector3 theta = start.angularVelocityRadS * dt + alpha * dt2 + k * dt3;
    const double turnRad = vectorLength(theta);
    const Vector3 axis = rotateAboutAxis(start.axisDirection, theta, turnRad);
    const Vector3 lateral = rotateAboutAxis(start.lateralAxis, theta, turnRad);
    const Vector3 normal = vectorCross(axis, lateral);
    s.axisDirection = vectorNormalised(axis);
    s.lateralAxis = vectorNormalised(vectorCross(normal, axis));
    s.normalAxis = vectorNormalised(normal);

    const double rollRateDegS = vectorLength(s.angularVelocityRadS)
                                * std::cos(vectorAngle(s.axisDirection, s.angularVelocityRadS))
                                * KernelConst::radToDeg;
    s.rollAngleDeg = wrapRollAngle(s.rollAngleDeg + rollRateDegS * dt);
    return s;
}

Vector3 angularAccelerationFrom(const FlightBody &body, const Vector3 &momentNm)
{
    Matrix3 inertia;
    earthInertia(body, inertia);
    const Vector3 &omega = body.state.angularVelocityRadS;
    const Vector3 momentum = product(inertia, omega);
    // Euler's equation in fixed axes: I·α = M − ω × (I·ω).
    const Vector3 rhs = momentNm - vectorCross(omega, momentum);

    LinearMatrix matrix;
    LinearVector rightHandSide;
    LinearVector solution;
    endLinearSystem(matrix, rightHandSide, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            matrix[i][j] = inertia[i][j];
    rightHandSide[0] = rhs.x;
    rightHandSide[1] = rhs.y;
    rightHandSide[2] = rhs.z;
    if (solveLinearSystem(matrix, rightHandSide, solution) != 3)
        return {};
    return {solution[0], solution[1], solution[2]};
}

BodyAccelerations computeAccelerations(const FlightBody &body, const LaunchConditions &conditions, int flightState)
{
    BodyAccelerations next;
    // m·a = F: the diagonal system solves to F/m.
    next.linearMs2 = totalForce(body) / body.state.massKg;
    if (!body.state.recoveryDeployed)
        next.angularRadS2 = angularAccelerationFrom(body, totalMoment(body, conditions, flightState));
    return next;
}

double stableTimeStepS(const FlightBody &body, const LaunchConditions &conditions, int flightState)
{
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    const FlightBodyState &s = body.state;
    const double leverM = body.bodyLengthCal * body.referenceDiameterM;
    const double airspeedMs = airflowAt(body, conditions).airspeedMs;
    if (s.recoveryDeployed || !(leverM > 0) || !(airspeedMs > 0))
        return unbounded;
    // Angular accelerations per moment, without the part that the rotation itself gives: I⁻¹·M.
    Matrix3 inertia;
    earthInertia(body, inertia);
    Matrix3 inverseInertia;
    if (!invertMatrix3(inertia, inverseInertia))
        return unbounded;
    const auto turnAbout = [&inverseInertia](const Vector3 &momentNm, const Vector3 &axis) {
        return std::fabs(vectorDot(product(inverseInertia, momentNm), axis));
    };
    const double probeRadS = kProbeSpeedFraction * airspeedMs / leverM;
    const Vector3 axes[3] = {s.axisDirection, s.lateralAxis, s.normalAxis};
    const Vector3 probes[3] = {axes[0] * probeRadS, axes[1] * probeRadS, axes[2] * probeRadS};
    Vector3 moments[3];
    dampingMomentsAt(body, conditions, probes, moments, 3);
    double dampingPerS = 0;
    for (int i = 0; i < 3; ++i)
        dampingPerS = std::max(dampingPerS, turnAbout(moments[i], axes[i]) / probeRadS);
    const double stiffness = std::fabs(restoringMomentPerRad(body, conditions, flightState));
    const double frequencyRadS = std::sqrt(turnAbout(s.normalAxis * stiffness, s.normalAxis));
    double dtS = unbounded;
    if (dampingPerS > 0 && std::isfinite(dampingPerS))
        dtS = kDampingStepFraction / dampingPerS;
    if (frequencyRadS > 0 && std::isfinite(frequencyRadS))
        dtS = std::min(dtS, kOscillationStepFraction / frequencyRadS);
    return dtS;
}

void burnPropellant(FlightBody &body, double durationS)
{
    double burntKg = 0;
    for (int i = 0; i < body.motorCount; ++i) {
        FlightMotor &motor = body.motors[i];
        const double burnKg = std::min(motor.massFlowRateKgS * durationS, motor.propellantMassKg);
        motor.propellantMassKg -= burnKg;
        burntKg += burnKg;
    }
    body.state.massKg -= burntKg;
}

bool integrateStep(FlightBody &body, const LaunchConditions &conditions, int flightState, double dtS)
{
    if (dtS == 0 || !std::isfinite(dtS) || !hasMass(body))
        return false;
    const BodyAccelerations next = computeAccelerations(body, conditions, flightState);
    body.state = integrateState(body.state, next, dtS);
    return true;
}

StepResult advanceBody(FlightBody &body, const LaunchConditions &conditions, int flightState, double dtS)
{
    StepResult result;
    const double startHeightM = altitudeOf(body.state.positionM);
    const double halfStepS = std::fabs(dtS) / 2;
    burnPropellant(body, halfStepS);
    const bool stepped = integrateStep(body, conditions, flightState, dtS);
    burnPropellant(body, halfStepS);
    if (!stepped && dtS != 0) {
        result.outcome = StepOutcome::MassExhausted;
        return result;
    }

    FlightBodyState &s = body.state;
    const bool belowGround = ceilToMillimetres(conditions.landingAltitudeM) > ceilToMillimetres(startHeightM);
    const bool groundCounts =
        s.carriedDown || s.separated
        || ((flightState & FlightStateBit::LiftedOff) && (flightState & FlightStateBit::GuideCleared));
    if (belowGround && groundCounts) {
        s.landed = true;
        vectorZero(s.accelerationMs2);
        vectorZero(s.jerkMs3);
        vectorZero(s.angularVelocityRadS);
        vectorZero(s.angularAccelerationRadS2);
        vectorZero(s.angularJerkRadS3);
        result.outcome = StepOutcome::Landed;
        result.touchdownVelocityMs = s.velocityMs;
        vectorZero(s.velocityMs);
        return result;
    }
    if (!hasMass(body))
        result.outcome = StepOutcome::MassExhausted;
    return result;
}
