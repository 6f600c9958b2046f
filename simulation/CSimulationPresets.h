#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class SimulationDefinition;

// One choice of a preset list: its identifier (stored in a simulation definition), its display text
// and one or two values in the unit of the list's kind.
struct SimulationPresetEntry
{
    int32_t id;
    QString text;
    double low;
    double high; // 0 in one-value lists
};

// What the values of a preset list are: entries hold miles per hour, fractions, radians per second
// or feet; a definition stores metres per second, fractions, radians per second or metres.
namespace PresetValueKind {
enum : int32_t { Speed = 0, Fraction = 1, Frequency = 2, Distance = 3 };
}

// Identifiers with a meaning beyond their values: the custom choice of every list, and the
// choices that switch the wind, the turbulence and the thermals off or place a thermal at random.
namespace PresetId {
enum : int32_t { NoWind = 1, ConstantSpeed = 1, NoThermals = 6, RandomPosition = 1, Custom = 99 };
}

// One list of numbered choices for a launch condition or a competition setting. Owns its entries.
class CSimulationPresetMap
{
public:
    CSimulationPresetMap(const QString &title, int32_t kind, const QString &lowLabel, const QString &highLabel);
    virtual ~CSimulationPresetMap();

    CSimulationPresetMap(const CSimulationPresetMap &) = delete;
    CSimulationPresetMap &operator=(const CSimulationPresetMap &) = delete;

    void reserve(int count) { m_entries.reserve(count); }
    // Appends an entry; true.
    bool add(int32_t id, const QString &text, double low, double high);

    // The first entry with this identifier; null when none has it.
    const SimulationPresetEntry *find(int32_t id) const;
    // An entry's value converted to the unit a definition stores for this list's kind.
    double storedValue(double entryValue) const;
    // Lists with a second label hold two values.
    bool hasTwoValues() const { return !m_highLabel.isEmpty(); }

    QString title() const { return m_title; }
    int32_t kind() const { return m_kind; }
    QString lowLabel() const { return m_lowLabel; }
    QString highLabel() const { return m_highLabel; }
    int32_t count() const { return m_entries.size(); }
    // In the order they were added.
    const QList<SimulationPresetEntry *> &entries() const { return m_entries; }

private:
    QString m_title;
    int32_t m_kind;
    QString m_lowLabel;
    QString m_highLabel;
    QList<SimulationPresetEntry *> m_entries; // owned
};

// The application's catalogue of ready-made choices for the launch conditions and competition
// settings of a simulation: eleven lists, null until built. Owns its lists.
class CSimulationPresets
{
public:
    enum Map : int {
        WindSpeed = 0,
        WindTurbulence,
        CloudCover,
        ThermalStrength,
        ModelLoss,
        PayloadDamage,
        EngineMisfire,
        RecoveryDeviceFailure,
        AirframeFailure,
        AltitudeTrackLoss,
        ThermalPosition,
        MapCount
    };

    CSimulationPresets();
    virtual ~CSimulationPresets();

    CSimulationPresets(const CSimulationPresets &) = delete;
    CSimulationPresets &operator=(const CSimulationPresets &) = delete;

    // Clears, then makes the eleven lists with their texts translated now; true.
    virtual bool build();
    // Deletes every list.
    virtual void clear();

    // Null outside the lists or before build.
    CSimulationPresetMap *map(int which) const;

    // The key under which the set-up dialog offers a list ("WindPreset", ...); null outside them.
    static const char *setupKey(int which);
    // The entry of a list that the definition's stored identifier chooses; null when none does.
    const SimulationPresetEntry *chosenEntry(int which, const SimulationDefinition &definition) const;
    // Makes the entry with this identifier the definition's choice in the list: stores the
    // identifier and, unless it is the custom choice, the entry's values in the definition's
    // units. False, changing nothing, when the list has no such entry.
    bool apply(int which, int32_t id, SimulationDefinition &definition) const;
    CSimulationPresetMap *windSpeed() const { return m_maps[WindSpeed]; }
    CSimulationPresetMap *windTurbulence() const { return m_maps[WindTurbulence]; }
    CSimulationPresetMap *cloudCover() const { return m_maps[CloudCover]; }
    CSimulationPresetMap *thermalStrength() const { return m_maps[ThermalStrength]; }
    CSimulationPresetMap *modelLoss() const { return m_maps[ModelLoss]; }
    CSimulationPresetMap *payloadDamage() const { return m_maps[PayloadDamage]; }
    CSimulationPresetMap *engineMisfire() const { return m_maps[EngineMisfire]; }
    CSimulationPresetMap *recoveryDeviceFailure() const { return m_maps[RecoveryDeviceFailure]; }
    CSimulationPresetMap *airframeFailure() const { return m_maps[AirframeFailure]; }
    CSimulationPresetMap *altitudeTrackLoss() const { return m_maps[AltitudeTrackLoss]; }
    CSimulationPresetMap *thermalPosition() const { return m_maps[ThermalPosition]; }

private:
    CSimulationPresetMap *m_maps[MapCount] = {}; // owned
};
