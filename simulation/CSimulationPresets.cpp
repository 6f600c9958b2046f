/*
 * Holds the catalogue of ready-made launch and competition choices and writes a chosen one into a
 * simulation definition. The static tables carry untranslated texts and values in entry units, and
 * build turns each table into a heap-allocated list with translated texts. A parallel table of
 * member pointers tells which definition fields each list feeds, so one generic apply serves all
 * lists. Both tables and the list array are indexed by CSimulationPresets::Map, so their order
 * must agree. Lists exist only between build and clear; before that, lookups yield null and apply
 * returns false.
 */
#include "simulation/CSimulationPresets.h"

#include "foundation/UnitConversion.h"
#include "simulation/SimulationDefinition.h"

#include <QCoreApplication>

namespace {

struct PresetRow
{
    // Definitions store this number and find looks rows up by it, so a row may move within its
    // table but a changed number breaks the link to stored choices.
    int32_t id;
    const char *text;
    // Given in the entry unit of the table's kind; percentages are written as fractions, so 25% is
    // 0.25.
    double low;
    double high;
};

// Borrows its rows from a static array, so nothing here is freed. The count travels along because
// the pointer no longer knows the array's length.
struct PresetTable
{
    const char *title;
    int32_t kind;
    const char *lowLabel;
    // Names the second value; hasTwoValues reads the label built from it to tell two-value lists
    // from one-value lists.
    const char *highLabel;
    const PresetRow *rows;
    int count;
};

// The texts are translated in the context "QObject" when the catalogue is built.
#define PRESET_TEXT(text) QT_TRANSLATE_NOOP("QObject", text)

// In miles per hour; storedValue turns the 15 of the breezy row into about 6.7 m/s. The zeros of
// row 99 are placeholders, since apply returns before copying values for the custom choice.
const PresetRow kWindSpeed[] = {
    {1, PRESET_TEXT("No wind"), 0, 0},
    {2, PRESET_TEXT("Calm  (0-2 MPH)"), 0, 2.9},
    {3, PRESET_TEXT("Light (3-7 MPH)"), 3, 7.9},
    {4, PRESET_TEXT("Slightly breezy (8-14 MPH)"), 8, 14.9},
    {5, PRESET_TEXT("Breezy (15-25 MPH)"), 15, 25},
    {6, PRESET_TEXT("Very Windy (20-30 MPH)"), 20, 30},
    {7, PRESET_TEXT("Strong (30-57 MPH)"), 30, 57},
    {8, PRESET_TEXT("Damaging (58.0 and higher)"), 58, 100},
    {99, PRESET_TEXT("Custom speed range"), 0, 0},
};

const PresetRow kWindTurbulence[] = {
    {1, PRESET_TEXT("Constant speed"), 0, 0},
    {2, PRESET_TEXT("Fairly constant speed (0.01)"), 0.01, 0},
    {3, PRESET_TEXT("Some variablility (0.04)"), 0.04, 0},
    {4, PRESET_TEXT("Very turbulent (0.09)"), 0.09, 0},
    {99, PRESET_TEXT("Custom turbulence"), 0, 0},
};

// Rows stand in display order, not by identifier: 6 comes first. Values are fractions of cover and
// reach the definition unchanged.
const PresetRow kCloudCover[] = {
    {6, PRESET_TEXT("No thermals"), 1.0, 1.0},
    {1, PRESET_TEXT("Cloudy (90-100%)"), 0.9, 1.0},
    {2, PRESET_TEXT("Mostly cloudy (70-80%)"), 0.7, 0.8},
    {3, PRESET_TEXT("Partly cloudy (30-60%)"), 0.3, 0.69},
    {4, PRESET_TEXT("Mostly sunny  (10-30%)"), 0.1, 0.3},
    {5, PRESET_TEXT("Sunny (0-10%)"), 0, 0.1},
    {99, PRESET_TEXT("Custom cloud coverage"), 0, 0},
};

const PresetRow kThermalStrength[] = {
    {1, PRESET_TEXT("Low strength (3.5 MPH)"), 3.5, 0},
    {2, PRESET_TEXT("Medium strength (6 MPH)"), 6, 0},
    {3, PRESET_TEXT("High strength (13.8 MPH)"), 13.8, 0},
    {99, PRESET_TEXT("Custom strength"), 0, 0},
};

const PresetRow kModelLoss[] = {
    {1, PRESET_TEXT("No model loss %"), 0, 0},
    {2, PRESET_TEXT("Flat land - model loss unlikely 2%"), 0.02, 0},
    {3, PRESET_TEXT("Some obsticals - Model loss more likely 25%"), 0.25, 0},
    {4, PRESET_TEXT("Many obsticals and/or blind retriever - Model loss likely 75%"), 0.75, 0},
    {5, PRESET_TEXT("All obsticals - All models that drift outside the site diameter are lost."), 1.0, 0},
    {99, PRESET_TEXT("Custom - Model loss based on specified percentage"), 0, 0},
};

const PresetRow kPayloadDamage[] = {
    {1, PRESET_TEXT("No damage 0%"), 0, 0},
    {2, PRESET_TEXT("Soft grass or wet dirt 3%"), 0.03, 0},
    {3, PRESET_TEXT("Bare soil 10%"), 0.1, 0},
    {4, PRESET_TEXT("Concrete or rocksy surface 20%"), 0.2, 0},
    {99, PRESET_TEXT("Custom percentage"), 0, 0},
};

const PresetRow kEngineMisfire[] = {
    {1, PRESET_TEXT("No engine misfires (0%)"), 0, 0},
    {2, PRESET_TEXT("Rare engine misfires (1%)"), 0.01, 0},
    {3, PRESET_TEXT("Common engine misfires (10%)"), 0.1, 0},
    {99, PRESET_TEXT("Custom engine misfires"), 0, 0},
};

// Rows 1 and 3 both hold 0, so the stored value cannot tell "no failures" from "based on
// deployment speed"; only the identifier does.
const PresetRow kRecoveryDeviceFailure[] = {
    {1, PRESET_TEXT("No recovery device failures (0%)"), 0, 0},
    {2, PRESET_TEXT("Rare recovery device failures (5%)"), 0.05, 0},
    {3, PRESET_TEXT("Base recovery device failures on deployment speed"), 0, 0},
    {99, PRESET_TEXT("Custom recovery device failures"), 0, 0},
};

const PresetRow kAirframeFailure[] = {
    {1, PRESET_TEXT("No airframe failures (0%)"), 0, 0},
    {2, PRESET_TEXT("Rare airframe failures (1%)"), 0.01, 0},
    {3, PRESET_TEXT("Common airframe failures (3%)"), 0.03, 0},
    {99, PRESET_TEXT("Custom airframe failures"), 0, 0},
};

// As with recovery failures, row 3 shares the value 0 with row 1 and is recognised by its
// identifier alone.
const PresetRow kAltitudeTrackLoss[] = {
    {1, PRESET_TEXT("No altitude tracking failures (0%)"), 0, 0},
    {2, PRESET_TEXT("Perfect conditions (5%)"), 0.05, 0},
    {3, PRESET_TEXT("Base altitude tracking on weather conditions"), 0, 0},
    {99, PRESET_TEXT("Custom altitude tracking failures"), 0, 0},
};

// In feet: 100 is stored as 30.48 m and 400 as 121.92 m. The random choice stores 0 and is told
// from a real distance by its identifier.
const PresetRow kThermalPosition[] = {
    {2, PRESET_TEXT("Near the launch (100')"), 100, 0},
    {3, PRESET_TEXT("Far from the launch (400')"), 400, 0},
    {1, PRESET_TEXT("Random position"), 0, 0},
    {99, PRESET_TEXT("Custom position"), 0, 0},
};

// Deduces the row count from the array's type, so adding or removing a row needs no separate count
// to be updated.
template <int N> constexpr PresetTable table(const char *title, int32_t kind, const char *lowLabel,
                                             const char *highLabel, const PresetRow (&rows)[N])
{
    return {title, kind, lowLabel, highLabel, rows, N};
}

// In the order of CSimulationPresets::Map.
const PresetTable kTables[] = {
    table(PRESET_TEXT("Wind speed model"), PresetValueKind::Speed, PRESET_TEXT("Low wind speed"),
          PRESET_TEXT("High wind speed"), kWindSpeed),
    table(PRESET_TEXT("Wind turbulence"), PresetValueKind::Frequency, PRESET_TEXT("Frequency"), "", kWindTurbulence),
    table(PRESET_TEXT("Cloud cover"), PresetValueKind::Fraction, PRESET_TEXT("Low cloud cover %"),
          PRESET_TEXT("High cloud cover %"), kCloudCover),
    table(PRESET_TEXT("Thermal strength"), PresetValueKind::Speed, PRESET_TEXT("Thermal rise velocity"), "",
          kThermalStrength),
    table(PRESET_TEXT("Model loss"), PresetValueKind::Fraction, PRESET_TEXT("Percent"), "", kModelLoss),
    table(PRESET_TEXT("Payload damage"), PresetValueKind::Fraction, PRESET_TEXT("Percent"), "", kPayloadDamage),
    table(PRESET_TEXT("Engine misfire"), PresetValueKind::Fraction, PRESET_TEXT("Percent"), "", kEngineMisfire),
    table(PRESET_TEXT("Recovery device failure"), PresetValueKind::Fraction, PRESET_TEXT("Percent"), "",
          kRecoveryDeviceFailure),
    table(PRESET_TEXT("Airframe failure"), PresetValueKind::Fraction, PRESET_TEXT("Percent"), "", kAirframeFailure),
    table(PRESET_TEXT("Altitude track loss"), PresetValueKind::Fraction, PRESET_TEXT("Percent"), "",
          kAltitudeTrackLoss),
    table(PRESET_TEXT("Thermall positioning"), PresetValueKind::Distance, PRESET_TEXT("Position"), "",
          kThermalPosition),
};

// Stops the build when a list is added to Map without a table. It checks the number only; two
// swapped tables would still compile.
static_assert(sizeof(kTables) / sizeof(kTables[0]) == CSimulationPresets::MapCount, "one table per preset list");

// The definition fields a list's choice goes to; no second field in one-value lists.
struct PresetFields
{
    const char *setupKey;
    // Member pointers let apply and chosenEntry reach a different field for each list without a
    // switch.
    int32_t SimulationDefinition::*id;
    double SimulationDefinition::*first;
    // Null in one-value lists; apply tests it before writing.
    double SimulationDefinition::*second;
};

using Definition = SimulationDefinition;

// In the order of CSimulationPresets::Map.
const PresetFields kFields[] = {
    {"WindPreset", &Definition::launchWindPreset, &Definition::launchWindLowSpeedMs,
     &Definition::launchWindHighSpeedMs},
    {"WindTurbulencePreset", &Definition::launchWindTurbulencePreset, &Definition::launchWindFrequency, nullptr},
    {"CloudCoverPreset", &Definition::launchCloudCoverPreset, &Definition::launchCCLow, &Definition::launchCCHigh},
    {"ThermalStrength", &Definition::launchThermalSpeedPreset, &Definition::launchThermalSpeedMs, nullptr},
    {"ModelLoss", &Definition::launchLossPreset, &Definition::launchLossPercent, nullptr},
    {"PayloadDamage", &Definition::launchPayloadDamagePreset, &Definition::launchPayloadDamagePercent, nullptr},
    {"EngineMisfire", &Definition::launchEngineMisfirePreset, &Definition::launchEngineMisfirePercent, nullptr},
    {"RecDeviceFailure", &Definition::launchRecDeviceFailurePreset, &Definition::launchRecDeviceFailurePercent,
     nullptr},
    {"AirframeFailure", &Definition::launchAirframeFailurePreset, &Definition::launchAirframeFailurePercent, nullptr},
    {"AltTrackLoss", &Definition::launchTrackLossPreset, &Definition::launchTrackLossPercent, nullptr},
    {"ThermalPosPreset", &Definition::launchThermalPosPreset, &Definition::launchThermalPosM, nullptr},
};

static_assert(sizeof(kFields) / sizeof(kFields[0]) == CSimulationPresets::MapCount, "fields of every preset list");

// Looks the text up in the context that PRESET_TEXT marks it with; a different context here would
// miss the translations. The text must not be null, because its first character is read.
QString translated(const char *text)
{
    return *text ? QCoreApplication::translate("QObject", text) : QString();
}

} // namespace

