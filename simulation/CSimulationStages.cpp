// CSimulation: the preparation of a run and the stage blocks it fills.

#include "simulation/CSimulation.h"

#include "foundation/NumericHelpers.h"
#include "foundation/SolidGeometry.h"
#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "simulation/LoadoutTimes.h"

#include <QDebug>

#include <algorithm>

namespace {

// Blocks 0 to 2 describe the stack still flying together: block b covers the top 3 - b stages, so
// block 0 is a whole three-stage rocket and block 2 the upper stage alone. Blocks 3 and 4 describe
// a lower stage by itself after it has separated.
constexpr int kUpperStageBlock = 2;
constexpr int kBooster1 = 3;
constexpr int kBooster2 = 4;

// The motor as it is once burnt: its empty mass, no propellant, no thrust.
void spendMotor(CEngine &motor)
{
    motor.setInitialMass(motor.emptyMassIn(MassUnit::Gram), MassUnit::Gram);
    motor.setPropellantMass(0, MassUnit::Gram);
    motor.clearPoints();
    motor.setBurnTime(0);
}

double mmToM(double mm)
{
    return convertLength(mm, LengthUnit::Millimeter, LengthUnit::Meter, -1);
}

double mm2ToM2(double mm2)
{
    return convertArea(mm2, LengthUnit::Millimeter, LengthUnit::Meter, -1);
}

// Mass (g) and moment about the nose tip (g mm) of a part list's trees and of the motors loaded in
// the design's mounts among them.
struct MassMoment
{
    double massG = 0;
    double momentGmm = 0;
};

// Mass times CG gives a moment, which can be added and subtracted across part lists where CGs
// cannot. A list of 200 g with its CG at 300 mm gives 60000 g mm.
MassMoment massMomentOf(const CRocket &rocket, const CRocketPartList &list, int flags)
{
    double cgMm = 0;
    MassMoment sum;
    rocket.massAndCGOfList(list, cgMm, sum.massG, flags);
    sum.momentGmm = sum.massG * cgMm;
    return sum;
}

// Mass (kg) and CG (m) of what remains of total when the design's own motors are taken out.
void withoutMotors(const MassMoment &total, const MassMoment &motors, double &massKg, double &cgM)
{
    // Example: a total of 500 g at 400 mm (200000 g mm) less motors of 100 g at 600 mm (60000 g
    // mm) leaves 400 g and 140000 g mm, so 0.4 kg with its CG at 0.35 m.
    const double massG = total.massG - motors.massG;
    // With no mass left there is no CG to divide out, and 0 is returned for it.
    const double cgMm = massG != 0 ? (total.momentGmm - motors.momentGmm) / massG : 0;
    massKg = convertMass(massG, MassUnit::Gram, MassUnit::Kilogram, -1);
    cgM = mmToM(cgMm);
}

} // namespace

// The order of steps matters: loadouts are copied before any block reads its motors, part and
// motor masses are filled before the blocks that sum them, and the separated masses and drag data
// come last because they build on finished blocks. The first failure is the result returned.
int CSimulation::prepare(const SimulationRunContext &context)
{
    setRunContext(context);
    if (!context.rocket)
        return MotorNotFound;
    int result = openSampleFile();
    if (result != RunSucceeded)
        return result;
    collectSimulationEvents();
    resetStageResults();
    result = createWindModel();
    if (result == RunSucceeded)
        result = resolveMotorMounts();
    // Runs even when the wind model or the motor mounts have failed, so the blocks then refer to
    // this run's copies as well.
    copyRunLoadouts();
    if (result == RunSucceeded)
        result = setUpRandomConditions();
    if (result != RunSucceeded)
        return result;

    // The loadouts were attached to the blocks by copyRunLoadouts and are read again just below,
    // so reset() has to leave them attached.
    for (SimulationStage &block : m_stages)
        block.reset();
    // The parts' mass properties first, so that the stack sums and the moments of inertia read the
    // same values.
    collectStageParts();
    // Needed before the first prepareStackBlock, since block 0 adds up the motor masses of blocks
    // 0, 1 and 2.
    fillStageMotorMasses();

    // A rocket with fewer stages uses the higher stack blocks: two stages fill blocks 1, 2 and 4,
    // a single stage fills block 2 only.
    const int stages = context.rocket->stageCount();
    if (stages >= 3) {
        prepareStackBlock(0);
        prepareBoosterBlock(kBooster1);
    }
    if (stages >= 2) {
        prepareStackBlock(1);
        // Both flags are set after prepareStackBlock(1), because buildEjectionSchedule inside it
        // puts them back to 0.
        m_stages[1].stagingFlag = 1;
        m_stages[1].singleEjection = 1;
        prepareBoosterBlock(kBooster2);
    }
    prepareStackBlock(kUpperStageBlock);
    computeSeparatedMasses();
    buildStageDragData();
    return RunSucceeded;
}

