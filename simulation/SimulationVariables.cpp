/*
 * Describes the 44 flight variables and turns their stored values into the units and labels shown
 * to the user. A row of kVariables names the quantity of a slot, and the quantity selects a row of
 * kQuantityUnits, which holds the converter, the stored unit, the preference to read and the unit
 * name function. Translated names are kept apart in a process-wide table that is filled on the
 * first read and can be overwritten entry by entry. No lock guards that table, so callers on
 * several threads have to order their access.
 */
#include "simulation/SimulationVariables.h"

#include "foundation/UnitNames.h"

#include <QCoreApplication>

#include <iterator>

namespace {

using Q = SimulationQuantity;

const char kSeconds[] = QT_TRANSLATE_NOOP("SimulationVariables", "Sec.");
const char kDegrees[] = QT_TRANSLATE_NOOP("SimulationVariables", "Deg.");
const char kDegreesPerSecond[] = QT_TRANSLATE_NOOP("SimulationVariables", "Deg./S");

// Expands to the first two members of a row, short name before long name. The strings are only
// marked for translation here; translated looks them up at run time in the same context.
#define VAR(shortName, longName) QT_TRANSLATE_NOOP("SimulationVariables", shortName), \
                                 QT_TRANSLATE_NOOP("SimulationVariables", longName)

// The position of a row is the slot it describes, so rows cannot be reordered or inserted without
// moving the record's slots too. A label is used only in rows with Q::None; the other rows take
// theirs from the display unit.
const SimulationVariableInfo kVariables[] = {
    {VAR("Time", "Time"), Q::None, -1, kSeconds},
    {VAR("Lon.", "Longitude"), Q::None, -1, kDegrees},
    {VAR("Lat.", "Latitude"), Q::None, -1, kDegrees},
    {VAR("Z ASL", "Alt ASL"), Q::Altitude, -1, nullptr},
    {VAR("Dist", "Distance"), Q::Altitude, -1, nullptr},
    {VAR("Dir", "Direction"), Q::None, -1, kDegrees},
    {VAR("Z AGL", "Alt AGL"), Q::Altitude, -1, nullptr},
    {VAR("Body Az.", "Body azimuth"), Q::None, -1, kDegrees},
    {VAR("Body El.", "Body elevation"), Q::None, -1, kDegrees},
    {VAR("Roll", "Roll angle"), Q::None, -1, nullptr},
    {VAR("AbsVel", "Absolute velocity"), Q::Velocity, 3, nullptr},
    {VAR("RelVel", "Relative velocity"), Q::Velocity, 3, nullptr},
    {VAR("AirVel", "Air velocity"), Q::Velocity, 3, nullptr},
    {VAR("YawRt", "Yaw rate"), Q::None, -1, kDegreesPerSecond},
    {VAR("PitRt", "Pitch rate"), Q::None, -1, kDegreesPerSecond},
    {VAR("RolRt", "Roll rate"), Q::None, -1, kDegreesPerSecond},
    {VAR("Gamma", "Gamma"), Q::None, -1, kDegrees},
    {VAR("Headg", "Heading"), Q::None, -1, kDegrees},
    {VAR("Mach", "Mach"), Q::None, -1, nullptr},
    {VAR("AOA", "AOA"), Q::None, -1, kDegrees},
    {VAR("Cd", "Cd"), Q::None, -1, nullptr},
    {VAR("Cn", "Cn"), Q::None, -1, nullptr},
    {VAR("Cp", "Cp"), Q::Length, -1, nullptr},
    {VAR("Cg", "CG"), Q::Length, -1, nullptr},
    {VAR("StMa", "Stability margin"), Q::None, -1, nullptr},
    {VAR("Q", "Q"), Q::None, -1, nullptr},
    {VAR("Drag", "Drag"), Q::Force, 3, nullptr},
    {VAR("Normal", "Normal"), Q::Force, 3, nullptr},
    {VAR("Mass", "Mass"), Q::Mass, 3, nullptr},
    {VAR("Mdot", "Mdot"), Q::None, -1, nullptr},
    {VAR("Ttot", "Total thrust"), Q::Force, 3, nullptr},
    {VAR("Prop. mass", "Propellant mass"), Q::Mass, 3, nullptr},
    {VAR("SM", "State mask"), Q::None, -1, nullptr},
    {VAR("x Accel", "x Acceleration"), Q::Acceleration, 3, nullptr},
    {VAR("y Accel", "y Acceleration"), Q::Acceleration, 3, nullptr},
    {VAR("z Accel", "z Acceleration"), Q::Acceleration, 3, nullptr},
    {VAR("x Pos", "x Position"), Q::Altitude, 3, nullptr},
    {VAR("y Pos", "y Position"), Q::Altitude, 3, nullptr},
    {VAR("z Pos", "z Position"), Q::Altitude, 3, nullptr},
    {VAR("W Dir.", "Wind direction"), Q::None, -1, kDegrees},
    {VAR("Ws", "Wind speed"), Q::WindSpeed, 3, nullptr},
    {VAR("CW x", "Cross wind x"), Q::None, -1, nullptr},
    {VAR("CW y", "Cross wind y"), Q::None, -1, nullptr},
    {VAR("CW z", "Cross wind z"), Q::None, -1, nullptr},
};

#undef VAR

// Catches a missing or extra row, but not two rows that changed places.
static_assert(std::size(kVariables) == kSimulationVariableSlots, "one row per flight variable");

// How each quantity converts from its stored unit and which preference and unit names it takes.
struct QuantityUnits
{
    Q quantity;
    UnitConvertFunction convert;
    int storedUnit;
    // A pointer to member, so the constant table can name a preference while its value is read
    // from the units passed with each call.
    int32_t SimulationDisplayUnits::*preference;
    UnitNameFunction name;
};

// Altitude and Length share a converter and differ only in the preference they follow; the same
// holds for Velocity and WindSpeed.
const QuantityUnits kQuantityUnits[] = {
    {Q::Altitude, convertLength, LengthUnit::Meter, &SimulationDisplayUnits::altitude, lengthUnitName},
    {Q::Length, convertLength, LengthUnit::Meter, &SimulationDisplayUnits::length, lengthUnitName},
    {Q::Velocity, convertVelocity, VelocityUnit::MeterPerSecond, &SimulationDisplayUnits::velocity,
     velocityUnitName},
    {Q::WindSpeed, convertVelocity, VelocityUnit::MeterPerSecond, &SimulationDisplayUnits::windSpeed,
     velocityUnitName},
    {Q::Force, convertForce, ForceUnit::Newton, &SimulationDisplayUnits::force, forceUnitName},
    {Q::Mass, convertMass, MassUnit::Kilogram, &SimulationDisplayUnits::mass, massUnitName},
    {Q::Acceleration, convertAcceleration, LengthUnit::Meter, &SimulationDisplayUnits::acceleration,
     accelerationUnitName},
};

// Null for Q::None, which has no row; the callers then keep the value as stored or fall back on
// the literal label.
const QuantityUnits *quantityUnits(Q quantity)
{
    for (const QuantityUnits &entry : kQuantityUnits) {
        if (entry.quantity == quantity)
            return &entry;
    }
    return nullptr;
}

QString translated(const char *text)
{
    return QCoreApplication::translate("SimulationVariables", text);
}

// Has room for all slots of a record, not just the 44 variables, so names can also be set for the
// slots beyond them. The count is changed only by buildSimulationVariableTable.
struct VariableTable
{
    SimulationVariable entries[SimulationSample::SlotCount];
    int count = 0;
};

VariableTable &table()
{
    // Created on the first call, so the table exists even when code running during static
    // initialisation asks for it.
    static VariableTable variables;
    return variables;
}

// Wider than the range of simulationVariableInfo: slot 50 can carry a name, yet it has no info
// row, no conversion and no unit label.
bool isSlot(int i)
{
    return i >= 0 && i < SimulationSample::SlotCount;
}

} // namespace

