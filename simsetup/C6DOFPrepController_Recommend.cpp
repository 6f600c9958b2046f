/*
 * Finds motors for the sustainer by trying them. Motors of the database that pass the filter and
 * fit the mount become marked candidate simulations in the document, and the host flies them;
 * those that flew well fly again with their recommended delay. Both button slots end in
 * recommendMotorClicked, which checks the launch conditions, runs the two passes and tidies up.
 * The design itself is the work area, because candidate motors are loaded into it, so its state
 * must be copied before the first pass and put back after the second run.
 */
#include "simsetup/C6DOFPrepController.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanPromptService.h"
#include "foundation/UnitConversion.h"
#include "foundation/widgets/WholeText.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "model/CSimulationEvent.h"
#include "model/DesignBounds.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"
#include "simsetup/C6DOFPrepDlg.h"
#include "simsetup/CSimulationPrepHost.h"
#include "simsetup/CSimulationRecDlg.h"
#include "simulation/CSimulation.h"
#include "simulation/LaunchConditionRanges.h"
#include "simulation/SimulationDefaults.h"
#include "simulation/SimulationDefinition.h"

#include <QDebug>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kRefreshLoadout = 0x41;
constexpr int kRefreshSimulations = 0x20;
constexpr int kSustainerLoadouts = 2; // the definition's index of Stage3Engines
constexpr int32_t kPlugged = -2;

// The recommended conditions of the dialog's text: 700 ft, 15 C, 101,300 Pa, a steady 8 mph from 270 degrees.
constexpr double kRecommendedAltitudeM = 700 * 0.3048;
constexpr double kRecommendedTemperatureC = 15;
// 101,300 Pa at about 133.322 Pa to the millimetre of mercury gives 759.813.
constexpr double kRecommendedBarometerMmHg = 759.813;
// 8 mph times 0.44704 is 3.57632 m/s.
constexpr double kRecommendedWindMs = 8 * 0.44704;
constexpr double kRecommendedWindFromDeg = 270;
// The slowest safe speed at the end of the launch guide: 44 ft/s.
constexpr double kSafeGuideExitMs = 13.4112;

// The first motor-mount tube of a rocket stage (1 the sustainer), or null.
CBodyTube *firstMount(CRocket &rocket, int stage)
{
    CRocketPartList mounts;
    rocket.motorMountsOfStage(stage, mounts);
    for (CRocketPart *part : qAsConst(mounts))
        if (auto *tube = dynamic_cast<CBodyTube *>(part))
            return tube;
    // Reached when the stage has no mounts or none of them is a body tube; both callers test for
    // null.
    return nullptr;
}

// Goes through stages 1 to 3, so the sustainer's tubes come first. The pointers are borrowed from
// the rocket.
QList<CBodyTube *> allMounts(CRocket &rocket)
{
    QList<CBodyTube *> tubes;
    for (int stage = 1; stage <= 3; ++stage) {
        CRocketPartList mounts;
        rocket.motorMountsOfStage(stage, mounts);
        for (CRocketPart *part : qAsConst(mounts))
            if (auto *tube = dynamic_cast<CBodyTube *>(part))
                tubes.append(tube);
    }
    return tubes;
}

// Reads flight results, so it means something only after the first run. All four conditions must
// hold, and both limits are inclusive: a guide exit at exactly 13.4112 m/s passes, and so does an
// sm0 of 0.
bool flewSafely(const CSimulation &simulation)
{
    return simulation.weatherCocking() == 1 && simulation.velocityAtLaunchGuideEnd() >= kSafeGuideExitMs
           && !simulation.trueIndex() && simulation.sm0() >= 0;
}

} // namespace

// What a search changes in the design and puts back afterwards: every mount's loadout and cached
// loadout, and the design's own recovery events.
struct C6DOFPrepController::DesignState
{
    struct Mount
    {
        // Borrowed: the tube must still exist when restore runs, while the two sets beside it are
        // copies of their own.
        CBodyTube *tube;
        CEngineSet loadout;
        CEngineSet cached;
    };
    std::vector<Mount> mounts;
    // Owned clones, separate from the design's events, so restore can delete whatever the design
    // holds by then.
    std::vector<std::unique_ptr<CSimulationEvent>> events;

