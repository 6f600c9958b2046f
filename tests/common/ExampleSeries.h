#pragma once

#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"
#include "motors/CEngineDatabase.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDefaults.h"

#include <QTemporaryDir>

// A shipped example design (data/examples) with the shipped motors, its first simulation flown by
// the flight engine as a series of perturbed flights from a given seed, its files in a folder of
// its own. The test folder's set-up registers the component and simulation classes.
struct ExampleSeries
{
    explicit ExampleSeries(const QString &fileName)
    {
        registerFlightEngine();
        defaults.settings.outputFolder = folder.path() + QLatin1Char('/');
        const QString data = QStringLiteral(ORVEX_TEST_SOURCE "/../../data/");
        motors.loadFolder(data);
        QString errorText;
        loaded = document.openFile(data + QStringLiteral("examples/") + fileName, errorText) == QzanResult::Ok;
        if (loaded && !document.simulations().isEmpty())
            simulation = dynamic_cast<CSimulation *>(document.simulations().first());
        loaded = loaded && simulation;
        if (loaded)
            simulation->setDesignRocket(&document.rocket());
    }

    // Flies the nominal flight and nsims perturbed ones; the run's result.
    int run(int nsims, uint32_t seed)
    {
        simulation->definition().nsims = nsims;
        simulation->setCompRandSeed(int32_t(seed));
        simulation->setReplayRandomConditions(true);
        return simulation->run({simulation, &document.rocket(), &motors});
    }

    UncertaintySet &spreads() { return simulation->definition().uncertainties; }

    QTemporaryDir folder;
    SimulationDefaults defaults;
    CEngineDatabase motors;
    COrvexDoc document;
    CSimulation *simulation = nullptr;
    bool loaded = false;
};
