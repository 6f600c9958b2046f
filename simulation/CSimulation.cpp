/*
 * Keeps one simulation as a record of numbered elements and resets, copies, compares, reads and
 * writes that record. An element's index is its position in the spec table, and the enum and the
 * accessor list follow the same order. Text access tries the lists of doubles first, then the
 * fixed arrays, then a few special cases, and leaves the rest to ElementTable. Settings sit in
 * m_definition and other values in m_own, while events, loadouts and dropped items are heap
 * objects owned through pointer lists. The accessors at the end convert between the stored units
 * and the caller's.
 */
#include "simulation/CSimulation.h"

#include "foundation/NumericHelpers.h"
#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanElementText.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanNumberText.h"
#include "foundation/QzanTextLists.h"
#include "model/CRocket.h"
#include "model/DesignBounds.h"
#include "motors/CEngineSet.h"
#include "simulation/CFlightEngine.h"
#include "simulation/CSimulation_ParseState.h"
#include "simulation/LocationDataServer.h"
#include "simulation/SimulationDefaults.h"
#include "simulation/WindModel.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The position of a row is the element's index, and both the Element enum and the accessor list in
// ownMember count along with it. A row put in the middle shifts all later indexes, so all three
// have to change together: a new row ahead of MaxAltitude would move VelocityAtDeplyment from 6 to
// 7. The strings serve as element names when the groups are written, so respelling one changes the
// file format.
const QzanElementSpec kElements[] = {
    {"MaxAltitude", QzanElementKind::Element, QzanValueType::Distance},
    {"MaxVelocity", QzanElementKind::Element, QzanValueType::Velocity},
    {"MaxAcceleration", QzanElementKind::Element, QzanValueType::Acceleration},
    {"TimeToApogee", QzanElementKind::Element, QzanValueType::Number},
    {"OptimalDelay", QzanElementKind::Element, QzanValueType::Number},
    {"MultiDelayCount", QzanElementKind::Element, QzanValueType::Integer},
    {"VelocityAtDeplyment", QzanElementKind::Element, QzanValueType::None},
    {"AltitudeAtDeployment", QzanElementKind::Element, QzanValueType::None},
    {"DelayTime", QzanElementKind::Element, QzanValueType::None},
    {"EjectTime", QzanElementKind::Element, QzanValueType::None},
    {"FinalState", QzanElementKind::Element, QzanValueType::Integer},
    {"TimeToBurnout", QzanElementKind::Element, QzanValueType::Number},
    {"TimeToLanding", QzanElementKind::Element, QzanValueType::Number},
    {"TimeToEject", QzanElementKind::Element, QzanValueType::Number},
    {"MinLaunchGuideLen", QzanElementKind::Element, QzanValueType::Length},
    {"MaxVertVelocity", QzanElementKind::Element, QzanValueType::Velocity},
    {"MaxHorzVelocity", QzanElementKind::Element, QzanValueType::Velocity},
    {"MaxVertAcceleration", QzanElementKind::Element, QzanValueType::Acceleration},
    {"MaxHorzAcceleration", QzanElementKind::Element, QzanValueType::Acceleration},
    {"MaxRange", QzanElementKind::Element, QzanValueType::Distance},
    {"LaunchStartVelocity", QzanElementKind::Element, QzanValueType::Velocity},
    {"LaunchStartRollRate", QzanElementKind::Element, QzanValueType::Angle},
    {"LaunchGuideType", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchGuideLen", QzanElementKind::Element, QzanValueType::Length},
    {"LaunchWindDirection", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchWindSpeed", QzanElementKind::Element, QzanValueType::Velocity},
    {"LaunchDirection", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchAngle", QzanElementKind::Element, QzanValueType::Angle},
    {"LaunchGuideAzimuth", QzanElementKind::Element, QzanValueType::Angle},
    {"LaunchGuideElevation", QzanElementKind::Element, QzanValueType::Angle},
    {"LaunchBarometer", QzanElementKind::Element, QzanValueType::Pressure},
    {"LaunchLatitude", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchLongitude", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchHumidity", QzanElementKind::Element, QzanValueType::Humidity},
    {"LaunchTemperature", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchAltitude", QzanElementKind::Element, QzanValueType::Distance},
    {"LaunchLandingAltitude", QzanElementKind::Element, QzanValueType::Distance},
    {"CompStateMask", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchWindPreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchWindLowSpeed", QzanElementKind::Element, QzanValueType::Velocity},
    {"LaunchWindHighSpeed", QzanElementKind::Element, QzanValueType::Velocity},
    {"LaunchWindTurbulencePreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchWindFrequency", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchWindDeltaFrequency", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchUseRandomConditions", QzanElementKind::Element, QzanValueType::None},
    {"LaunchCloudCoverPreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchCCLow", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchCCHigh", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchThermalPosPreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchThermalPos", QzanElementKind::Element, QzanValueType::Distance},
    {"LaunchMultipleThermals", QzanElementKind::Element, QzanValueType::None},
    {"LaunchMaxThermals", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchThermalDia", QzanElementKind::Element, QzanValueType::Distance},
    {"LaunchThermalHeight", QzanElementKind::Element, QzanValueType::Distance},
    {"LaunchThermalSpeedPreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchThermalSpeed", QzanElementKind::Element, QzanValueType::Velocity},
    {"LaunchWindTableSize", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchWindAltTable", QzanElementKind::Element, QzanValueType::Distance},
    {"LaunchWindSpeedTable", QzanElementKind::Element, QzanValueType::Velocity},
    {"LaunchWindDirectionTable", QzanElementKind::Element, QzanValueType::Angle},
    {"LaunchLossPreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchLossPercent", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchSiteDia", QzanElementKind::Element, QzanValueType::Distance},
    {"LaunchDriftRangeToLoss", QzanElementKind::Element, QzanValueType::Distance},
    {"LaunchPayloadDamagePreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchPayloadDamagePercent", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchEngineMisfirePreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchEngineMisfirePercent", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchVariableIgnitionDelay", QzanElementKind::Element, QzanValueType::None},
    {"LaunchVariableIgnitionDelaySec", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchRecDeviceFailurePreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchRecDeviceFailurePercent", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchAriframeFailurePreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchAirframeFailurePercent", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchTrackLossPreset", QzanElementKind::Element, QzanValueType::Integer},
    {"LaunchTeckLossPercent", QzanElementKind::Element, QzanValueType::Number},
    {"CNaMultiplier", QzanElementKind::Element, QzanValueType::Number},
    {"CdMultiplier", QzanElementKind::Element, QzanValueType::Number},
    {"CPOffset", QzanElementKind::Element, QzanValueType::Number},
    {"SaveSimAsText", QzanElementKind::Element, QzanValueType::None},
    {"OutputAtMaxRes", QzanElementKind::Element, QzanValueType::None},
    {"MaxSimTim", QzanElementKind::Element, QzanValueType::Number},
    {"Booster1Staging", QzanElementKind::ChildList, QzanValueType::None},
    {"Booster2Staging", QzanElementKind::ChildList, QzanValueType::None},
    {"MassUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"MOIUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"CGUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"CdUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"CnaUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"CPUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"FinCantUncertainty", QzanElementKind::Element, QzanValueType::Angle},
    {"TotImpulseUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"PropellantUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"ThrustAxisUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"WindDirectionUncertainty", QzanElementKind::Element, QzanValueType::Angle},
    {"WindVelocityUncertainty", QzanElementKind::Element, QzanValueType::Velocity},
    {"LaunchGuideAzimuthUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"LaunchGuideElevationUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"IgnitionUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"CATOUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"DeploymentUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"RecoveryDeviceUncertainty", QzanElementKind::Element, QzanValueType::Number},
    {"SimulationName", QzanElementKind::Element, QzanValueType::Text},
    {"VelocityAtLaunchGuideEnd", QzanElementKind::Element, QzanValueType::Velocity},
    {"WindStartAltitude", QzanElementKind::Element, QzanValueType::Distance},
    {"Comments", QzanElementKind::Element, QzanValueType::Text},
    {"TimeToWindShear", QzanElementKind::Element, QzanValueType::Number},
    {"TimeToFreeFlight", QzanElementKind::Element, QzanValueType::Number},
    {"TimeToMaxVelocity", QzanElementKind::Element, QzanValueType::Number},
    {"TimeToMaxAcceleration", QzanElementKind::Element, QzanValueType::Number},
    {"Nsims", QzanElementKind::Element, QzanValueType::Integer},
    {"CalcResolution", QzanElementKind::Element, QzanValueType::None},
    {"SamplesPerSecond", QzanElementKind::Element, QzanValueType::Number},
    {"SimulationType", QzanElementKind::Element, QzanValueType::Integer},
    {"SimulationEvents", QzanElementKind::ChildList, QzanValueType::None},
    {"LocationDataServerName", QzanElementKind::Element, QzanValueType::Text},
    {"LocationDataServerDisplayName", QzanElementKind::Element, QzanValueType::Text},
    {"ExecutionTime", QzanElementKind::Element, QzanValueType::Number},
    {"RangeAtLanding", QzanElementKind::Element, QzanValueType::Distance},
    {"DirectionAtLanding", QzanElementKind::Element, QzanValueType::Angle},
    {"VelocityAtLanding", QzanElementKind::Element, QzanValueType::Velocity},
    {"XVelcoityAtLanding", QzanElementKind::Element, QzanValueType::Velocity},
    {"YVelocityAtLanding", QzanElementKind::Element, QzanValueType::Velocity},
    {"ZVelocityAtLanding", QzanElementKind::Element, QzanValueType::Velocity},
    {"StageSeparationTime", QzanElementKind::Element, QzanValueType::Number},
    {"StageEjectTime", QzanElementKind::Element, QzanValueType::Number},
    {"TimeToDeployment", QzanElementKind::Element, QzanValueType::Number},
    {"DeploymentType", QzanElementKind::Element, QzanValueType::Integer},
    {"SamplesPerSecondDescent", QzanElementKind::Element, QzanValueType::Number},
    {"CalculationFlags", QzanElementKind::Element, QzanValueType::Integer},
    {"Stage1Engines", QzanElementKind::ChildList, QzanValueType::None},
    {"Stage2Engines", QzanElementKind::ChildList, QzanValueType::None},
    {"Stage3Engines", QzanElementKind::ChildList, QzanValueType::None},
    {"Mass0", QzanElementKind::Element, QzanValueType::Mass},
    {"CG0", QzanElementKind::Element, QzanValueType::Length},
    {"LaterialMOI0", QzanElementKind::Element, QzanValueType::Number},
    {"RadialMOI0", QzanElementKind::Element, QzanValueType::Number},
    {"CP0", QzanElementKind::Element, QzanValueType::Length},
    {"CNA0", QzanElementKind::Element, QzanValueType::Number},
    {"SM0", QzanElementKind::Element, QzanValueType::Number},
    {"GUID", QzanElementKind::Element, QzanValueType::Text},
    {"DropItems", QzanElementKind::ChildList, QzanValueType::None},
    {"OffLaunchGuide", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"MaxDragForce", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"AltitudeAtApogee", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"TimeIndex", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"InitialStage", QzanElementKind::RuntimeOnly, QzanValueType::Integer},
    {"CurStage", QzanElementKind::RuntimeOnly, QzanValueType::Integer},
    {"ImpactDataFileName", QzanElementKind::RuntimeOnly, QzanValueType::Text},
    {"GenerateSpriteData", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"HaveSpriteFile", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"SpriteFileName", QzanElementKind::RuntimeOnly, QzanValueType::Text},
    {"FileVersion", QzanElementKind::RuntimeOnly, QzanValueType::Integer},
    {"IsNew", QzanElementKind::RuntimeOnly, QzanValueType::None},
    // Kept in the file, so that a flight flown again to restore its data repeats its random conditions.
    {"CompRandSeed", QzanElementKind::Element, QzanValueType::Integer},
    {"SimDataConverted", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"HaveFinalBurnout", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"HaveLiftoff", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"Ejection", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"HavePrang", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"ReachedApogee", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"HaveLanded", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"MinCdVelocity", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"UserAbort", QzanElementKind::RuntimeOnly, QzanValueType::Number},
    {"WeatherCocking", QzanElementKind::Element, QzanValueType::Number},
    {"RecommendedDelay", QzanElementKind::Element, QzanValueType::Integer},
    {"RecommendedMotor", QzanElementKind::Element, QzanValueType::Integer},
    {"RecommendedMotorChecked", QzanElementKind::Element, QzanValueType::Integer},
    {"TrueIndex", QzanElementKind::Element, QzanValueType::Integer},
    {"NinetyDegDanger", QzanElementKind::Element, QzanValueType::Integer},
    {"VelocityGuideSafe", QzanElementKind::Element, QzanValueType::Integer},
    {"StaticMarginSafe", QzanElementKind::Element, QzanValueType::Integer},
    {"VelocityDeploySafe", QzanElementKind::Element, QzanValueType::Text},
    {"EngineManufacturers", QzanElementKind::Element, QzanValueType::None},
    {"EngineDiameters", QzanElementKind::Element, QzanValueType::None},
    {"ThrustToWeightRatioAtLaunchGuideEnd", QzanElementKind::Element, QzanValueType::Number},
};

// Elements with a text form or role of their own.
enum Element : int {
    // Each value is the zero-based row of the same name in kElements. Six rows, MaxAltitude to
    // MultiDelayCount, stand before this one, hence 6. The numbers are written by hand, and a
    // wrong one would route an element's text to the storage of another.
    VelocityAtDeplyment = 6,
    AltitudeAtDeployment = 7,
    DelayTime = 8,
    EjectTime = 9,
    // The row count is a plain element with its own member, while the three rows after it are
    // fixed arrays that go through fixedArray.
    LaunchWindTableSize = 56,
    LaunchWindAltTable = 57,
    LaunchWindSpeedTable = 58,
    LaunchWindDirectionTable = 59,
    Booster1Staging = 82,
    Booster2Staging = 83,
    SimulationEvents = 114,
    StageSeparationTime = 124,
    StageEjectTime = 125,
    TimeToDeployment = 126,
    DeploymentType = 127,
    Stage1Engines = 130,
    Stage2Engines = 131,
    Stage3Engines = 132,
    GUID = 140,
    DropItems = 141,
    TimeIndex = 145,
    VelocityGuideSafe = 170,
    StaticMarginSafe = 171,
    VelocityDeploySafe = 172,
    EngineManufacturers = 173,
    EngineDiameters = 174,
};

// Used for the reals that isEqual compares itself: the fixed arrays and the two apogee values.
constexpr double kEqualTolerance = 0.000001;
// The defaults of the record where they differ from those of a new launch definition.
constexpr double kDefaultGuideElevation = -0.7853981633974483;
// Serves as both the name and the display name of the location data server after a reset.
const char *const kDefaultServerName = "Earth";

// The result of the conversion is not looked at. The value starts at zero, so a part from which
// nothing is stored still yields a number and keeps its place in the list or array.
double realOrZero(const QString &text)
{
    double value = 0;
    QzanElementText::toDouble(text, value);
    return value;
}

// Integer counterpart of realOrZero, needed for DeploymentType, whose array holds integers.
int32_t integerOrZero(const QString &text)
{
    int32_t value = 0;
    QzanElementText::toInt(text, value);
    return value;
}

// Puts commas between the values, with none at the end, which is the separator setElementTextAt
// splits on. A count of zero gives an empty text.
QString joinedReals(const double *values, int count)
{
    QStringList parts;
    std::transform(values, values + count, std::back_inserter(parts), formatNumberText);
    return parts.join(QLatin1Char(','));
}

// Writes the values in decimal, so 1, 0 and 2 become "1,0,2".
QString joinedIntegers(const int32_t *values, int count)
{
    QStringList parts;
    std::transform(values, values + count, std::back_inserter(parts),
                   [](int32_t value) { return QString::number(value); });
    return parts.join(QLatin1Char(','));
}

// Only the first range has an end, so b must hold at least count values. isEqual meets this by
// fetching both arrays with the same index.
bool sameReals(const double *a, const double *b, int count)
{
    return std::equal(a, a + count, b, [](double x, double y) { return nearlyEqual(x, y, kEqualTolerance); });
}

// QUuid writes the identifier with braces around it, the form that setElementTextAt asks of a
// GUID.
QString newIdentity()
{
    return QUuid::createUuid().toString();
}

// Clearing after the deletion leaves no dangling pointers behind, so the list can be filled or
// deleted again at once.
template <typename Object> void deleteAll(QList<Object *> &list)
{
    qDeleteAll(list);
    list.clear();
}

// Makes the list own exactly the given objects. Replacing A, B with B, C deletes A, keeps B as the
// same object and takes over C. The caller must not delete the objects afterwards or hand them to
// a second simulation, since each owner would delete them.
template <typename Object> void replaceAll(QList<Object *> &list, const QList<Object *> &objects)
{
    // Objects present in both lists must survive, because callers may pass back a changed
    // selection of the current pointers. Each one is searched for in the new list, so the cost
    // grows with the product of the two lengths.
    for (Object *object : list) {
        if (!objects.contains(object))
            delete object;
    }
    list = objects;
}

// Deep copy: the target gets its own clones in the same order, so neither simulation deletes the
// other's objects.
template <typename Object> void copyAll(const QList<Object *> &source, QList<Object *> &target)
{
    // The target is emptied before the source is read, so the two must be different lists. clone
    // ensures this by returning early when the target is the simulation itself.
    deleteAll(target);
    for (const Object *object : source)
        target.append(object->clone());
}

// Compares pair by pair through equals, not by pointer. Passing both end iterators makes lists of
// different length unequal, and the same objects in another order are unequal too.
template <typename Object> bool allEqual(const QList<Object *> &a, const QList<Object *> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Object *x, const Object *y) { return x->equals(*y); });
}

} // namespace

// Name of the XML element that stands for one simulation.
const char *const CSimulation::kXmlName = "SimulationResults";

const QzanElementSpecTable &CSimulation::specTable()
{
    // Built on the first call and then shared by all simulations, since the layout is the same for
    // each of them.
    static const QzanElementSpecTable table(kElements);
    return table;
}

// Sets the record's own defaults first and then lays the launch definition over them. In the other
// order the reset would wipe out the launch settings.
CSimulation::CSimulation()
{
    // The argument has no effect, as resetToDefaults leaves its parameter unnamed.
    resetToDefaults(1);
    applyDefaultLaunchDefinition();
    // Runs last, once the reset has emptied the three loadout lists and the settings are in place.
    pointBlocksAtLoadouts(m_definition.stage1Engines, m_definition.stage2Engines, m_definition.stage3Engines);
}

// The lists hold plain pointers, so their objects have to be deleted here explicitly.
CSimulation::~CSimulation()
{
    // The objects of a run go first, while the loadouts, events and dropped items still exist.
    deleteRunObjects(nullptr);
    deleteListedObjects();
    releaseDataFiles(true);
}

// Looks up the accessor at the given index and lets it build the member for this simulation.
// Captureless lambdas convert to plain function pointers, so the list holds no reference to an
// object and one static copy serves all simulations.
QzanElementMember CSimulation::ownMember(int index) const
{
    // One accessor per own element, in table order: an element is found without building the members
    // of the other 175 (writing, copying and comparing a simulation go through every element).
#define MEMBER(member)                                                                                         \
    [](CSimulation *self) -> QzanElementMember {                                                               \
        SimulationDefinition &d = self->m_definition;                                                          \
        (void)d;                                                                                               \
        return member;                                                                                         \
    }
    // Marks an element without an own member. These are the four lists of doubles, the seven fixed
    // arrays and TimeIndex, which doubleList, fixedArray and the switches on the index deal with
    // instead.
    constexpr ElementTable::MemberAccessor none = nullptr;
    // Must stay in the order of kElements, including the empty entries. Leaving out one "none"
    // would shift all accessors after it, and elements would read and write the value of their
    // neighbour.
    static const ElementTable::MemberAccessor members[] = {
        MEMBER(&self->m_own.maxAltitudeM),
        MEMBER(&self->m_own.maxVelocityMs),
        MEMBER(&self->m_own.maxAccelerationMs2),
        MEMBER(&self->m_own.timeToApogeeS),
        MEMBER(&self->m_own.optimalDelayS),
        MEMBER(&self->m_own.multiDelayCount),
        none, // VelocityAtDeplyment
        none, // AltitudeAtDeployment
        none, // DelayTime
        none, // EjectTime
        MEMBER(&self->m_own.finalState),
        MEMBER(&self->m_own.timeToBurnoutS),
        MEMBER(&self->m_own.timeToLandingS),
        MEMBER(&self->m_own.timeToEjectS),
        MEMBER(&self->m_own.minLaunchGuideLenMm),
        MEMBER(&self->m_own.maxVertVelocityMs),
        MEMBER(&self->m_own.maxHorzVelocityMs),
        MEMBER(&self->m_own.maxVertAccelerationMs2),
        MEMBER(&self->m_own.maxHorzAccelerationMs2),
        MEMBER(&self->m_own.maxRangeM),
        MEMBER(&d.launchStartVelocityMs),
        MEMBER(&d.launchStartRollRateDegS),
        MEMBER(&d.launchGuideType),
        MEMBER(&d.launchGuideLenMm),
        MEMBER(&d.launchWindDirection),
        MEMBER(&d.launchWindSpeedMs),
        MEMBER(&d.launchDirection),
        MEMBER(&d.launchAngleRad),
        MEMBER(&d.launchGuideAzimuthDeg),
        MEMBER(&d.launchGuideElevationDeg),
        MEMBER(&d.launchBarometerMmHg),
        MEMBER(&d.launchLatitudeDeg),
        MEMBER(&d.launchLongitudeDeg),
        MEMBER(&d.launchHumidityPercent),
        MEMBER(&d.launchTemperatureC),
        MEMBER(&d.launchAltitudeM),
        MEMBER(&d.launchLandingAltitudeM),
        MEMBER(&self->m_own.compStateMask),
        MEMBER(&d.launchWindPreset),
        MEMBER(&d.launchWindLowSpeedMs),
        MEMBER(&d.launchWindHighSpeedMs),
        MEMBER(&d.launchWindTurbulencePreset),
        MEMBER(&d.launchWindFrequency),
        MEMBER(&d.launchWindDeltaFrequency),
        MEMBER(&d.launchUseRandomConditions),
        MEMBER(&d.launchCloudCoverPreset),
        MEMBER(&d.launchCCLow),
        MEMBER(&d.launchCCHigh),
        MEMBER(&d.launchThermalPosPreset),
        MEMBER(&d.launchThermalPosM),
        MEMBER(&d.launchMultipleThermals),
        MEMBER(&d.launchMaxThermals),
        MEMBER(&d.launchThermalDiaM),
        MEMBER(&d.launchThermalHeightM),
        MEMBER(&d.launchThermalSpeedPreset),
        MEMBER(&d.launchThermalSpeedMs),
        MEMBER(d.windTable.countAddress()),
        none, // LaunchWindAltTable
        none, // LaunchWindSpeedTable
        none, // LaunchWindDirectionTable
        MEMBER(&d.launchLossPreset),
        MEMBER(&d.launchLossPercent),
        MEMBER(&d.launchSiteDiaM),
        MEMBER(&d.launchDriftRangeToLossM),
        MEMBER(&d.launchPayloadDamagePreset),
        MEMBER(&d.launchPayloadDamagePercent),
        MEMBER(&d.launchEngineMisfirePreset),
        MEMBER(&d.launchEngineMisfirePercent),
        MEMBER(&d.launchVariableIgnitionDelay),
        MEMBER(&d.launchVariableIgnitionDelaySec),
        MEMBER(&d.launchRecDeviceFailurePreset),
        MEMBER(&d.launchRecDeviceFailurePercent),
        MEMBER(&d.launchAirframeFailurePreset),
        MEMBER(&d.launchAirframeFailurePercent),
        MEMBER(&d.launchTrackLossPreset),
        MEMBER(&d.launchTrackLossPercent),
        MEMBER(&d.cnaMultiplier),
        MEMBER(&d.cdMultiplier),
        MEMBER(&d.cpOffset),
        MEMBER(&d.saveSimAsText),
        MEMBER(&d.outputAtMaxRes),
        MEMBER(&d.maxSimTimS),
        MEMBER(QzanChildListMember{&self->m_definition.booster1Staging}),
        MEMBER(QzanChildListMember{&self->m_definition.booster2Staging}),
        MEMBER(&d.uncertainties.values[UncertaintySet::Mass]),
        MEMBER(&d.uncertainties.values[UncertaintySet::MOI]),
        MEMBER(&d.uncertainties.values[UncertaintySet::CG]),
        MEMBER(&d.uncertainties.values[UncertaintySet::Cd]),
        MEMBER(&d.uncertainties.values[UncertaintySet::Cna]),
        MEMBER(&d.uncertainties.values[UncertaintySet::CP]),
        MEMBER(&d.uncertainties.values[UncertaintySet::FinCantRad]),
        MEMBER(&d.uncertainties.values[UncertaintySet::TotImpulse]),
        MEMBER(&d.uncertainties.values[UncertaintySet::Propellant]),
        MEMBER(&d.uncertainties.values[UncertaintySet::ThrustAxisRad]),
        MEMBER(&d.uncertainties.values[UncertaintySet::WindDirectionDeg]),
        MEMBER(&d.uncertainties.values[UncertaintySet::WindVelocityMs]),
        MEMBER(&d.uncertainties.values[UncertaintySet::LaunchGuideAzimuthDeg]),
        MEMBER(&d.uncertainties.values[UncertaintySet::LaunchGuideElevationDeg]),
        MEMBER(&d.uncertainties.values[UncertaintySet::Ignition]),
        MEMBER(&d.uncertainties.values[UncertaintySet::CATO]),
        MEMBER(&d.uncertainties.values[UncertaintySet::Deployment]),
        MEMBER(&d.uncertainties.values[UncertaintySet::RecoveryDevice]),
        MEMBER(&self->m_own.simulationName),
        MEMBER(&self->m_own.velocityAtLaunchGuideEndMs),
        MEMBER(&d.windStartAltitudeM),
        MEMBER(&self->m_own.comments),
        MEMBER(&self->m_own.timeToWindShearS),
        MEMBER(&self->m_own.timeToFreeFlightS),
        MEMBER(&self->m_own.timeToMaxVelocityS),
        MEMBER(&self->m_own.timeToMaxAccelerationS),
        MEMBER(&d.nsims),
        MEMBER(&d.calcResolution),
        MEMBER(&d.samplesPerSecond),
        MEMBER(&d.simulationType),
        MEMBER(QzanChildListMember{&self->m_definition.simulationEvents}),
        MEMBER(&d.locationDataServerName),
        MEMBER(&d.locationDataServerDisplayName),
        MEMBER(&self->m_own.executionTimeS),
        MEMBER(&self->m_own.rangeAtLandingM),
        MEMBER(&self->m_own.directionAtLandingRad),
        MEMBER(&self->m_own.velocityAtLandingMs),
        MEMBER(&self->m_own.xVelocityAtLandingMs),
        MEMBER(&self->m_own.yVelocityAtLandingMs),
        MEMBER(&self->m_own.zVelocityAtLandingMs),
        none, // StageSeparationTime
        none, // StageEjectTime
        none, // TimeToDeployment
        none, // DeploymentType
        MEMBER(&d.samplesPerSecondDescent),
        MEMBER(&d.calculationFlags),
        MEMBER(QzanChildListMember{&self->m_definition.stage1Engines}),
        MEMBER(QzanChildListMember{&self->m_definition.stage2Engines}),
        MEMBER(QzanChildListMember{&self->m_definition.stage3Engines}),
        MEMBER(&self->m_own.mass0G),
        MEMBER(&self->m_own.cg0Mm),
        MEMBER(&self->m_own.lateralMOI0),
        MEMBER(&self->m_own.radialMOI0),
        MEMBER(&self->m_own.cp0Mm),
        MEMBER(&self->m_own.cna0),
        MEMBER(&self->m_own.sm0),
        MEMBER(&self->m_own.guid),
        MEMBER(QzanChildListMember{&self->m_dropItems}),
        MEMBER(&self->m_own.offLaunchGuide),
        MEMBER(&self->m_own.maxDragForce),
        MEMBER(&self->m_own.altitudeAtApogee),
        none, // TimeIndex
        MEMBER(&self->m_own.initialStage),
        MEMBER(&self->m_own.curStage),
        MEMBER(&self->m_own.impactDataFileName),
        MEMBER(&self->m_own.generateSpriteData),
        MEMBER(&self->m_own.haveSpriteFile),
        MEMBER(&self->m_own.spriteFileName),
        MEMBER(&self->m_own.fileVersion),
        MEMBER(&self->m_own.isNew),
        MEMBER(&self->m_own.compRandSeed),
        MEMBER(&self->m_own.simDataConverted),
        MEMBER(&self->m_own.haveFinalBurnout),
        MEMBER(&self->m_own.haveLiftoff),
        MEMBER(&self->m_own.ejection),
        MEMBER(&self->m_own.havePrang),
        MEMBER(&self->m_own.reachedApogee),
        MEMBER(&self->m_own.haveLanded),
        MEMBER(&self->m_own.minCdVelocityFtS),
        MEMBER(&self->m_own.userAbort),
        MEMBER(&self->m_own.weatherCocking),
        MEMBER(&self->m_own.recommendedDelayS),
        MEMBER(&self->m_own.recommendedMotor),
        MEMBER(&self->m_own.recommendedMotorChecked),
        MEMBER(&self->m_own.trueIndex),
        MEMBER(&self->m_own.ninetyDegDanger),
        MEMBER(&self->m_own.velocityGuideSafe),
        MEMBER(&self->m_own.staticMarginSafe),
        MEMBER(&self->m_own.velocityDeploySafe),
        MEMBER(&self->m_own.engineManufacturers),
        MEMBER(&self->m_own.engineDiameters),
        MEMBER(&self->m_own.thrustToWeightRatioAtLaunchGuideEnd),
    };
#undef MEMBER
    // The accessors take a non-const simulation because the same members serve reading and
    // writing. Const callers such as isEqual must therefore treat what they get as read-only.
    return ownEntry(members, const_cast<CSimulation *>(this), index);
}

// Gives the vector behind the four deployment and delay elements, or null for any other index.
// Callers use the null as their test for whether an element is such a list.
QVector<double> *CSimulation::doubleList(int index) const
{
    // The method is const so that reading and comparing can use it, yet setElementTextAt changes
    // the vector through the same pointer.
    auto *self = const_cast<CSimulation *>(this);
    switch (index) {
    case VelocityAtDeplyment:
        return &self->m_own.velocityAtDeployment;
    case AltitudeAtDeployment:
        return &self->m_own.altitudeAtDeployment;
    case DelayTime:
        return &self->m_own.delayTime;
    case EjectTime:
        return &self->m_own.ejectTime;
    default:
        return nullptr;
    }
}

// Describes a fixed-length array as a pointer to reals, a pointer to integers and a size, with
// just one of the pointers set. Any other index gives an empty description, which callers
// recognise by its size or its null pointers.
CSimulation::FixedArray CSimulation::fixedArray(int index) const
{
    auto *self = const_cast<CSimulation *>(this);
    WindTable &wind = self->m_definition.windTable;
    switch (index) {
    // The three wind columns are given with their full capacity, not the number of rows in use.
    // The rows in use are a separate element, LaunchWindTableSize.
    case LaunchWindAltTable:
        return {wind.altitudeM, nullptr, WindTable::MaxRows};
    case LaunchWindSpeedTable:
        return {wind.speedMs, nullptr, WindTable::MaxRows};
    case LaunchWindDirectionTable:
        return {wind.directionDeg, nullptr, WindTable::MaxRows};
    // The stage arrays hold one entry for each stage block.
    case StageSeparationTime:
        return {self->m_own.stageSeparationTimeS, nullptr, StageBlockCount};
    case StageEjectTime:
        return {self->m_own.stageEjectTimeS, nullptr, StageBlockCount};
    case TimeToDeployment:
        return {self->m_own.timeToDeploymentS, nullptr, StageBlockCount};
    // The only integer array, so the real pointer stays null and callers must check which of the
    // two is set.
    case DeploymentType:
        return {nullptr, self->m_own.deploymentType, StageBlockCount};
    default:
        return {};
    }
}

// Produces the text of an element, trying the special storage forms before the base class. The
// order matters, because lists and arrays have no own member for the base to find.
bool CSimulation::elementTextAt(int index, QString &text) const
{
    if (const QVector<double> *list = doubleList(index)) {
        text = joinedReals(list->constData(), list->size());
        // An empty list reports false, whereas a fixed array reports true whatever it holds.
        return !list->isEmpty();
    }
    const FixedArray array = fixedArray(index);
    if (array.size > 0) {
        // All entries are joined, including wind table rows beyond the current count.
        text = array.reals ? joinedReals(array.reals, array.size) : joinedIntegers(array.integers, array.size);
        return true;
    }
    switch (index) {
    // Reports success without touching text, so the caller's string stays as it was.
    case TimeIndex:
        return true;
    // The spec table gives this element and EngineDiameters the value type None, so their text is
    // taken straight from the member.
    case EngineManufacturers:
        text = m_own.engineManufacturers;
        return true;
    case EngineDiameters:
        text = m_own.engineDiameters;
        return true;
    default:
        return ElementTable::elementTextAt(index, text);
    }
}

// Counterpart of elementTextAt, with the same order of cases. Each case handled here returns Ok
// even if parts of the text cannot be read; only the base class can give another result.
int32_t CSimulation::setElementTextAt(int index, const QString &text)
{
    if (QVector<double> *list = doubleList(index)) {
        // The new text replaces the whole list, unlike a fixed array, where entries without a
        // matching part keep their value.
        list->clear();
        // Empty parts are not skipped, so later values keep their position: "1,,3" gives three
        // entries.
        for (const QString &part : text.split(QLatin1Char(',')))
            list->append(realOrZero(part));
        return QzanResult::Ok;
    }
    const FixedArray array = fixedArray(index);
    if (array.size > 0) {
        QStringList parts;
        // The pattern splits on a space as well as a comma, so arrays written with either
        // separator can be read.
        splitStringList(parts, text, QStringLiteral("[ ,]"), false);
        // The smaller of the two sizes is the limit. Surplus parts are ignored, which keeps the
        // writes inside the array, and a short text leaves the remaining entries alone: two parts
        // for a longer array set entries 0 and 1 only.
        for (int i = 0; i < std::min<int>(array.size, parts.size()); ++i) {
            if (array.reals)
                array.reals[i] = realOrZero(parts[i]);
            else
                array.integers[i] = integerOrZero(parts[i]);
        }
        return QzanResult::Ok;
    }
    switch (index) {
    // TimeIndex has no own member, so the base class could not store it.
    case TimeIndex:
        QzanElementText::toInt(text, m_own.timeIndex);
        return QzanResult::Ok;
    case LaunchWindTableSize: {
        // Starts from the current count, so that a text from which no number is stored leaves the
        // table size as it is.
        int32_t count = m_definition.windTable.count();
        QzanElementText::toInt(text, count);
        // Goes through the table's own setter instead of writing to the address that ownMember
        // hands out for the count.
        m_definition.windTable.setCount(count);
        return QzanResult::Ok;
    }
    case GUID: {
        // The identity becomes part of file names: only a braced GUID is taken.
        const bool taken = text.isEmpty() || isBracedGuid(text);
        // Empty text is accepted and leaves the simulation without an identity. Any other text
        // that is not a braced GUID is replaced by a newly created one, so the stored value is
        // either empty or in braced form.
        m_own.guid = taken ? text : newIdentity();
        // Remembers the text that was turned down, and forgets an earlier one as soon as an
        // acceptable GUID arrives.
        m_refusedGuid = taken ? QString() : text;
        return QzanResult::Ok;
    }
    default:
        return ElementTable::setElementTextAt(index, text);
    }
}

// Gives the raw storage of an element. The type behind the pointer depends on the index, so a
// caller must know which kind of element it asked for.
void *CSimulation::elementAddress(int index)
{
    // This is the address of the vector object itself, not of its values. For the fixed arrays
    // below it is the address of the first entry.
    if (QVector<double> *list = doubleList(index))
        return list;
    const FixedArray array = fixedArray(index);
    if (array.reals)
        return array.reals;
    if (array.integers)
        return array.integers;
    switch (index) {
    case TimeIndex:
        return &m_own.timeIndex;
    // These elements have members in m_own, but no address is given out for them, so callers must
    // be ready for null.
    case VelocityGuideSafe:
    case StaticMarginSafe:
    case VelocityDeploySafe:
    case EngineManufacturers:
        return nullptr;
    default:
        return ElementTable::elementAddress(index);
    }
}

// Writes the child lists in a fixed order: both boosters, events, the loadouts of stages 1 to 3,
// then dropped items. Being a template, it gives the file and the stream the same groups in the
// same order. The first result other than Ok stops the writing and is returned.
template <typename Writer> int32_t CSimulation::writeGroups(Writer &writer) const
{
    const auto name = [this](int index) { return QString::fromLatin1(elementName(index)); };
    // The booster events are held by value and not in a list, so each is wrapped in an array of
    // one pointer to fit writeChildList.
    const CSimulationEvent *const booster1[] = {&m_definition.booster1Staging};
    const CSimulationEvent *const booster2[] = {&m_definition.booster2Staging};
    int32_t result = writeChildList(writer, name(Booster1Staging), booster1);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, name(Booster2Staging), booster2);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, name(SimulationEvents), m_definition.simulationEvents);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, name(Stage1Engines), m_definition.stage1Engines);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, name(Stage2Engines), m_definition.stage2Engines);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, name(Stage3Engines), m_definition.stage3Engines);
    if (result == QzanResult::Ok)
        result = writeChildList(writer, name(DropItems), m_dropItems);
    return result;
}

// Writes to a file; the group order comes from writeGroups, so a new child list has to be added
// there only once.
int32_t CSimulation::writeChildren(QzanXmlFile &file) const
{
    return writeGroups(file);
}

// Stream variant, kept to a single call so that both outputs stay alike.
int32_t CSimulation::writeChildrenB(QzanXmlStream &stream) const
{
    return writeGroups(stream);
}

// Returns the record to its starting state and deletes the listed objects, so pointers to events,
// loadouts or dropped items obtained earlier are invalid afterwards.
void CSimulation::resetToDefaults(int)
{
    // Replaces all own values at once, the time index included, which clone by contrast preserves
    // in its target.
    m_own = OwnValues();
    m_refusedGuid.clear();
    deleteListedObjects();
    resetDefinitionElements();
}

// Builds a complete set of defaults in a local definition and copies it over in one step. The
// pointer lists are not its concern, as deleteListedObjects has already emptied them during a
// reset.
void CSimulation::resetDefinitionElements()
{
    // Starts from the defaults of a new launch definition; only what differs for a stored record
    // is set below.
    SimulationDefinition defaults;
    defaults.calculationFlags = 0;
    defaults.simulationType = 0;
    defaults.calcResolution = true;
    defaults.nsims = 1;
    // Goes through pointers to members so that one loop can set them all to 1. launchMaxThermals
    // is a count and not a preset, but shares the same default.
    for (int32_t *preset :
         {&defaults.launchWindPreset, &defaults.launchWindTurbulencePreset, &defaults.launchCloudCoverPreset,
          &defaults.launchThermalPosPreset, &defaults.launchThermalSpeedPreset, &defaults.launchLossPreset,
          &defaults.launchPayloadDamagePreset, &defaults.launchEngineMisfirePreset,
          &defaults.launchRecDeviceFailurePreset, &defaults.launchAirframeFailurePreset,
          &defaults.launchTrackLossPreset, &defaults.launchMaxThermals})
        *preset = 1;
    defaults.launchGuideElevationDeg = kDefaultGuideElevation;
    defaults.locationDataServerName = QLatin1String(kDefaultServerName);
    defaults.locationDataServerDisplayName = QLatin1String(kDefaultServerName);
    // Not an element: the reset keeps it.
    defaults.launchInterThermalDistanceM = m_definition.launchInterThermalDistanceM;
    // Takes over settings only, which is why the lists of owned objects are handled separately
    // both here and in clone.
    m_definition.copySettingsFrom(defaults);
}

// Covers the five pointer lists. The two booster events are members held by value and need no
// deletion.
void CSimulation::deleteListedObjects()
{
    deleteAll(m_definition.simulationEvents);
    deleteAll(m_definition.stage1Engines);
    deleteAll(m_definition.stage2Engines);
    deleteAll(m_definition.stage3Engines);
    deleteAll(m_dropItems);
}

// Copies this simulation into the target, or into a new one if the target is null; the caller owns
// a new one. Everything that is copied becomes independent of the source, but the target keeps its
// own time index and inter-thermal distance and gets a new identity.
CSimulation *CSimulation::clone(CSimulation *target) const
{
    if (!target)
        target = new CSimulation;
    // Copying onto itself has to stop here, because copyAll would delete the listed objects before
    // cloning them.
    if (target == this)
        return target;
    // Saved first, since the assignment of m_own overwrites it.
    const int32_t timeIndex = target->m_own.timeIndex;
    target->m_own = m_own;
    target->m_own.timeIndex = timeIndex;
    // The identity goes into file names, so a copy with the same one would share them with its
    // source.
    target->m_own.guid = newIdentity();
    target->m_refusedGuid.clear();
    // Set aside and put back around the copy of the settings, in the same way as the time index
    // above.
    const double interThermalDistance = target->m_definition.launchInterThermalDistanceM;
    target->m_definition.copySettingsFrom(m_definition);
    target->m_definition.launchInterThermalDistanceM = interThermalDistance;
    // Deletes what the target held and fills it with clones, so pointers into an existing target's
    // lists no longer hold after this call.
    copyListedObjectsInto(*target);
    return target;
}

// Must name the same five lists as deleteListedObjects and listedObjectsEqual. A list added to
// only one of them would be leaked, shared or overlooked in comparisons.
void CSimulation::copyListedObjectsInto(CSimulation &target) const
{
    copyAll(m_definition.simulationEvents, target.m_definition.simulationEvents);
    copyAll(m_definition.stage1Engines, target.m_definition.stage1Engines);
    copyAll(m_definition.stage2Engines, target.m_definition.stage2Engines);
    copyAll(m_definition.stage3Engines, target.m_definition.stage3Engines);
    copyAll(m_dropItems, target.m_dropItems);
}

// Compares element by element, then the values that have no element, then the child objects. The
// time index and the inter-thermal distance, which clone leaves to the target, do not take part.
bool CSimulation::isEqual(const CSimulation &other) const
{
    for (int i = 0; i < elementCount(); ++i) {
        // The identity is skipped because each clone gets a new one; with it, no copy could equal
        // its source.
        if (i != GUID && !QzanElementText::equal(ownMember(i), other.ownMember(i)))
            return false;
        if (const QVector<double> *list = doubleList(i)) {
            // Compares length and values exactly, without the tolerance used for the fixed arrays
            // below.
            if (*list != *other.doubleList(i))
                return false;
        }
        // The size for an index is a constant, so the size of one array holds for both
        // simulations.
        const FixedArray array = fixedArray(i);
        const FixedArray otherArray = other.fixedArray(i);
        if (array.reals && !sameReals(array.reals, otherArray.reals, array.size))
            return false;
        // Integers need no tolerance and are compared exactly.
        if (array.integers && !std::equal(array.integers, array.integers + array.size, otherArray.integers))
            return false;
    }
    // These two apogee values have no row in the element table, so the loop above cannot reach
    // them.
    return nearlyEqual(m_own.apogeeValue2, other.m_own.apogeeValue2, kEqualTolerance)
        && nearlyEqual(m_own.apogeeValue3, other.m_own.apogeeValue3, kEqualTolerance)
        && m_definition.booster1Staging.equals(other.m_definition.booster1Staging)
        && m_definition.booster2Staging.equals(other.m_definition.booster2Staging) && listedObjectsEqual(other);
}

// The lists must match in length and order as well as content. The same two loadouts in swapped
// order count as different.
bool CSimulation::listedObjectsEqual(const CSimulation &other) const
{
    return allEqual(m_definition.simulationEvents, other.m_definition.simulationEvents)
        && allEqual(m_definition.stage1Engines, other.m_definition.stage1Engines)
        && allEqual(m_definition.stage2Engines, other.m_definition.stage2Engines)
        && allEqual(m_definition.stage3Engines, other.m_definition.stage3Engines)
        && allEqual(m_dropItems, other.m_dropItems);
}

// Implements the interface of CDesignSimulation, so a design can write its simulations without
// knowing this class.
int32_t CSimulation::writeSimulation(QzanXmlFile &file) const
{
    return writeXml(file);
}

int32_t CSimulation::writeSimulationB(QzanXmlStream &stream) const
{
    return writeXmlB(stream);
}

// Passes no target, so clone creates a new object, and the unique_ptr takes over its ownership.
std::unique_ptr<CDesignSimulation> CSimulation::cloneSimulation() const
{
    return std::unique_ptr<CDesignSimulation>(clone());
}

// A simulation of another class is simply unequal: the cast gives null and isEqual is not called.
bool CSimulation::isEqualSimulation(const CDesignSimulation &other) const
{
    const auto *simulation = dynamic_cast<const CSimulation *>(&other);
    return simulation && isEqual(*simulation);
}

// The parse state receives this simulation as a plain pointer and does not become its owner, while
// the caller owns the returned state.
std::unique_ptr<QzanXml_ParseState_Base> CSimulation::createParseState(const QString &elementName,
                                                                       QzanXml_ParseManager_Base *manager)
{
    return std::make_unique<CSimulation_ParseState>(elementName, this, manager);
}

// Adds to the counts and does not reset them, so the same counts can be passed to several
// simulations to get a total.
void CSimulation::countBoundedElements(DesignBounds::Counts &counts) const
{
    counts[DesignBounds::Events] += simulationEvents().size();
    // Loadouts of all three stages go into one figure: with 2, 1 and 3 loadouts it rises by 6.
    // Stage indexes here run from 0 to 2.
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex)
        counts[DesignBounds::Loadouts] += m_definition.engineSetsOfStage(stageIndex).size();
    counts[DesignBounds::DroppedItems] += m_dropItems.size();
}

// Picks the longest delay of the motor that does not exceed the optimal one, or the shortest if
// all are longer. With delays 10, 4 and 6, an optimal delay of 7.3 gives 6, and one of 3 gives 4.
// The optimal delay passed in is not stored here, though hasRecommendedDelay reads the stored one.
void CSimulation::computeRecommendedDelay(double optimalDelayS)
{
    // Set up front so that a flight without stage 3 loadouts or without delays does not keep the
    // result of an earlier call.
    m_own.recommendedDelayS = kNoRecommendedDelay;
    if (m_definition.stage3Engines.isEmpty())
        return;
    // Only the first loadout of stage 3 is considered, and the check above guarantees that it
    // exists.
    const CEngine &engine = m_definition.stage3Engines.first()->engine();
    const QVector<int32_t> &delays = engine.delays();
    // The optimal delay this flight has found, not the one a previous run left.
    int chosen = -1;
    // The delays may come in any order, so all are examined. The position is kept and not the
    // value, because isDelayPlugged needs it; among equal delays the first one stays chosen.
    for (int i = 0; i < delays.size(); ++i) {
        if (delays[i] <= optimalDelayS && (chosen < 0 || delays[i] > delays[chosen]))
            chosen = i;
    }
    // Reached when all delays are longer than the optimal one. The empty list is excluded, since
    // min_element would return the end and give a position outside it.
    if (chosen < 0 && !delays.isEmpty())
        chosen = int(std::min_element(delays.cbegin(), delays.cend()) - delays.cbegin());
    // A plugged entry competes by its number like the others, and only the result is replaced by
    // the Plugged marker. If the motor has no delays, nothing was chosen and the earlier value
    // stands.
    if (chosen >= 0)
        m_own.recommendedDelayS = engine.isDelayPlugged(chosen) ? CEngineSet::Plugged : delays[chosen];
}

// Tells whether recommendedDelayS can be used. It needs a positive stored optimal delay, so a
// recommendation alone is not enough. Zero seconds is a valid delay; a negative value counts only
// if it is the Plugged marker.
bool CSimulation::hasRecommendedDelay() const
{
    return m_own.optimalDelayS > 0 && (m_own.recommendedDelayS >= 0 || m_own.recommendedDelayS == CEngineSet::Plugged);
}

// Takes the shared launch defaults if a SimulationDefaults instance exists and otherwise those of
// a new SimulationDefinition. Returns the simulation's own definition, so that a caller can go on
// adjusting it directly.
SimulationDefinition &CSimulation::applyDefaultLaunchDefinition()
{
    if (const SimulationDefaults *defaults = SimulationDefaults::instance())
        return m_definition.copySettingsFrom(defaults->defaultLaunchDefinition());
    // These defaults are not the same as the ones from resetDefinitionElements, which changes a
    // number of values for the stored record.
    return m_definition.copySettingsFrom(SimulationDefinition());
}

// Takes ownership of the loadouts and deletes current ones that are not in the new list, so
// earlier pointers to those become invalid.
void CSimulation::setStage1Engines(const CEngineSetList &loadouts)
{
    replaceAll(m_definition.stage1Engines, loadouts);
}

// Follows the ownership rules of replaceAll; an empty list deletes all loadouts of the stage.
void CSimulation::setStage2Engines(const CEngineSetList &loadouts)
{
    replaceAll(m_definition.stage2Engines, loadouts);
}

// Does not update the recommended delay, which was worked out from the first loadout of this
// stage.
void CSimulation::setStage3Engines(const CEngineSetList &loadouts)
{
    replaceAll(m_definition.stage3Engines, loadouts);
}

// Affects the listed events only; the two booster staging events are separate members and remain
// unchanged.
void CSimulation::setSimulationEvents(const CSimulationEventList &events)
{
    replaceAll(m_definition.simulationEvents, events);
}

// Dropped items belong to the simulation itself and not to its definition, but are owned in the
// same way.
void CSimulation::setDropItems(const CSimulationDroppedItemList &items)
{
    replaceAll(m_dropItems, items);
}

// Stored in degrees per second. Only the angle part is converted, so 180 degrees per second reads
// as about 3.14 in radians.
double CSimulation::launchStartRollRate(int angleUnit) const
{
    return convertAngle(m_definition.launchStartRollRateDegS, AngleUnit::Degree, angleUnit, -1);
}

// The unit arguments are swapped against the getter: the source unit comes first, then the target.
void CSimulation::setLaunchStartRollRate(double rate, int angleUnit)
{
    m_definition.launchStartRollRateDegS = convertAngle(rate, angleUnit, AngleUnit::Degree, -1);
}

// Stored in millimetres, so a guide of 1000 reads as 1 in metres.
double CSimulation::launchGuideLen(int lengthUnit) const
{
    return convertLength(m_definition.launchGuideLenMm, LengthUnit::Millimeter, lengthUnit, -1);
}

void CSimulation::setLaunchGuideLen(double length, int lengthUnit)
{
    m_definition.launchGuideLenMm = convertLength(length, lengthUnit, LengthUnit::Millimeter, -1);
}

// Stored in radians, unlike the azimuth and elevation of the launch guide, which are in degrees.
// Code that reads the definition directly has to mind the difference.
double CSimulation::launchAngle(int angleUnit) const
{
    return convertAngle(m_definition.launchAngleRad, AngleUnit::Radian, angleUnit, -1);
}

void CSimulation::setLaunchAngle(double angle, int angleUnit)
{
    m_definition.launchAngleRad = convertAngle(angle, angleUnit, AngleUnit::Radian, -1);
}

// Stored in degrees, so asking for degrees needs no change of scale.
double CSimulation::launchGuideAzimuth(int angleUnit) const
{
    return convertAngle(m_definition.launchGuideAzimuthDeg, AngleUnit::Degree, angleUnit, -1);
}

void CSimulation::setLaunchGuideAzimuth(double angle, int angleUnit)
{
    m_definition.launchGuideAzimuthDeg = convertAngle(angle, angleUnit, AngleUnit::Degree, -1);
}

// Converts from degrees like the azimuth; the sign of the stored angle carries over to the result.
double CSimulation::launchGuideElevation(int angleUnit) const
{
    return convertAngle(m_definition.launchGuideElevationDeg, AngleUnit::Degree, angleUnit, -1);
}

void CSimulation::setLaunchGuideElevation(double angle, int angleUnit)
{
    m_definition.launchGuideElevationDeg = convertAngle(angle, angleUnit, AngleUnit::Degree, -1);
}

// The uncertainties share one array but not one unit. The suffix of the index name tells which
// applies: this one is in radians.
double CSimulation::finCantUncertainty(int angleUnit) const
{
    return convertAngle(m_definition.uncertainties.values[UncertaintySet::FinCantRad], AngleUnit::Radian, angleUnit,
                        -1);
}

void CSimulation::setFinCantUncertainty(double angle, int angleUnit)
{
    m_definition.uncertainties.values[UncertaintySet::FinCantRad] =
        convertAngle(angle, angleUnit, AngleUnit::Radian, -1);
}

// Kept in degrees, in contrast to the fin cant uncertainty in the same array.
double CSimulation::windDirectionUncertainty(int angleUnit) const
{
    return convertAngle(m_definition.uncertainties.values[UncertaintySet::WindDirectionDeg], AngleUnit::Degree,
                        angleUnit, -1);
}

void CSimulation::setWindDirectionUncertainty(double angle, int angleUnit)
{
    m_definition.uncertainties.values[UncertaintySet::WindDirectionDeg] =
        convertAngle(angle, angleUnit, AngleUnit::Degree, -1);
}

// One of the simulation's own values and not a launch setting, so applying a launch definition
// does not change it.
double CSimulation::minLaunchGuideLen(int lengthUnit) const
{
    return convertLength(m_own.minLaunchGuideLenMm, LengthUnit::Millimeter, lengthUnit, -1);
}

void CSimulation::setMinLaunchGuideLen(double length, int lengthUnit)
{
    m_own.minLaunchGuideLenMm = convertLength(length, lengthUnit, LengthUnit::Millimeter, -1);
}

// Stored in radians, so half a turn is held as about 3.14 and reads as 180 in degrees.
double CSimulation::directionAtLanding(int angleUnit) const
{
    return convertAngle(m_own.directionAtLandingRad, AngleUnit::Radian, angleUnit, -1);
}

void CSimulation::setDirectionAtLanding(double angle, int angleUnit)
{
    m_own.directionAtLandingRad = convertAngle(angle, angleUnit, AngleUnit::Radian, -1);
}

// Stored in grams, so half a kilogram is held as 500.
double CSimulation::mass0(int massUnit) const
{
    return convertMass(m_own.mass0G, MassUnit::Gram, massUnit, -1);
}

void CSimulation::setMass0(double mass, int massUnit)
{
    m_own.mass0G = convertMass(mass, massUnit, MassUnit::Gram, -1);
}

// Kept in millimetres like cp0, so the two stored values can be compared without conversion.
double CSimulation::cg0(int lengthUnit) const
{
    return convertLength(m_own.cg0Mm, LengthUnit::Millimeter, lengthUnit, -1);
}

void CSimulation::setCG0(double length, int lengthUnit)
{
    m_own.cg0Mm = convertLength(length, lengthUnit, LengthUnit::Millimeter, -1);
}

double CSimulation::cp0(int lengthUnit) const
{
    return convertLength(m_own.cp0Mm, LengthUnit::Millimeter, lengthUnit, -1);
}

// Writes the stored millimetres only; sm0, an element of its own, is not updated from here.
void CSimulation::setCP0(double length, int lengthUnit)
{
    m_own.cp0Mm = convertLength(length, lengthUnit, LengthUnit::Millimeter, -1);
}
