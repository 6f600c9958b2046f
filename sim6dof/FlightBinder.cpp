/*
 * Turns a simulation and its rocket into the input of the flight engine: settings, launch
 * conditions, spreads and one body per stage still to fly. FlightBinder::bind resets the caller's
 * binding, recalculates the rocket and fills the bodies from the first flying stage up to the
 * sustainer. The free functions convert single records, while the member functions read the rocket
 * and the stage blocks. Thrust curves live in the caller's vector and the motors only point into
 * it, so that vector must outlive the binding and must not grow afterwards.
 */
#include "sim6dof/FlightBinder.h"

#include "components/CFinSet.h"
#include "components/CParachute.h"
#include "components/CStreamer.h"
#include "foundation/SolidGeometry.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "sim6dof/KernelThrust.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "simulation/CSimulation.h"
#include "simulation/CSimulationAeroServer.h"
#include "simulation/LoadoutTimes.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kMassSamples = 1000;
constexpr int kUpperStageBlock = 2;
constexpr int kBooster1Block = 3;
constexpr int kBooster2Block = 4;
// A fin's normal-force coefficient falls off with the square of its angle.
constexpr double kFinCnaSquareTerm = -0.00012;

// The stage block whose events fly with a body: the upper stage's own, a booster's from the block
// of the booster that falls away.
int recoveryEventBlock(int stageIndex)
{
    switch (stageIndex) {
    case 0:
        return kBooster1Block;
    case 1:
        return kBooster2Block;
    default:
        return kUpperStageBlock;
    }
}

// The table's rows in use (at most 24): X as the grid, A, B and C as the value columns the table has.
template <int ValueColumns> void copyTable(const CPolynomialData &source, GridTable<ValueColumns> &table)
{
    table.clear();
    // A source longer than the grid is cut off at the limit, not thinned out, so its last rows are
    // lost. A row the source does not deliver is skipped.
    const int rows = std::min<int>(source.count(), kGridMaxPoints);
    for (int row = 0; row < rows; ++row) {
        double x = 0, a = 0, b = 0, c = 0;
        if (source.row(row, x, a, b, c))
            table.appendPoint(x, a, b, c);
    }
}

// The rocket's override tables of the stack flying with the stage: drag, base drag, normal force,
// centre of pressure.
struct OverrideTables
{
    CPolynomialData *drag;
    CPolynomialData *baseDrag;
    CPolynomialData *normalForce;
    CPolynomialData *centerOfPressure;
};

OverrideTables overrideTables(CRocket &rocket, int stageIndex)
{
    switch (stageIndex) {
    case 0:
        return {&rocket.cd321(), &rocket.cb321(), &rocket.cna321(), &rocket.cp321()};
    case 1:
        return {&rocket.cd32(), &rocket.cb32(), &rocket.cna32(), &rocket.cp32()};
    default:
        return {&rocket.cd3(), &rocket.cb3(), &rocket.cna3(), &rocket.cp3()};
    }
}

bool isFinSet(const CRocketPart *part)
{
    return part->partType() == PartType::FinSet || part->partType() == PartType::CustomFinSet;
}

} // namespace

void bindRunSettings(const SimulationDefinition &definition, FlightRunSettings &settings)
{
    settings = FlightRunSettings();
    settings.calculationFlags = definition.calculationFlags;
    settings.outputAtMaxRes = definition.outputAtMaxRes;
    settings.textOutput = definition.saveSimAsText;
    settings.continuedFlight = definition.continuedFlight;
    // A fixed sampling rate sets the interval: 200 samples per second give 0.005 s. The sign is
    // ignored, and a rate of 0 keeps the default interval instead of dividing by zero.
    if (!definition.calcResolution && definition.samplesPerSecond != 0)
        settings.sampleIntervalS = 1 / std::fabs(definition.samplesPerSecond);
    settings.minimumStableVelocityMs = minimumStableVelocityMs();
    settings.startRollRateDegS = definition.launchStartRollRateDegS;
}

