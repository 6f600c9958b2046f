#pragma once

#include "sim6dof/FlightPerturbation.h"
#include "sim6dof/FlightRecorder.h"
#include "sim6dof/FlightSampleFiles.h"
#include "sim6dof/ox6dof_Controller.h"

#include <cstdint>
#include <memory>
#include <vector>

class COXDatabase;
class QzanRandom;

// The recorder every simulation's engine flies with: it perturbs the flights after the first,
// writes the nominal flight's sample files, and logs each flight in the simulation's landing-point
// databases: a site record and a pattern record per body, what the perturbation drew and where the
// flight came down, and the series' header record with flight 1. Each database is created once, when
// the series begins, and stays open for its records, each added whole by one write; the series' end
// closes it. A database that fails is left alone for the rest of the series; every failure makes the
// series' result 2 (the output files).
// The series draws one value, its seed, from the given generator; flight i draws its perturbations
// from a generator of its own seeded from that seed and i, so a flight is the same whichever
// thread flies it and whatever flew before it.
class FlightOutputRecorder : public FlightRecorder
{
public:
    // Draws the series seed from random (the program's shared generator by default), which must
    // outlive the recorder.
    explicit FlightOutputRecorder(QzanRandom &random);
    FlightOutputRecorder();
    ~FlightOutputRecorder() override;

    // The seed of flight runIndex's generator in a series of the given seed.
    static uint32_t flightSeed(uint32_t seriesSeed, int runIndex);

    int beginSeries(ox6dof_Controller &engine) override;
    void perturbBody(ox6dof_Controller &engine, int bodyIndex, StageBody &body) override;
    void perturbConditions(ox6dof_Controller &engine, LaunchConditions &conditions) override;
    int writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop) override;
    int recordFlight(ox6dof_Controller &engine) override;
    int endSeries(ox6dof_Controller &engine) override;
    std::unique_ptr<FlightRecorder> twinForThread(ox6dof_Controller &engine) override;
    int takeFlightFrom(FlightRecorder &twin, ox6dof_Controller &engine, int runIndex) override;

private:
    // What one flight leaves in the landing-point databases.
    struct FlightLog
    {
        int runIndex = 0;
        int bodyCount = 0;
        bool perturbed[kMaxFlightBodies] = {};
        BodyPerturbation bodies[kMaxFlightBodies];
        bool conditionsPerturbed = false;
        ConditionsPerturbation conditions;
        FlightResults results;
        LandingPoint landings[kMaxFlightBodies];
    };

    // A landing-point database of the series and whether it still takes records.
    struct Log
    {
        COXDatabase *database = nullptr;
        bool usable = false;
    };

    void createLog(Log &log, COXDatabase &database);
    void appendTo(Log &log);
    void writeHeader(ox6dof_Controller &engine);
    void writeLog(ox6dof_Controller &engine, const FlightLog &flight);
    void seedFlight(int runIndex);
    void noteFailure();

    QzanRandom &m_seriesRandom;
    uint32_t m_seriesSeed = 0;
    std::unique_ptr<QzanRandom> m_flightRandom;
    int m_seededRun = -1;
    FlightPerturbation m_perturbation;
    FlightLog m_current;
    // A twin keeps its flights for the recorder that made it instead of writing them.
    bool m_keepsFlights = false;
    std::vector<FlightLog> m_kept;
    FlightSampleFiles m_samples;
    // Created with the series, written and closed with flight 1.
    Log m_header;
    Log m_site;
    Log m_patterns[kMaxFlightBodies];
    int m_result = 0; // of the databases, since the series began
};
