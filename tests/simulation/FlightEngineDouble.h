#pragma once

#include "simulation/CFlightEngine.h"

#include <functional>

class CSimulation;

// A flight engine that flies nothing: it records how it was bound and run, and lets a test act
// in place of the flights (read the prepared blocks, call back into the simulation, cancel).
class FlightEngineDouble : public CFlightEngine
{
public:
    // Installs a factory of doubles, each passed to configure when given (a pod's simulation gets its
    // engine from the factory too); the simulation owns the engine it gets.
    static void install(std::function<void(FlightEngineDouble &)> configure = {});
    // No factory: simulations get no engine.
    static void uninstall();
    // The double a simulation holds; null when it holds none.
    static FlightEngineDouble *of(CSimulation &simulation);

    void setSimulation(CSimulation *simulation) override;
    // Runs the flight action, if any, then returns result.
    int run(int count) override;
    void reset() override;
    void setCancelled(bool cancelled) override { m_cancelled = cancelled; }
    bool isCancelled() const override { return m_cancelled; }
    int bodyCount() const override { return bodies; }
    int currentBody() const override { return current; }
    void continueFlightFrom(const CFlightEngine &parent) override { continuedFrom = &parent; }
    QVector<FailedFlight> failedFlights() const override { return failures; }
    int failedFlightCount() const override { return failureCount; }

    CSimulation *bound = nullptr;
    int runs = 0;
    int flightCount = 0;
    int result = 0;
    // What the flights do; runs with the bound simulation.
    std::function<void(CSimulation &)> flights;
    // The flight as a pod flight reads it: the bodies and the one flying.
    int bodies = 0;
    int current = 0;
    const CFlightEngine *continuedFrom = nullptr;
    // The failed flights the series reports.
    QVector<FailedFlight> failures;
    int failureCount = 0;

private:
    bool m_cancelled = false;
};
