#pragma once

#include <limits>

class CSimulation;

// The results of a simulation that the nominal flight writes: loaded from the simulation when a
// flight starts and stored back when it ends, so that the time loop reads and writes plain values.
struct FlightSummary
{
    static constexpr int NotFlown = 5;
    static constexpr int EndedAtTimeLimit = 8;

    bool haveLiftoff = false;
    bool offLaunchGuide = false;
    double velocityAtLaunchGuideEndMs = 0;
    double timeToFreeFlightS = 0;
    int velocityGuideSafe = 0; // 1 fast enough off the guide, -1 not
    double thrustToWeightRatioAtLaunchGuideEnd = 0;
    double minLaunchGuideLenM = -1; // negative until the safe speed is reached

    bool haveFinalBurnout = false;
    double timeToBurnoutS = 0;

    bool reachedApogee = false;
    double timeToApogeeS = 0;
    double optimalDelayS = 0;
    // Apogee altitude above ground of the sustainer, first-stage and second-stage tracks.
    double apogeeAltitudeM[3] = {0, 0, 0};
    int weatherCocking = 0; // 1 the apogee lies within about 20 degrees of the vertical, else 2
    double timeToEjectS = 0;

    double maxAccelerationMs2 = 0;
    double timeToMaxAccelerationS = 0;
    double maxHorzAccelerationMs2 = 0;
    double maxVertAccelerationMs2 = 0;
    double maxVelocityMs = 0;
    double timeToMaxVelocityS = 0;
    double maxHorzVelocityMs = 0;
    double maxVertVelocityMs = 0;
    double maxAltitudeM = 0;
    double maxRangeM = 0;
    double maxDragForceN = 0;

    // The rocket's landing (not a separated body's).
    bool haveLanded = false; // under its recovery device
    bool havePrang = false;  // without
    double rangeAtLandingM = 0;
    double directionAtLandingRad = 0;
    double velocityAtLandingMs = 0;
    double xVelocityAtLandingMs = 0;
    double yVelocityAtLandingMs = 0;
    double zVelocityAtLandingMs = 0;
    double timeToLandingS = 0;
    // The rocket was still in the air when the flight's time ran out: its altitude above the landing
    // zone then; NaN when not known.
    bool endedAtTimeLimit = false;
    double altitudeAtTimeLimitM = std::numeric_limits<double>::quiet_NaN();

    int finalState = NotFlown;
    int velocityDeploySafe = 0; // 1 the first deployment below 22.352 m/s, else 2
    bool ninetyDegDanger = false;

    // Read only: whether the simulation may call a flight safe.
    bool trueIndex = false;
    double staticMarginCal = 0;

    void loadFrom(const CSimulation &simulation);
    void storeInto(CSimulation &simulation) const;
    // The values of a series that has not flown: no flags, no departure from the guide, no maxima
    // nor their times, no apogee altitudes, no landing nor end at the time limit, FinalState 5,
    // MinLaunchGuideLen -1. The
    // landing direction and z velocity, the other times and the verdicts keep theirs.
    void resetForSeries();
};
