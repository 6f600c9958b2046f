/*
 * Turns the present state of a body into one record of numbers. fillFlightSample() copies stored
 * values from the state and derives the rest at the call: airflow, geodetic position, centre of
 * gravity and the sums over the motors. sampleStateMask() packs the stages aboard, thrust and
 * deployed devices into bits, which travel in slot 32 as a double. The body is read and not
 * changed, so the record is as current as the state the caller passes.
 */
#include "sim6dof/FlightSampleRecord.h"

#include "sim6dof/FlightInputs.h"
#include "sim6dof/KernelGeodesy.h"
#include "sim6dof/KernelWind.h"
#include "simulation/SimulationSample.h"

#include <cmath>

namespace {

constexpr int kStreamerPartType = 0x100;

// The stages aboard by the body's stage index, before and after it separated.
int stageBits(const StageBody &stage)
{
    const bool separated = stage.body.state.separated;
    // Stage index 0 gives 7 (4 + 2 + 1) while attached and 4 once separated; index 1 gives 3, then
    // 2. Other indices give 1 in both cases.
    switch (stage.stageIndex) {
    case 0:
        return separated ? SampleState::FirstStage
                         : SampleState::FirstStage | SampleState::SecondStage | SampleState::Sustainer;
    case 1:
        return separated ? SampleState::SecondStage : SampleState::SecondStage | SampleState::Sustainer;
    default:
        return SampleState::Sustainer;
    }
}

double totalThrustN(const FlightBody &body)
{
    // Magnitudes are added, not vectors, so motors pointing different ways do not cancel out.
    double thrustN = 0;
    for (int i = 0; i < body.motorCount; ++i)
        thrustN += body.motors[i].thrustMagnitudeN;
    return thrustN;
}

// The rate of turn about an axis (deg/s): |ω|·cos∠(axis, ω).
double rateAbout(const Vector3 &angularVelocityRadS, const Vector3 &axis)
{
    // The axis is normalised so that its length does not scale the rate: 1 rad/s along the axis
    // gives about 57.3 deg/s.
    return vectorDot(angularVelocityRadS, vectorNormalised(axis)) * KernelConst::radToDeg;
}

} // namespace

int sampleStateMask(const StageBody &stage)
{
    int mask = stageBits(stage);
    // Adding works here because stageBits() leaves these two bits clear.
    if (totalThrustN(stage.body) != 0)
        mask += SampleState::Thrusting | SampleState::Smoke;
    // The bits are merged with OR because several devices may share one: adding 0x20 for two
    // parachutes would give 0x40, the smoke bit.
    for (const RecoveryDevice &device : stage.recoveryDevices)
        if (device.deployed)
            mask += device.partType == kStreamerPartType ? SampleState::Streamer : SampleState::Parachute;
    return mask;
}

void fillFlightSample(const StageBody &stage, const LaunchConditions &conditions, GeodesyState &geodesy,
                      double flightTimeS, SimulationSample &sample)
{
    const FlightBody &body = stage.body;
    const FlightBodyState &s = body.state;
    const Airflow flow = airflowAt(body, conditions);
    const GeodeticPosition where = cartesianToGeodetic(s.positionM);
    const double altitudeM = where.heightM;
    // In calibres. Slots 22 and 23 multiply by the reference diameter to get metres, while slot 24
    // stays in calibres: a zero-angle centre of pressure at 12 and a centre of gravity at 10 give
    // a margin of 2.
    const double cgCal = centerOfGravityNow(body);
    double massFlowKgS = 0;
    double propellantKg = 0;
    for (int i = 0; i < body.motorCount; ++i) {
        massFlowKgS += body.motors[i].massFlowRateKgS;
        propellantKg += body.motors[i].propellantMassKg;
    }

    double *slot = sample.slot;
    slot[0] = flightTimeS;
    slot[1] = where.longitudeDeg;
    slot[2] = where.latitudeDeg;
    slot[3] = altitudeM;
    slot[4] = geodesy.rangeFromSite(body, conditions);
    slot[5] = geodesy.bearingFromSite(body, conditions);
    slot[6] = altitudeM - conditions.landingAltitudeM;
    slot[7] = axisAzimuth(body);
    slot[8] = axisElevationOffset(body);
    slot[9] = s.rollAngleDeg;
    // Slot 10 adds the velocity of the Earth's rotation at this position; slot 11 leaves it out.
    slot[10] = vectorLength(s.velocityMs + earthRotationVelocity(s.positionM));
    slot[11] = vectorLength(s.velocityMs);
    slot[12] = flow.airspeedMs;
    slot[13] = rateAbout(s.angularVelocityRadS, s.normalAxis);
    slot[14] = rateAbout(s.angularVelocityRadS, s.lateralAxis);
    slot[15] = rateAbout(s.angularVelocityRadS, s.axisDirection);
    slot[16] = flightPathOffset(body);
    slot[17] = velocityAzimuth(body);
    slot[18] = flow.machNumber;
    slot[19] = flow.angleOfAttackDeg;
    slot[20] = s.lastDragCoefficient;
    slot[21] = s.lastNormalForceCoefficient;
    slot[22] = s.lastCenterOfPressureCal * body.referenceDiameterM;
    slot[23] = cgCal * body.referenceDiameterM;
    slot[24] = s.lastCenterOfPressureAtZeroAlphaCal - cgCal;
    slot[25] = flow.dynamicPressurePa / 1000;
    slot[26] = vectorLength(s.dragForceN);
    slot[27] = vectorLength(s.normalForceN);
    slot[28] = s.massKg;
    slot[29] = massFlowKgS;
    slot[30] = totalThrustN(body);
    slot[31] = propellantKg;
    slot[32] = sampleStateMask(stage);
    slot[33] = s.accelerationMs2.x;
    slot[34] = s.accelerationMs2.y;
    slot[35] = s.accelerationMs2.z;
    slot[36] = s.positionM.x;
    slot[37] = s.positionM.y;
    slot[38] = s.positionM.z;
    // The wind tables are entered with the geodetic height, not with the height above the landing
    // zone in slot 6.
    slot[39] = lookupLinear(conditions.windDirectionTable, altitudeM);
    slot[40] = lookupLinear(conditions.windSpeedTable, altitudeM);
    slot[41] = s.appliedNormalForceN.x;
    slot[42] = s.appliedNormalForceN.y;
    slot[43] = s.appliedNormalForceN.z;
    // The caller may reuse one sample for many records, so the unused slots are cleared too.
    for (int i = 44; i < SimulationSample::SlotCount; ++i)
        slot[i] = 0;
}
