#include "model/CDesignSimulation.h"

#include "model/CSimulationXml.h"

namespace {

CDesignSimulation::Factory &factory()
{
    static CDesignSimulation::Factory registered = nullptr;
    return registered;
}

} // namespace

CDesignSimulation::~CDesignSimulation() = default;

std::unique_ptr<CDesignSimulation> CDesignSimulation::create()
{
    if (factory())
        return factory()();
    return std::make_unique<CSimulationXml>();
}

void CDesignSimulation::setFactory(Factory made)
{
    factory() = made;
}
