#include "common/ExampleSeries.h"
#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "sim6dof/FlightBinder.h"
#include "sim6dof/FlightOutputRecorder.h"
#include "simulation/SimulationDefinition.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace designflight;

namespace {

bool near(double a, double b, double tolerance = 1e-12)
{
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

// The body tube of the single-stage design that holds its motor mount.
CRocketPart *mainTube(CRocket &rocket)
{
    return rocket.parentOf(tubeNamed(rocket.stage3Parts(), QStringLiteral("Motor mount")), true);
}

// How the set-up empties a loadout: Clear selected empties its code and maker, as does Clear all for
// every loadout; the loadout's own clear empties it whole.
enum class Emptying { ClearSelected, ClearAll, Cleared };

void empty(CEngineSet &loadout, Emptying how)
{
    if (how == Emptying::Cleared) {
        const int32_t mount = loadout.mountSerialNo();
        loadout.clear();
        loadout.setMountSerialNo(mount);
        return;
    }
    loadout.setEngineManufacturer(QString());
    loadout.setEngineCode(QString());
}

// Empties the loadouts of the simulation's upper stage: every one for Clear all, else the one of the
// mount.
void emptyLoadouts(CSimulation &simulation, Emptying how, int mountSerialNo)
{
    for (CEngineSet *loadout : simulation.definition().engineSetsOfStage(2))
        if (how == Emptying::ClearAll || loadout->mountSerialNo() == mountSerialNo)
            empty(*loadout, how);
}

// What a flight leaves in its simulation, and the texts its design file stores of it.
struct Flown
{
    int result = -1;
    int finalState = -1;
    double maxAltitudeM = 0;
    double timeToLandingS = 0;
    double maxVelocityMs = 0;
    QString storedAltitude;
    QString storedVelocity;
};

Flown flown(const CSimulation &simulation, int result)
{
    Flown f;
    f.result = result;
    f.finalState = simulation.finalState();
    f.maxAltitudeM = simulation.maxAltitude();
    f.timeToLandingS = simulation.timeToLanding();
    f.maxVelocityMs = simulation.maxVelocity();
    simulation.elementTextByName("MaxAltitude", f.storedAltitude);
    simulation.elementTextByName("MaxVelocity", f.storedVelocity);
    return f;
}

// The shipped starter on its TW-C6R, or the cluster of four with its central mount, flown with the
// loadouts emptied after a flight on them (emptiedAfterFlight) or before any.
Flown flyEmptied(bool cluster, Emptying how, bool emptiedAfterFlight, Flown *before = nullptr)
{
    if (cluster) {
        ClusterFlight flight;
        if (!flight.loaded)
            return {};
        const CBodyTube *central = tubeNamed(flight.document.rocket().stage3Parts(), QLatin1String(kClusterMounts[3]));
        const int mount = central ? central->serialNo() : -1;
        if (emptiedAfterFlight) {
            const int result = flight.run();
            if (before)
                *before = flown(*flight.simulation, result);
        }
        emptyLoadouts(*flight.simulation, how, mount);
        return flown(*flight.simulation, flight.run());
    }
    ExampleSeries series(QStringLiteral("starter_single_stage.rkt"));
    if (!series.loaded)
        return {};
    if (emptiedAfterFlight) {
        const int result = series.run(0, 1);
        if (before)
            *before = flown(*series.simulation, result);
    }
    const QList<CEngineSet *> loadouts = series.simulation->definition().engineSetsOfStage(2);
    emptyLoadouts(*series.simulation, how, loadouts.isEmpty() ? -1 : loadouts.first()->mountSerialNo());
    return flown(*series.simulation, series.run(0, 1));
}

// The cluster of three TW-A4R around a central mount whose motor was cleared as the set-up's Clear
// selected clears it (code and maker emptied, its 6 s delay kept): the flight ejects after the three
// motors' burn and their own 3 s, and a perturbed series draws no ignition for the empty mount.
constexpr double kOutboardDelayS = 3;
constexpr double kClearedDelayS = 6;

// The cluster of the flights above with its parachute packed light, so that it flies the three
// outboard motors well past their ejection: the design's own parts and the shipped motors, a 6 s
// delay in the central mount and 3 s in the others, in still air.
struct LightCluster : DesignFlight
{
    LightCluster()
        : DesignFlight(QStringLiteral("cluster_mount.rkt"),
                       {{kClusterMounts[0], "TW-A4R", kOutboardDelayS},
                        {kClusterMounts[1], "TW-A4R", kOutboardDelayS},
                        {kClusterMounts[2], "TW-A4R", kOutboardDelayS},
                        {kClusterMounts[3], "TW-C6R", kClearedDelayS}},
                       [](CRocket &rocket) {
                           addMountInside(rocket, QStringLiteral("Body tube"), QLatin1String(kClusterMounts[3]));
                       },
                       QStringLiteral(ORVEX_TEST_SOURCE "/../../data/Tallowmere.oxe"))
    {
        if (loaded)
            simulation->definition().windTable.speedMs[0] = 0;
    }
};

// Empties the central mount's loadout in the simulation, its delay left at kClearedDelayS; its
// mount's serial number.
int clearCentralMount(DesignFlight &flight)
{
    const CBodyTube *central = tubeNamed(flight.document.rocket().stage3Parts(), QLatin1String(kClusterMounts[3]));
    if (!central)
        return -1;
    for (CEngineSet *loadout : flight.simulation->definition().engineSetsOfStage(2)) {
        if (loadout->mountSerialNo() != central->serialNo())
            continue;
        loadout->setEjectionDelay(kClearedDelayS);
        loadout->setEngineManufacturer(QString());
        loadout->setEngineCode(QString());
    }
    return central->serialNo();
}

// The burn of the collection's motor of that code: the time of its curve's last point (s).
double burnTimeS(const CEngineDatabase &motors, const char *code)
{
    for (const CEngine *motor : motors.engines()) {
        if (motor->code() != QLatin1String(code))
            continue;
        double last = 0;
        for (int i = 0; i < motor->points().size(); ++i) {
            double t = 0;
            double f = 0;
            if (motor->pointTimeThrust(i, t, f))
                last = std::max(last, t);
        }
        return last;
    }
    return -1;
}

// After each perturbed body is drawn: the mounts of the motors it flies and those whose ignition
// failed.
class DrawnMotorsRecorder : public FlightOutputRecorder
{
public:
    void perturbBody(ox6dof_Controller &engine, int bodyIndex, StageBody &stage) override
    {
        FlightOutputRecorder::perturbBody(engine, bodyIndex, stage);
        if (engine.runIndex() == 0)
            return;
        const FlightBody &body = stage.body;
        for (int i = 0; i < body.motorCount; ++i) {
            drawnMounts.insert(body.motors[i].mountSerialNo);
            failedIgnitions += body.motors[i].curve ? 0 : 1;
        }
        ++perturbedBodies;
    }

    QSet<int> drawnMounts;
    int failedIgnitions = 0;
    int perturbedBodies = 0;
};

} // namespace

class TestFlightBinding : public QObject
{
    Q_OBJECT

private slots:
    void launchConditions()
    {
        SimulationDefinition definition;
        definition.launchGuideAzimuthDeg = -10;
        definition.launchGuideElevationDeg = 4;
        definition.launchGuideLenMm = 1500;
        definition.launchBarometerMmHg = 700;
        definition.launchTemperatureC = 21;
        definition.launchAltitudeM = 1200;
        definition.launchLandingAltitudeM = 1190;
        definition.launchGuideType = 1;
        definition.windTable.setCount(1);
        definition.windTable.altitudeM[0] = 300;
        definition.windTable.directionDeg[0] = 200;
        definition.windTable.speedMs[0] = 6;
        LaunchConditions conditions;
        bindLaunchConditions(definition, conditions);

        QCOMPARE(conditions.guideAzimuthDeg, 350.0);
        QCOMPARE(conditions.guideElevationDeg, 4.0);
        QCOMPARE(conditions.guideLengthM, 1.5);
        QCOMPARE(conditions.barometerMmHg, 700.0);
        QCOMPARE(conditions.temperatureC, 21.0);
        QCOMPARE(conditions.launchAltitudeM, 1200.0);
        QCOMPARE(conditions.landingAltitudeM, 1190.0);
        QCOMPARE(conditions.guideType, 1);
        // One row: the same wind at every altitude, the ground included.
        for (double altitudeM : {0.0, 150.0, 300.0, 5000.0}) {
            QCOMPARE(lookupLinear(conditions.windSpeedTable, altitudeM), 6.0);
            QCOMPARE(lookupLinear(conditions.windDirectionTable, altitudeM), 200.0);
        }

        definition.windTable.setCount(2);
        definition.windTable.altitudeM[1] = 1300;
        definition.windTable.directionDeg[1] = 220;
        definition.windTable.speedMs[1] = 10;
        bindLaunchConditions(definition, conditions);
        QCOMPARE(lookupLinear(conditions.windSpeedTable, 800), 8.0);
        QCOMPARE(lookupLinear(conditions.windDirectionTable, 800), 210.0);
    }

