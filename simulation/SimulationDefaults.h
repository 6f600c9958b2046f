#pragma once

#include "simulation/SimulationDefinition.h"

// What simulations take from the application: the launch definition every new simulation starts
// from. The application-wide object derives from this class; one instance at a time is the
// process-wide one, from its construction to its destruction.
class SimulationDefaults
{
public:
    SimulationDefaults();
    virtual ~SimulationDefaults();

    SimulationDefaults(const SimulationDefaults &) = delete;
    SimulationDefaults &operator=(const SimulationDefaults &) = delete;

    // The process-wide instance; null while none exists.
    static SimulationDefaults *instance();

    SimulationDefinition &defaultLaunchDefinition() { return m_defaultLaunchDefinition; }
    const SimulationDefinition &defaultLaunchDefinition() const { return m_defaultLaunchDefinition; }

private:
    SimulationDefinition m_defaultLaunchDefinition;
};
