// Cost of handing the perturbed flights of a run to a worker thread while the caller's event loop
// runs, as the program does: the one-stage reference design's nominal flight and one perturbed
// flight, handed off and flown on the caller's thread. The difference of the two wall times is
// the hand-off (goal: under 1 ms).

#include "BenchFlight.h"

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