CSimulationPresetMap::CSimulationPresetMap(const QString &title, int32_t kind, const QString &lowLabel,
                                           const QString &highLabel)
    : m_title(title), m_kind(kind), m_lowLabel(lowLabel), m_highLabel(highLabel)
{
}

CSimulationPresetMap::~CSimulationPresetMap()
{
    // Entry pointers handed out by find or entries are invalid from here on.
    qDeleteAll(m_entries);
}

// Does not look for duplicates; with a repeated identifier, find returns the earlier entry.
// Entries are allocated one by one, so their addresses hold while the list grows.
bool CSimulationPresetMap::add(int32_t id, const QString &text, double low, double high)
{
    m_entries.append(new SimulationPresetEntry{id, text, low, high});
    return true;
}

const SimulationPresetEntry *CSimulationPresetMap::find(int32_t id) const
{
    for (const SimulationPresetEntry *entry : m_entries) {
        if (entry->id == id)
            return entry;
    }
    return nullptr;
}

// Converts by the list's kind: 25 in a speed list gives about 11.18 m/s, 100 in a distance list
// 30.48 m. Fractions and frequencies pass through unchanged.
double CSimulationPresetMap::storedValue(double entryValue) const
{
    switch (m_kind) {
    case PresetValueKind::Speed:
        return convertVelocity(entryValue, VelocityUnit::MilePerHour, VelocityUnit::MeterPerSecond, -1);
    case PresetValueKind::Distance:
        return convertLength(entryValue, LengthUnit::Foot, LengthUnit::Meter, -1);
    default:
        return entryValue;
    }
}

