#pragma once

struct FlightBody;
struct LaunchConditions;

// What the choice of the step length reads of a body's present flight condition.
// flightState carries the bits of FlightStateBit.

struct RotationRates
{
    double pitchFrequencyRadS = 0; // of the weathercock oscillation (or the divergence of an unstable body)
    double pitchDampingPerS = 0;   // how fast the air damps a pitch or yaw rotation
    double rollDampingPerS = 0;    // how fast the air damps a roll
};

// All zero at rest in the air and under a recovery device.
RotationRates rotationRatesOf(const FlightBody &body, const LaunchConditions &conditions, int flightState);

// How fast the drag takes out a velocity relative to the air: λ = ρ·A·Cd·|v_air|/m, from the drag
// force the body has (2·|D|/(m·|v_air|)); 0 at rest in the air.
double dragDampingPerS(const FlightBody &body, const LaunchConditions &conditions);
