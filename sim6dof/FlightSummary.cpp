/*
 * Moves a simulation's results into plain values and back. loadFrom() has to come before
 * storeInto(), because storeInto() writes nearly all fields and would otherwise replace stored
 * results with defaults. resetForSeries() clears part of the loaded values in between, without
 * touching the simulation. A new result needs a line in both copy methods, in the same unit, and
 * one in the reset if it must not outlive a series.
 */
#include "sim6dof/FlightSummary.h"

#include "simulation/CSimulation.h"

// The header just forward-declares CSimulation and so repeats its two constants; a change on one
// side alone stops the build here.
static_assert(FlightSummary::NotFlown == CSimulation::NotFlown, "the final state of a simulation not flown");
static_assert(FlightSummary::EndedAtTimeLimit == CSimulation::EndedAtTimeLimit, "the final state at the time limit");

void FlightSummary::loadFrom(const CSimulation &s)
{
    haveLiftoff = s.haveLiftoff();
    offLaunchGuide = s.offLaunchGuide();
    velocityAtLaunchGuideEndMs = s.velocityAtLaunchGuideEnd();
    timeToFreeFlightS = s.timeToFreeFlight();
    velocityGuideSafe = s.velocityGuideSafe();
    thrustToWeightRatioAtLaunchGuideEnd = s.thrustToWeightRatioAtLaunchGuideEnd();
    // Asked for in metres to match the field; a negative value is a mark for no length and not a
    // measurement.
    minLaunchGuideLenM = s.minLaunchGuideLen(LengthUnit::Meter);
    haveFinalBurnout = s.haveFinalBurnout();
    timeToBurnoutS = s.timeToBurnout();
    reachedApogee = s.reachedApogee();
    timeToApogeeS = s.timeToApogee();
    optimalDelayS = s.optimalDelay();
    // The three tracks are separate values in the simulation; their order here must match the one
    // in storeInto().
    apogeeAltitudeM[0] = s.altitudeAtApogee();
    apogeeAltitudeM[1] = s.apogeeValue2();
    apogeeAltitudeM[2] = s.apogeeValue3();
    weatherCocking = s.weatherCocking();
    timeToEjectS = s.timeToEject();
    maxAccelerationMs2 = s.maxAcceleration();
    timeToMaxAccelerationS = s.timeToMaxAcceleration();
    maxHorzAccelerationMs2 = s.maxHorzAcceleration();
    maxVertAccelerationMs2 = s.maxVertAcceleration();
    maxVelocityMs = s.maxVelocity();
    timeToMaxVelocityS = s.timeToMaxVelocity();
    maxHorzVelocityMs = s.maxHorzVelocity();
    maxVertVelocityMs = s.maxVertVelocity();
    maxAltitudeM = s.maxAltitude();
    maxRangeM = s.maxRange();
    maxDragForceN = s.maxDragForce();
    haveLanded = s.haveLanded();
    havePrang = s.havePrang();
    rangeAtLandingM = s.rangeAtLanding();
    // Radians are named here and in storeInto(), so the angle makes the round trip in one unit.
    directionAtLandingRad = s.directionAtLanding(AngleUnit::Radian);
    velocityAtLandingMs = s.velocityAtLanding();
    xVelocityAtLandingMs = s.xVelocityAtLanding();
    yVelocityAtLandingMs = s.yVelocityAtLanding();
    zVelocityAtLandingMs = s.zVelocityAtLanding();
    timeToLandingS = s.timeToLanding();
    finalState = s.finalState();
    // Derived from finalState and not stored back by itself: code that sets this flag must set
    // finalState as well, or the simulation does not learn of it.
    endedAtTimeLimit = finalState == EndedAtTimeLimit;
    altitudeAtTimeLimitM = s.altitudeAtTimeLimit();
    velocityDeploySafe = s.velocityDeploySafe();
    ninetyDegDanger = s.ninetyDegDanger();
    // This value and the static margin are inputs to the flight; storeInto() leaves them out, so
    // changes to them stay in this struct.
    trueIndex = s.trueIndex();
    staticMarginCal = s.sm0();
}

