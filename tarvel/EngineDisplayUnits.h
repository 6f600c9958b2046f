#pragma once

#include <QString>

class QzanConfigFile;

// The quantities whose units the editor keeps in its settings file by unit name.
namespace UnitQuantity {
enum : int { Length = 0, Mass = 1, Force = 2 };
}

// The unit of the quantity whose short or long name equals text, or -1.
int unitOfName(int quantity, const QString &text);
// The short name of a unit of the quantity.
QString shortUnitName(int quantity, int unit);

// One settings key of a unit record: its name, quantity and default unit.
struct UnitRecordKey
{
    const char *key;
    int quantity;
    int defaultUnit;
};

// A fixed list of display units kept in one settings section by their short names.
template <int N>
class UnitRecord
{
public:
    static constexpr int kCount = N;

    int &unit(int entry) { return m_units[entry]; }
    int unit(int entry) const { return m_units[entry]; }

protected:
    explicit UnitRecord(const UnitRecordKey (&keys)[N])
    {
        for (int i = 0; i < N; ++i)
            m_units[i] = keys[i].defaultUnit;
    }
    int m_units[N];
};

// Reads the units of the section in key order: a key naming a unit of its quantity sets the entry,
// anything else leaves it. Returns true.
bool loadUnits(const QzanConfigFile &settings, const char *section, const UnitRecordKey *keys, int count, int *units);
// Writes the short name of every entry's unit.
bool saveUnits(QzanConfigFile &settings, const char *section, const UnitRecordKey *keys, int count,
               const int *units);

// Display units of the motor property fields (section "CEngine").
class EngineDisplayUnits : public UnitRecord<11>
{
public:
    enum Entry : int {
        Diameter = 0,
        Length,
        InitMass,
        PropMass,
        AvgThrust,
        PeakThrust,
        ThroatDia,
        ExitDia,
        TotalImpulse,
        TempPeakThrust,
        EmptyMass,
    };

    EngineDisplayUnits();
    bool load(const QzanConfigFile &settings);
    bool save(QzanConfigFile &settings) const;
};

// Units of the curve points (section "CEngineDataPoint").
class DataPointDisplayUnits : public UnitRecord<3>
{
public:
    enum Entry : int { Thrust = 0, Mass, Cg };

    DataPointDisplayUnits();
    bool load(const QzanConfigFile &settings);
    bool save(QzanConfigFile &settings) const;
};
