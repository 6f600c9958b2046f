#include "common/TestMain.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QSet>
#include <QTest>

#include <cmath>

using namespace designflight;

// A stack whose motors do not lift it stays on its pad, in every stage layout, whichever of its
// motors fail and at either step: a stage that separates on the pad rests where it stood on the stack
// below it, the flight is recorded as resting (no speed, every body where it stood), and no time
// step or energy is named as its cause. A stage that still lights flies off from there.
namespace {

enum class Layout { OneStage, TwoStages, ThreeStages, Pod, AirStart };

struct LayoutDesign
{
    QString design;
    QList<MountLoadout> loadouts;
    std::function<void(CRocket &)> alter;
};

LayoutDesign layoutDesign(Layout layout)
{
    switch (layout) {
    case Layout::OneStage:
        return {QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}}, {}};
    case Layout::TwoStages:
        return {exampleDesign("two_stage.rkt"), {{"Booster mount", "OX-D6", 0}, {"Sustainer mount", "OX-C5", 5}}, {}};
    case Layout::ThreeStages:
        return {QStringLiteral("three_stage_pod_ring_tail.rkt"),
                {{"Bottom mount", "OX-D6", 0}, {"Middle mount", "OX-C5", 0}, {"Sustainer mount", "OX-C5", 4}},
                [](CRocket &rocket) { addMountInside(rocket, QStringLiteral("Middle tube"), QStringLiteral("Middle mount")); }};
    case Layout::Pod:
        return {QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}, {"Pod tube", "OX-C5", 3}},
                addPod};
    case Layout::AirStart:
        break;
    }
    // The sustainer lights a second after it has left the booster.
    return {exampleDesign("two_stage.rkt"), {{"Booster mount", "OX-D6", 0}, {"Sustainer mount", "OX-C5", 5, 1}}, {}};
}

const char *layoutName(Layout layout)
{
    switch (layout) {
    case Layout::OneStage:
        return "one stage";
    case Layout::TwoStages:
        return "two stages";
    case Layout::ThreeStages:
        return "three stages";
    case Layout::Pod:
        return "a pod";
    case Layout::AirStart:
        break;
    }
    return "an air start";
}

// Fails the motors of the mounts named in the perturbed flights, and keeps each flight's bodies as
// they ended.
class FailingMotorsRecorder : public RecordingRecorder
{
public:
    void perturbBody(ox6dof_Controller &engine, int, StageBody &stage) override
    {
        if (engine.runIndex() == 0)
            return;
        FlightBody &body = stage.body;
        for (int i = 0; i < body.motorCount; ++i)
            if (failingMounts.contains(body.motors[i].mountSerialNo))
                body.motors[i].curve = nullptr;
    }
    int recordFlight(ox6dof_Controller &engine) override
    {
        Ends ends;
        for (int k = 0; k < engine.bodyCount(); ++k)
            ends.bodies[k] = engine.body(k);
        ends.flightState = engine.flightState();
        ends.conditions = engine.binding().conditions;
        bodiesAtEnd.append(ends);
        return RecordingRecorder::recordFlight(engine);
    }

    struct Ends
    {
        StageBody bodies[kMaxFlightBodies];
        int flightState = 0;
        LaunchConditions conditions;
    };
    QSet<int> failingMounts;
    QVector<Ends> bodiesAtEnd;
};

int mountSerial(CRocket &rocket, const char *name)
{
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
        if (CBodyTube *tube = tubeNamed(*list, QLatin1String(name)))
            return tube->serialNo();
    return -1;
}

} // namespace

