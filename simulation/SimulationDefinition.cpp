/*
 * Holds a simulation's launch conditions and motor loadouts, turns them into text and back, and
 * keeps the loadouts in step with a rocket design. Wind, uncertainty and launch site data travel
 * as '|' separated fields whose order is the format, so writer and reader must change together.
 * Loadouts sit in one list per stage and refer to their mount by serial number, where 0 marks a
 * loadout without a mount. Reconciling first repairs these references, then drops the loadouts
 * still at 0 and adds new ones for uncovered mounts.
 */
#include "simulation/SimulationDefinition.h"

#include "foundation/QzanNumberText.h"
#include "foundation/QzanTextLists.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "simulation/MotorMountSearch.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

const char *const kDefaultServerName = "earth";

// The fields of a '|' text; empty fields are dropped.
QStringList fieldsOf(const QString &text)
{
    QStringList fields;
    splitStringList(fields, text, QStringLiteral("[|]"), false);
    return fields;
}

// A field as a real; false, with value 0, for a field that is no number.
bool realField(const QString &field, double &value)
{
    bool ok = false;
    value = field.toDouble(&ok);
    if (!ok)
        value = 0;
    return ok;
}

// Reads fields in order into targets until one fails to convert (it gets 0) or either runs out.
void readRealsUntilFailure(const QStringList &fields, double *const *targets, int targetCount)
{
    // Targets beyond the last field keep their old values. With three targets, "12|x|5" sets the
    // first to 12 and the second to 0, and leaves the third as it was.
    const int count = std::min<int>(targetCount, fields.size());
    for (int i = 0; i < count; ++i) {
        if (!realField(fields[i], *targets[i]))
            return;
    }
}

QString coordinateField(double degrees)
{
    // Fixed notation with 15 decimals keeps coordinates free of an exponent and of the rounding a
    // shorter form would bring.
    return QString::number(degrees, 'f', 15);
}

} // namespace

WindTable::WindTable()
{
    clear();
}

void WindTable::clear()
{
    m_count = 0;
    std::fill(std::begin(altitudeM), std::end(altitudeM), 0.0);
    std::fill(std::begin(speedMs), std::end(speedMs), 0.0);
    std::fill(std::begin(directionDeg), std::end(directionDeg), 0.0);
}

WindTable &WindTable::copyFrom(const WindTable &other)
{
    *this = other;
    return *this;
}

// Bounds the count to the size of the row arrays, which the loops here rely on. The rows
// themselves are not touched, so their values have to be filled in separately.
void WindTable::setCount(int32_t count)
{
    m_count = std::clamp<int32_t>(count, 0, MaxRows);
}

void WindTable::toString(QString &text) const
{
    // Replaces the text, while the other writers here append to theirs. The count comes first,
    // then altitude, speed and direction of each row, so two rows give seven fields.
    text = QString::number(m_count);
    for (int i = 0; i < m_count; ++i)
        text += QStringLiteral("|%1|%2|%3").arg(formatNumberText(altitudeM[i]), formatNumberText(speedMs[i]),
                                                formatNumberText(directionDeg[i]));
}

// Text without fields leaves the table as it is, unlike an empty text for the uncertainties, which
// resets them.
void WindTable::fromString(const QString &text)
{
    const QStringList fields = fieldsOf(text);
    if (fields.isEmpty())
        return;
    const int32_t count = fields[0].toInt(nullptr, 10);
    const int rowFields = fields.size() - 1;
    // The fields after the count must form whole rows of three; otherwise the table stays
    // unchanged. Seven fields leave six, which is two rows; eight leave seven and are refused.
    if (rowFields % 3 != 0)
        return;
    const int32_t rows = std::clamp<int32_t>(count, 0, MaxRows);
    // The number of rows read is bounded by the declared count, by the array size and by the rows
    // the text really has.
    for (int i = 0; i < rows && i < rowFields / 3; ++i) {
        const int first = 1 + 3 * i;
        realField(fields[first], altitudeM[i]);
        realField(fields[first + 1], speedMs[i]);
        // Only an unreadable direction ends the reading; an unreadable altitude or speed becomes 0
        // and its row goes on.
        if (!realField(fields[first + 2], directionDeg[i]))
            break;
    }
    setCount(count);
}

