/*
 * Default behaviour for a recorder that perturbs no flight and writes nothing: the steps that
 * return a result return 0, which stops nothing, and no twin is offered, so a subclass overrides
 * just the steps it needs.
 */
#include "sim6dof/FlightRecorder.h"

FlightRecorder::~FlightRecorder() = default;

int FlightRecorder::beginSeries(ox6dof_Controller &)
{
    return 0;
}

void FlightRecorder::perturbBody(ox6dof_Controller &, int, StageBody &) {}

void FlightRecorder::perturbConditions(ox6dof_Controller &, LaunchConditions &) {}

int FlightRecorder::writeSamples(ox6dof_Controller &, const LaunchConditions &, bool, bool)
{
    return 0;
}

int FlightRecorder::recordFlight(ox6dof_Controller &)
{
    return 0;
}

int FlightRecorder::endSeries(ox6dof_Controller &)
{
    return 0;
}

std::unique_ptr<FlightRecorder> FlightRecorder::twinForThread(ox6dof_Controller &)
{
    return nullptr;
}

int FlightRecorder::takeFlightFrom(FlightRecorder &, ox6dof_Controller &, int)
{
    return 0;
}