    // Must run before the first candidate is loaded; from then on the mounts hold the search's
    // motors.
    explicit DesignState(CRocket &rocket)
    {
        for (CBodyTube *tube : allMounts(rocket))
            mounts.push_back({tube, CEngineSet(*tube->engineSet()), CEngineSet(*tube->cachedEngineSet())});
        for (const CSimulationEvent *event : rocket.simulationEventList())
            events.emplace_back(event->clone());
    }

    // Puts clones of the saved events into the design and keeps its own. Pointers to the design's
    // events taken before this call are no longer valid after it.
    void restore(CRocket &rocket)
    {
        for (const Mount &mount : mounts) {
            mount.tube->applyLoadout(mount.loadout);
            // Loading refreshes the loadout's mount texts; the loadout comes back as it was.
            mount.tube->engineSet()->copyFrom(mount.loadout);
            // Written after applyLoadout, so that the saved copy is what remains in the cache
            // whatever loading did to it.
            mount.tube->setCachedEngineSet(mount.cached);
        }
        CSimulationEventList &list = rocket.simulationEventList();
        // Clearing the list drops only the pointers, so the events are deleted first.
        qDeleteAll(list);
        list.clear();
        for (const auto &event : events)
            list.append(event->clone());
        rocket.setRecalculate(true);
    }
};

void C6DOFPrepController::fillManufacturers()
{
    engineFilter.setCollection(theOrvexGlobal ? theOrvexGlobal->engineDatabase() : nullptr);
    engineFilter.apply();
    for (const QString &maker : engineFilter.manufacturerNames())
        WholeText::addItem(*recommendDialog->comboBoxManu, maker, ShownLength::Line, 0);
}

// Passes false: the candidates keep the application's default launch conditions.
void C6DOFPrepController::recommendMotorDefault()
{
    recommendMotorClicked(false);
}

// Passes true: in spite of the slot's name, the fixed recommended conditions replace the defaults,
// with the guide length taken from the slider.
void C6DOFPrepController::recommendMotorCustom()
{
    recommendMotorClicked(true);
}

void C6DOFPrepController::recommendMotorClicked(bool fRecommendedValues)
{
    CRocket *design = rocket();
    COrvexDoc *document = m_host ? m_host->document() : nullptr;
    if (!definition || !design || !document || !recommendDialog)
        return;
    // The candidates fly what the user typed.
    guiToValueAll(binders);
    // Comes before the flags, the buttons and the design are touched, so this return has nothing
    // to undo.
    if (!searchConditionsHold(fRecommendedValues, recommendDialog->launchGuideSlider->value()))
        return;
    // Put back at the end; the search needs its own value only while it runs.
    const int32_t savedFlags = definition->calculationFlags;
    definition->calculationFlags = 3;
    // One search at a time: the buttons wait while the flights run.
    recommendDialog->useRecButton->setEnabled(false);
    recommendDialog->useOwnButton->setEnabled(false);

    engineFilter.setCollection(theOrvexGlobal ? theOrvexGlobal->engineDatabase() : nullptr);
    // The diameter stays open here because firstPass compares each motor with the mount itself.
    engineFilter.setDiameter(0, CEngineFilter::AnyDiameter, false);
    engineFilter.setType(recommendDialog->comboBoxType->currentData().toInt(), false);
    engineFilter.setManufacturer(WholeText::currentText(*recommendDialog->comboBoxManu), false, false);
    engineFilter.apply();
    const int guideLength = recommendDialog->launchGuideSlider->value();

    DesignState designBefore(*design);
    // Gathered before firstPass, because the new candidates carry the same mark and would
    // otherwise be taken out with the old ones.
    QList<CSimulation *> previous;
    for (CDesignSimulation *entry : document->simulations())
        if (auto *simulation = dynamic_cast<CSimulation *>(entry); simulation && simulation->recommendedMotor())
            previous.append(simulation);
    const QList<CSimulation *> flown = firstPass(fRecommendedValues, guideLength);
    m_host->showRecommendedMotors(flown.isEmpty() ? QList<CSimulation *>() : QList<CSimulation *>{flown.last()});
    m_host->forceRefresh(kRefreshLoadout);
    // Earlier candidates go even when no motor fitted this time, so the document holds no results
    // of an older search.
    takeOutPreviousCandidates(previous);

    m_host->runSimulations(flown, recommendDialog, tr("(1/2) Recommended Intial Run"));
    // Chooses by the results of the run just made, so it cannot be moved before it.
    const QList<CSimulation *> again = secondPass(flown);
    m_host->runSimulations(again, recommendDialog, tr("(2/2) Checking Deploy Velocities."));

    // Waits for the second pass, which still hands the design to setStageDelay.
    designBefore.restore(*design);
    m_host->forceRefresh(kRefreshSimulations);
    QString message;
    // Follows the restore, so that the definition's loadouts are matched with the user's motors
    // and not with the last candidate's. The message is not shown.
    definition->reconcileEngineSets(*design, message);
    definition->calculationFlags = savedFlags;
    recommendDialog->useRecButton->setEnabled(true);
    recommendDialog->useOwnButton->setEnabled(true);
    emit done(1);
}

