#pragma once

#include "model/CDesignSettings.h"
#include "model/COrvexDoc.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDefaults.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The one-stage reference design on an OX-D6 with a 5 s delay under its canopy (450 mm: 81.7 s of
// flight; 240 mm: 47.1 s), simulated as the program does: motors from the reference motor file,
// the design's own drag build-up, a light westerly breeze, the adaptive step, sample files written
// to a temporary folder. A series replays one seed: every run flies the same flights.
class BenchFlight
{
public:
    // perturbedFlights: the flights after the nominal one, with typical uncertainties.
    explicit BenchFlight(int perturbedFlights, double canopyDiameterMm = 450);

    // Empty when the flight is ready, else why not.
    QString problem() const { return m_problem; }
    // The simulation's result code (0: flown).
    int run();
    const CSimulation &simulation() const { return *m_simulation; }
    // Threads the perturbed flights fly on: 0 for every core, 1 for the series' own thread.
    void setFlightThreads(int threads);
    // The perturbed flights fly on a worker while this thread's event loop runs, as in the program.
    void setEventsFlowWhileFlying(bool flowing);
    // The flights end at the apogee of the sustainer.
    void endAtApogee();
    // The flights take a fixed step of that many samples a second instead of the adaptive one.
    void flyAtAFixedStep(double samplesPerSecond);
    // Time steps of the last flight flown; 0 before the first.
    int flightSteps() const;

private:
    bool loadDesign(double canopyDiameterMm);
    void setLaunch(int perturbedFlights);

    QTemporaryDir m_folder;
    SimulationDefaults m_defaults;
    CDesignSettings m_design;
    COrvexDoc m_document;
    std::unique_ptr<CSimulation> m_simulation;
    QString m_problem;
};
