#pragma once

#include "model/CDesignSettings.h"
#include "model/COrvexDoc.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDefaults.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The one-stage reference design on an OX-D6 with a 5 s delay under a 450 mm canopy, simulated as
// the program does: motors from the reference motor file, the design's own drag build-up, a light
// westerly breeze, the adaptive step, sample files written to a temporary folder.
class BenchFlight
{
public:
    // perturbedFlights: the flights after the nominal one, with typical uncertainties.
    explicit BenchFlight(int perturbedFlights);

    // Empty when the flight is ready, else why not.
    QString problem() const { return m_problem; }
    // The simulation's result code (0: flown).
    int run();
    const CSimulation &simulation() const { return *m_simulation; }

private:
    bool loadDesign();
    void setLaunch(int perturbedFlights);

    QTemporaryDir m_folder;
    SimulationDefaults m_defaults;
    CDesignSettings m_design;
    COrvexDoc m_document;
    std::unique_ptr<CSimulation> m_simulation;
    QString m_problem;
};
