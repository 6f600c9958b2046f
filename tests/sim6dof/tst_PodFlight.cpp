#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "common/SampleFileBytes.h"
#include "sim6dof/FlightOutputRecorder.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QTest>
#include <QThread>
#include <QTimer>

#include <cmath>

using namespace designflight;

class TestPodFlight : public QObject
{
    Q_OBJECT
private slots:
    void aReleasedPodFliesOnAndItsSampleFileHoldsTheParentsFlightFirst()
    {
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"),
                            {{"Motor mount", "OX-D6", 5}, {"Pod tube", "OX-C5", 3}}, addPod);
        QVERIFY(flight.loaded);
        QVERIFY(flight.engine);
        // The engine writes its output as every simulation's does.
        flight.engine->setRecorder(std::make_unique<FlightOutputRecorder>());
        CRocket &rocket = flight.document.rocket();
        CBodyTube *podTube = tubeNamed(rocket.stage3Parts(), QStringLiteral("Pod tube"));
        CRocketPart *pod = rocket.externalPodOf(podTube, true);
        const double massBefore = rocket.calculatedMass(1, MassUnit::Gram);

        QCOMPARE(flight.run(), 0);

        QCOMPARE(flight.simulation->podSimulations().size(), size_t(1));
        CSimulation &podSimulation = *flight.simulation->podSimulations().front();
        QVERIFY(podSimulation.definition().continuedFlight);
        const samplefile::Contents parent =
            samplefile::readFile(flight.simulation->outputFiles().nominalSamples.fileName());
        const samplefile::Contents merged = samplefile::readFile(podSimulation.outputFiles().nominalSamples.fileName());
        QVERIFY(parent.readable);
        QVERIFY(merged.readable);

        // The parent's records up to the release, as its own file holds them ...
        int m = 0;
        while (m < merged.count && m < parent.count
               && samplefile::sameBits(merged.records[size_t(m)].data(), parent.records[size_t(m)].data()))
            ++m;
        const int k = merged.count - m;
        QVERIFY2(m > 10 && k > 10, qPrintable(QStringLiteral("%1 parent, %2 pod records").arg(m).arg(k)));
        QVERIFY(parent.count > m);
        // ... then the pod's, from the moment it let go on: its motor burnt out 3 s before, so it
        // leaves during the climb, and falls back to the ground.
        const double releaseS = merged.records[size_t(m)][0];
        QVERIFY(releaseS >= merged.records[size_t(m - 1)][0]);
        QVERIFY2(releaseS - merged.records[size_t(m - 1)][0] < 0.6, qPrintable(QString::number(releaseS)));
        for (int i = m + 1; i < merged.count; ++i)
            QVERIFY2(merged.records[size_t(i)][0] > merged.records[size_t(i - 1)][0], qPrintable(QString::number(i)));
        const int aboveGround = 6; // the variable table's altitude above the landing site
        QVERIFY(merged.records[size_t(m)][aboveGround] > 10);
        QVERIFY(merged.records.back()[aboveGround] < 1);

