/*
 * Registers two factory functions with the design model's base classes, so that it can create this
 * library's coefficient server and simulation objects, owned by the receiver.
 */
#include "simulation/SimulationClasses.h"

#include "simulation/CSimulation.h"
#include "simulation/CSimulationAeroServer.h"

namespace {

std::unique_ptr<CCoefficientServer> createAeroServer()
{
    return std::make_unique<CSimulationAeroServer>();
}

std::unique_ptr<CDesignSimulation> createSimulation()
{
    return std::make_unique<CSimulation>();
}

} // namespace

void registerSimulationClasses()
{
    CCoefficientServer::setFactory(&createAeroServer);
    CDesignSimulation::setFactory(&createSimulation);
}