void CSimulation::fillStageMotorMasses()
{
    for (int block = 0; block <= kUpperStageBlock; ++block)
        stageMotorMasses(m_stages[block].motors(), m_stages[block].motorMass, m_stages[block].burntMotorMass);
    // A separated lower stage carries the same motors as the stack block it leaves, so its masses
    // are copied rather than summed again.
    m_stages[kBooster1].motorMass = m_stages[0].motorMass;
    m_stages[kBooster1].burntMotorMass = m_stages[0].burntMotorMass;
    m_stages[kBooster2].motorMass = m_stages[1].motorMass;
    m_stages[kBooster2].burntMotorMass = m_stages[1].burntMotorMass;
}

void CSimulation::computeSeparatedMasses()
{
    // What falls away at each separation: the stage's own structure and burnt-out motors.
    const int stages = m_runContext.rocket ? m_runContext.rocket->stageCount() : 1;
    // The structure mass of a stack block includes the stages above it, so the difference to the
    // next block is the stage's own. With 1.2 kg in block 0, 0.7 kg in block 1 and 0.1 kg of burnt
    // motors, 0.6 kg falls away.
    if (stages >= 3)
        m_stages[0].separatedMass = m_stages[0].structureMass - m_stages[1].structureMass + m_stages[0].burntMotorMass;
    if (stages >= 2)
        m_stages[1].separatedMass =
            m_stages[1].structureMass - m_stages[kUpperStageBlock].structureMass + m_stages[1].burntMotorMass;
    // Nothing flies on above the upper stage, so its whole structure counts, with no difference
    // taken.
    m_stages[kUpperStageBlock].separatedMass =
        m_stages[kUpperStageBlock].burntMotorMass + m_stages[kUpperStageBlock].structureMass;
}

// The run works on its own copies, so clearing run conditions or spending a motor is done to the
// copy and not to the loadout in the definition.
void CSimulation::copyRunLoadouts()
{
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        CEngineSetList &copies = m_runEngineSets[stageIndex];
        // The lists own the copies of the previous run. Pointers taken from them earlier are
        // dangling from here on, which is why the blocks are pointed at the new lists at the end.
        qDeleteAll(copies);
        copies.clear();
        for (const CEngineSet *loadout : m_definition.engineSetsOfStage(stageIndex)) {
            auto *copy = new CEngineSet(*loadout);
            copy->clearRunConditions();
            // A flight that continues another (a released pod) carries motors that have burnt.
            if (m_definition.continuedFlight)
                spendMotor(copy->engine());
            copies.append(copy);
        }
    }
    pointBlocksAtLoadouts(m_runEngineSets[0], m_runEngineSets[1], m_runEngineSets[2]);
}

void CSimulation::prepareStackBlock(int block)
{
    CRocket &rocket = *m_runContext.rocket;
    const int stages = 3 - block;
    SimulationStage &stage = m_stages[block];
    // Set before buildEjectionSchedule, which adds the motor delays to it or subtracts it from the
    // separation time.
    stage.burnoutTime = latestBurnoutTime(stage.motors());
    fillStackMassAndAerodynamics(block);
    stage.referenceArea = rocket.referenceArea(stages, LengthUnit::Meter);
    stage.stackLength = rocket.calculatedStageLength(stages, LengthUnit::Meter);
    // Takes no stage count, as the same nose leads the stack whichever stages are still attached.
    stage.frontDiameter = rocket.frontDiameter(LengthUnit::Meter);
    stage.referenceDiameter = rocket.staticMarginReferenceDiameter(LengthUnit::Meter);

    // The separation item has to be in the block before separationTime() is read for the eject
    // time and the schedule.
    stage.hasSeparationItem = createStagingItems(stage.motors(), block);
    // eventStageBlock assigns events to blocks 2, 3 and 4 only, so blocks 0 and 1 gain none here;
    // the events of a lower stage go to its booster block.
    collectStageEvents(block);
    m_own.stageEjectTimeS[block] = stage.separationTime();
    buildEjectionSchedule(block, block == kUpperStageBlock);
}

