// CSimulation: motor loadouts, their mounts and the random launch conditions of a run.

#include "simulation/CSimulation.h"

#include "components/CExternalPod.h"
#include "foundation/QzanPromptService.h"
#include "foundation/QzanRandom.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "simulation/MotorMountSearch.h"
#include "simulation/SimulationDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>

namespace {

// The pod holding the mount leaves the rocket in flight.
bool inDetachablePod(const CRocket &rocket, const CRocketPart &mount)
{
    // A mount outside any pod gives a null pointer here and so counts as not detachable.
    const auto *pod = dynamic_cast<const CExternalPod *>(rocket.externalPodOf(&mount, true));
    return pod && pod->detachable();
}

} // namespace

// Copies the loadout of each body tube that holds an engine, stage by stage, then gives the
// simulation its events, name and comments. The caller owns the result; it is null, after a
// message, when no loadout was found.
CSimulation *createSimulationForRocket(CRocket &rocket)
{
    auto *simulation = new CSimulation;
    int added = 0;
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        CRocketPartList mounts;
        rocket.collectPartsToList(rocket.stagePartsByIndex(stageIndex), mounts, PartSelection::MotorMounts);
        for (CRocketPart *part : mounts) {
            const auto *mount = dynamic_cast<const CBodyTube *>(part);
            if (mount && mount->engineSet()->hasEngine() && simulation->addEngineSet(stageIndex, *mount->engineSet()))
                ++added;
        }
    }
    if (added == 0) {
        qDebug() << "No engines selected";
        QzanPromptService::current()->message(
            nullptr, QzanPromptService::Warning, QCoreApplication::translate("CSimulation", "Simulation"),
            QCoreApplication::translate("CSimulation",
                                        "You must select one or more engines before a simulation can be run."));
        delete simulation;
        return nullptr;
    }
    // Reconciling comes before the cloning below, so that the simulation's copies are taken from
    // the updated event list.
    rocket.reconcileDesignEvents();
    CSimulationEventList events;
    for (const CSimulationEvent *event : rocket.simulationEventList())
        events.append(event->clone());
    simulation->setSimulationEvents(events);
    QString name;
    simulation->engineSetsText(name, false);
    simulation->setSimulationName(name.replace(QStringLiteral("Plugged"), QStringLiteral("P")));
    simulation->setComments(SimulationDefaults::currentSettings().comments);
    return simulation;
}

bool CSimulation::addEngineSet(int stageIndex, const CEngineSet &loadout)
{
    // The definition keeps its own copy, so later changes to the design's loadout don't reach this
    // simulation.
    auto *copy = new CEngineSet;
    copy->copyFrom(loadout);
    m_definition.engineSetsOfStage(stageIndex).append(copy);
    return true;
}

// Appends one bracketed group per stage that has loadouts and returns the number of loadouts, not
// of groups. Stages with 1, 0 and 2 loadouts give "[a] [b, c] " and 3; the trailing space stays,
// and an empty stage leaves no gap to show which stage a group belongs to.
int CSimulation::engineSetsText(QString &text, bool withManufacturer) const
{
    int written = 0;
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        const CEngineSetList &loadouts = m_definition.engineSetsOfStage(stageIndex);
        if (loadouts.isEmpty())
            continue;
        QStringList descriptions;
        for (const CEngineSet *loadout : loadouts) {
            QString description;
            loadout->describe(description, withManufacturer);
            descriptions.append(description);
        }
        text += QLatin1Char('[') + descriptions.join(QStringLiteral(", ")) + QStringLiteral("] ");
        written += loadouts.size();
    }
    return written;
}

