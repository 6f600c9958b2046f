#pragma once

#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/COrvexDoc.h"
#include "model/PartTreeWalk.h"
#include "motors/CEngineDatabase.h"
#include "sim6dof/FlightBinder.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/CSimulation.h"
#include "simulation/SimulationDefaults.h"
#include "tests/sim6dof/FlightFixtures.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

// A design of tests/data/designs with motors of reference_motors.eng, simulated on a day with a
// light westerly breeze and flown by this library's engine.
namespace designflight {

using namespace flightfixture;

inline QString designFolder()
{
    return QStringLiteral(ORVEX_TEST_DATA "/designs");
}

// The example designs the program ships.
inline QString exampleDesign(const char *fileName)
{
    return QStringLiteral(ORVEX_TEST_SOURCE "/../../data/examples/") + QLatin1String(fileName);
}

inline CBodyTube *tubeNamed(const CRocketPartList &parts, const QString &name)
{
    return parttree::findNamed<CBodyTube>(parts, name);
}

struct MountLoadout
{
    const char *mount;
    const char *motor;
    double ejectionDelayS;
    double ignitionDelayS = 0; // after the stage lights: an air start
};

// A paper motor mount for 18 mm motors, named mountName, inside the body tube named tubeName (the
// three-stage reference design's middle stage has none of its own).
inline void addMountInside(CRocket &rocket, const QString &tubeName, const QString &mountName)
{
    CBodyTube *outer = nullptr;
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
        outer = outer ? outer : tubeNamed(*list, tubeName);
    if (!outer)
        return;
    auto *mount = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
    mount->setName(mountName);
    mount->setOD(19.6);
    mount->setID(18.7);
    mount->setLen(70);
    mount->setMaterial(QStringLiteral("Paper"));
    mount->setDensity(700);
    mount->setIsMotorMount(true);
    mount->setMotorDia(18);
    mount->setLastKnownID(18.7);
    outer->attachedParts().append(mount);
    rocket.assignSerialNumbers(mount);
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
}

// A detachable pod on the body tube named tubeName, in any stage: a balsa nose and an 18 mm paper
// tube that is a motor mount ("Pod tube").
inline void addPodTo(CRocket &rocket, const QString &tubeName)
{
    CBodyTube *body = nullptr;
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
        body = body ? body : tubeNamed(*list, tubeName);
    if (!body)
        return;
    auto *pod = new CExternalPod;
    pod->setName(QStringLiteral("Pod"));
    pod->setDetachable(true);
    pod->setXb(60);
    body->attachedParts().append(pod);
    rocket.assignSerialNumbers(pod);
    auto *nose = static_cast<CNoseCone *>(rocket.createPart(PartType::NoseCone, true));
    nose->setName(QStringLiteral("Pod nose"));
    nose->setLen(40);
    nose->setBaseDia(19.6);
    nose->setMaterial(QStringLiteral("Balsa"));
    nose->setDensity(160);
    pod->attachedParts().append(nose);
    auto *tube = static_cast<CBodyTube *>(rocket.createPart(PartType::BodyTube, true));
    tube->setName(QStringLiteral("Pod tube"));
    tube->setOD(19.6);
    tube->setID(18.7);
    tube->setLen(90);
    tube->setMaterial(QStringLiteral("Paper"));
    tube->setDensity(700);
    tube->setIsMotorMount(true);
    tube->setMotorDia(18);
    tube->setLastKnownID(18.7);
    tube->setEngineOverhang(10);
    pod->attachedParts().append(tube);
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
}

// The pod on the body tube of the one-stage reference design.
inline void addPod(CRocket &rocket)
{
    addPodTo(rocket, QStringLiteral("Body tube"));
}

// A constant drag coefficient, and a normal force and centre of pressure that keep the rocket
// pointing into the wind, for every stage combination.
inline void setCoefficientTables(CRocket &rocket)
{
    rocket.setProCalculateCD(false);
    rocket.setProCalculateCN(false);
    const struct
    {
        CPolynomialData &drag;
        CPolynomialData &normalForce;
        CPolynomialData &centerOfPressure;
        int combination;
    } tables[] = {{rocket.cd3(), rocket.cna3(), rocket.cp3(), 1},
                  {rocket.cd32(), rocket.cna32(), rocket.cp32(), 2},
                  {rocket.cd321(), rocket.cna321(), rocket.cp321(), 3}};
    const double calibreMm = rocket.staticMarginReferenceDiameter(LengthUnit::Millimeter);
    for (const auto &t : tables) {
        // Two calibers behind the centre of gravity of the loaded stack.
        const double cpCal = rocket.calculatedCG(t.combination, LengthUnit::Millimeter) / calibreMm + 2;
        for (int row = 0; row < 2; ++row) {
            const double mach = row == 0 ? 0 : 3;
            t.drag.setRow(row, mach, 0.6, 0, 0);
            t.normalForce.setRow(row, mach, 0, 12, 0);
            t.centerOfPressure.setRow(row, mach, cpCal, 0, 0);
        }
        t.drag.setCount(2);
        t.normalForce.setCount(2);
        t.centerOfPressure.setCount(2);
    }
}

// Loads the motor of the collection into the mount of the name, in any stage; false when either
// is missing.
inline bool loadMotor(CRocket &rocket, const CEngineDatabase &motors, const MountLoadout &loadout)
{
    CBodyTube *mount = nullptr;
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
        mount = mount ? mount : tubeNamed(*list, QLatin1String(loadout.mount));
    const CEngine *motor = nullptr;
    for (const CEngine *entry : motors.engines())
        motor = entry->code() == QLatin1String(loadout.motor) ? entry : motor;
    if (!mount || !motor)
        return false;
    CEngineSet set;
    set.setEngineCode(motor->code());
    set.setEngineManufacturer(motor->manufacturer());
    set.setOverhang(mount->engineOverhang());
    set.setEjectionDelay(loadout.ejectionDelayS);
    set.setIgnitionDelay(loadout.ignitionDelayS);
    mount->applyLoadout(set);
    return true;
}

// Every parachute of the rocket, in every stage, of the diameter.
inline void sizeParachutes(CRocket &rocket, double diameterMm)
{
    CRocketPartList devices;
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
        rocket.collectPartsToList(*list, devices, PartSelection::RecoveryDevices);
    for (CRocketPart *device : qAsConst(devices))
        if (auto *parachute = dynamic_cast<CParachute *>(device))
            parachute->setDia(diameterMm);
}

// A day with a light westerly breeze at the test site, a vertical guide of 914.4 mm, the adaptive
// step, sample files written.
inline void setBreezyDay(SimulationDefinition &d)
{
    d.calculationFlags = FlightCalculation::RecordSamples;
    d.launchLatitudeDeg = kLatitudeDeg;
    d.launchLongitudeDeg = kLongitudeDeg;
    d.launchAltitudeM = kSiteAltitudeM;
    d.launchLandingAltitudeM = kSiteAltitudeM;
    d.launchBarometerMmHg = 680;
    d.launchTemperatureC = 15;
    d.launchGuideLenMm = 914.4;
    d.calcResolution = true; // the adaptive step
    d.windTable.setCount(1);
    d.windTable.altitudeM[0] = 0;
    d.windTable.directionDeg[0] = 270;
    d.windTable.speedMs[0] = 3;
}

// The simulation's step: a fixed step of that many samples a second, 0 for the adaptive step.
inline void setSamplesPerSecond(SimulationDefinition &d, double samplesPerSecond)
{
    d.calcResolution = samplesPerSecond == 0;
    if (samplesPerSecond > 0)
        d.samplesPerSecond = samplesPerSecond;
}

// A simulation bound as the engine binds it before a flight, with the thrust curves and the
// loadouts its motors point into; prepared is the simulation's preparation's result.
struct BoundSimulation
{
    int prepared = -1;
    std::unique_ptr<FlightBinding> binding = std::make_unique<FlightBinding>();
    std::vector<ThrustCurve> curves;
    QList<CEngineSet *> loadouts[kMaxFlightBodies];
};

// A design of the reference folder (or at a path) with motors of reference_motors.eng (or of
// another motor file), its simulation set for a day with a light westerly breeze, flown by this
// library's engine.
struct DesignFlight
{
    // alter changes the design before its motors and canopies are set.
    DesignFlight(const QString &fileName, const QList<MountLoadout> &loadouts,
                 const std::function<void(CRocket &)> &alter = {}, const QString &motorFile = QString())
    {
        defaults.settings.outputFolder = folder.path() + QLatin1Char('/');
        design.setEngineDatabase(std::make_unique<CEngineDatabase>());
        design.engineDatabase()->setFileName(motorFile.isEmpty() ? designFolder() + QStringLiteral("/reference_motors.eng")
                                                                 : motorFile);
        loaded = design.engineDatabase()->load(false);
        QString errorText;
        const QString path =
            fileName.contains(QLatin1Char('/')) ? fileName : designFolder() + QLatin1Char('/') + fileName;
        loaded = loaded && document.openFile(path, errorText) == QzanResult::Ok;
        if (!loaded)
            return;
        CRocket &rocket = document.rocket();
        if (alter)
            alter(rocket);
        for (const MountLoadout &loadout : loadouts) {
            loaded = loaded && loadMotor(rocket, *design.engineDatabase(), loadout);
            if (!loaded)
                return;
        }
        sizeParachutes(rocket, 450);
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        setCoefficientTables(rocket);
        simulation.reset(createSimulationForRocket(rocket));
        loaded = simulation != nullptr;
        if (!loaded)
            return;
        SimulationDefinition &d = simulation->definition();
        d.nsims = 0;
        setBreezyDay(d);
        // Stages separate once their motors have burnt and their delay has run.
        for (CSimulationEvent *staging : {&simulation->booster1Staging(), &simulation->booster2Staging()}) {
            staging->clearTests();
            staging->setTestType(0, EventTest::Separation);
        }
        engine = dynamic_cast<ox6dof_Controller *>(simulation->ensureSixDofController());
        auto owned = std::make_unique<RecordingRecorder>();
        recorder = owned.get();
        if (engine)
            engine->setRecorder(std::move(owned));
    }