void bindLaunchConditions(const SimulationDefinition &definition, LaunchConditions &conditions)
{
    conditions = LaunchConditions();
    conditions.longitudeDeg = definition.launchLongitudeDeg;
    conditions.latitudeDeg = definition.launchLatitudeDeg;
    conditions.launchAltitudeM = definition.launchAltitudeM;
    conditions.guideAzimuthDeg = definition.launchGuideAzimuthDeg;
    if (conditions.guideAzimuthDeg < 0)
        conditions.guideAzimuthDeg += 360;
    conditions.guideElevationDeg = definition.launchGuideElevationDeg;
    conditions.guideLengthM = definition.launchGuideLenMm / 1000;
    conditions.startVelocityMs = definition.launchStartVelocityMs;
    conditions.landingAltitudeM = definition.launchLandingAltitudeM;
    conditions.barometerMmHg = definition.launchBarometerMmHg;
    conditions.temperatureC = definition.launchTemperatureC;
    conditions.humidityPercent = definition.launchHumidityPercent;
    conditions.guideType = definition.launchGuideType;
    // One row holds at every altitude: the look-up keeps a single point's value.
    const WindTable &wind = definition.windTable;
    const int rows = std::min<int>(wind.count(), kGridMaxPoints);
    for (int row = 0; row < rows; ++row) {
        conditions.windDirectionTable.appendPoint(wind.altitudeM[row], wind.directionDeg[row]);
        conditions.windSpeedTable.appendPoint(wind.altitudeM[row], wind.speedMs[row]);
    }
}

void bindUncertainties(const UncertaintySet &uncertainties, LaunchUncertainties &spreads)
{
    const double *v = uncertainties.values;
    spreads.massPercent = v[UncertaintySet::Mass];
    spreads.moiPercent = v[UncertaintySet::MOI];
    spreads.cgCal = v[UncertaintySet::CG];
    spreads.cdPercent = v[UncertaintySet::Cd];
    spreads.cnaPercent = v[UncertaintySet::Cna];
    spreads.cpCal = v[UncertaintySet::CP];
    // The fin cant and the thrust axis are held in radians and converted, so 0.0349 becomes about
    // 2 degrees. The guide and wind angles are already in degrees and are copied as they are.
    spreads.finCantDeg = convertAngle(v[UncertaintySet::FinCantRad], AngleUnit::Radian, AngleUnit::Degree, -1);
    spreads.totalImpulsePercent = v[UncertaintySet::TotImpulse];
    spreads.propellantPercent = v[UncertaintySet::Propellant];
    spreads.thrustAxisDeg = convertAngle(v[UncertaintySet::ThrustAxisRad], AngleUnit::Radian, AngleUnit::Degree, -1);
    spreads.guideAzimuthDeg = v[UncertaintySet::LaunchGuideAzimuthDeg];
    spreads.guideElevationDeg = v[UncertaintySet::LaunchGuideElevationDeg];
    spreads.windVelocityMs = v[UncertaintySet::WindVelocityMs];
    spreads.windDirectionDeg = v[UncertaintySet::WindDirectionDeg];
    spreads.ignitionPercent = v[UncertaintySet::Ignition];
    spreads.catoPercent = v[UncertaintySet::CATO];
    spreads.deploymentPercent = v[UncertaintySet::Deployment];
    spreads.recoveryDevicePercent = v[UncertaintySet::RecoveryDevice];
}

void bindEventTrigger(const CSimulationEvent &event, double separationTimeS, EventTrigger &trigger)
{
    trigger = EventTrigger();
    for (int i = 0; i < EventTrigger::CriterionCount; ++i) {
        char kind = '-';
        char comparison = ' ';
        double threshold = 0;
        // A separation test takes its threshold from the separation time passed in: with 3.2 s the
        // criterion becomes 'I' > 3.2. Other tests supply their own three values.
        if (event.testType(i) == EventTest::Separation) {
            kind = 'I';
            comparison = '>';
            threshold = separationTimeS;
        } else {
            event.testCriterion(i, &kind, &comparison, &threshold);
        }
        trigger.setCriterion(i, kind, comparison, threshold);
    }
}

