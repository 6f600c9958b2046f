#pragma once

#include "components/CFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CMassObject.h"
#include "components/CRing.h"
#include "foundation/NoseShapeProfiles.h"
#include "motors/CEngineSet.h"
#include "sim6dof/FlightOutputRecorder.h"
#include "tests/common/BenchmarkSpreads.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>

#include <memory>

// Dispersion series of the reference designs as the flight benchmark flies them: the nominal flight
// and perturbed ones with the benchmark's spreads, from a given seed, through the recorder every
// simulation flies with, noting each flight's steps wherever it flew: the one-stage reference design,
// a small C-class rocket, the high-power example and a small cardboard rocket on a spiky C motor.
namespace referenceseries {

using namespace designflight;

// The steps of each flight of a series, wherever it flew.
struct SeriesSteps
{
    QMutex mutex;
    QMap<int, int> steps;
    void note(const ox6dof_Controller &engine)
    {
        QMutexLocker lock(&mutex);
        steps.insert(engine.runIndex(), engine.flightSteps());
    }
};

// A twin of the output recorder for another thread that notes the steps of each flight it records.
class StepNotingTwin : public FlightRecorder
{
public:
    StepNotingTwin(std::unique_ptr<FlightRecorder> twin, SeriesSteps &steps)
        : inner(std::move(twin))
        , m_steps(steps)
    {
    }
    void perturbBody(ox6dof_Controller &engine, int k, StageBody &body) override { inner->perturbBody(engine, k, body); }
    void perturbConditions(ox6dof_Controller &engine, LaunchConditions &conditions) override
    {
        inner->perturbConditions(engine, conditions);
    }
    int recordFlight(ox6dof_Controller &engine) override
    {
        m_steps.note(engine);
        return inner->recordFlight(engine);
    }

    std::unique_ptr<FlightRecorder> inner;

private:
    SeriesSteps &m_steps;
};

// The recorder every simulation flies with, noting the steps of each flight.
class StepNotingRecorder : public FlightOutputRecorder
{
public:
    int recordFlight(ox6dof_Controller &engine) override
    {
        steps.note(engine);
        return FlightOutputRecorder::recordFlight(engine);
    }
    std::unique_ptr<FlightRecorder> twinForThread(ox6dof_Controller &engine) override
    {
        std::unique_ptr<FlightRecorder> twin = FlightOutputRecorder::twinForThread(engine);
        return twin ? std::make_unique<StepNotingTwin>(std::move(twin), steps) : nullptr;
    }
    int takeFlightFrom(FlightRecorder &twin, ox6dof_Controller &engine, int runIndex) override
    {
        return FlightOutputRecorder::takeFlightFrom(*static_cast<StepNotingTwin &>(twin).inner, engine, runIndex);
    }

