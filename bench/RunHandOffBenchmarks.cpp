// Cost of handing the flights of a run to a worker thread while the caller's event loop runs, as
// the program does: the hand-off of an empty job alone (goal: under 1 ms; the optimal-mass search
// pays it once for each of its flights), and the one-stage reference design's nominal flight and
// one perturbed flight, handed off and flown on the caller's thread (their wall times also hold the
// sample files' writing).

#include "BenchFlight.h"
#include "sim6dof/RunHandOff.h"

#include <benchmark/benchmark.h>

namespace {

void flyOnePerturbedFlight(benchmark::State &state, bool handedOff)
{
    BenchFlight flight(1, 240);
    if (!flight.problem().isEmpty()) {
        state.SkipWithError(qPrintable(flight.problem()));
        return;
    }
    flight.setEventsFlowWhileFlying(handedOff);
    for (auto _ : state) {
        if (flight.run() != 0) {
            state.SkipWithError("the simulation did not fly");
            return;
        }
    }
}

void handOffOfAnEmptyJob(benchmark::State &state)
{
    int ran = 0;
    for (auto _ : state)
        runWhileEventsFlow([&ran] { ++ran; });
    if (ran != int(state.iterations()))
        state.SkipWithError("a job did not run");
}
BENCHMARK(handOffOfAnEmptyJob)->Unit(benchmark::kMicrosecond)->UseRealTime();

void oneFlightHandedToAWorker(benchmark::State &state)
{
    flyOnePerturbedFlight(state, true);
}
BENCHMARK(oneFlightHandedToAWorker)->Unit(benchmark::kMicrosecond)->UseRealTime();

void oneFlightOnTheCallersThread(benchmark::State &state)
{
    flyOnePerturbedFlight(state, false);
}
BENCHMARK(oneFlightOnTheCallersThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