void bindCenterOfGravityTable(std::vector<std::pair<double, double>> samples, GridTable1 &table)
{
    table.clear();
    if (samples.empty())
        return;
    // Pairs sort by mass first, so front and back are the lightest and heaviest samples, and the
    // bisection below can rely on the order.
    std::sort(samples.begin(), samples.end());
    const double lightestKg = samples.front().first;
    const double heaviestKg = samples.back().first;
    // With a single mass, as for a stage without a burn, every grid point would fall on the same
    // value, so one point is stored.
    if (!(heaviestKg > lightestKg)) {
        table.appendPoint(lightestKg, samples.front().second);
        return;
    }
    std::vector<double> masses;
    std::vector<double> centres;
    masses.reserve(samples.size());
    centres.reserve(samples.size());
    for (const auto &sample : samples) {
        masses.push_back(sample.first);
        centres.push_back(sample.second);
    }
    // The points span the sampled masses, the heaviest (lift-off) included. The masses are sorted:
    // each point is interpolated between the two samples around it, found by bisection.
    const int count = int(masses.size());
    for (int u = 0; u < kGridMaxPoints; ++u) {
        const double massKg = lightestKg + u * (heaviestKg - lightestKg) / (kGridMaxPoints - 1);
        // The result is the index of the first sample heavier than the point. With masses 2.0, 2.5
        // and 3.0 a point at 2.7 gives 2, so samples 1 and 2 are used. At 3.0 nothing is heavier
        // and the result is 3, so only the last sample is passed and the read stays inside the
        // arrays.
        const int above = int(std::upper_bound(masses.begin(), masses.end(), massKg) - masses.begin());
        const int first = std::max(0, above - 1);
        double centreCal = 0;
        interpolateTable(masses.data() + first, centres.data() + first, std::min(2, count - first), massKg, &centreCal);
        table.appendPoint(massKg, centreCal);
    }
}

// The rocket comes from the run context and may be null. Only bind tests for that; the other
// member functions use it unchecked and must be reached through bind.
FlightBinder::FlightBinder(CSimulation &simulation)
    : m_simulation(simulation)
    , m_rocket(simulation.runContext().rocket)
{
}

void FlightBinder::bind(FlightBinding &binding, std::vector<ThrustCurve> &curves,
                        QList<CEngineSet *> (&loadouts)[kMaxFlightBodies])
{
    const SimulationDefinition &definition = m_simulation.definition();
    binding = FlightBinding();
    bindRunSettings(definition, binding.settings);
    bindLaunchConditions(definition, binding.conditions);
    bindUncertainties(definition.uncertainties, binding.uncertainties);
    curves.clear();
    // Each motor keeps a pointer to its curve, and a vector that grows moves its elements.
    // Reserving room for the largest possible number of motors keeps those pointers valid.
    curves.reserve(kMaxFlightBodies * kMaxMotorsPerBody);
    for (QList<CEngineSet *> &list : loadouts)
        list.clear();

    // A negative current stage counts as 0. Without a rocket, or with a stage past the sustainer,
    // the settings, conditions and spreads are already filled but no body is.
    const int firstStage = std::max(0, m_simulation.curStage());
    if (!m_rocket || firstStage > kSustainerStage)
        return;
    m_rocket->setRecalculate(true);
    m_rocket->RecalculateData();
    // Body 0 is the stack that flies first. With a current stage of 1, bodies 0 and 1 come from
    // stages 1 and 2, and the body count is 2. The loadout lists use the same index as the bodies.
    for (int s = firstStage; s <= kSustainerStage; ++s)
        bindBody(s, binding.bodies[s - firstStage], curves, loadouts[s - firstStage]);
    binding.bodyCount = kSustainerStage + 1 - firstStage;
}

void FlightBinder::bindBody(int stageIndex, StageBody &stage, std::vector<ThrustCurve> &curves,
                            QList<CEngineSet *> &loadouts)
{
    const SimulationStage &block = m_simulation.stageBlock(stageIndex);
    FlightBody &body = stage.body;
    stage.stageIndex = stageIndex;
    stage.burnTimeS = block.burnoutTime;
    bindMotors(block, body, curves, loadouts);

    // The stage combination flying with the stage: 1 the sustainer alone, 3 all three stages.
    stage.stageDiameterM = m_rocket->calculatedMaxStageDiameter(kSustainerStage + 1 - stageIndex, LengthUnit::Meter);
    body.state.massKg = block.liftoffMass;
    // The block's own reference diameter wins when it is set; otherwise the stack's diameter
    // serves. It must be settled before the mass and fin steps, which express lengths in calibres
    // of it.
    body.referenceDiameterM = block.referenceDiameter > 0 ? block.referenceDiameter : stage.stageDiameterM;
    body.referenceAreaM2 = circleArea(stage.stageDiameterM);
    body.bodyLengthCal = body.referenceDiameterM > 0 ? block.stackLength / body.referenceDiameterM : 0;

    bindMassProperties(stageIndex, body);
    bindCoefficientTables(stageIndex, body);
    bindFinSets(stageIndex, body);
    bindRecoveryDevices(stageIndex, stage);
    // No stage flies on above the sustainer, so its staging trigger gets the same blank criteria
    // that bindEventTrigger starts from.
    if (stageIndex == kSustainerStage) {
        for (int i = 0; i < EventTrigger::CriterionCount; ++i)
            stage.stagingTrigger.setCriterion(i, '-', ' ', 0);
    } else {
        CSimulationEvent &staging =
            stageIndex == 0 ? m_simulation.booster1Staging() : m_simulation.booster2Staging();
        bindEventTrigger(staging, block.separationTime(), stage.stagingTrigger);
    }
    bindPodDrops(block, stage);
}