UncertaintySet::UncertaintySet()
{
    std::fill(std::begin(values), std::end(values), 0.0);
}

void UncertaintySet::toString(QString &text) const
{
    QStringList fields;
    std::transform(std::begin(values), std::end(values), std::back_inserter(fields), formatNumberText);
    text += fields.join(QLatin1Char('|'));
}

void UncertaintySet::fromString(const QString &text)
{
    // An empty text has to be handled here, since reading no fields would leave the old values in
    // place.
    if (text.isEmpty()) {
        std::fill(std::begin(values), std::end(values), 0.0);
        return;
    }
    // The shared reader takes pointers to its targets, so that it can fill this array as well as
    // the separate launch site members.
    double *targets[Count];
    std::transform(std::begin(values), std::end(values), std::begin(targets), [](double &value) { return &value; });
    readRealsUntilFailure(fieldsOf(text), targets, Count);
}

SimulationDefinition::SimulationDefinition()
    : locationDataServerName(QLatin1String(kDefaultServerName)),
      locationDataServerDisplayName(QLatin1String(kDefaultServerName))
{
}

SimulationDefinition::~SimulationDefinition() = default;

// Assigns the whole definition and then puts back what belongs to this simulation: its events, its
// loadouts and the continued flight flag. A member added later is therefore copied unless it is
// also saved and restored here.
SimulationDefinition &SimulationDefinition::copySettingsFrom(const SimulationDefinition &other)
{
    if (&other == this)
        return *this;
    CSimulationEventList events = simulationEvents;
    CEngineSetList stage1 = stage1Engines;
    CEngineSetList stage2 = stage2Engines;
    CEngineSetList stage3 = stage3Engines;
    const bool continued = continuedFlight;
    *this = other;
    simulationEvents = events;
    stage1Engines = stage1;
    stage2Engines = stage2;
    stage3Engines = stage3;
    continuedFlight = continued;
    return *this;
}

// Appends seven fields, each closed by '|'. The empty field after the last separator does no harm,
// because the reader drops empty fields.
void SimulationDefinition::launchSiteToString(QString &text) const
{
    for (double value : {launchAltitudeM, launchLandingAltitudeM, launchHumidityPercent, launchTemperatureC,
                         launchBarometerMmHg})
        text += formatNumberText(value) + QLatin1Char('|');
    text += coordinateField(launchLatitudeDeg) + QLatin1Char('|');
    text += coordinateField(launchLongitudeDeg) + QLatin1Char('|');
}

void SimulationDefinition::launchSiteFromString(const QString &text)
{
    // The order must match the writer's: five site values, then latitude and longitude. A shorter
    // text leaves the remaining members unchanged.
    double *const targets[] = {&launchAltitudeM,    &launchLandingAltitudeM, &launchHumidityPercent,
                               &launchTemperatureC, &launchBarometerMmHg,    &launchLatitudeDeg,
                               &launchLongitudeDeg};
    readRealsUntilFailure(fieldsOf(text), targets, static_cast<int>(std::size(targets)));
}

CEngineSetList &SimulationDefinition::engineSetsOfStage(int stageIndex)
{
    switch (stageIndex) {
    case 0:
        return stage1Engines;
    case 1:
        return stage2Engines;
    // Any index other than 0 and 1 ends up at the third list, so callers have to keep to 0 to 2.
    default:
        return stage3Engines;
    }
}

const CEngineSetList &SimulationDefinition::engineSetsOfStage(int stageIndex) const
{
    // Casting const away is harmless here, as the other overload only selects a list and the
    // result is const again.
    return const_cast<SimulationDefinition *>(this)->engineSetsOfStage(stageIndex);
}

