/*
 * Builds the columns a table of simulations can show and turns each simulation into cell texts and
 * headers in the user's display units. A static table of keys and headers becomes one heap entry
 * per column, owned by the column set, and the displayed list only points into those entries.
 * Column numbers from the settings pick the displayed entries, so a rebuild of the set empties
 * that list. A cell comes first from a rule tied to the column's key and otherwise from the
 * simulation's element text, formatted by unit category. Headers take their unit from the same
 * category, so both must agree on the unit.
 */
#include "simulation/CSimListColumn.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanElementTable.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"
#include "model/CSimulationEvent.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDefaults.h"
#include "simulation/SimulationDisplayUnits.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// Must equal the context written in the QT_TRANSLATE_NOOP marks below; with another context the
// lookup finds no translation and the source text is shown.
const char kContext[] = "CSimListColumn";

// Holds the headers as untranslated literals, since the table is static data; build translates
// them each time it makes the entries, so they follow the translator installed at that moment.
struct ColumnRow
{
    // A leading "*" marks a computed column; any other key is looked up by addColumn as the name
    // of a simulation element.
    const char *key;
    const char *shortHeader;
    const char *longHeader;
};

// The full table; a row's index is its column number in the stored lists.
const ColumnRow kColumns[] = {
    {"*SIMNUMBER", QT_TRANSLATE_NOOP("CSimListColumn", "Sim."), QT_TRANSLATE_NOOP("CSimListColumn", "Simulation")},
    {"EngineDiameters", QT_TRANSLATE_NOOP("CSimListColumn", "Dia."),
     QT_TRANSLATE_NOOP("CSimListColumn", "Engine diameter(s) \n mm")},
    {"FinalState", QT_TRANSLATE_NOOP("CSimListColumn", "Res."), QT_TRANSLATE_NOOP("CSimListColumn", "Results")},
    {"SimulationName", QT_TRANSLATE_NOOP("CSimListColumn", "Eng."),
     QT_TRANSLATE_NOOP("CSimListColumn", "Engines loaded")},
    {"MaxAltitude", QT_TRANSLATE_NOOP("CSimListColumn", "Alt."), QT_TRANSLATE_NOOP("CSimListColumn", "Max. altitude")},
    {"MaxVelocity", QT_TRANSLATE_NOOP("CSimListColumn", "Vel."), QT_TRANSLATE_NOOP("CSimListColumn", "Max. velocity")},
    {"TimeToApogee", QT_TRANSLATE_NOOP("CSimListColumn", "Time App."),
     QT_TRANSLATE_NOOP("CSimListColumn", "Time to apogee")},
    {"*VDEPLOY", QT_TRANSLATE_NOOP("CSimListColumn", "Vel. deploy"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Velocity at deployment")},
    {"WeatherCocking", QT_TRANSLATE_NOOP("CSimListColumn", "WC"), QT_TRANSLATE_NOOP("CSimListColumn", "WeatherCocking")},
    {"VelocityGuideSafe", QT_TRANSLATE_NOOP("CSimListColumn", "V Lgd Safe"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Lift off Speed")},
    {"NinetyDegDanger", QT_TRANSLATE_NOOP("CSimListColumn", "90 Deg Safe"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Ninety Degree Safety")},
    {"StaticMarginSafe", QT_TRANSLATE_NOOP("CSimListColumn", "SM Safe"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Static Margin Safety")},
    {"*ADEPLOY", QT_TRANSLATE_NOOP("CSimListColumn", "Alt. deploy"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Altitude at deployment")},
    {"OptimalDelay", QT_TRANSLATE_NOOP("CSimListColumn", "Opt. delay"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Optimal delay")},
    {"RecommendedDelay", QT_TRANSLATE_NOOP("CSimListColumn", "Rec. delay"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Recommended delay")},
    {"RecommendedMotorChecked", QT_TRANSLATE_NOOP("CSimListColumn", "Recommended"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Orvex Recommended")},
    {"VelocityDeploySafe", QT_TRANSLATE_NOOP("CSimListColumn", "V Deploy Safe"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Safe Deployment")},
    {"Comments", QT_TRANSLATE_NOOP("CSimListColumn", "Com."), QT_TRANSLATE_NOOP("CSimListColumn", "Comments")},
    {"ExecutionTime", QT_TRANSLATE_NOOP("CSimListColumn", "Exec. time"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Execution time")},
    {"TimeToLanding", QT_TRANSLATE_NOOP("CSimListColumn", "T Flt."),
     QT_TRANSLATE_NOOP("CSimListColumn", "Total flight time")},
    {"TimeToFreeFlight", QT_TRANSLATE_NOOP("CSimListColumn", "T Lgd"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Time to launch guide departure")},
    {"TimeToBurnout", QT_TRANSLATE_NOOP("CSimListColumn", "T burnout"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Time to burnout")},
    {"VelocityAtLaunchGuideEnd", QT_TRANSLATE_NOOP("CSimListColumn", "V Lgd"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Velocity at launch guide departure")},
    {"ThrustToWeightRatioAtLaunchGuideEnd", QT_TRANSLATE_NOOP("CSimListColumn", "Thr/W Lgd"),
     QT_TRANSLATE_NOOP("CSimListColumn", "Thrust to weight ratio at launch guide departure")},
    {"Mass0", QT_TRANSLATE_NOOP("CSimListColumn", "M0"), QT_TRANSLATE_NOOP("CSimListColumn", "Launch mass")},
    {"CG0", QT_TRANSLATE_NOOP("CSimListColumn", "CG0"), QT_TRANSLATE_NOOP("CSimListColumn", "Launch CG")},
    {"CP0", QT_TRANSLATE_NOOP("CSimListColumn", "CP0"), QT_TRANSLATE_NOOP("CSimListColumn", "Launch CP")},
    {"SM0", QT_TRANSLATE_NOOP("CSimListColumn", "SM0"), QT_TRANSLATE_NOOP("CSimListColumn", "Launch static margin")},
    {"EngineManufacturers", QT_TRANSLATE_NOOP("CSimListColumn", "Manu."),
     QT_TRANSLATE_NOOP("CSimListColumn", "Manufacturer(s)")},
};

// Taken from the table, so a new row needs no count changed. A row added at the end keeps the
// numbers in stored lists valid, while one put in between shifts the meaning of all later numbers.
constexpr int kColumnCount = int(std::size(kColumns));

// Categories of the computed columns; any other "*" key has none (-1).
struct ComputedCategory
{
    const char *key;
    int32_t category;
};

// The category gives a computed column its header unit, while its cell is converted by a rule of
// its own. "*ADEPLOY" is a Distance, so its header names the altitude unit, the one deploymentCell
// converts to.
const ComputedCategory kComputedCategories[] = {
    {"*SIMNUMBER", QzanValueType::Integer},
    {"*VDEPLOY", QzanValueType::Velocity},
    {"*ADEPLOY", QzanValueType::Distance},
};

// Takes a literal already marked with QT_TRANSLATE_NOOP; the mark only lets the translation tools
// find it, and the lookup happens here at run time.
QString tr(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

// A value in fixed notation with 2 decimals.
QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

// The number form of a cell: fixed with 2 decimals, right-aligned in at least 8 characters.
QString numberForm(double value)
{
    // A minimum, not a limit: 12.5 becomes "12.50" with three blanks before it, while a longer
    // number keeps all its digits and makes the text wider.
    constexpr int kFieldWidth = 8;
    return fixed2(value).rightJustified(kFieldWidth, QLatin1Char(' '));
}

// Three states: 0 stands for no verdict, 1 for safe, and any other value, negative ones included,
// reads as unsafe.
QString verdictText(int32_t verdict)
{
    if (verdict == 0)
        return QStringLiteral("n/a");
    return verdict == 1 ? QStringLiteral("Safe") : QStringLiteral("Unsafe");
}

QString safeText(bool safe)
{
    return safe ? QStringLiteral("Safe") : QStringLiteral("Unsafe");
}

// How a key with a rule of its own fills a cell: the text, and cellType when the rule sets it; a
// null text leaves the cell to the element's own text.
struct CellRule
{
    const char *key;
    // Shows "*" when the simulation flew more than one ejection delay.
    bool starredForDelays;
    // Gets cellType preset to the column's category and changes it only when the text is no longer
    // a value of that category. An empty but non-null text counts as an answer and keeps the cell
    // blank.
    std::function<QString(CSimulation &, int &cellType)> text;
};

// A flight that ran out of time did not land: its flight time is more than the limit.
QString flightTimeCell(const CSimulation &s, int &cellType)
{
    // The null text sends valueText on to the element's own text, so a flight that ended in
    // another way shows its stored time in the usual number form.
    if (s.finalState() != CSimulation::EndedAtTimeLimit)
        return QString();
    cellType = QzanValueType::Text;
    return QStringLiteral("> ") + fixed2(CSimulation::FlightTimeLimitS);
}

// The deployment column: the first deployed sustainer event's value, converted; "n/a" for none.
QString deploymentCell(CSimulation &simulation, int &cellType, bool velocity)
{
    // The event may be missing, so it is checked before any value is read from it; only then does
    // the cell stop being a velocity or a distance and become plain text.
    const CSimulationEvent *event = simulation.firstDeployedEvent(true);
    if (!event) {
        cellType = QzanValueType::Text;
        return QStringLiteral("n/a");
    }
    const SimulationDisplayUnits units = currentSimulationDisplayUnits();
    if (velocity)
        return fixed2(convertVelocity(event->deployedAtVelocity(), VelocityUnit::MeterPerSecond, units.velocity, -1));
    return fixed2(convertLength(event->deployedAtAltitude(), LengthUnit::Meter, units.altitude, -1));
}

// One of the sustainer motor's delays, once a flight recommended it.
QString recommendedDelayText(const CSimulation &s)
{
    // The order of the tests matters: the delay is read only once there is one, and Plugged is a
    // marker among the delay values that would otherwise be printed as a number.
    if (!s.hasRecommendedDelay())
        return QStringLiteral("n/a");
    if (s.recommendedDelay() == CEngineSet::Plugged)
        return QCoreApplication::translate("CSimListColumn", "Plugged");
    return fixed2(s.recommendedDelay());
}

// Keys are matched by their text against the column table, so a key spelled differently in the two
// tables silently loses its rule and falls back to the element text. For a starred rule the
// function is not called at all when several delays were flown. A static margin of exactly 0
// counts as safe.
const CellRule kCellRules[] = {
    {"*VDEPLOY", true, [](CSimulation &s, int &type) { return deploymentCell(s, type, true); }},
    {"*ADEPLOY", true, [](CSimulation &s, int &type) { return deploymentCell(s, type, false); }},
    {"WeatherCocking", true, [](CSimulation &s, int &) { return verdictText(s.weatherCocking()); }},
    {"VelocityGuideSafe", true, [](CSimulation &s, int &) { return verdictText(s.velocityGuideSafe()); }},
    {"NinetyDegDanger", true, [](CSimulation &s, int &) { return safeText(!s.trueIndex()); }},
    {"StaticMarginSafe", true, [](CSimulation &s, int &) { return safeText(s.sm0() >= 0); }},
    {"VelocityDeploySafe", true, [](CSimulation &s, int &) { return verdictText(s.velocityDeploySafe()); }},
    {"RecommendedDelay", false, [](CSimulation &s, int &) { return recommendedDelayText(s); }},
    {"TimeToLanding", false, [](CSimulation &s, int &type) { return flightTimeCell(s, type); }},
    {"RecommendedMotorChecked", false,
     [](CSimulation &s, int &) {
         return s.ninetyDegDanger() ? QStringLiteral("Recommended") : QStringLiteral("Not Recommended");
     }},
    {"EngineManufacturers", false,
     [](CSimulation &s, int &) {
         s.updateEngineManufacturers();
         return s.engineManufacturers();
     }},
    {"EngineDiameters", false,
     [](CSimulation &s, int &) {
         s.updateEngineDiameters();
         return s.engineDiameters();
     }},
};

// A null result is the normal case for columns without a rule, such as "MaxAltitude", whose cells
// come from the element text alone.
const CellRule *cellRuleOf(const QString &key)
{
    for (const CellRule &rule : kCellRules) {
        if (key == QLatin1String(rule.key))
            return &rule;
    }
    return nullptr;
}

// The stored unit of a category and the conversion into the user's unit of it; categories that
// show their number as it stands have no conversion.
struct CategoryFormat
{
    int32_t category;
    UnitConvertFunction convert;
    int storedUnit;
    // A pointer to member, so the table names which display unit to use while its value is read
    // from the current settings for each cell.
    int32_t SimulationDisplayUnits::*displayUnit;
};

// The stored unit must be the one the simulation's element text is written in. Distance and Length
// share convertLength but differ in both units: a Distance is stored in metres and shown in the
// altitude unit, a Length is stored in millimetres and shown in the length unit.
const CategoryFormat kConvertedCategories[] = {
    {QzanValueType::Acceleration, convertAcceleration, LengthUnit::Meter, &SimulationDisplayUnits::acceleration},
    {QzanValueType::Distance, convertLength, LengthUnit::Meter, &SimulationDisplayUnits::altitude},
    {QzanValueType::Length, convertLength, LengthUnit::Millimeter, &SimulationDisplayUnits::length},
    {QzanValueType::Mass, convertMass, MassUnit::Gram, &SimulationDisplayUnits::mass},
    {QzanValueType::Velocity, convertVelocity, VelocityUnit::MeterPerSecond, &SimulationDisplayUnits::velocity},
};

// Categories shown as the number stands (3 has no value type of its own).
const int32_t kPlainNumberCategories[] = {
    QzanValueType::Angle,    3, QzanValueType::Density,  QzanValueType::Number,
    QzanValueType::Force,    QzanValueType::Humidity,    QzanValueType::Pressure, QzanValueType::MotorTime,
};

// The element's text in the cell form of its category.
QString elementCell(const QString &text, int32_t category)
{
    const SimulationDisplayUnits units = currentSimulationDisplayUnits();
    for (const CategoryFormat &format : kConvertedCategories) {
        // Member access binds tighter than ".*", so this picks the format's member pointer first
        // and then applies it to the units.
        if (format.category == category)
            return numberForm(format.convert(text.toDouble(), format.storedUnit, units.*format.displayUnit, -1));
    }
    for (int32_t plain : kPlainNumberCategories) {
        if (plain == category)
            return numberForm(text.toDouble());
    }
    if (category == QzanValueType::Integer) {
        bool whole = false;
        int n = text.trimmed().toInt(&whole);
        if (!whole)
            n = boundedInt(text.toDouble());
        return QStringLiteral("%1.").arg(n);
    }
    if (category == QzanValueType::Text)
        return text;
    // A category that none of the cases above handles gives a null text, which valueText hands on
    // as an empty cell.
    return QString();
}

// The unit name a header shows for a category; empty for none.
QString unitNameOf(int32_t category, bool longForm)
{
    const SimulationDisplayUnits units = currentSimulationDisplayUnits();
    QString name;
    switch (category) {
    case QzanValueType::Acceleration:
        return accelerationUnitName(name, units.acceleration, longForm);
    case QzanValueType::Distance:
        return lengthUnitName(name, units.altitude, longForm);
    // Angles, like forces and motor times below, have a fixed unit here because elementCell shows
    // their numbers unconverted; a header following the user's setting would not match the cells.
    case QzanValueType::Angle:
        return angleUnitName(name, AngleUnit::Radian, longForm);
    case QzanValueType::Length:
        return lengthUnitName(name, units.length, longForm);
    case QzanValueType::Force:
        return forceUnitName(name, ForceUnit::Newton, longForm);
    case QzanValueType::Mass:
        return massUnitName(name, units.mass, longForm);
    case QzanValueType::MotorTime:
        return longForm ? tr(QT_TRANSLATE_NOOP("CSimListColumn", "Seconds")) : tr(QT_TRANSLATE_NOOP("CSimListColumn", "S"));
    case QzanValueType::Velocity:
        return velocityUnitName(name, units.velocity, longForm);
    // Categories without a unit, such as Integer or Text, end here with an empty name, and
    // headerText then adds no second line.
    default:
        return name;
    }
}

} // namespace

SimListColumnEntry::SimListColumnEntry(const QString &key, const QString &longHeader, const QString &shortHeader)
    : key(key)
    , longHeader(longHeader)
    , shortHeader(shortHeader)
{
}

int SimListColumnEntry::headerText(QString &out, bool longForm, bool withUnits) const
{
    out = longForm ? longHeader : shortHeader;
    if (!withUnits)
        return 0;
    const QString unit = unitNameOf(unitCategory, longForm);
    if (!unit.isEmpty())
        out += QLatin1Char('\n') + unit;
    return 0;
}

// Tries the star for several delays first, then the key's rule, then the element text. With two
// delays flown, "*VDEPLOY" gives "*" of type Text, since one value could not stand for both
// flights.
int SimListColumnEntry::valueText(CSimulation &simulation, QString &out, int *cellType) const
{
    out = QString();
    int type = unitCategory;
    if (const CellRule *rule = cellRuleOf(key)) {
        if (rule->starredForDelays && simulation.multiDelayCount() > 1) {
            out = QStringLiteral("*");
            type = QzanValueType::Text;
        } else {
            out = rule->text(simulation, type);
        }
    }
    // Tests for null, not for empty, so a rule can leave a cell blank on purpose. A computed
    // column has no element to fall back on, so "*SIMNUMBER", which has no rule either, leaves the
    // text null here.
    if (out.isNull() && elementIndex != -1) {
        QString text;
        simulation.elementTextAt(elementIndex, text);
        out = elementCell(text, unitCategory);
    }
    if (cellType)
        *cellType = type;
    return 0;
}

CSimListColumn::CSimListColumn()
{
    // The call from the constructor runs this class's build even when a derived class overrides
    // it.
    build(false);
}

CSimListColumn::~CSimListColumn()
{
    // Only the full table owns the entries; the displayed list holds the same pointers and must
    // not delete them again.
    qDeleteAll(m_columns);
}

int CSimListColumn::columnCount() const
{
    return m_columns.size();
}

// Returns the member list itself, not a copy, so a later refresh or build changes what the caller
// holds.
SimListColumnList &CSimListColumn::applyDisplayList()
{
    const SimulationSettings settings = SimulationDefaults::currentSettings();
    setDisplayList(m_displayed, m_mode ? settings.recMotorsDisplayList : settings.simDisplayList);
    return m_displayed;
}

SimListColumnList &CSimListColumn::refresh(bool *changed)
{
    bool anyChange = false;
    const SimulationSettings settings = SimulationDefaults::currentSettings();
    if (m_cachedListText != settings.simDisplayList || m_cachedLongNames != settings.useLongColumnNames
        || m_cachedListText != settings.recMotorsDisplayList) {
        m_cachedListText = settings.simDisplayList;
        m_cachedLongNames = settings.useLongColumnNames;
        anyChange = true;
        setDisplayList(m_displayed, m_mode ? settings.recMotorsDisplayList : settings.simDisplayList);
    }
    // Changed units only raise the flag and leave the displayed list alone: entries keep no unit,
    // and headers and cells read the current ones whenever they are asked for.
    int32_t units[kCachedUnitCount];
    currentUnits(units);
    if (!std::equal(std::begin(units), std::end(units), std::begin(m_cachedUnits))) {
        std::copy(std::begin(units), std::end(units), std::begin(m_cachedUnits));
        anyChange = true;
    }
    if (changed)
        *changed = anyChange;
    return m_displayed;
}

// The values are compared position by position with the cached ones, so their order must stay the
// same from call to call. Passing the array by reference keeps its length known to std::begin and
// std::end.
void CSimListColumn::currentUnits(int32_t (&units)[kCachedUnitCount]) const
{
    const SimulationDisplayUnits display = currentSimulationDisplayUnits();
    const int32_t current[kCachedUnitCount] = {display.length, display.mass,  display.acceleration,
                                               display.velocity, display.force, display.altitude};
    std::copy(std::begin(current), std::end(current), std::begin(units));
}

SimListColumnList &CSimListColumn::displayedColumns()
{
    return m_displayed;
}

// Deletes every entry, so pointers obtained earlier from column or from a displayed list dangle
// afterwards, and widths and shown flags start again from their defaults.
void CSimListColumn::build(bool mode)
{
    m_mode = mode;
    qDeleteAll(m_columns);
    m_columns.clear();
    // Its pointers refer to the entries just deleted, so it must be emptied together with the full
    // table.
    m_displayed.clear();
    // Without this, a refresh with unchanged settings could find nothing to do and leave the
    // emptied list as it is.
    m_cachedListText.clear();
    m_columns.reserve(kColumnCount);
    // One simulation serves all the rows, used only to look up element indexes and types; no entry
    // keeps a reference to it.
    CSimulation lookup;
    for (int i = 0; i < kColumnCount; ++i)
        addColumn(i, lookup, QLatin1String(kColumns[i].key), tr(kColumns[i].longHeader), tr(kColumns[i].shortHeader));
}

void CSimListColumn::addColumn(int position, CSimulation &lookup, const QString &key, const QString &longHeader,
                               const QString &shortHeader)
{
    auto *entry = new SimListColumnEntry(key, longHeader, shortHeader);
    if (!key.startsWith(QLatin1Char('*'))) {
        entry->elementIndex = lookup.elementIndex(key.toLatin1());
        // An element type is asked for only with a valid index; a key the simulation does not know
        // gets category 0.
        entry->unitCategory = entry->elementIndex < 0 ? 0 : lookup.elementType(entry->elementIndex);
    } else {
        for (const ComputedCategory &computed : kComputedCategories) {
            if (key == QLatin1String(computed.key))
                entry->unitCategory = computed.category;
        }
    }
    // A position outside the table is moved to its nearest end: with 5 columns, 9 becomes 5 and
    // appends. build passes rising positions, so each row lands at its own index.
    m_columns.insert(std::clamp(position, 0, int(m_columns.size())), entry);
}

// For "4|5|40" the list gets MaxAltitude and MaxVelocity, and 40 is skipped. An empty list splits
// into one empty part, which reads as 0 and shows the first column. A repeated number adds the
// same entry twice, so both places share one width.
int CSimListColumn::setDisplayList(SimListColumnList &displayed, const QString &list)
{
    displayed.clear();
    const QStringList parts = list.split(QLatin1Char('|'));
    for (const QString &part : parts) {
        const int n = part.toInt();
        if (n < 0 || n >= columnCount())
            continue;
        SimListColumnEntry *entry = m_columns.at(n);
        entry->shown = true;
        displayed.append(entry);
    }
    return displayed.size();
}

// Compares whole headers exactly, as translated when the table was built, without the unit line
// headerText may add. Rows are tried in order, so a match on an earlier row's short header wins
// over a later row's long one.
int CSimListColumn::indexOf(const QString &text) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i)->longHeader == text || m_columns.at(i)->shortHeader == text)
            return i;
    }
    return -1;
}

// Counts in the full table, whereas setColumnWidth counts in the displayed list, so the same
// number can mean different columns. The result -1 stands both for no such column and for a width
// never set.
int CSimListColumn::columnWidth(int i) const
{
    const SimListColumnEntry *entry = m_columns.value(i, nullptr);
    return entry ? entry->width : -1;
}

bool CSimListColumn::setColumnWidth(int j, int width)
{
    if (j < 0 || j >= m_displayed.size())
        return false;
    // Written to the entry shared with the full table, so the width outlasts a change of the
    // displayed list, but not a build.
    m_displayed.at(j)->width = width;
    return true;
}