void FlightBinder::bindMotors(const SimulationStage &block, FlightBody &body, std::vector<ThrustCurve> &curves,
                              QList<CEngineSet *> &loadouts)
{
    for (CEngineSet *loadout : block.motors()) {
        // An emptied mount flies no motor: nothing to thrust, weigh, perturb or fail.
        if (!loadout->hasEngine())
            continue;
        // Appended before the limit is checked, so this list can be longer than the body's motors;
        // up to the limit both follow the same order.
        loadouts.append(loadout);
        if (body.motorCount >= kMaxMotorsPerBody) {
            qWarning() << "The flight engine flies" << kMaxMotorsPerBody << "motors per stage; a further one is left out";
            continue;
        }
        const CEngine &motor = loadout->engine();
        FlightMotor flying;
        // A misfiring motor still joins the body with its propellant and offsets, but gets no
        // curve. The capacity test keeps emplace_back from moving curves that earlier motors
        // already point to.
        if (!loadout->misfires() && !motor.points().isEmpty() && curves.size() < curves.capacity()) {
            curves.emplace_back();
            ThrustCurve &curve = curves.back();
            for (int i = 0; i < motor.points().size(); ++i) {
                double t = 0, f = 0;
                if (motor.pointTimeThrust(i, t, f)) {
                    curve.timeS.append(t);
                    curve.thrustN.append(f);
                }
            }
            flying.curve = &curve;
        }
        flying.mountSerialNo = loadout->mountSerialNo();
        flying.totalImpulseNs = motor.totalImpulseIn(ForceUnit::Newton);
        flying.ignitionDelayS = ignitionTimeOf(*loadout);
        flying.specificImpulseS = motor.specificImpulse();
        flying.nozzleExitAreaM2 = loadout->exitAreaMm2() / 1e6;
        flying.propellantMassKg = motor.propellantMassIn(MassUnit::Kilogram);

        const CRocketPart *mount = m_rocket->findBySerialNo(loadout->mountSerialNo());
        // Only a body tube marked as a motor mount supplies offsets and turns; otherwise the motor
        // keeps the defaults of FlightMotor.
        if (mount && mount->partType() == PartType::BodyTube && mount->isMotorMount()) {
            double y = 0;
            double z = 0;
            m_rocket->radialOffsetOf(mount, y, z, LengthUnit::Meter);
            flying.normalOffsetM = y;
            flying.lateralOffsetM = z;
            const double aboutY = loadout->rotateXaboutYIn(AngleUnit::Radian);
            const double aboutX = loadout->rotateEngineAxisAboutXIn(AngleUnit::Radian);
            // Both angles must be below a full turn; if either reaches it, neither is applied.
            if (aboutY < QzanConst::twoPi && aboutX < QzanConst::twoPi)
                setMountTurns(flying, aboutY, aboutX);
        }
        body.addMotor(flying);
    }
}