// One plugged candidate simulation per motor that fits the sustainer's mount, added to the document.
QList<CSimulation *> C6DOFPrepController::firstPass(bool recommendedValues, int guideLength)
{
    QList<CSimulation *> candidates;
    CRocket &design = *rocket();
    CBodyTube *sustainer = firstMount(design, 1);
    if (!sustainer)
        return candidates;
    // The mount's sizes as the search found them.
    const double motorDiaMm = sustainer->motorDia(LengthUnit::Millimeter);
    const double insideMm = sustainer->id(LengthUnit::Millimeter);
    for (const CEngine *motor : engineFilter.matches()) {
        const double diameterMm = motor->diameterIn(LengthUnit::Millimeter);
        // With smaller diameters allowed, a mount of 29.5 mm inside takes motors of 24 and 29 mm
        // and skips 38 mm. Without them only a motor of exactly the mount's motor diameter passes.
        if (includeSmallerDiameters ? insideMm < diameterMm : motorDiaMm != diameterMm)
            continue;
        // Loaded first, so that the simulation is made from a design that already carries this
        // motor.
        loadCandidate(*sustainer, *motor);
        auto *candidate = createSimulationForRocket(design);
        if (!candidate)
            continue;
        // The next search finds its predecessors by this mark.
        candidate->setRecommendedMotor(true);
        candidate->definition().calculationFlags = 3;
        if (recommendedValues)
            applyRecommendedConditions(candidate->definition(), guideLength);
        // The stage is given as a list index here, 2 for the sustainer, while the mounts count the
        // sustainer as stage 1.
        candidate->definition().setStageDelay(design, kSustainerLoadouts, kPlugged);
        // The candidates stop where the design file's bounds would be passed.
        const QString problem = DesignBounds::simulationsProblem(*m_host->document(), {candidate});
        // This candidate is not in the document yet, so it can simply be deleted. Those added
        // before it stay and are flown.
        if (!problem.isEmpty()) {
            delete candidate;
            QzanPromptService::current()->message(
                recommendDialog, QzanPromptService::Warning, tr("Orvex"),
                tr("No more motors are tried: with another simulation the design would hold %1.").arg(problem));
            break;
        }
        candidates.append(candidate);
        m_host->document()->addSimulation(candidate);
    }
    return candidates;
}

// Loads the motor, plugged, into the sustainer's mount; the booster mounts without a motor get a
// copy of their own loadout.
void C6DOFPrepController::loadCandidate(CBodyTube &sustainerMount, const CEngine &motor)
{
    CRocket &design = *rocket();
    CBodyTube *sustainer = &sustainerMount;
    CEngineSet loadout;
    loadout.setEngineCode(motor.code());
    loadout.setEngineManufacturer(motor.manufacturer());
    loadout.setEjectionDelay(kPlugged);
    loadout.setMountSerialNo(sustainer->serialNo());
    // Copied before loading, to become the cached set. From the second candidate on this is the
    // previous candidate's motor, so the user's own loadout survives only in DesignState.
    const CEngineSet current(*sustainer->engineSet());
    sustainer->applyLoadout(loadout);
    sustainer->setCachedEngineSet(current);
    for (int stage : {3, 2}) {
        CBodyTube *booster = firstMount(design, stage);
        // A booster that has a motor keeps it for all the flights.
        if (!booster || booster->hasMotor())
            continue;
        CEngineSet own(*booster->engineSet());
        own.setMountSerialNo(booster->serialNo());
        own.setEngineDiameter(booster->motorDia(LengthUnit::Millimeter));
        own.setOverhang(booster->engineOverhang(LengthUnit::Millimeter));
        const CEngineSet current(*booster->engineSet());
        booster->applyLoadout(own);
        booster->setCachedEngineSet(current);
    }
}