void CSimulation::updateEngineDiameters()
{
    CEngineDatabase *collection = theDesignSettings ? theDesignSettings->engineDatabase() : nullptr;
    QStringList diameters;
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        for (const CEngineSet *loadout : m_definition.engineSetsOfStage(stageIndex)) {
            CEngine motor;
            const bool found =
                collection && collection->findEngine(loadout->engineCode(), loadout->engineManufacturer(), motor);
            // An unknown motor, or one with diameter 0, still gets an entry, "?", so the list
            // stays in step with the one updateEngineManufacturers() builds in the same order.
            const double diameterMm = found ? motor.diameterIn(LengthUnit::Millimeter) : 0;
            diameters.append(diameterMm != 0 ? QString::number(diameterMm) : QStringLiteral("?"));
        }
    }
    m_own.engineDiameters = diameters.join(QStringLiteral(", "));
}

void CSimulation::updateEngineManufacturers()
{
    QStringList manufacturers;
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        for (const CEngineSet *loadout : m_definition.engineSetsOfStage(stageIndex))
            manufacturers.append(loadout->engineManufacturer());
    }
    m_own.engineManufacturers = manufacturers.join(QStringLiteral(", "));
}

void CSimulation::stageMotorMounts(int stageIndex, CRocketPartList &mounts) const
{
    if (stageIndex < 0 || stageIndex > 2 || !m_runContext.rocket)
        return;
    // The rocket numbers stages the other way round: index 0 asks for stage 3, index 1 for 2 and
    // index 2 for 1.
    m_runContext.rocket->motorMountsOfStage(3 - stageIndex, mounts);
}

// Finds the mount's aft end, goes forward by the part of the motor inside it to reach the motor's
// front, then back by half the motor's length. A mount at 0.5 m that is 0.3 m long, with a 0.1 m
// motor overhanging by 0.01 m, gives 0.8 - 0.09 + 0.05 = 0.76 m. The loadout's engine length must
// be set beforehand.
void CSimulation::placeMotor(CEngineSet &loadout, const CRocketPart &mount)
{
    const double lengthM = loadout.engineLengthM();
    const double overhangM = loadout.overhangIn(LengthUnit::Meter);
    loadout.setEngineCGStationM(mount.station(LengthUnit::Meter) + mount.axialLength(LengthUnit::Meter)
                                - (lengthM - overhangM) + lengthM / 2);
}

// Works in three passes: load the motors and keep the mounts that still exist, find tubes for the
// remaining loadouts, then mark those in detachable pods. An early error return leaves the changes
// made so far in the definition.
int CSimulation::resolveMotorMounts()
{
    CRocket *rocket = m_runContext.rocket;
    CEngineDatabase *collection = m_runContext.motorCollection;
    if (!rocket)
        return MountNotFound;
    QList<const CRocketPart *> used;
    bool mountsMissing = false;
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        for (CEngineSet *loadout : m_definition.engineSetsOfStage(stageIndex)) {
            // Without a motor collection only an empty loadout passes.
            if (!(collection ? loadout->findEngine(*collection) : loadout->isEmpty()))
                return MotorNotFound;
            loadout->setEngineLengthM(loadout->engine().lengthIn(LengthUnit::Meter));
            const CRocketPart *mount = rocket->findBySerialNo(loadout->mountSerialNo());
            if (!mount) {
                // Serial number 0 marks the loadout for the second pass. That pass waits until all
                // the mounts already assigned are in the used list, so that none of them is given
                // away.
                loadout->setMountSerialNo(0);
                mountsMissing = true;
                continue;
            }
            placeMotor(*loadout, *mount);
            used.append(mount);
        }
    }
    for (int stageIndex = 0; mountsMissing && stageIndex < 3; ++stageIndex) {
        CRocketPartList candidates;
        stageMotorMounts(stageIndex, candidates);
        for (CEngineSet *loadout : m_definition.engineSetsOfStage(stageIndex)) {
            if (loadout->mountSerialNo() != 0)
                continue;
            const CBodyTube *free =
                firstFreeMount(candidates, loadout->engine().diameterIn(LengthUnit::Millimeter), used);
            if (!free)
                return MountNotFound;
            loadout->setMountSerialNo(free->serialNo());
            // Recorded at once, so that the search for the next loadout knows this tube is taken.
            used.append(free);
            placeMotor(*loadout, *free);
        }
    }
    // Runs last because the second pass may have changed the mounts.
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        for (CEngineSet *loadout : m_definition.engineSetsOfStage(stageIndex)) {
            if (const CRocketPart *mount = rocket->findBySerialNo(loadout->mountSerialNo()))
                loadout->setInDetachablePod(inDetachablePod(*rocket, *mount));
        }
    }
    return RunSucceeded;
}