    void runSettings_data()
    {
        QTest::addColumn<bool>("adaptive");
        QTest::addColumn<double>("samplesPerSecond");
        QTest::addColumn<double>("intervalS");
        QTest::newRow("fixed") << false << 100.0 << 0.01;
        QTest::newRow("negative rate") << false << -250.0 << 0.004;
        QTest::newRow("no rate") << false << 0.0 << 0.0;
        QTest::newRow("adaptive") << true << 100.0 << 0.0;
    }
    void runSettings()
    {
        QFETCH(bool, adaptive);
        QFETCH(double, samplesPerSecond);
        QFETCH(double, intervalS);
        SimulationDefinition definition;
        definition.calcResolution = adaptive;
        definition.samplesPerSecond = samplesPerSecond;
        definition.saveSimAsText = true;
        definition.calculationFlags = 5;
        FlightRunSettings settings;
        bindRunSettings(definition, settings);
        QCOMPARE(settings.sampleIntervalS, intervalS);
        QVERIFY(settings.textOutput);
        QCOMPARE(settings.calculationFlags, 5);
        QCOMPARE(settings.minimumStableVelocityMs, 13.411);
    }

    void uncertaintiesInDegrees()
    {
        UncertaintySet set;
        for (int i = 0; i < UncertaintySet::Count; ++i)
            set.values[i] = i + 1;
        set.values[UncertaintySet::FinCantRad] = M_PI / 90;
        set.values[UncertaintySet::ThrustAxisRad] = M_PI / 180;
        LaunchUncertainties spreads;
        bindUncertainties(set, spreads);
        QCOMPARE(spreads.massPercent, 1.0);
        QVERIFY(near(spreads.finCantDeg, 2, 1e-6));
        QVERIFY(near(spreads.thrustAxisDeg, 1, 1e-6));
        QCOMPARE(spreads.windDirectionDeg, double(UncertaintySet::WindDirectionDeg + 1));
        QCOMPARE(spreads.recoveryDevicePercent, double(UncertaintySet::RecoveryDevice + 1));
    }