// The candidates start from the application's default launch conditions, with the recommended ones
// in their place when asked: a value outside its range is named, and nothing flies.
bool C6DOFPrepController::searchConditionsHold(bool recommendedValues, int guideLength)
{
    // A scratch definition: the check changes nothing in the document or the dialog.
    SimulationDefinition flown;
    if (const SimulationDefaults *defaults = SimulationDefaults::instance())
        flown.copySettingsFrom(defaults->defaultLaunchDefinition());
    if (recommendedValues)
        applyRecommendedConditions(flown, guideLength);
    // Checked after the recommended values are in, so a default they replace, such as the
    // temperature, cannot cause a refusal.
    const std::vector<LaunchConditionRefusal> refusals = launchConditionRefusals(flown);
    if (refusals.empty())
        return true;
    QzanPromptService::current()->message(
        recommendDialog, QzanPromptService::Warning, tr("Simulation"),
        tr("The launch conditions the motors would fly with hold values outside their ranges; mend them in the "
           "set-up of a new simulation:\n\n%1")
            .arg(launchConditionRefusalText(refusals)));
    return false;
}

void C6DOFPrepController::applyRecommendedConditions(SimulationDefinition &d, int guideLength) const
{
    // Emptied first, so that the table ends up with one row, the steady wind given from altitude
    // 0.
    d.windTable.clear();
    d.windTable.setCount(1);
    d.windTable.altitudeM[0] = 0;
    d.windTable.directionDeg[0] = kRecommendedWindFromDeg;
    d.windTable.speedMs[0] = kRecommendedWindMs;
    d.launchGuideAzimuthDeg = 0;
    d.launchStartRollRateDegS = 0;
    d.launchGuideElevationDeg = 0;
    d.launchLandingAltitudeM = kRecommendedAltitudeM;
    d.nsims = 0;
    for (CSimulationEvent *event : d.simulationEvents)
        event->setTestType(0, EventTest::Separation);
    d.launchStartVelocityMs = 0;
    d.launchWindTurbulencePreset = 1;
    d.launchCloudCoverPreset = 6;
    d.launchAngleRad = 0;
    d.launchTemperatureC = kRecommendedTemperatureC;
    d.launchAltitudeM = kRecommendedAltitudeM;
    // The slider holds a whole number of metres or feet: 2 in metres becomes 2000 mm, 4 in feet
    // 1219.2 mm.
    const int unit = guideLengthInMetres() ? LengthUnit::Meter : LengthUnit::Foot;
    d.launchGuideLenMm = convertLength(guideLength, unit, LengthUnit::Millimeter, -1);
    d.launchBarometerMmHg = kRecommendedBarometerMmHg;
}

// The candidates that flew safely fly again with the recommended delay, one of their motor's, as
// the recommended-motors page shows it: the deploy velocity is checked with it.
QList<CSimulation *> C6DOFPrepController::secondPass(const QList<CSimulation *> &flown) const
{
    QList<CSimulation *> again;
    for (CSimulation *candidate : flown) {
        if (!flewSafely(*candidate) || !candidate->hasRecommendedDelay())
            continue;
        candidate->definition().calculationFlags = 1;
        // The fraction is dropped, not rounded: 6.8 becomes 6. The result replaces the plugged
        // delay set by firstPass.
        const auto delayS = int32_t(std::trunc(candidate->recommendedDelay()));
        candidate->definition().setStageDelay(*rocket(), kSustainerLoadouts, delayS);
        again.append(candidate);
    }
    return again;
}

// Takes simulations out of the document and deletes them; the caller's pointers are dead
// afterwards.
void C6DOFPrepController::takeOutPreviousCandidates(const QList<CSimulation *> &previous)
{
    CSimulationList &simulations = m_host->document()->simulations();
    for (CSimulation *simulation : previous) {
        simulation->resetOutputFiles();
        simulations.removeAll(simulation);
    }
    // The host refreshes when the simulations have left the list but still exist, which lets its
    // views drop them before the memory goes.
    m_host->forceRefresh(kRefreshSimulations);
    qDeleteAll(previous);
}