class TestRestOnThePad : public QObject
{
    Q_OBJECT

private slots:
    void aStackThatNeverLiftsOffRestsOnItsPad_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("failing"); // a bit for each loadout of the layout whose motor fails
        QTest::addColumn<double>("samplesPerSecond");
        for (Layout layout : {Layout::OneStage, Layout::TwoStages, Layout::ThreeStages, Layout::Pod, Layout::AirStart}) {
            const int motors = layoutDesign(layout).loadouts.size();
            for (int failing = 1; failing < 1 << motors; ++failing) {
                QString names;
                for (int i = 0; i < motors; ++i)
                    if (failing & (1 << i))
                        names += (names.isEmpty() ? "" : " and ") + QLatin1String(layoutDesign(layout).loadouts[i].mount);
                for (double rate : {0.0, 20.0})
                    QTest::addRow("%s, %s failing, %s", layoutName(layout), qPrintable(names),
                                  rate > 0 ? "20 samples/s" : "adaptive")
                        << int(layout) << failing << rate;
            }
        }
    }

    void aStackThatNeverLiftsOffRestsOnItsPad()
    {
        QFETCH(int, layout);
        QFETCH(int, failing);
        QFETCH(double, samplesPerSecond);
        const LayoutDesign d = layoutDesign(Layout(layout));
        DesignFlight flight(d.design, d.loadouts, d.alter);
        QVERIFY(flight.loaded);
        auto owned = std::make_unique<FailingMotorsRecorder>();
        FailingMotorsRecorder &recorder = *owned;
        CRocket &rocket = flight.document.rocket();
        for (int i = 0; i < d.loadouts.size(); ++i)
            if (failing & (1 << i))
                recorder.failingMounts.insert(mountSerial(rocket, d.loadouts[i].mount));
        // A stage that still lights leaves the pad, on the stack or from the top of a stack that
        // rests there once it separates.
        const bool aMotorWorks = failing != (1 << d.loadouts.size()) - 1;
        flight.engine->setRecorder(std::move(owned));
        SimulationDefinition &definition = flight.simulation->definition();
        definition.nsims = 1;
        setSamplesPerSecond(definition, samplesPerSecond);

        const int result = flight.run();
        QVERIFY2(result == 0 && flight.engine->failedFlightCount() == 0, qPrintable(flight.resultText(result)));
        QCOMPARE(recorder.flights.size(), 2);
        const RecordingRecorder::Flight &failed = recorder.flights[1];
        const FailingMotorsRecorder::Ends &ends = recorder.bodiesAtEnd[1];
        if (aMotorWorks) {
            // It flew.
            QVERIFY(failed.results.maxVelocityMs > 10);
            // A stage whose motor failed with every motor below it separates on the pad and stays
            // there: it comes to rest as it separates, where it stood on the stack, while the stages
            // above it fly.
            for (int k = 0; k < flight.engine->bodyCount() - 1 && (failing & (1 << k)); ++k) {
                const StageBody &spent = ends.bodies[k];
                QVERIFY(spent.body.state.separated && spent.body.state.landed);
                QCOMPARE(spent.touchdownTimeS, spent.separationTimeS);
                QCOMPARE(vectorLength(spent.body.state.velocityMs), 0.0);
                QVERIFY(altitudeOf(spent.body.state.positionM) >= ends.conditions.launchAltitudeM - 1e-6);
                const LandingPoint &standing = failed.landings[k];
                QVERIFY(standing.landed);
                QVERIFY2(standing.distanceM < 1e-3, qPrintable(QStringLiteral("stage %1 %2 m from the pad")
                                                                   .arg(k)
                                                                   .arg(standing.distanceM)));
            }
            return;
        }
        // At rest where it stood: not lifted off, no speed, every body at or above the pad, and the
        // stack and every stage it carries stand at the launch site.
        QVERIFY2(!(ends.flightState & FlightFlag::LiftedOff), qPrintable(QString::number(ends.flightState)));
        QCOMPARE(failed.results.maxVelocityMs, 0.0);
        QCOMPARE(failed.results.maxAccelerationMs2, 0.0);
        QVERIFY(!failed.results.rocketLanded);
        const double padM = ends.conditions.launchAltitudeM;
        for (int k = 0; k < flight.engine->bodyCount(); ++k) {
            const FlightBodyState &s = ends.bodies[k].body.state;
            QVERIFY2(vectorLength(s.velocityMs) == 0.0,
                     qPrintable(QStringLiteral("body %1 at %2 m/s").arg(k).arg(vectorLength(s.velocityMs))));
            QVERIFY2(altitudeOf(s.positionM) >= padM - 1e-6,
                     qPrintable(QStringLiteral("body %1 %2 m below the pad").arg(k).arg(padM - altitudeOf(s.positionM))));
            const LandingPoint &standing = failed.landings[k];
            QVERIFY(standing.landed);
            QVERIFY2(standing.distanceM < 1e-3, qPrintable(QString::number(standing.distanceM)));
        }
    }

    // The nominal flight of a stack whose every motor misfires is recorded as the rest it is.
    void aNominalFlightWhoseMotorsAllMisfireNeverMoved_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<double>("samplesPerSecond");
        for (Layout layout : {Layout::OneStage, Layout::TwoStages, Layout::ThreeStages, Layout::Pod, Layout::AirStart})
            for (double rate : {0.0, 20.0})
                QTest::addRow("%s, %s", layoutName(layout), rate > 0 ? "20 samples/s" : "adaptive")
                    << int(layout) << rate;
    }
    void aNominalFlightWhoseMotorsAllMisfireNeverMoved()
    {
        QFETCH(int, layout);
        QFETCH(double, samplesPerSecond);
        const LayoutDesign d = layoutDesign(Layout(layout));
        DesignFlight flight(d.design, d.loadouts, d.alter);
        QVERIFY(flight.loaded);
        SimulationDefinition &definition = flight.simulation->definition();
        definition.launchUseRandomConditions = true;
        definition.launchEngineMisfirePercent = 1;
        setSamplesPerSecond(definition, samplesPerSecond);
        const int result = flight.run();
        QVERIFY2(result == 0 && flight.engine->failedFlightCount() == 0, qPrintable(flight.resultText(result)));
        const CSimulation &s = *flight.simulation;
        QCOMPARE(s.finalState(), int(FlightFinalState::NeverMoved));
        QVERIFY(!s.haveLiftoff());
        QVERIFY(!s.offLaunchGuide());
        QCOMPARE(s.maxVelocity(), 0.0);
        QCOMPARE(s.maxAcceleration(), 0.0);
        QCOMPARE(s.maxAltitude(), 0.0);
        for (int k = 0; k < flight.engine->bodyCount(); ++k) {
            QVERIFY(flight.recorder->flights[0].landings[k].landed);
            QVERIFY(flight.recorder->flights[0].landings[k].distanceM < 1e-3);
        }
        for (const Step &sample : flight.recorder->steps) {
            QCOMPARE(sample.speedMs, 0.0);
            QVERIFY2(sample.altitudeM > -1e-6, qPrintable(QString::number(sample.altitudeM)));
        }
    }
};

ORVEX_TEST(TestRestOnThePad)
#include "tst_RestOnThePad.moc"