void FlightSummary::storeInto(CSimulation &s) const
{
    s.setHaveLiftoff(haveLiftoff);
    s.setOffLaunchGuide(offLaunchGuide);
    s.setVelocityAtLaunchGuideEnd(velocityAtLaunchGuideEndMs);
    s.setTimeToFreeFlight(timeToFreeFlightS);
    s.setVelocityGuideSafe(velocityGuideSafe);
    s.setThrustToWeightRatioAtLaunchGuideEnd(thrustToWeightRatioAtLaunchGuideEnd);
    // A negative length of whatever size goes back as exactly -1 millimetre, so the mark has one
    // form in the simulation; 1.2 goes back as 1.2 metres.
    s.setMinLaunchGuideLen(minLaunchGuideLenM < 0 ? -1 : minLaunchGuideLenM,
                           minLaunchGuideLenM < 0 ? LengthUnit::Millimeter : LengthUnit::Meter);
    s.setHaveFinalBurnout(haveFinalBurnout);
    s.setTimeToBurnout(timeToBurnoutS);
    s.setReachedApogee(reachedApogee);
    s.setTimeToApogee(timeToApogeeS);
    s.setOptimalDelay(optimalDelayS);
    s.setAltitudeAtApogee(apogeeAltitudeM[0]);
    s.setApogeeValue2(apogeeAltitudeM[1]);
    s.setApogeeValue3(apogeeAltitudeM[2]);
    s.setWeatherCocking(weatherCocking);
    s.setTimeToEject(timeToEjectS);
    s.setMaxAcceleration(maxAccelerationMs2);
    s.setTimeToMaxAcceleration(timeToMaxAccelerationS);
    s.setMaxHorzAcceleration(maxHorzAccelerationMs2);
    s.setMaxVertAcceleration(maxVertAccelerationMs2);
    s.setMaxVelocity(maxVelocityMs);
    s.setTimeToMaxVelocity(timeToMaxVelocityS);
    s.setMaxHorzVelocity(maxHorzVelocityMs);
    s.setMaxVertVelocity(maxVertVelocityMs);
    s.setMaxAltitude(maxAltitudeM);
    s.setMaxRange(maxRangeM);
    s.setMaxDragForce(maxDragForceN);
    s.setHaveLanded(haveLanded);
    s.setHavePrang(havePrang);
    s.setRangeAtLanding(rangeAtLandingM);
    s.setDirectionAtLanding(directionAtLandingRad, AngleUnit::Radian);
    s.setVelocityAtLanding(velocityAtLandingMs);
    s.setXVelocityAtLanding(xVelocityAtLandingMs);
    s.setYVelocityAtLanding(yVelocityAtLandingMs);
    s.setZVelocityAtLanding(zVelocityAtLandingMs);
    s.setTimeToLanding(timeToLandingS);
    s.setFinalState(finalState);
    // May be NaN, the mark for an altitude that is not known.
    s.setAltitudeAtTimeLimit(altitudeAtTimeLimitM);
    s.setVelocityDeploySafe(velocityDeploySafe);
    s.setNinetyDegDanger(ninetyDegDanger);
}

// The cleared values reach the simulation with the next storeInto(). Fields not named here keep
// what loadFrom() read, such as timeToApogeeS, so they count only together with their flag, here
// reachedApogee.
void FlightSummary::resetForSeries()
{
    // Has to agree with endedAtTimeLimit, cleared below, since loadFrom() derives that flag from
    // this state.
    finalState = NotFlown;
    haveFinalBurnout = false;
    haveLiftoff = false;
    havePrang = false;
    reachedApogee = false;
    haveLanded = false;
    offLaunchGuide = false;
    velocityAtLaunchGuideEndMs = 0;
    timeToFreeFlightS = 0;
    // Not 0, which would read as a length already found.
    minLaunchGuideLenM = -1;
    // Velocity and acceleration maxima are cleared together with their times, so that no old time
    // stands beside a new maximum.
    maxAltitudeM = 0;
    maxVelocityMs = 0;
    timeToMaxVelocityS = 0;
    maxAccelerationMs2 = 0;
    timeToMaxAccelerationS = 0;
    maxVertVelocityMs = 0;
    maxHorzVelocityMs = 0;
    maxVertAccelerationMs2 = 0;
    maxHorzAccelerationMs2 = 0;
    maxRangeM = 0;
    maxDragForceN = 0;
    for (double &altitudeM : apogeeAltitudeM)
        altitudeM = 0;
    timeToLandingS = 0;
    endedAtTimeLimit = false;
    // NaN because 0 is a real altitude, that of the landing zone. It compares unequal even to
    // itself, so test it with std::isnan.
    altitudeAtTimeLimitM = std::numeric_limits<double>::quiet_NaN();
    rangeAtLandingM = 0;
    velocityAtLandingMs = 0;
    xVelocityAtLandingMs = 0;
    yVelocityAtLandingMs = 0;
}
