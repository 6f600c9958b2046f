/*
 * Decides which class stands behind each new simulation. create asks the registered factory at
 * every call and otherwise falls back to CSimulationXml, so changing the factory leaves existing
 * simulations as they are.
 */
#include "model/CDesignSimulation.h"

#include "model/CSimulationXml.h"
#include "model/DesignBounds.h"

namespace {

CDesignSimulation::Factory &simulationFactory()
{
    static CDesignSimulation::Factory registered = nullptr;
    return registered;
}

} // namespace

CDesignSimulation::~CDesignSimulation() = default;

void CDesignSimulation::countBoundedElements(DesignBounds::Counts &) const {}

std::unique_ptr<CDesignSimulation> CDesignSimulation::create()
{
    if (simulationFactory())
        return simulationFactory()();
    return std::make_unique<CSimulationXml>();
}

void CDesignSimulation::setFactory(Factory made)
{
    simulationFactory() = made;
}
