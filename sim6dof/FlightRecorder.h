#pragma once

#include <memory>

struct LaunchConditions;
struct StageBody;
class ox6dof_Controller;

// What a series leaves besides the simulation's summary: the perturbations of the flights after
// the first, the sample files of the nominal flight and the landing-point records. The controller
// calls it at fixed points of the series; a result other than 0 is a run result code (2: the output
// files failed), which the series reports when it ends but which stops no flight.
class FlightRecorder
{
public:
    virtual ~FlightRecorder();

    // Before the first flight: the landing-point databases are created.
    virtual int beginSeries(ox6dof_Controller &engine);
    // Before a flight after the first (runIndex > 0): the bodies' inputs, in body order, then the
    // flight's launch conditions and wind table, are perturbed. A body carries the bodies above it:
    // a change of its mass is a change of the bodies below it too.
    virtual void perturbBody(ox6dof_Controller &engine, int bodyIndex, StageBody &body);
    virtual void perturbConditions(ox6dof_Controller &engine, LaunchConditions &conditions);
    // Nominal flight, with sample output on: the records of the bodies due at this step, and at the
    // flight's end (final). A pod release (drop) writes no record: it closes the files so that the
    // pod's flight can read them, and the next call continues them.
    virtual int writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop);
    // After every flight: its landing points and results.
    virtual int recordFlight(ox6dof_Controller &engine);
    // After the last flight: the databases are closed.
    virtual int endSeries(ox6dof_Controller &engine);

    // For perturbed flights flown on another thread: a recorder that perturbs them exactly as this
    // one would and keeps what it would record, for takeFlightFrom. Null (the default): the series
    // flies on one thread.
    virtual std::unique_ptr<FlightRecorder> twinForThread(ox6dof_Controller &engine);
    // Records, in flight order on the series' thread, the flight a twin kept.
    virtual int takeFlightFrom(FlightRecorder &twin, ox6dof_Controller &engine, int runIndex);
};