namespace {
std::function<uint32_t()> &randomSeedSource()
{
    static std::function<uint32_t()> source;
    return source;
}
} // namespace

void CSimulation::setRandomSeedSource(std::function<uint32_t()> source)
{
    // The source is shared by all simulations; setting an empty function brings back the clock as
    // the source.
    randomSeedSource() = std::move(source);
}

int CSimulation::setUpRandomConditions()
{
    // Cleared first because applyRandomMotorFailures() only sets these bits, and a run without
    // random conditions never reaches it.
    m_own.compStateMask &= ~(SomeMotorMisfires | EveryMotorMisfires);
    // The run's seed is kept with the simulation and seeds the program's generator, from which the
    // perturbed flights draw, so that a flight flown anew repeats them.
    const uint32_t seed = m_replayRandomConditions ? static_cast<uint32_t>(m_own.compRandSeed) : freshRunSeed();
    // The signed field keeps all 32 bits: seed 4000000000 is stored as -294967296, and the cast on
    // replay turns it back into the same seed.
    m_own.compRandSeed = static_cast<int32_t>(seed);
    QzanRandom::shared().seed(seed);
    if (!m_definition.launchUseRandomConditions)
        return RunSucceeded;
    m_random.seed(seed);
    return applyRandomMotorFailures();
}

uint32_t CSimulation::freshRunSeed() const
{
    if (m_definition.launchUseRandomConditions)
        return randomSeedSource() ? randomSeedSource()()
                                  : static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch());
    // Without random conditions the program's generator goes on as it was seeded.
    QzanRandom &generator = QzanRandom::shared();
    const auto high = static_cast<uint32_t>(generator.next());
    const auto middle = static_cast<uint32_t>(generator.next());
    // The shifts bind tighter than ^, so three draws of 1 give 131072 ^ 4 ^ 1 = 131077. The first
    // two draws have their own statements, which fixes the order in which the generator is used.
    return high << 17 ^ middle << 2 ^ static_cast<uint32_t>(generator.next());
}

// Every draw comes from m_random, in the order of stages and loadouts, with the misfire before the
// ignition delay. Changing that order, or adding a draw, changes what a stored seed reproduces.
int CSimulation::applyRandomMotorFailures()
{
    bool anyMisfire = false;
    bool everyStageFails = true;
    for (CEngineSetList &loadouts : m_runEngineSets) {
        int motors = 0;
        int misfires = 0;
        for (CEngineSet *loadout : loadouts) {
            // An emptied mount has no motor to fail or to light late.
            if (!loadout->hasEngine())
                continue;
            ++motors;
            // With preset 1 the misfire draw is skipped altogether, so it uses nothing from the
            // generator.
            if (m_definition.launchEngineMisfirePreset != 1
                && loadout->drawMisfire(m_definition.launchEngineMisfirePercent, m_random))
                ++misfires;
            if (m_definition.launchVariableIgnitionDelay)
                loadout->drawIgnitionJitter(m_definition.launchVariableIgnitionDelaySec, m_random);
        }
        anyMisfire = anyMisfire || misfires > 0;
        // A stage without motors counts as failed, since 0 equals 0, and so can't prevent
        // EveryMotorMisfires. Stages with 2, 0 and 1 motors and 2, 0 and 1 misfires set both
        // flags; 1, 0 and 1 misfires set only SomeMotorMisfires.
        everyStageFails = everyStageFails && misfires == motors;
    }
    // This outer test keeps a run without any motors, where every stage counts as failed, from
    // being flagged.
    if (anyMisfire) {
        m_own.compStateMask |= SomeMotorMisfires;
        if (everyStageFails)
            m_own.compStateMask |= EveryMotorMisfires;
    }
    return RunSucceeded;
}