        // The design has its pod, its loadouts and its totals as before.
        QVERIFY(!pod->removed());
        QCOMPARE(podTube->engineSet()->ejectionDelay(), 3.0);
        QCOMPARE(tubeNamed(rocket.stage3Parts(), QStringLiteral("Motor mount"))->engineSet()->ejectionDelay(), 5.0);
        QVERIFY(std::fabs(rocket.calculatedMass(1, MassUnit::Gram) - massBefore) < 1e-9);
    }

    // A pod on the booster of the shipped two-stage design, its OX-C5 lit at lift-off, lets go 3 s
    // after that motor burnt out: from the stack that never separates, or from the booster that left
    // the sustainer at 2 s (its OX-D6 spent, no delay). The pod's file starts on the pad with its
    // carrier's records as the flight wrote them: the stack's, in the nominal file, up to the
    // separation, then the booster's own, up to the release; then the pod's own. A stack that never
    // separated had given only the pod's own, from the release on.
    void aPodLetGoByALowerStageHoldsItsCarriersWholeFlight_data()
    {
        QTest::addColumn<bool>("separating");
        QTest::newRow("a stack that never separates") << false;
        QTest::newRow("a booster that has separated") << true;
    }
    void aPodLetGoByALowerStageHoldsItsCarriersWholeFlight()
    {
        QFETCH(bool, separating);
        DesignFlight flight(exampleDesign("two_stage.rkt"),
                            {{"Booster mount", "OX-D6", 0}, {"Sustainer mount", "OX-C5", 5}, {"Pod tube", "OX-C5", 3}},
                            [](CRocket &rocket) { addPodTo(rocket, QStringLiteral("Booster tube")); });
        QVERIFY(flight.loaded);
        flight.engine->setRecorder(std::make_unique<FlightOutputRecorder>());
        CSimulation &s = *flight.simulation;
        if (!separating) {
            for (CSimulationEvent *staging : {&s.booster1Staging(), &s.booster2Staging()}) {
                staging->clearTests();
                staging->setTestType(0, EventTest::NeverDeploy);
            }
        }
        QCOMPARE(flight.run(), 0);
        QCOMPARE(s.podSimulations().size(), size_t(1));
        const samplefile::Contents stack = samplefile::readFile(s.outputFiles().nominalSamples.fileName());
        const samplefile::Contents booster = samplefile::readFile(s.outputFiles().stageSamples[0].fileName());
        const samplefile::Contents merged =
            samplefile::readFile(s.podSimulations().front()->outputFiles().nominalSamples.fileName());
        QVERIFY(stack.readable && booster.readable && merged.readable);
        QCOMPARE(booster.count > 0, separating);

        // The carrier's flight as the two files hold it.
        const int timeSlot = 0;
        std::vector<samplefile::Record> carrier;
        for (const samplefile::Record &record : stack.records)
            if (booster.count == 0 || record[timeSlot] < booster.records.front()[timeSlot])
                carrier.push_back(record);
        const size_t inStack = carrier.size();
        carrier.insert(carrier.end(), booster.records.begin(), booster.records.end());
        size_t m = 0;
        while (m < size_t(merged.count) && m < carrier.size()
               && samplefile::sameBits(merged.records[m].data(), carrier[m].data()))
            ++m;
        QVERIFY2(m > 10 && m < size_t(merged.count), qPrintable(QStringLiteral("%1 carrier records").arg(m)));
        QCOMPARE(merged.records.front()[timeSlot], 0.0);
        if (separating)
            QVERIFY2(m > inStack + 1, qPrintable(QStringLiteral("%1 of %2 in the stack").arg(m).arg(inStack)));
        // The pod's own records go on from the release on the flight's clock.
        const double releaseS = merged.records[m][timeSlot];
        QVERIFY(releaseS >= merged.records[m - 1][timeSlot]);
        QVERIFY2(releaseS - merged.records[m - 1][timeSlot] < 0.6, qPrintable(QString::number(releaseS)));
        QVERIFY2(releaseS > 3 && (!separating || releaseS > booster.records.front()[timeSlot]),
                 qPrintable(QString::number(releaseS)));
    }

    // The pod lets go once its motor has burnt and the main motor is spent too: the rocket weighs
    // as much just before the release as it and the pod weigh just after, and the pod is its parts
    // with a spent motor.
    void aReleasedPodCarriesItsSpentMotorAndNoMassIsMadeOrLost()
    {
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"),
                            {{"Motor mount", "OX-C5", 5}, {"Pod tube", "OX-D6", 1}}, addPod);
        QVERIFY(flight.loaded);
        flight.engine->setRecorder(std::make_unique<FlightOutputRecorder>());
        CRocket &rocket = flight.document.rocket();
        double podPartsG = 0;
        for (const char *name : {"Pod nose", "Pod tube"})
            podPartsG += parttree::findNamed<CRocketPart>(rocket.stage3Parts(), QLatin1String(name))->mass(MassUnit::Gram);
        // OX-D6 of the motor file: 24.0 g loaded, 10.8 g of propellant.
        const double podKg = podPartsG / 1000 + 0.0240 - 0.0108;

        QCOMPARE(flight.run(), 0);
        QCOMPARE(flight.simulation->podSimulations().size(), size_t(1));
        CSimulation &podSimulation = *flight.simulation->podSimulations().front();
        const samplefile::Contents parent =
            samplefile::readFile(flight.simulation->outputFiles().nominalSamples.fileName());
        const samplefile::Contents merged = samplefile::readFile(podSimulation.outputFiles().nominalSamples.fileName());
        int m = 0;
        while (m < merged.count && m < parent.count
               && samplefile::sameBits(merged.records[size_t(m)].data(), parent.records[size_t(m)].data()))
            ++m;
        QVERIFY(m > 1 && m < merged.count && m < parent.count);
        const int massSlot = 28;
        const int propellantSlot = 31;
        const double releaseS = merged.records[size_t(m)][0];
        const double beforeKg = parent.records[size_t(m - 1)][massSlot];
        // Both motors have burnt out by then: the rocket's mass stays as it was before the release.
        QVERIFY2(releaseS > 3 && parent.records[size_t(m - 1)][0] > 2.5, qPrintable(QString::number(releaseS)));
        QCOMPARE(parent.records[size_t(m - 2)][massSlot], beforeKg);
        const double afterKg = parent.records[size_t(m)][massSlot];
        const double podFirstKg = merged.records[size_t(m)][massSlot];
        QVERIFY2(std::fabs(podFirstKg - podKg) < 1e-9,
                 qPrintable(QStringLiteral("pod %1 g, its parts and spent motor %2 g").arg(podFirstKg * 1000).arg(podKg * 1000)));
        QVERIFY2(std::fabs(beforeKg - (afterKg + podFirstKg)) < 1e-9,
                 qPrintable(QStringLiteral("%1 g before, %2 + %3 g after").arg(beforeKg * 1000).arg(afterKg * 1000).arg(podFirstKg * 1000)));
        // The pod keeps that mass to the ground: it has no propellant left.
        for (int i = m; i < merged.count; ++i) {
            QCOMPARE(merged.records[size_t(i)][massSlot], podFirstKg);
            QCOMPARE(merged.records[size_t(i)][propellantSlot], 0.0);
        }
    }

    // Each run of a dispersion series releases its pod, which flies once, on from there, over its
    // parent's ground: a series of four runs flies four pod flights, not a series of four for each
    // of them, whatever count of runs and spreads the parent or the application's defaults hold.
    void eachRunOfASeriesFliesItsPodOnce()
    {
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"),
                            {{"Motor mount", "OX-D6", 5}, {"Pod tube", "OX-C5", 3}}, addPod);
        QVERIFY(flight.loaded);
        flight.engine->setRecorder(std::make_unique<FlightOutputRecorder>());
        SimulationDefinition &d = flight.simulation->definition();
        d.nsims = 3;
        d.uncertainties.values[UncertaintySet::Mass] = 3;
        d.uncertainties.values[UncertaintySet::WindVelocityMs] = 1;
        flight.defaults.defaultLaunchDefinition().nsims = 5;
        QCOMPARE(flight.run(), 0);

        const std::vector<std::unique_ptr<CSimulation>> &pods = flight.simulation->podSimulations();
        QCOMPARE(pods.size(), size_t(4));
        for (const std::unique_ptr<CSimulation> &pod : pods) {
            const auto *engine = qobject_cast<const ox6dof_Controller *>(pod->flightEngine());
            QVERIFY(engine);
            QCOMPARE(engine->runIndex(), 1);
            QVERIFY(pod->timeToLanding() > 3);
        }
        // The nominal run's pod goes on at the height its carrier let it go.
        const samplefile::Contents parent =
            samplefile::readFile(flight.simulation->outputFiles().nominalSamples.fileName());
        const samplefile::Contents merged = samplefile::readFile(pods.front()->outputFiles().nominalSamples.fileName());
        int m = 0;
        while (m < merged.count && m < parent.count
               && samplefile::sameBits(merged.records[size_t(m)].data(), parent.records[size_t(m)].data()))
            ++m;
        QVERIFY(m > 10 && m < merged.count);
        const int timeSlot = 0;
        const int aboveGround = 6;
        const int speedSlot = 11;
        const samplefile::Record &lastCarried = merged.records[size_t(m - 1)];
        const samplefile::Record &firstOwn = merged.records[size_t(m)];
        const double apartS = firstOwn[timeSlot] - lastCarried[timeSlot];
        QVERIFY2(std::fabs(firstOwn[aboveGround] - lastCarried[aboveGround])
                     <= (firstOwn[speedSlot] + lastCarried[speedSlot]) * apartS + 1,
                 qPrintable(QStringLiteral("%1 m, then %2 m %3 s later")
                                .arg(lastCarried[aboveGround])
                                .arg(firstOwn[aboveGround])
                                .arg(apartS)));
    }

    // A released pod's motor burnt out before the pod let go: the pod's flight reports that burnout,
    // on the flight's clock, not the release. Its carrier's samples, written at every step, thrust
    // until then and no longer.
    void aReleasedPodsBurnoutIsItsMotors_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<double>("burnoutS");
        // OX-D6 burns 2.0 s from lift-off and the pod leaves 1 s later.
        QTest::newRow("a pod on a one-stage rocket") << "single_stage_three_fins.rkt" << 2.0;
        // The middle stage lights as the bottom one's OX-D6 has burnt (2.0 s); its pod's OX-E11 burns
        // 1.75 s, and the pod leaves 3 s later, from the spent middle stage.
        QTest::newRow("a pod on the middle stage of three") << "three_stage_pod_ring_tail.rkt" << 2.0 + 1.75;
    }
    void aReleasedPodsBurnoutIsItsMotors()
    {
        QFETCH(QString, design);
        QFETCH(double, burnoutS);
        const bool threeStages = design.startsWith(QLatin1String("three"));
        const QList<MountLoadout> loadouts =
            threeStages ? QList<MountLoadout>{{"Bottom mount", "OX-D6", 0},
                                              {"Middle mount", "OX-C5", 0},
                                              {"Pod tube", "OX-E11", 3},
                                              {"Sustainer mount", "OX-C5", 4}}
                        : QList<MountLoadout>{{"Motor mount", "OX-C5", 5}, {"Pod tube", "OX-D6", 1}};
        DesignFlight flight(design, loadouts, [threeStages](CRocket &rocket) {
            if (threeStages)
                addMountInside(rocket, QStringLiteral("Middle tube"), QStringLiteral("Middle mount"));
            else
                addPod(rocket);
        });
        QVERIFY(flight.loaded);
        flight.engine->setRecorder(std::make_unique<FlightOutputRecorder>());
        flight.simulation->definition().outputAtMaxRes = true;
        QCOMPARE(flight.run(), 0);
        QCOMPARE(flight.simulation->podSimulations().size(), size_t(1));
        CSimulation &podSimulation = *flight.simulation->podSimulations().front();
        QVERIFY(podSimulation.haveFinalBurnout());
        QVERIFY_ABSOLUTE(podSimulation.timeToBurnout(), burnoutS, 1e-6);

        // The pod's file holds its carrier's records up to the release, then its own, spent.
        const samplefile::Contents merged = samplefile::readFile(podSimulation.outputFiles().nominalSamples.fileName());
        QVERIFY(merged.readable);
        const int thrustSlot = 30;
        int lastThrusting = -1;
        for (int i = 0; i < merged.count; ++i)
            if (merged.records[size_t(i)][thrustSlot] > 0)
                lastThrusting = i;
        QVERIFY(lastThrusting >= 0 && lastThrusting + 1 < merged.count);
        QVERIFY2(merged.records[size_t(lastThrusting)][0] < burnoutS
                     && merged.records[size_t(lastThrusting + 1)][0] >= burnoutS,
                 qPrintable(QStringLiteral("thrust until %1 s, none at %2 s")
                                .arg(merged.records[size_t(lastThrusting)][0])
                                .arg(merged.records[size_t(lastThrusting + 1)][0])));
    }

    // A pod flies on through its simulation, so a series that drops pods stays on this thread even
    // with events flowing; it then lets this thread's events through between its flights.
    void aSeriesThatDropsPodsLetsEventsThroughBetweenItsFlights()
    {
        int ticks[2] = {0, 0};
        int announcedElsewhere[2] = {0, 0};
        for (const bool flowing : {false, true}) {
            DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"),
                                {{"Motor mount", "OX-D6", 5}, {"Pod tube", "OX-C5", 3}}, addPod);
            QVERIFY(flight.loaded);
            flight.engine->setRecorder(std::make_unique<FlightOutputRecorder>());
            flight.simulation->definition().nsims = 2;
            flight.engine->setEventsFlowWhileFlying(flowing);
            QThread *const here = QThread::currentThread();
            QObject::connect(flight.engine, &CFlightEngine::simProgressRunsCompleted, flight.engine,
                             [&](int) { announcedElsewhere[flowing] += QThread::currentThread() != here; },
                             Qt::DirectConnection);
            QTimer ticker;
            QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks[flowing]; });
            ticker.start(0);
            QCOMPARE(flight.run(), 0);
            ticker.stop();
            QVERIFY(!flight.simulation->podSimulations().empty());
        }
        QCOMPARE(ticks[0], 0);
        QVERIFY(ticks[1] > 0);
        QCOMPARE(announcedElsewhere[1], 0);
    }
};

ORVEX_TEST(TestPodFlight)
#include "tst_PodFlight.moc"