void CSimulation::fillStackMassAndAerodynamics(int block)
{
    CRocket &rocket = *m_runContext.rocket;
    const int stages = 3 - block;
    SimulationStage &stage = m_stages[block];
    stage.stackMotorMass = 0;
    // Motor masses are kept per stage, unlike structure masses. With 0.3, 0.2 and 0.1 kg in blocks
    // 0 to 2, the stack carries 0.6 kg in block 0, 0.3 kg in block 1 and 0.1 kg in block 2.
    for (int above = block; above <= kUpperStageBlock; ++above)
        stage.stackMotorMass += m_stages[above].motorMass;
    stackStructure(stages, stage.structureMass, stage.structureCG);
    if (rocket.cpSimFlags() == CPMethod::Barrowman) {
        stage.cp = rocket.barrowmanXN(stages, LengthUnit::Meter);
        stage.cna = rocket.barrowmanCNa(stages);
    } else {
        stage.cp = rocket.orvexXN(stages, LengthUnit::Meter);
        stage.cna = rocket.orvexCNa(stages);
    }
    stage.cutoutCP = rocket.cutoutCPLocation(stages, LengthUnit::Meter);
    stage.cutoutArea = rocket.cutoutArea(stages, LengthUnit::Meter);
    stage.liftoffMass = stage.stackMotorMass + stage.structureMass;
}

// The rocket's calculated mass contains the motors mounted in the design. They are taken out
// because the run's loadouts are added through stackMotorMass, and would otherwise come on top of
// them. Stage numbers count from the top here, so 1 is the upper stage.
void CSimulation::stackStructure(int stages, double &massKg, double &cgM) const
{
    CRocket &rocket = *m_runContext.rocket;
    MassMoment total;
    total.massG = rocket.calculatedMass(stages, MassUnit::Gram);
    total.momentGmm = total.massG * rocket.calculatedCG(stages, LengthUnit::Millimeter);
    MassMoment motors;
    for (int stageNumber = 1; stageNumber <= stages; ++stageNumber) {
        const MassMoment stage = massMomentOf(rocket, rocket.stagePartsByNumber(stageNumber), MassFlag::MotorsOnly);
        motors.massG += stage.massG;
        motors.momentGmm += stage.momentGmm;
    }
    withoutMotors(total, motors, massKg, cgM);
}

// A separated stage gets no staging items and no ejection schedule; those are made for the stack
// blocks.
void CSimulation::prepareBoosterBlock(int block)
{
    SimulationStage &stage = m_stages[block];
    stage.burnoutTime = latestBurnoutTime(stage.motors());
    fillBoosterBlock(block);
    collectStageEvents(block);
}

