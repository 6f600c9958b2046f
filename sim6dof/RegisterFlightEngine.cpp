/*
 * Installs the factory that gives each new flight engine its own recorder, and keeps the source of
 * the safe guide speed, which is asked anew at each call.
 */
#include "sim6dof/RegisterFlightEngine.h"

#include "sim6dof/FlightOutputRecorder.h"
#include "sim6dof/ox6dof_Controller.h"

namespace {

constexpr double kDefaultMinimumStableVelocityMs = 13.411;

std::function<double()> &stableVelocitySource()
{
    // Built on first use, so registration works even during static initialisation.
    static std::function<double()> source;
    return source;
}

} // namespace

void registerFlightEngine(std::function<double()> minimumStableVelocity)
{
    stableVelocitySource() = std::move(minimumStableVelocity);
    CFlightEngine::setFactory([]() -> CFlightEngine * {
        auto *engine = new ox6dof_Controller;
        engine->setRecorder(std::make_unique<FlightOutputRecorder>());
        return engine;
    });
}

double minimumStableVelocityMs()
{
    const std::function<double()> &source = stableVelocitySource();
    return source ? source() : kDefaultMinimumStableVelocityMs;
}
