#pragma once

#include "tests/sim6dof/FlightFixtures.h"

#include <QVector>

#include <cmath>

// Keeps, at each record the flight writes, the roll rate about the axis of the first body still
// flying with its stack, in degrees a second as the sample file holds it, and its airspeed.
class RollRecorder : public designflight::RecordingRecorder
{
public:
    struct Roll
    {
        double timeS;
        double rollDegS;
        double speedMs;
    };

    int writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop) override
    {
        for (int k = 0; k < engine.bodyCount() && !drop; ++k) {
            const StageBody &stage = engine.body(k);
            if (!stage.active || stage.body.state.separated)
                continue;
            const FlightBodyState &s = stage.body.state;
            rolls.append({engine.flightTime(),
                          vectorDot(s.angularVelocityRadS, vectorNormalised(s.axisDirection)) * 180 / M_PI,
                          vectorLength(s.velocityMs)});
            break;
        }
        return designflight::RecordingRecorder::writeSamples(engine, conditions, final, drop);
    }

    QVector<Roll> rolls;
};
