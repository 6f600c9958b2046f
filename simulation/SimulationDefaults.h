#pragma once

#include "simulation/SimulationDefinition.h"

#include <QString>

// The application settings a simulation run reads.
struct SimulationSettings
{
    // The folder of the output files, ending in "/"; empty means "sim_output/" in the user data
    // folder.
    QString outputFolder;
    // Section "Simulation", "MinCdVelocity_mps": the lowest velocity of drag evaluation (m/s).
    double minCdVelocityMps = 13.1064;
    // Section "LaunchLocation", "LocationDataBaseName".
    QString locationDatabaseName = QStringLiteral("EARTH");
    // Section "Simulation", "Comments": the comments of a new simulation.
    QString comments;
    // Section "Simulation": the optimal-mass search's tolerance and sweep (masses in grams), and
    // whether the optimal-mass dialog searches ("OptmassAutoCalc") rather than sweeps.
    double optmassTolerance = 0.001;
    double optmassStartMassG = 0;
    double optmassEndMassG = 0.5;
    double optmassStepMassG = 0.001;
    bool optmassAutoCalc = false;
    // Section "Simulation": the column lists of the simulation list and of the recommended-motor
    // list, and whether their headers take the long names.
    QString simDisplayList = QStringLiteral("0|1|2|13|3|4|5|7|22|8");
    QString recMotorsDisplayList = QStringLiteral("27|2|14|13|3|12|15|8|9|10|11|16");
    bool useLongColumnNames = true;
};

// What simulations take from the application: the launch definition every new simulation starts
// from and the settings of a run. The application-wide object derives from this class; one
// instance at a time is the process-wide one, from its construction to its destruction.
class SimulationDefaults
{
public:
    SimulationDefaults();
    virtual ~SimulationDefaults();

    SimulationDefaults(const SimulationDefaults &) = delete;
    SimulationDefaults &operator=(const SimulationDefaults &) = delete;

    // The process-wide instance; null while none exists.
    static SimulationDefaults *instance();
    // The instance's simulationSettings, or the built-in ones while there is none.
    static SimulationSettings currentSettings();
    // The output folder of the current settings, resolved; ends in "/".
    static QString outputFolder();

    SimulationDefinition &defaultLaunchDefinition() { return m_defaultLaunchDefinition; }
    const SimulationDefinition &defaultLaunchDefinition() const { return m_defaultLaunchDefinition; }

    // The settings of a run; settings unless the application keeps them elsewhere.
    virtual SimulationSettings simulationSettings() const { return settings; }

    SimulationSettings settings;

private:
    SimulationDefinition m_defaultLaunchDefinition;
};
