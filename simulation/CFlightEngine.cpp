/*
 * Keeps one factory for the whole program, which setFactory replaces and create calls.
 */
#include "simulation/CFlightEngine.h"

#include <utility>

namespace {
CFlightEngine::Factory &engineFactory()
{
    // Built on first use, so setFactory also works during static initialization.
    static CFlightEngine::Factory factory;
    return factory;
}
} // namespace

CFlightEngine::CFlightEngine(QObject *parent)
    : QObject(parent)
{
}

CFlightEngine::~CFlightEngine() = default;

void CFlightEngine::setFactory(Factory factory)
{
    engineFactory() = std::move(factory);
}

CFlightEngine *CFlightEngine::create()
{
    const Factory &factory = engineFactory();
    return factory ? factory() : nullptr;
}
