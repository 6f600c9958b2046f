#pragma once

#include "simulation/SimulationDisplayUnits.h"
#include "simulation/SimulationSample.h"

#include <QString>
#include <QStringList>

// The quantity a sample slot measures: its stored unit, the display-unit preference it is shown in
// and its unit label. Stored units: lengths m, velocities m/s, forces N, masses kg, accelerations m/s².
enum class SimulationQuantity {
    None,         // shown as stored
    Altitude,     // "UAltitude"
    Length,       // "ULength"
    Velocity,     // "UVelocity"
    WindSpeed,    // "UWindSpeed"
    Force,        // "UForce"
    Mass,         // "UMass"
    Acceleration, // "UAcceleration"
};

// One flight variable, the variable of the record slot of its index.
struct SimulationVariableInfo
{
    const char *shortName; // untranslated
    const char *longName;  // untranslated
    SimulationQuantity quantity;
    int rounding;      // decimals of the conversion into the display unit; -1 none
    const char *label; // untranslated unit label of an unconverted variable; null for none
};

// The number of flight variables, slots 0..43 of a sample record.
constexpr int kSimulationVariableSlots = 44;

// The row of slot i (0..43) of the static variable table; null outside it.
const SimulationVariableInfo *simulationVariableInfo(int i);

// The process-wide table of translated names, one entry per slot of a record.
struct SimulationVariable
{
    QString longName;
    QString shortName;
};

// Fills entries 0..43 with the translated names and sets the count to 44; a second call assigns
// the texts anew.
void buildSimulationVariableTable();
// Sets both texts of entry i (0..67); nothing outside the record.
void setSimulationVariable(int i, const QString &longName, const QString &shortName);
// 44 once the table is built, 0 before.
int simulationVariableCount();
// Entry i, building the table first when needed; an empty entry outside the record.
const SimulationVariable &simulationVariable(int i);
QString simulationVariableShortName(int i);
// The long name without surrounding blanks: the settings key of the variable.
QString simulationVariableKey(int i);

// A value of slot i converted from its stored unit into the display unit (unchanged for slots
// without a quantity).
double simulationVariableToDisplay(int i, double value, const SimulationDisplayUnits &units);
// Converts every variable slot of a record in place.
void convertSampleToDisplayUnits(SimulationSample &sample, const SimulationDisplayUnits &units);

// The unit label of slot i: the long unit name of its display unit, its literal label, or empty.
QString simulationVariableUnitLabel(int i, const SimulationDisplayUnits &units);
// The labels of all 68 slots (empty beyond the variables), for the plot styles of the slots.
QStringList simulationVariableUnitLabels(const SimulationDisplayUnits &units);
