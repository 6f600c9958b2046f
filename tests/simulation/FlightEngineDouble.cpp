#include "FlightEngineDouble.h"

#include "simulation/CSimulation.h"

void FlightEngineDouble::install(std::function<void(FlightEngineDouble &)> configure)
{
    CFlightEngine::setFactory([configure] {
        auto *engine = new FlightEngineDouble;
        if (configure)
            configure(*engine);
        return engine;
    });
}

void FlightEngineDouble::uninstall()
{
    CFlightEngine::setFactory(nullptr);
}

FlightEngineDouble *FlightEngineDouble::of(CSimulation &simulation)
{
    return dynamic_cast<FlightEngineDouble *>(simulation.ensureSixDofController());
}

void FlightEngineDouble::setSimulation(CSimulation *simulation)
{
    bound = simulation;
}

int FlightEngineDouble::run(int count)
{
    ++runs;
    flightCount = count;
    // The counters are already updated when the action runs, and result is read afterwards, so the
    // action can still change it.
    if (flights && bound)
        flights(*bound);
    return result;
}

void FlightEngineDouble::reset()
{
    bound = nullptr;
}
