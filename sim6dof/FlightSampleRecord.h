#pragma once

struct LaunchConditions;
struct SimulationSample;
struct StageBody;
class GeodesyState;

// One output record of a flying body: its flight variables at the flight time in slots 0..43
// (SimulationVariables), slots 44..67 zero.

// Bits of a record's state mask.
namespace SampleState {
enum : int {
    Sustainer = 0x01,
    SecondStage = 0x02,
    FirstStage = 0x04,
    Thrusting = 0x08,
    Streamer = 0x10,
    Parachute = 0x20,
    Smoke = 0x40,
};
}

// The stages the body carries, thrust and smoke while its motors push, and a streamer or parachute
// bit for each deployed recovery device.
int sampleStateMask(const StageBody &stage);

void fillFlightSample(const StageBody &stage, const LaunchConditions &conditions, GeodesyState &geodesy,
                      double flightTimeS, SimulationSample &sample);
