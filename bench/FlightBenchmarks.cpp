// Speed of the flight engine on the one-stage reference design: one nominal flight of 81.7 s to its
// landing under the canopy with its sample files (goals: under 2 ms of CPU time, its wall time within
// 1.5 times that, under 800 steps), the same flight ended at its apogee (which costs
// less than the flight to landing), and the dispersion series of the nominal flight and 100
// perturbed ones of about 47 s each under a smaller canopy (goals: under 0.15 s of CPU time on one
// thread, under 0.1 s of wall time on every core of an 8-core machine); and the nominal flight at a
// fixed step of 10, 100 and 1,000 samples a second, whose steps the body's time scales cut into parts.

#include "BenchFlight.h"

#include <benchmark/benchmark.h>

namespace {

void flySeries(benchmark::State &state, int perturbedFlights, double canopyDiameterMm, int threads = 1,
               bool toApogee = false, double fixedSamplesPerSecond = 0)
{
    BenchFlight flight(perturbedFlights, canopyDiameterMm);
    if (!flight.problem().isEmpty()) {
        state.SkipWithError(qPrintable(flight.problem()));
        return;
    }
    flight.setFlightThreads(threads);
    if (toApogee)
        flight.endAtApogee();
    if (fixedSamplesPerSecond > 0)
        flight.flyAtAFixedStep(fixedSamplesPerSecond);
    for (auto _ : state) {
        const int result = flight.run();
        if (result != 0) {
            state.SkipWithError("the simulation did not fly");
            return;
        }
    }
    const CSimulation &s = flight.simulation();
    state.counters["flight_s"] = s.timeToLanding();
    state.counters["apogee_m"] = s.altitudeAtApogee();
    state.counters["steps"] = flight.flightSteps();
}

void nominalFlightToLandingWithSampleFiles(benchmark::State &state)
{
    flySeries(state, 0, 450);
}
BENCHMARK(nominalFlightToLandingWithSampleFiles)->Unit(benchmark::kMillisecond);

void nominalFlightToApogeeWithSampleFiles(benchmark::State &state)
{
    flySeries(state, 0, 450, 1, true);
}
BENCHMARK(nominalFlightToApogeeWithSampleFiles)->Unit(benchmark::kMillisecond);

void nominalFlightAtAFixedStep(benchmark::State &state)
{
    flySeries(state, 0, 450, 1, false, double(state.range(0)));
}
BENCHMARK(nominalFlightAtAFixedStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void dispersionSeriesOfNominalAnd100PerturbedFlights(benchmark::State &state)
{
    flySeries(state, 100, 240);
}
BENCHMARK(dispersionSeriesOfNominalAnd100PerturbedFlights)->Unit(benchmark::kMillisecond);

void dispersionSeriesOnEveryCore(benchmark::State &state)
{
    flySeries(state, 100, 240, 0);
}
BENCHMARK(dispersionSeriesOnEveryCore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
