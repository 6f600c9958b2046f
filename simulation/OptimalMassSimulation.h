#pragma once

#include "foundation/GoldenSectionMinimization.h"
#include "simulation/CSimulation.h"

// Finds the sustainer mass that gives the highest apogee for a simulation's motors and launch
// conditions: a sweep flies the design once for each mass from a start to an end in fixed steps,
// the search maximises the apogee by a golden-section search over the mass. Every flight is one
// nominal run of the flight engine, and appends one record to the simulation's sample file: the
// mass in the display mass unit, the apogee in the display altitude unit, the coast time (s) and
// the largest drag force (N). Masses in kilograms, altitudes in metres.
//
// The sustainer mass stands in for the sustainer's structure in every stack; masses below 0 are
// never flown. Each flight is bound here and flies on a worker thread while this thread's event loop
// runs, so that stopSearch can arrive; the results are stored here after it.
class OptimalMassSimulation : public CSimulation, public GoldenSectionMinimization
{
    Q_OBJECT
public:
    // A simulation of its own with the source's launch settings, copies of its loadouts and its
    // name; it writes no flight samples, only the result records.
    explicit OptimalMassSimulation(CSimulation &source);
    ~OptimalMassSimulation() override;

    // Stores two values that nothing reads.
    virtual void setSearchMode(int a, int b);
    // Cuts the flight in progress short and ends the sweep or search: a cut flight is neither
    // recorded nor counted, and a stopped search keeps the best whole flight.
    virtual void stopSearch();
    // Takes the sustainer's structure (kg) out of the stacks.
    virtual void setStartMass(double massKg);
    // Puts a sustainer of this mass (kg) into the stacks.
    virtual void setMass(double massKg);
    // The first count records of the loaded sample data: value 1 from metres to the display
    // altitude unit, value 0 from kilograms to the display mass unit, to 3 decimals.
    virtual void convertResultUnits();
    // Flights a sweep flies at most: its dialog refuses an increment that would make more, and a sweep
    // ends after them.
    static constexpr int MostSweepFlights = 1000;
    // The flights of a sweep from start by step while below end: at least one, and one for a step
    // that is not more than 0. As a double, which holds the count of any step.
    static double sweepFlights(double startKg, double endKg, double stepKg);
    // Flies start, start + step, ... while below end (at least start, at most MostSweepFlights); the
    // best apogee and the longest coast with their masses. 0, or the run result that kept it from
    // flying.
    virtual int runMassSweep(const SimulationRunContext &context, double startKg, double endKg, double stepKg);
    // The golden-section search from the masses 0 and 3 × the sustainer's structure, to the
    // tolerance "OptmassTolerance"; the mass found and its apogee. 0, or the run result that kept
    // it from flying.
    int run(const SimulationRunContext &context) override;
    // The objective: minus the apogee (m) of a sustainer of mass x (kg); x below 0 (or within the
    // search's resolution of 0) counts as 0.
    double evaluate(double x) override;

    bool isRunning() const { return m_running; }
    int iteration() const { return m_iteration; }
    int searchMode1() const { return m_searchMode1; }
    int searchMode2() const { return m_searchMode2; }
    double bestCoastMass() const { return m_bestCoastMass; }
    double bestCoastTime() const { return m_bestCoastTime; }
    double currentMass() const { return m_currentMass; }
    double startMass() const { return m_startMass; }
    double bestAltitude() const { return m_bestAltitude; }
    double bestMass() const { return m_bestMass; }
    // Flights recorded.
    int count() const { return m_count; }

signals:
    void simulationStarted();
    // After every flight.
    void simulationCompleted();
    void simulationTerminated();

protected:
    // For searches that find their result otherwise.
    void setBestResult(double massKg, double apogeeM)
    {
        m_bestMass = massKg;
        m_bestAltitude = apogeeM;
    }

private:
    // Prepares the stacks and the engine; 0 or the run result that keeps the flights from starting.
    int start(const SimulationRunContext &context);
    // Ends a sweep or search: the sample file closed with its records counted, the run state
    // cleared. Returns result.
    int finish(int result);
    // The lowest block with motors, as a run chooses it.
    void chooseFlyingBlock();
    // True when the flight was whole (not cut short by a stop).
    bool flyOnce(bool resetEngine);
    // One record of the last flight with the mass; to 2 decimals when rounded.
    void appendResult(double massKg, bool rounded);

    bool m_running = false;
    int m_iteration = 0;
    int m_searchMode1 = 0;
    int m_searchMode2 = 0;
    double m_bestCoastMass = 0;
    double m_bestCoastTime = 0;
    double m_currentMass = 0;
    double m_startMass = 0;
    double m_bestAltitude = 0;
    double m_bestMass = 0;
    int m_count = 0;
    // The objective at mass 0, once flown in the search, and the masses (kg) that fly as 0.
    bool m_haveZeroMassValue = false;
    double m_zeroMassValue = 0;
    double m_zeroMassBand = 0;
    // The lowest objective of a whole flight of the search and its mass (kg).
    double m_bestFlownValue = 0;
    double m_bestFlownMass = 0;
};