CSimulationPresets::CSimulationPresets() = default;

CSimulationPresets::~CSimulationPresets()
{
    // Inside a destructor this virtual call runs this class's own clear, not one from a derived
    // class.
    clear();
}

// May be called again, for instance to take up another language. Each call replaces all lists, so
// list and entry pointers fetched earlier become invalid.
bool CSimulationPresets::build()
{
    clear();
    for (int which = 0; which < MapCount; ++which) {
        const PresetTable &source = kTables[which];
        auto *map = new CSimulationPresetMap(translated(source.title), source.kind, translated(source.lowLabel),
                                             translated(source.highLabel));
        map->reserve(source.count);
        for (int row = 0; row < source.count; ++row) {
            const PresetRow &entry = source.rows[row];
            map->add(entry.id, translated(entry.text), entry.low, entry.high);
        }
        m_maps[which] = map;
    }
    return true;
}

void CSimulationPresets::clear()
{
    // The reference to the array slot lets the loop null the member itself; deleting a null slot
    // does nothing, so clearing twice or before build is harmless.
    for (CSimulationPresetMap *&map : m_maps) {
        delete map;
        map = nullptr;
    }
}

CSimulationPresetMap *CSimulationPresets::map(int which) const
{
    return which >= 0 && which < MapCount ? m_maps[which] : nullptr;
}