// Lengths along the rocket come from the design measured from the nose tip and are stored here
// relative to the front of the separated stage. An empty part list puts that front at 0.
void CSimulation::fillBoosterBlock(int block)
{
    CRocket &rocket = *m_runContext.rocket;
    const CRocketPartList &parts = rocket.stagePartsByIndex(block == kBooster1 ? 0 : 1);
    SimulationStage &stage = m_stages[block];
    const CRocketPart *first = rocket.firstPartInList(parts);
    const double frontMm = first ? first->station() : 0;
    stage.frontStation = mmToM(frontMm);
    // The stage flies alone only after its motors have burnt, so their empty mass is the motor
    // mass here.
    stage.stackMotorMass = stage.burntMotorMass;

    // Both sums use BurntOut, so the motors subtracted weigh the same as the motors contained in
    // the total.
    withoutMotors(massMomentOf(rocket, parts, MassFlag::BurntOut),
                  massMomentOf(rocket, parts, MassFlag::MotorsOnly | MassFlag::BurntOut), stage.structureMass,
                  stage.structureCG);
    stage.structureCG -= stage.frontStation;
    // Must precede stageCGWithMotors, which recovers the structure mass as liftoffMass less
    // stackMotorMass.
    stage.liftoffMass = stage.stackMotorMass + stage.structureMass;
    // structureCG is passed by reference and overwritten: from here on it is the CG of the
    // structure together with the burnt motors.
    stageCGWithMotors(block, stage.structureCG, stage.frontStation);

    double xnMm = 0;
    double cna = 0;
    if (rocket.cpSimFlags() == CPMethod::Barrowman) {
        rocket.barrowmanCPOfList(parts, xnMm, cna);
    } else {
        CRocketPartArray external;
        rocket.collectParts(parts, external, PartSelection::AerodynamicParts);
        CRocketCPData table;
        table.addFinAngles(external);
        rocket.computeOrvexCPTable(external, table, cna, xnMm);
    }
    stage.cp = mmToM(xnMm - frontMm);
    stage.cna = cna;
    double centroidMm = 0;
    double areaMm2 = 0;
    rocket.cutoutCPOfList(parts, centroidMm, areaMm2, true);
    stage.cutoutCP = mmToM(centroidMm - frontMm);
    stage.cutoutArea = mm2ToM2(areaMm2);

    const double diameterM = mmToM(rocket.maxDiameterOfList(parts, false));
    // The area follows from the largest diameter in the stage's own parts, and that diameter also
    // serves as the front diameter, since no nose leads this body.
    stage.referenceArea = circleArea(diameterM);
    stage.stackLength = mmToM(rocket.lengthOfList(parts, 0, false)) - stage.frontStation;
    stage.frontDiameter = diameterM;
    stage.referenceDiameter = rocket.staticMarginReferenceDiameter(LengthUnit::Meter);
}

// On success the file stays open, unless RecordSamples is set; then it is closed again, and a
// failing close fails the run.
int CSimulation::openSampleFile()
{
    if (!buildOutputFileNames())
        return OutputFilesFailed;
    SIM_DATA_File &file = m_outputFiles.nominalSamples;
    QString error;
    if (!file.openForWrite(error)) {
        setErrorDetail(error);
        return OutputFilesFailed;
    }
    m_sampleFileOpen = true;
    if (!file.writeCount(0)) {
        closeSampleFile();
        setErrorDetail(error);
        return OutputFilesFailed;
    }
    // The flight engine writes the samples itself into a file of its own opening.
    if ((m_definition.calculationFlags & SimulationDefinition::RecordSamples) && !closeSampleFile())
        return OutputFilesFailed;
    return RunSucceeded;
}

void CSimulation::collectSimulationEvents()
{
    CRocket &rocket = *m_runContext.rocket;
    // Events already in the definition take precedence. Otherwise the design's events are cloned,
    // so that deployment state set during a run stays off the design. The clones remain in the
    // definition, so a later run finds them and does not pick up changed design events.
    if (m_definition.simulationEvents.isEmpty()) {
        if (rocket.simulationEventList().isEmpty())
            rocket.reconcileDesignEvents();
        for (const CSimulationEvent *event : rocket.simulationEventList())
            m_definition.simulationEvents.append(event->clone());
    }
    for (CSimulationEvent *event : m_definition.simulationEvents)
        event->clearDeployment();
}

// The block borrows pointers to the definition's events. The list is not cleared here, so calling
// this twice in a row would enter each event twice.
void CSimulation::collectStageEvents(int block)
{
    SimulationStage &stage = stageBlock(block);
    std::fill(std::begin(stage.eventKinds), std::end(stage.eventKinds), false);
    for (CSimulationEvent *event : m_definition.simulationEvents) {
        if (eventStageBlock(*event) != block)
            continue;
        event->setHasDeployed(false);
        qDebug().noquote() << QStringLiteral("pEV->m_TestType[i]: %1").arg(event->testType(0));
        stage.events.append(event);
    }
}