StageChoice::MotorsByBlock SimulationDefinition::stagesWithMotors() const
{
    StageChoice::MotorsByBlock motors{};
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        const CEngineSetList &loadouts = engineSetsOfStage(stageIndex);
        motors[stageIndex] = std::any_of(loadouts.cbegin(), loadouts.cend(),
                                         [](const CEngineSet *loadout) { return loadout->hasEngine(); });
    }
    return motors;
}

// A negative serial number means all mounts: the rocket is first emptied of motors, even if none
// can then be loaded. Otherwise only loadouts of that mount are applied and other motors stay.
// True means the rocket accepted at least one loadout.
bool SimulationDefinition::loadEnginesIntoRocket(CRocket &rocket, int32_t mountSerialNo) const
{
    const bool every = mountSerialNo < 0;
    if (every)
        rocket.removeMotorsAndRecalculate();
    int loaded = 0;
    for (const CEngineSetList *list : {&stage3Engines, &stage2Engines, &stage1Engines}) {
        for (const CEngineSet *loadout : *list) {
            if ((every || loadout->mountSerialNo() == mountSerialNo) && rocket.applyEngineSet(*loadout))
                ++loaded;
        }
    }
    return loaded > 0;
}

bool SimulationDefinition::completeStagingRecords(int stageCount)
{
    // A record counts as unset only while all its tests are DeployNow; one other test keeps it as
    // it is. An unset record gets Separation as its first test.
    const auto complete = [](CSimulationEvent &staging) {
        for (int i = 0; i < CSimulationEvent::TestCount; ++i) {
            if (staging.testType(i) != EventTest::DeployNow)
                return false;
        }
        staging.setTestType(0, EventTest::Separation);
        return true;
    };
    // Both results are computed before they are combined, because a short-circuit would skip
    // completing the second record. Two stages involve booster2Staging only, three stages both
    // records.
    const bool second = stageCount >= 2 && complete(booster2Staging);
    const bool first = stageCount >= 3 && complete(booster1Staging);
    return first || second;
}

bool SimulationDefinition::setStageDelay(CRocket &rocket, int stageIndex, int32_t delayS)
{
    const CEngineSetList &list = engineSetsOfStage(stageIndex);
    if (list.isEmpty())
        return false;
    // Only the stage's first loadout gets the delay, and it keeps it even if the rocket then
    // refuses the loadout.
    list.first()->setEjectionDelay(delayS);
    return rocket.applyEngineSet(*list.first());
}

namespace {

// The motor mounts of a stage index present in the design, attached parts included, in design order.
CRocketPartList stageMounts(CRocket &rocket, int stageIndex)
{
    CRocketPartList mounts;
    // Stages fill the indices from the top end: a single-stage rocket uses index 2 only, a
    // two-stage rocket 1 and 2. Lower indices yield an empty list.
    if (stageIndex >= 3 - rocket.stageCount())
        rocket.collectPartsToList(rocket.stagePartsByIndex(stageIndex), mounts, PartSelection::MotorMounts);
    return mounts;
}

QString paragraph(const char *text)
{
    return QCoreApplication::translate("SimulationDefinition", text);
}

} // namespace

