// Speed of the flight engine on the one-stage reference design: one nominal flight of 104 s to its
// landing under the canopy with its sample files (goal under 5 ms, under 800 steps), and the
// dispersion series of the nominal flight and 100 perturbed ones of about 60 s each under a smaller
// canopy (goals: under 0.5 s of CPU time on one thread, under 0.1 s of wall time on every core of
// an 8-core machine).

#include "BenchFlight.h"

#include <benchmark/benchmark.h>

namespace {

void flySeries(benchmark::State &state, int perturbedFlights, double canopyDiameterMm, int threads = 1)
{
    BenchFlight flight(perturbedFlights, canopyDiameterMm);
    if (!flight.problem().isEmpty()) {
        state.SkipWithError(qPrintable(flight.problem()));
        return;
    }
    flight.setFlightThreads(threads);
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
