#include "simulation/SimulationClasses.h"

#include "simulation/CSimulationAeroServer.h"

namespace {

std::unique_ptr<CCoefficientServer> createAeroServer()
{
    return std::make_unique<CSimulationAeroServer>();
}

} // namespace

void registerSimulationClasses()
{
    CCoefficientServer::setFactory(&createAeroServer);
}