const SimulationVariableInfo *simulationVariableInfo(int i)
{
    return i >= 0 && i < kSimulationVariableSlots ? &kVariables[i] : nullptr;
}

void buildSimulationVariableTable()
{
    // The texts are translated now and stored, so translators have to be installed before the
    // first build, and a change of language shows only after another call. Names set by hand for
    // slots 0 to 43 are replaced; those beyond are kept.
    for (int i = 0; i < kSimulationVariableSlots; ++i)
        setSimulationVariable(i, translated(kVariables[i].longName), translated(kVariables[i].shortName));
    table().count = kSimulationVariableSlots;
}

void setSimulationVariable(int i, const QString &longName, const QString &shortName)
{
    if (!isSlot(i))
        return;
    table().entries[i].longName = longName;
    table().entries[i].shortName = shortName;
}

int simulationVariableCount()
{
    return table().count;
}

const SimulationVariable &simulationVariable(int i)
{
    static const SimulationVariable none;
    // An empty long name in entry 0 marks the table as not yet built. Names for other variables
    // should be set after the build, because this first read would overwrite them.
    if (table().entries[0].longName.isEmpty())
        buildSimulationVariableTable();
    return isSlot(i) ? table().entries[i] : none;
}

QString simulationVariableShortName(int i)
{
    return simulationVariable(i).shortName;
}

QString simulationVariableKey(int i)
{
    return simulationVariable(i).longName.trimmed();
}

double simulationVariableToDisplay(int i, double value, const SimulationDisplayUnits &units)
{
    const SimulationVariableInfo *info = simulationVariableInfo(i);
    // A conversion is found only when info is not null, so info->rounding can be read below
    // without another test. An index outside 0..43 returns the value unchanged.
    const QuantityUnits *conversion = info ? quantityUnits(info->quantity) : nullptr;
    if (!conversion)
        return value;
    return conversion->convert(value, conversion->storedUnit, units.*conversion->preference, info->rounding);
}

void convertSampleToDisplayUnits(SimulationSample &sample, const SimulationDisplayUnits &units)
{
    // Run this once per record: the sample does not note its units, so a second pass would take
    // display values for stored ones and convert them again.
    for (int i = 0; i < kSimulationVariableSlots; ++i) {
        if (kVariables[i].quantity != Q::None)
            sample.slot[i] = simulationVariableToDisplay(i, sample.slot[i], units);
    }
}

QString simulationVariableUnitLabel(int i, const SimulationDisplayUnits &units)
{
    const SimulationVariableInfo *info = simulationVariableInfo(i);
    if (!info)
        return QString();
    if (const QuantityUnits *conversion = quantityUnits(info->quantity)) {
        QString name;
        return conversion->name(name, units.*conversion->preference, true);
    }
    // Reached only by variables without a quantity: slot 0 gives "Sec.", while slot 18, Mach, has
    // no label and gives an empty string.
    return info->label ? translated(info->label) : QString();
}

QStringList simulationVariableUnitLabels(const SimulationDisplayUnits &units)
{
    QStringList labels;
    labels.reserve(SimulationSample::SlotCount);
    // Runs over the whole record so that the list index equals the slot number.
    for (int i = 0; i < SimulationSample::SlotCount; ++i)
        labels.append(simulationVariableUnitLabel(i, units));
    return labels;
}