    SeriesSteps steps;
};

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Series
{
    int result = -1;
    QString failures;
    QVector<FailedFlight> failed; // the first ones
    int failedCount = 0;
    QByteArray site;
    QByteArray patterns;
    QMap<int, int> steps;
};

enum class Reference { OneStage, SmallC, HighPower, CardboardC };

template <class Part> Part *addPart(CRocket &rocket, int32_t type, CRocketPartList &list, const char *name)
{
    auto *part = static_cast<Part *>(rocket.createPart(type, true));
    part->setName(QLatin1String(name));
    list.append(part);
    return part;
}

// A small model rocket of 25 mm on a C motor: a 100 mm ogive nose, a 300 mm body tube, three
// trapezoidal fins, an 18 mm mount and a 300 mm canopy.
inline void buildSmallC(CRocket &rocket)
{
    CRocketPartList &parts = rocket.stage3Parts();
    auto *nose = addPart<CNoseCone>(rocket, PartType::NoseCone, parts, "Nose cone");
    nose->setShapeCode(NoseShape::Ogive);
    nose->setLen(100);
    nose->setBaseDia(25);
    nose->setShoulderLen(20);
    nose->setShoulderOD(24.1);
    nose->setMaterial(QStringLiteral("Balsa"));
    nose->setDensity(160);
    auto *body = addPart<CBodyTube>(rocket, PartType::BodyTube, parts, "Body tube");
    body->setOD(25);
    body->setID(24.1);
    body->setLen(300);
    body->setMaterial(QStringLiteral("Kraft paper"));
    body->setDensity(650);
    auto *fins = addPart<CFinSet>(rocket, PartType::FinSet, body->attachedParts(), "Fins");
    fins->setFinCount(3);
    fins->setRootChord(60);
    fins->setTipChord(30);
    fins->setSemiSpan(45);
    fins->setSweepDistance(25);
    fins->updateSweepAngle();
    fins->setThickness(1.6);
    fins->setMaterial(QStringLiteral("Balsa"));
    fins->setDensity(160);
    fins->setLocationMode(LocationMode::FromParentBase);
    auto *mount = addPart<CBodyTube>(rocket, PartType::BodyTube, body->attachedParts(), "Motor mount");
    mount->setOD(19.6);
    mount->setID(18.7);
    mount->setLen(70);
    mount->setMaterial(QStringLiteral("Kraft paper"));
    mount->setDensity(800);
    mount->setIsMotorMount(true);
    mount->setMotorDia(18);
    mount->setLastKnownID(18.7);
    mount->setEngineOverhang(10);
    mount->setLocationMode(LocationMode::FromParentBase);
    auto *chute = addPart<CParachute>(rocket, PartType::Parachute, body->attachedParts(), "Parachute");
    chute->setMaterial(QStringLiteral("Rip-stop nylon"));
    chute->setDia(300);
    chute->setSideCount(6);
    chute->setShroudLineCount(6);
    chute->setShroudLineLen(300);
    chute->setDragCoefficient(0.8);
    chute->setXb(30);
    chute->setUseKnownCG(true);
    chute->setKnownMass(5);
    chute->setKnownCG(30);
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.reconcileDesignEvents();
}

// A small cardboard rocket of 25 mm on an 18 mm C motor of 24.2 g: a hollow 100 mm ogive nose,
// a 300 mm body tube, three cardboard fins flush with its end, a launch lug, a 75 mm inner mount
// with an engine block and two centering rings, a 300 mm canopy and two small masses.
inline void buildCardboardC(CRocket &rocket)
{
    CRocketPartList &parts = rocket.stage3Parts();
    auto *nose = addPart<CNoseCone>(rocket, PartType::NoseCone, parts, "Nose cone");
    nose->setShapeCode(NoseShape::Ogive);
    nose->setLen(100);
    nose->setBaseDia(25);
    nose->setConstructionType(1);
    nose->setWallThickness(2);
    nose->setShoulderLen(20);
    nose->setShoulderOD(23);
    nose->setMaterial(QStringLiteral("Polystyrene"));
    nose->setDensity(1050);
    auto *body = addPart<CBodyTube>(rocket, PartType::BodyTube, parts, "Body tube");
    body->setOD(25);
    body->setID(23);
    body->setLen(300);
    body->setMaterial(QStringLiteral("Cardboard"));
    body->setDensity(680);
    auto *fins = addPart<CFinSet>(rocket, PartType::FinSet, body->attachedParts(), "Fins");
    fins->setFinCount(3);
    fins->setRootChord(50.8);
    fins->setTipChord(50.8);
    fins->setSemiSpan(30);
    fins->setSweepDistance(25.4);
    fins->updateSweepAngle();
    fins->setThickness(2);
    fins->setTipShapeCode(1);
    fins->setMaterial(QStringLiteral("Cardboard"));
    fins->setDensity(680);
    fins->setLocationMode(LocationMode::FromParentBase);
    auto *lug = addPart<CLaunchLug>(rocket, PartType::LaunchLug, body->attachedParts(), "Launch lug");
    lug->setOD(7);
    lug->setID(5);
    lug->setLen(35);
    lug->setMaterial(QStringLiteral("Paper"));
    lug->setDensity(800);
    lug->setXb(150);
    lug->setRadialAngle(M_PI / 3);
    auto *mount = addPart<CBodyTube>(rocket, PartType::BodyTube, body->attachedParts(), "Motor mount");
    mount->setOD(19);
    mount->setID(18);
    mount->setLen(75);
    mount->setMaterial(QStringLiteral("Paper"));
    mount->setDensity(800);
    mount->setIsMotorMount(true);
    mount->setMotorDia(18);
    mount->setLastKnownID(18);
    mount->setLocationMode(LocationMode::FromParentBase);
    mount->setXb(-5);
    auto *block = addPart<CRing>(rocket, PartType::Ring, mount->attachedParts(), "Engine block");
    block->setUsageCode(RingUsage::EngineBlock);
    block->setAutoSize(true);
    block->setLen(5);
    block->setMaterial(QStringLiteral("Paper"));
    block->setDensity(800);
    for (const double xb : {5.0, 60.0}) {
        auto *ring = addPart<CRing>(rocket, PartType::Ring, body->attachedParts(), "Centering ring");
        ring->setUsageCode(RingUsage::CenteringRing);
        ring->setAutoSize(true);
        ring->setLen(3);
        ring->setMaterial(QStringLiteral("Cardboard"));
        ring->setDensity(680);
        ring->setLocationMode(LocationMode::FromParentBase);
        ring->setXb(xb);
    }
    auto *chute = addPart<CParachute>(rocket, PartType::Parachute, body->attachedParts(), "Parachute");
    chute->setMaterial(QStringLiteral("Rip-stop nylon"));
    chute->setDia(300);
    chute->setSideCount(6);
    chute->setShroudLineCount(6);
    chute->setShroudLineLen(300);
    chute->setDragCoefficient(0.8);
    chute->setXb(30);
    for (const auto &[name, grams, xb] : {std::tuple{"Shock cord mass", 0.72, 40.0}, std::tuple{"Clay", 2.0, 10.0}}) {
        auto *mass = addPart<CMassObject>(rocket, PartType::MassObject, body->attachedParts(), name);
        mass->setKnownMass(grams);
        mass->setXb(xb);
    }
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.reconcileDesignEvents();
}

// At sea level at 45 degrees of latitude, from a vertical guide of 1 m, in a light breeze.
inline void launchAtSeaLevel(CSimulation &simulation)
{
    SimulationDefinition &d = simulation.definition();
    d.launchLatitudeDeg = 45;
    d.launchLongitudeDeg = 0;
    d.launchAltitudeM = 0;
    d.launchLandingAltitudeM = 0;
    d.launchBarometerMmHg = 760;
    d.launchTemperatureC = 15;
    d.launchGuideLenMm = 1000;
}

// At sea level at 45 degrees of latitude, from a vertical guide of 1 m heading east, in still air.
inline void launchInStillAir(CSimulation &simulation)
{
    launchAtSeaLevel(simulation);
    SimulationDefinition &d = simulation.definition();
    d.launchGuideAzimuthDeg = 90;
    d.windTable.speedMs[0] = 0;
    d.windTable.directionDeg[0] = 0;
}

// A series of a reference design with the shipped motors and those of the reference designs, from
// its own seed, its files in a folder of its own.
// The motor, its delay and the canopy of the one-stage reference design.
struct OneStageLoadout
{
    const char *motor = "OX-D6";
    double delayS = 5;
    double canopyMm = 240;
};

struct ReferenceSeries
{
    explicit ReferenceSeries(Reference reference, const OneStageLoadout &loadout = OneStageLoadout())
    {
        defaults.settings.outputFolder = folder.path() + QLatin1Char('/');
        const QString data = QStringLiteral(ORVEX_TEST_SOURCE "/../../data/");
        QStringList motorFiles = {designFolder() + QStringLiteral("/reference_motors.eng"),
                                  designFolder() + QStringLiteral("/small_c_motor.eng"),
                                  designFolder() + QStringLiteral("/cardboard_c_motor.eng")};
        for (const QString &name : QDir(data).entryList({QStringLiteral("*.oxe")}))
            motorFiles << data + name;
        motors.loadFiles(motorFiles);
        QString errorText;
        if (reference == Reference::HighPower) {
            // The example's own simulation.
            loaded = document.openFile(exampleDesign("dual_deploy_high_power.rkt"), errorText) == QzanResult::Ok
                     && !document.simulations().isEmpty();
            if (loaded)
                simulation = dynamic_cast<CSimulation *>(document.simulations().first());
            loaded = loaded && simulation;
            if (loaded)
                simulation->setDesignRocket(&document.rocket());
        } else if (reference == Reference::CardboardC) {
            buildCardboardC(document.rocket());
            flyOneStage("KV-C6", 5, 300);
            if (loaded)
                launchInStillAir(*simulation);
        } else if (reference == Reference::SmallC) {
            buildSmallC(document.rocket());
            flyOneStage("WX-C4", 7, 300);
            if (loaded)
                launchAtSeaLevel(*simulation);
        } else {
            loaded = document.openFile(designFolder() + QStringLiteral("/single_stage_three_fins.rkt"), errorText)
                     == QzanResult::Ok;
            if (loaded)
                flyOneStage(loadout.motor, loadout.delayS, loadout.canopyMm);
        }
        if (!loaded)
            return;
        engine = qobject_cast<ox6dof_Controller *>(simulation->ensureSixDofController());
        auto owned = std::make_unique<StepNotingRecorder>();
        recorder = owned.get();
        if (engine)
            engine->setRecorder(std::move(owned));
        loaded = engine != nullptr;
    }