void FlightBinder::bindMassProperties(int stageIndex, FlightBody &body)
{
    const SimulationStage &block = m_simulation.stageBlock(stageIndex);
    // Lit motors lose their propellant over the burn.
    for (CEngineSet *loadout : block.motors())
        loadout->engine().ignite();
    const double calibreM = body.referenceDiameterM;
    // Gives one sample: the mass at time t, and the centre of gravity turned from metres into
    // calibres. Mass comes first because the table is sorted and looked up by it.
    const auto sampleAt = [this, stageIndex, calibreM](double t) {
        double cgM = 0;
        const double massKg = m_simulation.stageMassTerm(stageIndex, t, &cgM);
        return std::make_pair(massKg, calibreM > 0 ? cgM / calibreM : 0);
    };
    std::vector<std::pair<double, double>> samples;
    const double burnS = block.burnoutTime;
    if (burnS > 0) {
        samples.reserve(kMassSamples);
        // Times run from 0 in steps of a thousandth of the burn, so a 2 s burn is sampled at 0,
        // 0.002 and on to about 1.998. The count is tested as well because the added steps round
        // and could let one more sample in.
        for (double t = 0; int(samples.size()) < kMassSamples && t < burnS; t += burnS / kMassSamples)
            samples.push_back(sampleAt(t));
    } else {
        samples.push_back(sampleAt(burnS));
    }
    bindCenterOfGravityTable(std::move(samples), body.cgTable);

    // Both moments of inertia at lift-off, the transverse one about the stack's centre of gravity.
    double cgM = 0;
    // The samples hold the centre in calibres, but the moment of inertia is given it in metres, so
    // it is fetched again for time 0.
    m_simulation.stageMassTerm(stageIndex, 0, &cgM);
    body.inertiaXXKgM2 = m_simulation.radialMomentOfInertia(stageIndex, 0);
    body.inertiaYYKgM2 = m_simulation.longitudinalMomentOfInertia(stageIndex, 0, cgM);
    body.inertiaZZKgM2 = body.inertiaYYKgM2;
}

void FlightBinder::bindCoefficientTables(int stageIndex, FlightBody &body)
{
    const SimulationDefinition &definition = m_simulation.definition();
    body.dragMultiplier = definition.cdMultiplier;
    body.normalForceMultiplier = definition.cnaMultiplier;
    body.centerOfPressureOffsetCal = definition.cpOffset;

    const OverrideTables stored = overrideTables(*m_rocket, stageIndex);
    // Counts from 0: the sustainer alone is 0 and all three stages are 2. The diameter call in
    // bindBody counts the same stacks from 1, so the two numbers must not be swapped.
    const int combination = kSustainerStage - stageIndex;
    std::unique_ptr<CSimulationAeroServer> server;
    // Created when either pair of tables is to be computed. The uses below sit behind the same two
    // flags, so the pointer is set whenever it is needed.
    if (m_rocket->proCalculateCD() || m_rocket->proCalculateCN()) {
        server = std::make_unique<CSimulationAeroServer>();
        server->setRocket(m_rocket, m_simulation.definition());
    }
    CPolynomialData drag;
    CPolynomialData baseDrag;
    // Drag and base drag follow one flag, normal force and centre of pressure the other, so a body
    // can mix computed and stored tables. Stored ones are copied, which leaves the rocket's own
    // unchanged.
    if (m_rocket->proCalculateCD()) {
        server->fillDragTable(combination, &drag);
        server->fillBaseDragTable(combination, &baseDrag);
    } else {
        drag = *stored.drag;
        baseDrag = *stored.baseDrag;
    }
    CPolynomialData normalForce;
    CPolynomialData centerOfPressure;
    if (m_rocket->proCalculateCN()) {
        server->fillNormalForceTable(combination, &normalForce, true);
        server->fillCenterOfPressureTable(combination, &centerOfPressure);
    } else {
        normalForce = *stored.normalForce;
        centerOfPressure = *stored.centerOfPressure;
    }
    copyTable(drag, body.dragTable);
    copyTable(baseDrag, body.baseDragTable);
    copyTable(normalForce, body.normalForceTable);
    copyTable(centerOfPressure, body.centerOfPressureTable);
}

void FlightBinder::bindFinSets(int stageIndex, FlightBody &body)
{
    const double calibreM = body.referenceDiameterM;
    int filled = 0;
    // A stack carries the fins of its own stage and of those above it, so stage 1 collects from
    // stages 1 and 2. The lowest stage comes first, and sets beyond the limit are left out.
    for (int s = stageIndex; s <= kSustainerStage && filled < kFinSetsPerBody; ++s) {
        CRocketPartList parts;
        m_rocket->collectPartsToList(m_rocket->stagePartsByIndex(s), parts, PartSelection::All);
        for (const CRocketPart *part : qAsConst(parts)) {
            if (filled >= kFinSetsPerBody)
                break;
            // The cast gives access to the fin data, while the part type decides whether the part
            // counts, so a class derived from CFinSet with another type is skipped.
            const auto *fins = dynamic_cast<const CFinSet *>(part);
            if (!fins || !isFinSet(part))
                continue;
            FinSet &set = body.finSets[filled++];
            set.finCount = fins->finCount();
            set.serialNo = fins->serialNo();
            set.stationCal = calibreM > 0 ? fins->orvexXN() / calibreM : 0;
            set.radialStationCal = calibreM > 0 ? fins->orvexRadialXNPerFin(LengthUnit::Meter) / calibreM : 0;
            set.rollRadiusCal = calibreM > 0 ? fins->orvexRollRadiusPerFin(LengthUnit::Meter) / calibreM : 0;
            // One fin's area goes from square millimetres to square metres before the division:
            // 2000 over a reference area of 0.008 gives 0.25.
            set.areaRatio = body.referenceAreaM2 > 0 ? fins->singleFinArea() / 1e6 / body.referenceAreaM2 : 0;
            set.cantAngleDeg = fins->cantAngle(AngleUnit::Degree);
            set.finTable.clear();
            // Both rows hold the same values, so the coefficients stay constant between 0 and 100.
            set.finTable.appendPoint(0, 0, fins->orvexCNaPerFin(), kFinCnaSquareTerm);
            set.finTable.appendPoint(100, 0, fins->orvexCNaPerFin(), kFinCnaSquareTerm);
        }
    }
}