// Works in three passes: check motors and mounts, find new mounts for loadouts that lost theirs,
// then prune and add. The result is true only if all motors were found, no loadout stayed without
// a mount and none was added.
bool SimulationDefinition::reconcileEngineSets(CRocket &rocket, QString &message, bool *onlyAdded)
{
    message.clear();
    CEngineDatabase *collection = theDesignSettings ? theDesignSettings->engineDatabase() : nullptr;
    int motorsNotFound = 0;
    int withoutMount = 0;
    QList<const CRocketPart *> taken;
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        for (CEngineSet *loadout : engineSetsOfStage(stageIndex)) {
            // Without a database, only a loadout with no motor passes; any other is reported as
            // not found.
            if (!(collection ? loadout->findEngine(*collection) : loadout->isEmpty())) {
                message += paragraph("The following engine could not be located in the database:\n"
                                     "Manufacturer: %1\nEngine code:  %2.")
                               .arg(loadout->engineManufacturer(), loadout->engineCode())
                    + QLatin1Char('\n');
                ++motorsNotFound;
            }
            // A serial number that now belongs to a part other than a body tube counts as a lost
            // mount too.
            const auto *mount = dynamic_cast<const CBodyTube *>(rocket.findBySerialNo(loadout->mountSerialNo()));
            if (!mount) {
                ++withoutMount;
                loadout->setMountSerialNo(0);
                continue;
            }
            taken.append(mount);
            loadout->setMountDescription(mount->mountDescription());
            loadout->setEngineDiameter(mount->motorDia());
        }
    }
    // The search needs its own pass, because the mounts in use must be known for all stages before
    // a free one can be given away.
    for (int stageIndex = 0; withoutMount > 0 && stageIndex < 3; ++stageIndex) {
        const CRocketPartList candidates = stageMounts(rocket, stageIndex);
        for (CEngineSet *loadout : engineSetsOfStage(stageIndex)) {
            if (loadout->mountSerialNo() != 0)
                continue;
            const CBodyTube *mount =
                firstFreeMount(candidates, loadout->engine().diameterIn(LengthUnit::Millimeter), taken);
            if (!mount) {
                message += paragraph("The motor mount for engine:\nManufacturer: %1\nEngine code:  %2\n"
                                     "is no longer part of this rocket.\n"
                                     "This motor mount reference has been removed.\n")
                               .arg(loadout->engineManufacturer(), loadout->engineCode())
                    + QLatin1Char('\n');
                // The serial number stays 0, so updateMountEngineSets deletes this loadout below,
                // and withoutMount stays above 0, which makes the result false.
                continue;
            }
            loadout->setMountSerialNo(mount->serialNo());
            loadout->setMountDescription(mount->mountDescription());
            loadout->setEngineDiameter(mount->motorDia());
            // Marks the mount as used, so that a later loadout in this pass is not placed in it as
            // well.
            taken.append(mount);
            --withoutMount;
        }
    }
    bool result = withoutMount == 0 && motorsNotFound == 0;
    // Taken before the additions are counted, so a caller that gets false with onlyAdded true
    // knows that new mounts were the only difference.
    if (onlyAdded)
        *onlyAdded = result;
    const int added = updateMountEngineSets(rocket);
    if (added > 0) {
        message += paragraph("%1 new motor mount(s) were found in the current design.\n"
                             "These have been added to the simulation.\n")
                       .arg(added)
            + QLatin1Char('\n');
        result = false;
    }
    return result;
}

// Returns the number of loadouts added; removed ones are not counted. Pruning comes first, so
// loadouts without a mount are gone before mounts are compared.
int SimulationDefinition::updateMountEngineSets(CRocket &rocket)
{
    int added = 0;
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        CEngineSetList &loadouts = engineSetsOfStage(stageIndex);
        for (auto it = loadouts.begin(); it != loadouts.end();) {
            if ((*it)->mountSerialNo() != 0) {
                ++it;
                continue;
            }
            // The list holds plain pointers, so the loadout is deleted before its entry is erased;
            // erase then supplies the next position.
            delete *it;
            it = loadouts.erase(it);
        }
        for (CRocketPart *part : stageMounts(rocket, stageIndex)) {
            auto *mount = dynamic_cast<CBodyTube *>(part);
            const bool held = std::any_of(loadouts.cbegin(), loadouts.cend(), [part](const CEngineSet *loadout) {
                return loadout->mountSerialNo() == part->serialNo();
            });
            if (!mount || held)
                continue;
            // Starts from a copy of the mount's own engine set, cleared of run conditions, and
            // then takes over the mount's serial number, description, diameter and overhang. The
            // list owns the copy.
            auto *loadout = new CEngineSet(*mount->engineSet());
            loadout->clearRunConditions();
            loadout->setMountSerialNo(mount->serialNo());
            loadout->setMountDescription(mount->mountDescription());
            loadout->setEngineDiameter(mount->motorDia());
            loadout->setOverhang(mount->engineOverhang());
            loadouts.append(loadout);
            ++added;
        }
    }
    return added;
}