    void eventTestsBecomeCriteria()
    {
        CSimulationEvent event;
        event.clearTests();
        event.setTestType(0, EventTest::Separation);
        event.setTestType(1, EventTest::Altitude);
        event.setTestCondition(1, EventCondition::Less);
        event.setTestValueAltitude(1, 150);
        event.setTestType(2, EventTest::DeployNow);
        EventTrigger trigger;
        bindEventTrigger(event, 6.5, trigger);
        QCOMPARE(trigger.index, 0);
        QCOMPARE(trigger.kinds[0], 'I');
        QCOMPARE(trigger.comparisons[0], '>');
        QCOMPARE(trigger.thresholds[0], 6.5);
        QCOMPARE(trigger.kinds[1], 'A');
        QCOMPARE(trigger.comparisons[1], '<');
        QCOMPARE(trigger.thresholds[1], 150.0);
        QCOMPARE(trigger.kinds[2], '+');
    }

    void centreOfGravityTable()
    {
        // The centre moves linearly with the mass: 10 calibers at 0.2 kg, 12 at 0.3 kg.
        std::vector<std::pair<double, double>> samples;
        for (int i = 999; i >= 0; --i) {
            const double massKg = 0.2 + 0.1 * i / 999;
            samples.emplace_back(massKg, 10 + 20 * (massKg - 0.2));
        }
        GridTable1 table;
        bindCenterOfGravityTable(samples, table);
        QCOMPARE(table.pointCount(), kGridMaxPoints);
        QCOMPARE(table.grid[0], 0.2);
        QVERIFY(near(table.grid[kGridMaxPoints - 1], 0.3));
        for (double massKg : {0.2, 0.23, 0.2777, 0.3})
            QVERIFY(near(lookupLinear(table, massKg), 10 + 20 * (massKg - 0.2), 1e-9));

        // Every sample of one mass: a single point, not an empty table.
        bindCenterOfGravityTable({{0.25, 11.5}, {0.25, 11.5}}, table);
        QCOMPARE(table.pointCount(), 1);
        QCOMPARE(lookupLinear(table, 0.1), 11.5);
    }

