/*
 * Keeps display units in the settings file as readable names and in memory as indexes. Two key
 * tables give each record its keys, quantities and defaults, and both records share loadUnits and
 * saveUnits, which convert between name and index through the quantity table.
 */
#include "tarvel/EngineDisplayUnits.h"

#include "foundation/QzanConfigFile.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"

namespace {

struct QuantityNames
{
    UnitNameFunction name;
    int count;
};

// Indexed by UnitQuantity, so the rows must stay in the order length, mass, force. The quantity is
// not range checked.
const QuantityNames kQuantities[] = {
    {lengthUnitName, 7},
    {massUnitName, 4},
    {forceUnitName, 2},
};

// Row i belongs to entry i of EngineDisplayUnits::Entry: row 2, "InitMass_Units", is InitMass and
// starts as grams. Moving a row without its enum entry would mix up the units.
const UnitRecordKey kEngineKeys[] = {
    {"Diameter_Units", UnitQuantity::Length, LengthUnit::Millimeter},
    {"Length_Units", UnitQuantity::Length, LengthUnit::Millimeter},
    {"InitMass_Units", UnitQuantity::Mass, MassUnit::Gram},
    {"PropMass_Units", UnitQuantity::Mass, MassUnit::Gram},
    {"AvgThrust_Units", UnitQuantity::Force, ForceUnit::Newton},
    {"PeakThrust_Units", UnitQuantity::Force, ForceUnit::Newton},
    {"ThroatDia_Units", UnitQuantity::Length, LengthUnit::Millimeter},
    {"ExitDia_Units", UnitQuantity::Length, LengthUnit::Millimeter},
    {"TotalImpulse_Units", UnitQuantity::Force, ForceUnit::Newton},
    {"TempPeakThrust_Units", UnitQuantity::Force, ForceUnit::Newton},
    {"EmptyMass_Units", UnitQuantity::Mass, MassUnit::Gram},
};

const UnitRecordKey kDataPointKeys[] = {
    {"Thrust_Units", UnitQuantity::Force, ForceUnit::Newton},
    {"Mass_Units", UnitQuantity::Mass, MassUnit::Gram},
    {"CG_Units", UnitQuantity::Length, LengthUnit::Millimeter},
};

const char *const kEngineSection = "CEngine";
const char *const kDataPointSection = "CEngineDataPoint";

} // namespace

int unitOfName(int quantity, const QString &text)
{
    const QuantityNames &names = kQuantities[quantity];
    return unitIndexFromName(names.name, names.count, text);
}

QString shortUnitName(int quantity, int unit)
{
    QString name;
    // The false selects the short name, which unitOfName accepts when the settings are read back.
    return kQuantities[quantity].name(name, unit, false);
}

bool loadUnits(const QzanConfigFile &settings, const char *section, const UnitRecordKey *keys, int count, int *units)
{
    for (int i = 0; i < count; ++i) {
        QString text;
        if (!settings.getString(QLatin1String(section), QLatin1String(keys[i].key), QString(), text))
            continue;
        const int unit = unitOfName(keys[i].quantity, text);
        // An unknown name gives -1 and leaves the entry as it was, just as a missing key does.
        if (unit != -1)
            units[i] = unit;
    }
    return true;
}

bool saveUnits(QzanConfigFile &settings, const char *section, const UnitRecordKey *keys, int count,
               const int *units)
{
    bool saved = true;
    // setString stands before && so that it runs even after a failure: if entry 0 of 3 fails,
    // entries 1 and 2 are still written and the result stays false.
    for (int i = 0; i < count; ++i)
        saved = settings.setString(QLatin1String(section), QLatin1String(keys[i].key),
                                   shortUnitName(keys[i].quantity, units[i]))
                && saved;
    return saved;
}

// The base takes an array of exactly 11 rows, so a table of another length does not compile.
EngineDisplayUnits::EngineDisplayUnits() : UnitRecord(kEngineKeys) {}

bool EngineDisplayUnits::load(const QzanConfigFile &settings)
{
    return loadUnits(settings, kEngineSection, kEngineKeys, kCount, m_units);
}

bool EngineDisplayUnits::save(QzanConfigFile &settings) const
{
    return saveUnits(settings, kEngineSection, kEngineKeys, kCount, m_units);
}

DataPointDisplayUnits::DataPointDisplayUnits() : UnitRecord(kDataPointKeys) {}

bool DataPointDisplayUnits::load(const QzanConfigFile &settings)
{
    return loadUnits(settings, kDataPointSection, kDataPointKeys, kCount, m_units);
}

bool DataPointDisplayUnits::save(QzanConfigFile &settings) const
{
    return saveUnits(settings, kDataPointSection, kDataPointKeys, kCount, m_units);
}