// Finds the block by looking up the event's part in the stage lists, the upper stage first. An
// event whose part is in none of them gives -1 and is collected by no block.
int CSimulation::eventStageBlock(const CSimulationEvent &event) const
{
    const CRocket *rocket = m_runContext.rocket;
    if (!rocket)
        return -1;
    const int32_t serialNo = event.partSerialNo();
    if (rocket->findBySerialNoInList(rocket->stage3Parts(), serialNo))
        return kUpperStageBlock;
    if (rocket->stageCount() >= 2 && rocket->findBySerialNoInList(rocket->stage2Parts(), serialNo))
        return kBooster2;
    if (rocket->stageCount() >= 3 && rocket->findBySerialNoInList(rocket->stage1Parts(), serialNo))
        return kBooster1;
    return -1;
}

void CSimulation::stageMotorMasses(const CEngineSetList &loadouts, double &loadedKg, double &burntKg) const
{
    loadedKg = 0;
    burntKg = 0;
    for (const CEngineSet *loadout : loadouts) {
        if (inReleasedPod(*loadout))
            continue;
        loadedKg += loadout->engine().initialMassIn(MassUnit::Kilogram);
        burntKg += loadout->engine().emptyMassIn(MassUnit::Kilogram);
    }
}

// A pod counts as released only when its mount and pod are both found and the pod is marked
// removed; in other cases the motor's mass stays in the sums.
bool CSimulation::inReleasedPod(const CEngineSet &loadout) const
{
    const CRocket *rocket = m_runContext.rocket;
    if (!rocket || !loadout.isInDetachablePod())
        return false;
    const CRocketPart *mount = rocket->findBySerialNo(loadout.mountSerialNo());
    const CRocketPart *pod = mount ? rocket->externalPodOf(mount, true) : nullptr;
    return pod && pod->removed();
}

// Takes cg as that of the bare structure, measured from offset, and replaces it by the CG with
// burnt motors. Structure of 0.4 kg at 0.2 m and a 0.1 kg motor at station 1.0 m with offset 0.7 m
// give 0.11 / 0.5 = 0.22 m. Without mass, cg is left as it was.
double CSimulation::stageCGWithMotors(int block, double &cg, double offset) const
{
    const SimulationStage &stage = stageBlock(block);
    const double structure = stage.liftoffMass - stage.stackMotorMass;
    double total = structure;
    double moment = cg * structure;
    for (const CEngineSet *loadout : stage.motors()) {
        if (inReleasedPod(*loadout))
            continue;
        const double burnt = loadout->engine().emptyMassIn(MassUnit::Kilogram);
        total += burnt;
        moment += (loadout->engineCGStationM() - offset) * burnt;
    }
    if (total > 0)
        cg = moment / total;
    return total;
}

int CSimulation::stageMotorCount(int block) const
{
    return stageBlock(block).motors().size();
}

CEngineSet *CSimulation::stageMotor(int index, int block) const
{
    // An index outside the list gives nullptr.
    return stageBlock(block).motors().value(index, nullptr);
}

// Motors in detachable pods count here, though createStagingItems leaves them out of the stage
// separation. An empty list gives 0.
double CSimulation::latestBurnoutTime(const CEngineSetList &loadouts) const
{
    double latest = 0;
    for (const CEngineSet *loadout : loadouts)
        latest = std::max(latest, burnoutTimeOf(*loadout));
    return latest;
}

