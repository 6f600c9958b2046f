// CRocket: the recovery events of the design, kept in step with its parachutes and streamers.

#include "model/CRocket.h"

#include "model/CDesignSettings.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace {

// Where a test setting takes its threshold from.
enum class ValueFrom { Untouched, TimeZero, DeplyTime, DeployAltitude };

struct TestSetting
{
    bool set;
    uint32_t code;
    uint32_t condition;
    ValueFrom value;
};

// The tests that stand for a simple deployment type; tests not set keep what they hold.
struct TestsOfType
{
    uint32_t type;
    TestSetting first;
    TestSetting second;
};

constexpr TestSetting kUnchanged{false, 0, 0, ValueFrom::Untouched};

const TestsOfType kTestsOfTypes[] = {
    {EventType::None, {true, EventTest::NeverDeploy, EventCondition::None, ValueFrom::Untouched}, kUnchanged},
    {EventType::AtSeparation, {true, EventTest::Separation, EventCondition::None, ValueFrom::Untouched}, kUnchanged},
    {EventType::AtTime, {true, EventTest::Time, EventCondition::Greater, ValueFrom::DeplyTime}, kUnchanged},
    {EventType::TimeAfterApogee, {true, EventTest::Apogee, EventCondition::None, ValueFrom::TimeZero},
     {true, EventTest::TimeAfterPreviousTest, EventCondition::Greater, ValueFrom::DeplyTime}},
    {EventType::AtApogee, {true, EventTest::Apogee, EventCondition::None, ValueFrom::Untouched}, kUnchanged},
    {EventType::AltitudeAfterApogee, {true, EventTest::Apogee, EventCondition::None, ValueFrom::Untouched},
     {true, EventTest::Altitude, EventCondition::Less, ValueFrom::DeployAltitude}},
};

constexpr uint32_t kAnyCode = 0xFFFFFFFF;
constexpr uint32_t kTypeKept = 0xFFFFFFFF;

// How a sustainer's tests read in the simple form: the codes of tests 0 and 1, the Type they stand
// for (kTypeKept: cleared tests leave Type as it is) and the tests whose time and altitude become
// DeplyTime and DeployAltitude. Codes not listed have no simple form.
struct SimpleFormOfTests
{
    uint32_t first;
    uint32_t second;
    uint32_t type;
    int timeTest;
    int altitudeTest;
};

const SimpleFormOfTests kSimpleForms[] = {
    {EventTest::NeverDeploy, kAnyCode, EventType::None, 0, 0},
    {EventTest::Separation, kAnyCode, EventType::AtSeparation, 0, 0},
    {EventTest::Time, kAnyCode, EventType::AtTime, 0, 0},
    {EventTest::Apogee, EventTest::DeployNow, EventType::AtApogee, 0, 0},
    {EventTest::Apogee, EventTest::TimeAfterPreviousTest, EventType::TimeAfterApogee, 1, 0},
    {EventTest::Apogee, EventTest::Altitude, EventType::AltitudeAfterApogee, 0, 1},
    {EventTest::DeployNow, kAnyCode, kTypeKept, 0, 0},
    // The choices of the set-up's simplified event table: the type itself in test 0, with its value.
    {EventType::None, kAnyCode, EventType::None, 0, 0},
    {EventType::AtTime, kAnyCode, EventType::AtTime, 0, 0},
    {EventType::TimeAfterApogee, kAnyCode, EventType::TimeAfterApogee, 0, 0},
    {EventType::AltitudeAfterApogee, kAnyCode, EventType::AltitudeAfterApogee, 0, 0},
};

// Booster test codes of older files and whether they stand for an altitude limit too.
struct OldBoosterTest
{
    uint32_t code;
    bool withAltitudeLimit;
};

const OldBoosterTest kOldBoosterTests[] = {
    {EventTest::OldBoosterAltitude, true},
    {EventTest::OldBoosterTime, false},
};

const TestsOfType *testsOfType(uint32_t type)
{
    const auto row = std::find_if(std::begin(kTestsOfTypes), std::end(kTestsOfTypes),
                                  [type](const TestsOfType &entry) { return entry.type == type; });
    return row == std::end(kTestsOfTypes) ? nullptr : row;
}

const SimpleFormOfTests *simpleFormOf(const CSimulationEvent &event)
{
    const uint32_t first = event.testType(0);
    const uint32_t second = event.testType(1);
    const auto row = std::find_if(std::begin(kSimpleForms), std::end(kSimpleForms), [=](const SimpleFormOfTests &e) {
        return e.first == first && (e.second == kAnyCode || e.second == second);
    });
    return row == std::end(kSimpleForms) ? nullptr : row;
}

