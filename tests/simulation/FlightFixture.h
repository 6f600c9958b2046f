/*
 * Gives a test a built rocket, its motors and a simulation bound to the engine double, and
 * compares results within a tolerance. The constructor prepares the surroundings before the
 * simulation exists; prepare() and run() then pass the same context to it.
 */
#pragma once

#include "FlightDesigns.h"
#include "FlightEngineDouble.h"
#include "model/CBodyTube.h"
#include "motors/CEngineDatabase.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDefaults.h"

#include <QTemporaryDir>

#include <cmath>
#include <memory>

// A design of one to three stages with its simulation, flown into a folder of its own by a flight
// engine double.
struct FlightFixture
{
    explicit FlightFixture(int stages)
    {
        FlightEngineDouble::install();
        defaults.settings.outputFolder = folder.path() + QLatin1Char('/');
        flightdesigns::build(rocket, stages);
        simulation.reset(createSimulationForRocket(rocket));
    }
    // The simulation goes before the factory is removed, and before the rocket and motors its
    // context points to. The folder, declared first, is destroyed last.
    ~FlightFixture()
    {
        simulation.reset();
        FlightEngineDouble::uninstall();
    }

    SimulationRunContext context() { return {simulation.get(), &rocket, motors.get()}; }
    int prepare() { return simulation->prepare(context()); }
    int run() { return simulation->run(context()); }
    FlightEngineDouble &engine() { return *FlightEngineDouble::of(*simulation); }
    SimulationStage &block(int index) { return simulation->stageBlock(index); }

    QTemporaryDir folder;
    SimulationDefaults defaults;
    CRocket rocket;
    std::unique_ptr<CEngineDatabase> motors = flightdesigns::motorCollection();
    std::unique_ptr<CSimulation> simulation;
};

// |actual - expected| within a relative 1e-9 (absolute near 0).
inline bool closeTo(double actual, double expected, double relative = 1e-9)
{
    // For an expected 200 the margin is 2e-7; for 0.5 or 0 it stays at 1e-9. A NaN on either side
    // fails the comparison.
    return std::fabs(actual - expected) <= relative * std::max(1.0, std::fabs(expected));
}

// Evaluates each argument once, then reports the expression's text with 15 digits on failure.
#define COMPARE_CLOSE(actual, expected)                                                                         \
    do {                                                                                                        \
        const double a_ = (actual);                                                                            \
        const double e_ = (expected);                                                                          \
        QVERIFY2(closeTo(a_, e_), qPrintable(QStringLiteral("%1 = %2, expected %3").arg(#actual).arg(a_, 0, 'g', 15).arg(e_, 0, 'g', 15))); \
    } while (false)