    void aDesignBindsItsBody()
    {
        // Six fin sets on the tube, and a pod whose parachute leaves with it ahead of the rocket's.
        const auto alter = [](CRocket &rocket) {
            CRocketPart *tube = mainTube(rocket);
            QVERIFY(tube);
            for (int i = 0; i < 5; ++i) {
                auto *fins = static_cast<CFinSet *>(rocket.createPart(PartType::FinSet, true));
                fins->setFinCount(4);
                tube->attachedParts().append(fins);
            }
            auto *pod = new CExternalPod;
            rocket.assignSerialNumbers(pod);
            CRocketPart *podChute = rocket.createPart(PartType::Parachute, true);
            pod->attachedParts().append(podChute);
            tube->attachedParts().prepend(pod);
            rocket.updateParts(UpdateStep::AssignOwner);
        };
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}}, alter);
        QVERIFY(flight.loaded);
        CSimulation &simulation = *flight.simulation;
        QCOMPARE(simulation.prepare(flight.context()), 0);
        simulation.setCurStage(2);

        const auto binding = std::make_unique<FlightBinding>();
        std::vector<ThrustCurve> curves;
        QList<CEngineSet *> loadouts[kMaxFlightBodies];
        FlightBinder(simulation).bind(*binding, curves, loadouts);

        QCOMPARE(binding->bodyCount, 1);
        const StageBody &stage = binding->bodies[0];
        const FlightBody &body = stage.body;
        const SimulationStage &block = simulation.stageBlock(2);
        QCOMPARE(stage.stageIndex, 2);
        QCOMPARE(body.state.massKg, block.liftoffMass);
        QCOMPARE(body.referenceDiameterM, block.referenceDiameter);
        QVERIFY(near(body.bodyLengthCal * body.referenceDiameterM, block.stackLength));
        QCOMPARE(stage.burnTimeS, block.burnoutTime);
        // The centre of gravity at lift-off and at burnout, from the simulation's stack masses.
        double cgM = 0;
        const double liftoffKg = simulation.stageMassTerm(2, 0, &cgM);
        QVERIFY(near(lookupLinear(body.cgTable, liftoffKg), cgM / body.referenceDiameterM, 1e-9));
        const double burntOutKg = simulation.stageMassTerm(2, block.burnoutTime, &cgM);
        QVERIFY(near(liftoffKg - burntOutKg, 0.0108, 1e-6));
        QVERIFY(near(lookupLinear(body.cgTable, burntOutKg), cgM / body.referenceDiameterM, 1e-4));
        QCOMPARE(body.cgTable.pointCount(), kGridMaxPoints);
        QVERIFY(body.inertiaXXKgM2 > 0);
        QVERIFY(body.inertiaYYKgM2 > body.inertiaXXKgM2);
        // One motor with the OX-D6 curve; its loadout is the block's.
        QCOMPARE(body.motorCount, 1);
        QVERIFY(body.motors[0].curve);
        QCOMPARE(body.motors[0].curve->timeS.last(), 2.0);
        QCOMPARE(body.motors[0].curve->thrustN.last(), 0.0);
        QVERIFY(body.motors[0].curve->thrustN.contains(14.8));
        QVERIFY(near(body.motors[0].propellantMassKg, 0.0108));
        QCOMPARE(loadouts[0].size(), 1);
        // The user's tables: constant drag, normal force and centre of pressure.
        QCOMPARE(lookupSinePower(body.dragTable, 0.3, 0), 0.6);
        QCOMPARE(lookupQuadratic(body.normalForceTable, 0.3, 0.1), 1.2);
        // Five fin sets of the six.
        int finSets = 0;
        for (const FinSet &set : body.finSets)
            finSets += set.finCount > 0 ? 1 : 0;
        QCOMPARE(finSets, kFinSetsPerBody);
        // The pod's parachute is skipped: the rocket's own fills the first slot.
        const RecoveryDevice &device = stage.recoveryDevices[0];
        QCOMPARE(device.partType, int(PartType::Parachute));
        const CRocketPart *chute = flight.document.rocket().findBySerialNo(device.partSerial);
        QVERIFY(chute);
        QVERIFY(!flight.document.rocket().externalPodOf(chute, true));
        QVERIFY(near(device.diameterM, 2 * std::sqrt(dynamic_cast<const CParachute *>(chute)->dragArea() / M_PI)));
        QCOMPARE(device.trigger.kinds[0], 'I');
        QCOMPARE(device.trigger.thresholds[0], block.separationTime());
        // The second slot stays without a device: no drag, a trigger that never fires.
        QCOMPARE(stage.recoveryDevices[1].dragCoefficient, 0.0);
        QCOMPARE(stage.recoveryDevices[1].trigger.kinds[0], '-');
        // A sustainer never stages.
        QCOMPARE(stage.stagingTrigger.kinds[0], '-');
    }

    void anEmptiedLoadoutFliesNoMotor_data()
    {
        QTest::addColumn<bool>("cluster");
        QTest::addColumn<int>("how");
        QTest::newRow("the starter's mount, Clear selected") << false << int(Emptying::ClearSelected);
        QTest::newRow("the starter's mount, cleared") << false << int(Emptying::Cleared);
        QTest::newRow("the cluster's central mount, Clear selected") << true << int(Emptying::ClearSelected);
        QTest::newRow("the cluster's central mount, cleared") << true << int(Emptying::Cleared);
        QTest::newRow("the cluster, Clear all") << true << int(Emptying::ClearAll);
    }

    // A simulation flown on its motors, its loadouts then emptied and flown again, flies as the same
    // loadouts emptied before any flight do, and stores that flight's figures, none of the first.
    void anEmptiedLoadoutFliesNoMotor()
    {
        QFETCH(bool, cluster);
        QFETCH(int, how);
        Flown first;
        const Flown again = flyEmptied(cluster, Emptying(how), true, &first);
        const Flown fresh = flyEmptied(cluster, Emptying(how), false);
        QCOMPARE(first.result, 0);
        QVERIFY(first.maxAltitudeM > 10);
        QCOMPARE(fresh.result, 0);
        QCOMPARE(again.result, 0);
        QCOMPARE(again.finalState, fresh.finalState);
        QVERIFY(near(again.maxAltitudeM, fresh.maxAltitudeM, 1e-9));
        QVERIFY(near(again.maxVelocityMs, fresh.maxVelocityMs, 1e-9));
        QVERIFY(near(again.timeToLandingS, fresh.timeToLandingS, 1e-9));
        QVERIFY2(again.maxAltitudeM < first.maxAltitudeM - 1,
                 qPrintable(QStringLiteral("%1 m after %2 m").arg(again.maxAltitudeM).arg(first.maxAltitudeM)));
        QCOMPARE(again.storedAltitude, fresh.storedAltitude);
        QCOMPARE(again.storedVelocity, fresh.storedVelocity);
        QVERIFY(again.storedAltitude != first.storedAltitude);
    }

    void theFlightEjectsAtTheFlownMotorsDelay()
    {
        LightCluster flight;
        QVERIFY(flight.loaded);
        QVERIFY(clearCentralMount(flight) > 0);
        const double burnS = burnTimeS(*flight.design.engineDatabase(), "TW-A4R");
        QVERIFY(burnS > 0);
        const double expectedS = burnS + kOutboardDelayS;

        const int result = flight.run();
        QVERIFY2(result == 0, qPrintable(flight.resultText(result)));
        QVERIFY2(std::fabs(flight.simulation->timeToEject() - expectedS) < 1e-3,
                 qPrintable(QStringLiteral("deployed at %1 s, %2 s expected")
                                .arg(flight.simulation->timeToEject(), 0, 'f', 6)
                                .arg(expectedS, 0, 'f', 6)));
        QString stored;
        QVERIFY(flight.simulation->elementTextByName("TimeToEject", stored));
        QVERIFY2(std::fabs(stored.toDouble() - expectedS) < 1e-3, qPrintable(stored));
        QVERIFY(stored.toDouble() < kClearedDelayS);
    }

    // Twenty runs with a quarter of the ignitions failing: the three motors draw, some fail, and the
    // empty mount never appears among the drawn motors.
    void aSeriesDrawsNoIgnitionForTheEmptyMount()
    {
        ClusterFlight flight;
        QVERIFY(flight.loaded);
        const int central = clearCentralMount(flight);
        QVERIFY(central > 0);
        auto owned = std::make_unique<DrawnMotorsRecorder>();
        DrawnMotorsRecorder &recorder = *owned;
        flight.engine->setRecorder(std::move(owned));
        flight.engine->setFlightThreads(1);
        SimulationDefinition &definition = flight.simulation->definition();
        definition.nsims = 20;
        definition.uncertainties.values[UncertaintySet::Ignition] = 25;
        flight.simulation->setCompRandSeed(1);
        flight.simulation->setReplayRandomConditions(true);

        const int result = flight.run();
        QVERIFY2(result == 0, qPrintable(flight.resultText(result)));
        QCOMPARE(recorder.perturbedBodies, 20);
        QCOMPARE(recorder.drawnMounts.size(), 3);
        QVERIFY2(!recorder.drawnMounts.contains(central), "the empty mount drew an ignition");
        QVERIFY(recorder.failedIgnitions > 0);
    }
};

ORVEX_TEST(TestFlightBinding)
#include "tst_FlightBinding.moc"