    SimulationRunContext context() { return {simulation.get(), &document.rocket(), design.engineDatabase()}; }

    // The simulation prepared and bound from its whole stack (the stage of the lowest of its stages);
    // unbound when it cannot be prepared.
    BoundSimulation bind()
    {
        BoundSimulation bound;
        bound.prepared = simulation->prepare(context());
        if (bound.prepared != 0)
            return bound;
        simulation->setCurStage(3 - document.rocket().stageCount());
        FlightBinder(*simulation).bind(*bound.binding, bound.curves, bound.loadouts);
        return bound;
    }

    // What the simulation says of a run's result, and of its failed flights.
    QString resultText(int result) const
    {
        QString text;
        simulation->errorText(result, text);
        return text;
    }

    int run()
    {
        QObject::connect(engine, &CFlightEngine::simProgress, engine, [this](int state) {
            if (state == 32)
                landings.append({engine->currentBody(), engine->flightTime()});
        });
        return simulation->run(context());
    }

    struct Landing
    {
        int body;
        double timeS;
    };

    QTemporaryDir folder;
    SimulationDefaults defaults;
    CDesignSettings design;
    COrvexDoc document;
    std::unique_ptr<CSimulation> simulation;
    ox6dof_Controller *engine = nullptr;
    RecordingRecorder *recorder = nullptr;
    QVector<Landing> landings;
    bool loaded = false;
};

// The design on its own aerodynamics (drag and normal force calculated), every fin set of its top
// stage canted by cantDeg and its canopies of canopyMm, launched from sea level in the standard
// atmosphere, at the breezy day's wind.
inline void flyOwnAerodynamicsAtSeaLevel(DesignFlight &flight, double cantDeg, double canopyMm)
{
    CRocket &rocket = flight.document.rocket();
    rocket.setProCalculateCD(true);
    rocket.setProCalculateCN(true);
    sizeParachutes(rocket, canopyMm);
    CRocketPartList fins;
    rocket.collectPartsToList(rocket.stage3Parts(), fins, PartSelection::AerodynamicParts);
    for (CRocketPart *part : qAsConst(fins))
        if (auto *set = dynamic_cast<CFinSet *>(part))
            set->setCantAngle(cantDeg, AngleUnit::Degree);
    SimulationDefinition &d = flight.simulation->definition();
    d.launchAltitudeM = 0;
    d.launchLandingAltitudeM = 0;
    d.launchBarometerMmHg = 760;
}

// A cluster of four mounts: three TW-A4R of the shipped motors around a TW-C6R in the middle, the
// rocket 423.7 g at lift-off (its parachute packed heavy), so that a single A4R lifts it a quarter
// of a metre up its guide and it settles back onto the pad; in still air, from a guide of 914.4 mm.
// The motors of all mounts but the first may be lit later than the first.
const char *const kClusterMounts[] = {"Motor mount 1", "Motor mount 2", "Motor mount 3", "Central mount"};

struct ClusterFlight : DesignFlight
{
    explicit ClusterFlight(double othersLitS = 0)
        : DesignFlight(QStringLiteral("cluster_mount.rkt"),
                       {{kClusterMounts[0], "TW-A4R", 3},
                        {kClusterMounts[1], "TW-A4R", 3, othersLitS},
                        {kClusterMounts[2], "TW-A4R", 3, othersLitS},
                        {kClusterMounts[3], "TW-C6R", 5, othersLitS}},
                       [](CRocket &rocket) {
                           addMountInside(rocket, QStringLiteral("Body tube"), QLatin1String(kClusterMounts[3]));
                           CRocketPartList devices;
                           rocket.collectPartsToList(rocket.stage3Parts(), devices, PartSelection::RecoveryDevices);
                           for (CRocketPart *device : qAsConst(devices))
                               device->setKnownMass(274);
                       },
                       QStringLiteral(ORVEX_TEST_SOURCE "/../../data/Tallowmere.oxe"))
    {
        if (loaded)
            simulation->definition().windTable.speedMs[0] = 0;
    }
};

} // namespace designflight
