#pragma once

#include "sim6dof/FlightPerturbation.h"
#include "sim6dof/FlightRecorder.h"
#include "sim6dof/FlightSampleFiles.h"

class COXDatabase;
class QzanRandom;

// The recorder every simulation's engine flies with: it perturbs the flights after the first with
// draws from one generator, writes the nominal flight's sample files, and logs each flight in the
// simulation's landing-point databases: a site record and a pattern record per body, what the
// perturbation drew before the flight and where the flight came down after it, and the series'
// header record in flight 1. A database that fails is left alone for the rest of the series; every
// failure makes the series' result 2 (the output files).
class FlightOutputRecorder : public FlightRecorder
{
public:
    // Draws from random (the program's shared generator by default), which must outlive the recorder.
    explicit FlightOutputRecorder(QzanRandom &random);
    FlightOutputRecorder();
    ~FlightOutputRecorder() override;

    int beginSeries(ox6dof_Controller &engine) override;
    void perturbBody(ox6dof_Controller &engine, int bodyIndex, StageBody &body) override;
    void perturbConditions(ox6dof_Controller &engine, LaunchConditions &conditions) override;
    int writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop) override;
    int recordFlight(ox6dof_Controller &engine) override;
    int endSeries(ox6dof_Controller &engine) override;

private:
    // A landing-point database of the series and whether it still takes records.
    struct Log
    {
        COXDatabase *database = nullptr;
        bool usable = false;
    };

    void createLog(Log &log, COXDatabase &database);
    void appendTo(Log &log);
    void writeHeader(ox6dof_Controller &engine);
    void noteFailure();

    FlightPerturbation m_perturbation;
    FlightSampleFiles m_samples;
    Log m_site;
    Log m_patterns[kMaxFlightBodies];
    int m_result = 0; // of the databases, since the series began
};