void applySetting(CSimulationEvent &event, int i, const TestSetting &setting)
{
    if (!setting.set)
        return;
    event.setTestType(i, setting.code);
    event.setTestCondition(i, setting.condition);
    switch (setting.value) {
    case ValueFrom::TimeZero:
        event.setTestValueTime(i, 0);
        break;
    case ValueFrom::DeplyTime:
        event.setTestValueTime(i, event.deplyTime());
        break;
    case ValueFrom::DeployAltitude:
        event.setTestValueAltitude(i, event.deployAltitude());
        break;
    case ValueFrom::Untouched:
        break;
    }
}

// Reads a sustainer's Type, DeplyTime and DeployAltitude back from its tests and clears them;
// false, with the event unchanged, for tests without a simple form.
bool readSimpleForm(CSimulationEvent &event)
{
    const SimpleFormOfTests *form = simpleFormOf(event);
    const uint32_t type = form && form->type != kTypeKept ? form->type : event.type();
    if (!form || !testsOfType(type))
        return false;
    const double firstTime = event.testValueTime(0);
    const double firstAltitude = event.testValueAltitude(0);
    const double time = event.testValueTime(form->timeTest);
    const double altitude = event.testValueAltitude(form->altitudeTest);
    event.clearTests();
    if (form->type == kTypeKept)
        return true;
    event.setType(type);
    event.setDeplyTime(time);
    event.setDeployAltitude(altitude);
    event.setTestValueTime(0, firstTime);
    event.setTestValueAltitude(0, firstAltitude);
    return true;
}

// Booster tests of older files take today's codes: time after stage separation, and an altitude limit.
void convertOldBoosterTests(CSimulationEvent &event)
{
    const uint32_t first = event.testType(0);
    const auto old = std::find_if(std::begin(kOldBoosterTests), std::end(kOldBoosterTests),
                                  [first](const OldBoosterTest &entry) { return entry.code == first; });
    if (old != std::end(kOldBoosterTests)) {
        if (old->withAltitudeLimit) {
            event.setTestType(1, EventTest::Altitude);
            event.setTestCondition(1, EventCondition::Less);
            event.setTestValueAltitude(1, event.testValueAltitude(0));
        }
        event.setTestType(0, EventTest::TimeAfterStageSeparation);
        event.setTestValueTime(0, 0);
    }
    if (event.testType(0) == EventTest::TimeAfterStageSeparation)
        event.setTestCondition(0, EventCondition::Greater);
}

bool simplifiedEvents()
{
    return theDesignSettings && theDesignSettings->useSimplifiedFlightEvents;
}

} // namespace

bool CRocket::reconcileRecoveryEvents(CSimulationEventList &events) const
{
    CRocketPartList devices;
    if (m_stageCount >= 1 && m_stageCount <= 3) {
        for (int stageNumber = m_stageCount; stageNumber >= 1; --stageNumber)
            collectStagePartsToList(stageNumber, devices, PartSelection::RecoveryDevices, false);
    }
    const bool simplified = simplifiedEvents();
    const auto normalised = [this, simplified](CSimulationEvent *event) {
        if (simplified || !event->proEvent())
            normaliseRecoveryEvent(*event);
        return event;
    };

    // A device keeps the first event that names it; later ones are dropped.
    CSimulationEventList kept;
    QSet<int32_t> boundSerials;
    for (CSimulationEvent *event : events) {
        const auto device = std::find_if(devices.begin(), devices.end(),
                                         [event](const CRocketPart *part) { return event->matchesPart(part); });
        if (device == devices.end() || boundSerials.contains((*device)->serialNo()))
            continue;
        boundSerials.insert((*device)->serialNo());
        event->setPart(*device);
        kept.append(new CSimulationEvent(*event));
    }
    qDeleteAll(events);
    events.clear();
    for (CSimulationEvent *event : kept)
        events.append(normalised(event));
    for (const CRocketPart *device : devices) {
        if (boundSerials.contains(device->serialNo()))
            continue;
        boundSerials.insert(device->serialNo());
        events.append(normalised(CSimulationEvent::createForPart(device)));
    }
    return !events.isEmpty();
}

bool CRocket::reconcileDesignEvents()
{
    return reconcileRecoveryEvents(m_simulationEventList);
}

void CRocket::normaliseRecoveryEvent(CSimulationEvent &event) const
{
    if (simplifiedEvents()) {
        if (event.isSustainerEvent() && !readSimpleForm(event))
            return;
        if (event.isBoosterEvent())
            convertOldBoosterTests(event);
    } else {
        if (!testsOfType(event.type()))
            return;
        event.clearTests();
    }
    if (const TestsOfType *tests = testsOfType(event.type())) {
        applySetting(event, 0, tests->first);
        applySetting(event, 1, tests->second);
    }
    event.setProEvent(true);
}