bool CSimulation::createStagingItems(const CEngineSetList &loadouts, int block)
{
    SimulationStage &stage = stageBlock(block);
    double latestEnd = 0;
    double largestDelay = 0;
    bool due = false;
    for (const CEngineSet *loadout : loadouts) {
        if (loadout->isInDetachablePod())
            continue;
        // Taken before the charge test, so a motor without an ejection charge still holds back the
        // separation until it has burnt out.
        latestEnd = std::max(latestEnd, burnoutTimeOf(*loadout));
        if (!ejectsCharge(*loadout))
            continue;
        largestDelay = std::max(largestDelay, ejectionDelayOf(*loadout));
        due = true;
    }
    if (due) {
        auto *separation = new CSimulationDroppedItem;
        separation->setItemType(block);
        // The latest burnout and the longest delay may come from different motors. Burnouts at 2 s
        // and 3 s with delays of 5 s and 3 s separate the stage at 3 + 5 = 8 s.
        separation->setStageTimeToEject(latestEnd + largestDelay);
        stage.droppedItems.append(separation);
    }
    const CRocket *rocket = m_runContext.rocket;
    for (const CEngineSet *loadout : loadouts) {
        // Pods are timed by their own motors, each with its own burnout and delay. Two motors with
        // charges in one pod therefore add two release items.
        if (!loadout->isInDetachablePod() || !ejectsCharge(*loadout) || !rocket)
            continue;
        const CRocketPart *mount = rocket->findBySerialNo(loadout->mountSerialNo());
        const CRocketPart *pod = mount ? rocket->externalPodOf(mount, true) : nullptr;
        if (!pod)
            continue;
        auto *release = new CSimulationDroppedItem;
        release->setItemType(CSimulationDroppedItem::PodRelease);
        release->setPartSerialNo(pod->serialNo());
        release->setStageTimeToEject(burnoutTimeOf(*loadout) + ejectionDelayOf(*loadout));
        stage.droppedItems.append(release);
    }
    // Reports the stage separation only; pod releases do not affect it.
    return due;
}

void CSimulation::buildEjectionSchedule(int block, bool sustainer)
{
    SimulationStage &stage = stageBlock(block);
    stage.stagingFlag = 0;
    stage.singleEjection = 0;
    if (block != kUpperStageBlock || !sustainer)
        return;
    const CEngineSetList &loadouts = stage.motors();
    const auto everyDelay = std::find_if(loadouts.cbegin(), loadouts.cend(), [](const CEngineSet *loadout) {
        return ejectsCharge(*loadout) && loadout->ejectionDelay() == CEngineSet::EveryDelay;
    });
    if (everyDelay != loadouts.cend()) {
        // One flight is scheduled per nonzero delay of the first motor set to EveryDelay. Delays
        // 0, 4 and 7 with a burnout at 2.5 s give ejection times of 6.5 s and 9.5 s.
        for (int32_t delay : (*everyDelay)->engine().delays()) {
            if (delay == 0)
                continue;
            stage.ejectionDelays.append(delay);
            stage.ejectionTimes.append(delay + stage.burnoutTime);
        }
        return;
    }
    stage.singleEjection = 1;
    const double separation = stage.separationTime();
    // The delay is worked back from the separation time, so delay plus burnout time again equals
    // the ejection time, as in the list above.
    stage.ejectionDelays.append(separation - stage.burnoutTime);
    stage.ejectionTimes.append(separation);
}

void CSimulation::clearStageLists()
{
    // Only the drag data is dropped; events, dropped items and part lists stay.
    for (SimulationStage &block : m_stages)
        block.dragData.clear();
}

void CSimulation::buildStageDragData()
{
    const int stages = m_runContext.rocket ? m_runContext.rocket->stageCount() : 1;
    if (stages >= 3) {
        buildStageAeroData(0);
        buildStageAeroData(kBooster1);
    }
    if (stages >= 2) {
        buildStageAeroData(1);
        buildStageAeroData(kBooster2);
    }
    buildStageAeroData(kUpperStageBlock);
}

void CSimulation::collectStageParts()
{
    // Cleared before the rocket is tested, so without a rocket no pointers to earlier parts
    // remain.
    for (int block = 0; block <= kUpperStageBlock; ++block) {
        m_stages[block].externalParts.clear();
        m_stages[block].stageParts.clear();
    }
    CRocket *rocket = m_runContext.rocket;
    if (!rocket)
        return;
    const int stages = rocket->stageCount();
    // Starts at the lowest block the rocket has: two stages begin at block 1, which asks for two
    // stages' parts, and block 2 then asks for one.
    for (int block = std::max(0, 3 - stages); block <= kUpperStageBlock; ++block)
        rocket->collectStagePartLists(3 - block, m_stages[block].externalParts, m_stages[block].stageParts);
    rocket->updateParts(UpdateStep::Recalculate | UpdateStep::WithInertia);
}