    // The design on the motor under its canopy, launched as in the flight benchmark.
    void flyOneStage(const char *motorCode, double delayS, double canopyMm)
    {
        CRocket &rocket = document.rocket();
        loaded = loadMotor(rocket, motors, {"Motor mount", motorCode, delayS});
        if (!loaded)
            return;
        sizeParachutes(rocket, canopyMm);
        rocket.setRecalculate(true);
        rocket.RecalculateData();
        owned.reset(createSimulationForRocket(rocket));
        simulation = owned.get();
        loaded = simulation != nullptr;
        if (loaded)
            setBreezyDay(simulation->definition());
    }

    // samplesPerSecond: 0 for the adaptive step.
    Series fly(int perturbed, int threads, uint32_t seed, double samplesPerSecond = 0)
    {
        Series series;
        engine->setFlightThreads(threads);
        SimulationDefinition &d = simulation->definition();
        d.nsims = perturbed;
        setSamplesPerSecond(d, samplesPerSecond);
        d.uncertainties = benchmarkSpreads();
        simulation->setCompRandSeed(int32_t(seed));
        simulation->setReplayRandomConditions(true);
        recorder->steps.steps.clear();
        series.result = simulation->run({simulation, &document.rocket(), &motors});
        simulation->errorText(series.result, series.failures);
        series.failed = engine->failedFlights();
        series.failedCount = engine->failedFlightCount();
        series.site = fileBytes(simulation->outputFiles().splashSite.fileName());
        for (int k = 0; k < engine->bodyCount(); ++k)
            series.patterns += fileBytes(simulation->outputFiles().splashPattern[k].fileName());
        series.steps = recorder->steps.steps;
        return series;
    }

    QTemporaryDir folder;
    SimulationDefaults defaults;
    CEngineDatabase motors;
    COrvexDoc document;
    std::unique_ptr<CSimulation> owned;
    CSimulation *simulation = nullptr;
    ox6dof_Controller *engine = nullptr;
    StepNotingRecorder *recorder = nullptr;
    bool loaded = false;
};

} // namespace referenceseries