void FlightBinder::bindRecoveryDevices(int stageIndex, StageBody &stage)
{
    const CSimulationEventList &events = m_simulation.stageBlock(recoveryEventBlock(stageIndex)).events;
    // The events may come from another block, but the separation time is the flying stage's own.
    const double separationTimeS = m_simulation.stageBlock(stageIndex).separationTime();
    int slot = 0;
    for (const CSimulationEvent *event : events) {
        if (slot >= kRecoveryDevicesPerBody)
            break;
        RecoveryDevice &device = stage.recoveryDevices[slot];
        device.partSerial = event->partSerialNo();
        const CRocketPart *part = m_rocket->findBySerialNo(event->partSerialNo());
        // A device inside a pod leaves with the pod.
        if (part && m_rocket->externalPodOf(part, true))
            continue;
        bindEventTrigger(*event, separationTimeS, device.trigger);
        // An event whose part is not found in the rocket still takes a slot with its trigger, but
        // gets no drag data here.
        if (part) {
            device.partType = part->partType();
            double areaM2 = 0;
            if (const auto *parachute = dynamic_cast<const CParachute *>(part)) {
                device.dragCoefficient = parachute->dragCoefficient();
                areaM2 = parachute->dragArea();
            } else if (const auto *streamer = dynamic_cast<const CStreamer *>(part)) {
                device.dragCoefficient = streamer->dragCoefficient();
                areaM2 = streamer->dragArea();
            }
            // This is the diameter of a circle with the same drag area, for streamers too: 0.785
            // square metres gives about 1 m. A negative area counts as 0, which keeps the root
            // defined.
            device.diameterM = 2 * std::sqrt(std::max(0.0, areaM2) / QzanConst::pi);
        }
        ++slot;
    }
}

void FlightBinder::bindPodDrops(const SimulationStage &block, StageBody &stage)
{
    for (const CSimulationDroppedItem *item : block.droppedItems) {
        if (item->itemType() != CSimulationDroppedItem::PodRelease)
            continue;
        const CRocketPart *pod = m_rocket->findBySerialNo(item->partSerialNo());
        if (!pod)
            continue;
        // A pod with two motors leaves once, when the first of them ejects it.
        PodDrop *drop = nullptr;
        // Each pod has one entry, found by serial number. The search comes before the limit test,
        // so a further motor can still bring forward the time of a listed pod when the array is
        // full.
        for (int i = 0; i < stage.podDropCount && !drop; ++i)
            if (stage.podDrops[i].podSerial == item->partSerialNo())
                drop = &stage.podDrops[i];
        if (drop) {
            // With ejections at 2.0 and 1.5 s the pod leaves at 1.5, whichever item comes first.
            drop->scheduledBodyTimeS = std::min(drop->scheduledBodyTimeS, item->stageTimeToEject());
            continue;
        }
        if (stage.podDropCount >= kMaxPodDropsPerBody)
            continue;
        drop = &stage.podDrops[stage.podDropCount++];
        drop->podSerial = item->partSerialNo();
        drop->scheduledBodyTimeS = item->stageTimeToEject();
        double cgMm = 0;
        double massG = 0;
        // The mass is requested with the BurntOut flag and arrives in grams, so 250 is stored as
        // 0.25 kg.
        m_rocket->massAndCGOfPart(pod, cgMm, massG, MassFlag::BurntOut);
        drop->massKg = massG / 1000;
    }
}