// Reads the static table, so it works before build.
const char *CSimulationPresets::setupKey(int which)
{
    return which >= 0 && which < MapCount ? kFields[which].setupKey : nullptr;
}

const SimulationPresetEntry *CSimulationPresets::chosenEntry(int which, const SimulationDefinition &definition) const
{
    const CSimulationPresetMap *list = map(which);
    // The field table is indexed only when map returned a list, which also proves that the index
    // is in range. A custom choice finds its entry too, but that entry's zeros are not the user's
    // values.
    return list ? list->find(definition.*kFields[which].id) : nullptr;
}

// Choosing identifier 5 in the wind speed list, for example, stores 5 in launchWindPreset, about
// 6.71 in launchWindLowSpeedMs and about 11.18 in launchWindHighSpeedMs.
bool CSimulationPresets::apply(int which, int32_t id, SimulationDefinition &definition) const
{
    const CSimulationPresetMap *list = map(which);
    const SimulationPresetEntry *entry = list ? list->find(id) : nullptr;
    if (!entry)
        return false;
    const PresetFields &fields = kFields[which];
    definition.*fields.id = id;
    // The custom choice keeps whatever values the definition already holds; copying the entry
    // would overwrite them with zeros.
    if (id == PresetId::Custom)
        return true;
    definition.*fields.first = list->storedValue(entry->low);
    if (fields.second)
        definition.*fields.second = list->storedValue(entry->high);
    return true;
}
