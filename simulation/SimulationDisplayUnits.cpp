/*
 * Holds one process-wide pointer to the object that supplies the display units; install swaps it,
 * and currentSimulationDisplayUnits asks it anew on each call, nothing being cached here.
 */
#include "simulation/SimulationDisplayUnits.h"

namespace {

const SimulationDisplayUnitsSource *&installedSource()
{
    // Null until the first install, which makes the defaults hold.
    static const SimulationDisplayUnitsSource *source = nullptr;
    return source;
}

} // namespace

SimulationDisplayUnitsSource::~SimulationDisplayUnitsSource() = default;

const SimulationDisplayUnitsSource *SimulationDisplayUnitsSource::install(const SimulationDisplayUnitsSource *source)
{
    const SimulationDisplayUnitsSource *previous = installedSource();
    installedSource() = source;
    return previous;
}

SimulationDisplayUnits currentSimulationDisplayUnits()
{
    const SimulationDisplayUnitsSource *source = installedSource();
    return source ? source->simulationDisplayUnits() : SimulationDisplayUnits();
}
