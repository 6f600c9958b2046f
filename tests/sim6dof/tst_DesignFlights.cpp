#include "common/TestMain.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

using namespace designflight;

namespace {

constexpr double kSafeDeploymentMs = 22.352;
constexpr double kWeatherCockingFactor = 2.7474;

// The ellipsoid's normal at the test site.
Vector3 siteUp()
{
    const double latitudeRad = kLatitudeDeg * M_PI / 180;
    const double longitudeRad = kLongitudeDeg * M_PI / 180;
    return {std::cos(latitudeRad) * std::cos(longitudeRad), std::cos(latitudeRad) * std::sin(longitudeRad),
            std::sin(latitudeRad)};
}

// The highest sample of the nominal flight: its height over the first sample and its horizontal
// distance from it.
struct SampledApogee
{
    double heightM = 0;
    double rangeM = 0;
};

SampledApogee sampledApogee(const QVector<Step> &steps)
{
    SampledApogee apogee;
    const Step *top = nullptr;
    for (const Step &step : steps)
        if (step.runIndex == 0 && (!top || step.altitudeM > top->altitudeM))
            top = &step;
    if (!top || steps.isEmpty())
        return apogee;
    const Vector3 up = siteUp();
    const Vector3 offset = top->positionM - steps.first().positionM;
    apogee.heightM = vectorDot(offset, up);
    apogee.rangeM = vectorLength(offset - up * apogee.heightM);
    return apogee;
}

// Every part of the design's top stage of the type, changed by change.
template <typename Part> void changeEach(CRocket &rocket, const std::function<void(Part &)> &change)
{
    CRocketPartList parts;
    rocket.collectPartsToList(rocket.stage3Parts(), parts, PartSelection::All);
    for (CRocketPart *part : qAsConst(parts))
        if (auto *typed = dynamic_cast<Part *>(part))
            change(*typed);
}

// Edits of the one-stage reference design, as the design window makes them.
const struct
{
    const char *name;
    std::function<void(CRocket &)> apply;
} kDesignEdits[] = {
    {"nose 30 mm longer", [](CRocket &r) { changeEach<CNoseCone>(r, [](CNoseCone &n) { n.setLen(n.len() + 30); }); }},
    {"ogive nose", [](CRocket &r) { changeEach<CNoseCone>(r, [](CNoseCone &n) { n.setShapeCode(1); }); }},
    {"fins canted 2 degrees",
     [](CRocket &r) { changeEach<CFinSet>(r, [](CFinSet &f) { f.setCantAngle(2, AngleUnit::Degree); }); }},
    {"four fins", [](CRocket &r) { changeEach<CFinSet>(r, [](CFinSet &f) { f.setFinCount(4); }); }},
    {"denser fins", [](CRocket &r) { changeEach<CFinSet>(r, [](CFinSet &f) { f.setDensity(f.density() * 2); }); }},
};

// The same samples, to the last bit.
bool sameSteps(const QVector<Step> &a, const QVector<Step> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Step &x, const Step &y) {
        return x.timeS == y.timeS && x.massKg == y.massKg && x.positionM.x == y.positionM.x
               && x.positionM.y == y.positionM.y && x.positionM.z == y.positionM.z && x.speedMs == y.speedMs;
    });
}

} // namespace

class TestDesignFlights : public QObject
{
    Q_OBJECT

private slots:
    void aOneStageDesignFliesFromTheGuideToItsLanding()
    {
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(flight.loaded);
        QVERIFY(flight.engine);
        // Not a time: the flight must record its own, whatever its length.
        flight.simulation->setExecutionTime(-1);
        QCOMPARE(flight.run(), 0);
        const CSimulation &s = *flight.simulation;

        QVERIFY(s.haveLiftoff());
        QVERIFY(s.offLaunchGuide());
        QVERIFY(s.velocityAtLaunchGuideEnd() > 5);
        QVERIFY(s.timeToFreeFlight() > 0 && s.timeToFreeFlight() < 1);
        // Safe when the rocket leaves the guide at the application's minimum stable speed or faster.
        const double safeGuideMs = flight.engine->binding().settings.minimumStableVelocityMs;
        QCOMPARE(safeGuideMs, 13.411);
        QCOMPARE(s.velocityGuideSafe(), s.velocityAtLaunchGuideEnd() >= safeGuideMs ? 1 : -1);
        QVERIFY(s.thrustToWeightRatioAtLaunchGuideEnd() > 1);
        QVERIFY(s.minLaunchGuideLen(LengthUnit::Meter) > 0);
        // OX-D6 burns for 2 s.
        QVERIFY(s.haveFinalBurnout());
        QVERIFY(std::fabs(s.timeToBurnout() - 2.0) < 0.1);
        QVERIFY(s.reachedApogee());
        QVERIFY(s.timeToApogee() > s.timeToBurnout());
        QVERIFY(std::fabs(s.optimalDelay() - (s.timeToApogee() - s.timeToBurnout())) < 1e-9);
        QVERIFY(s.altitudeAtApogee() > 50);
        QVERIFY(std::fabs(s.maxAltitude() - s.altitudeAtApogee()) < 0.01 * s.altitudeAtApogee());
        // The sampled apogee lies clearly on one side of the weather-cocking limit.
        const SampledApogee apogee = sampledApogee(flight.recorder->steps);
        QVERIFY(std::fabs(apogee.heightM - s.altitudeAtApogee()) < 0.05 * s.altitudeAtApogee());
        const double cocking = apogee.rangeM * kWeatherCockingFactor / apogee.heightM;
        QVERIFY2(std::fabs(cocking - 1) > 0.1, qPrintable(QString::number(cocking)));
        QCOMPARE(s.weatherCocking(), cocking > 1 ? 2 : 1);
        QVERIFY(s.maxAcceleration() > 20);
        QVERIFY(s.maxVertAcceleration() > 20);
        QVERIFY(s.maxHorzAcceleration() > 0);
        QVERIFY(s.maxVelocity() > 20);
        QVERIFY(s.maxVertVelocity() > 20);
        QVERIFY(s.maxHorzVelocity() > 0);
        QVERIFY(s.maxRange() > 0);
        QVERIFY(s.maxDragForce() > 0);
        // The parachute opens 5 s after burnout, at the motor's ejection.
        QVERIFY(std::fabs(s.timeToEject() - 7.0) < 0.1);
        const CSimulationEvent *deployed = nullptr;
        for (const CSimulationEvent *event : s.simulationEvents())
            deployed = event->hasDeployed() ? event : deployed;
        QVERIFY(deployed);
        QCOMPARE(s.velocityDeploySafe(), deployed->deployedAtVelocity() < kSafeDeploymentMs ? 1 : 2);
        // The ninety-degree danger: every verdict safe, a stable rocket and no true index.
        const bool danger = s.weatherCocking() == 1 && s.velocityGuideSafe() == 1 && !s.trueIndex() && s.sm0() >= 0
                            && s.velocityDeploySafe() == 1;
        QCOMPARE(s.ninetyDegDanger(), danger);
        QVERIFY(std::fabs(deployed->deployedAtTime() - s.timeToEject()) < 1e-9);
        QCOMPARE(deployed->deviceId(), int(PartType::Parachute));
        // Down under the canopy, away from the site.
        QVERIFY(s.finalState() == FlightFinalState::DeployedBeforeApogee
                || s.finalState() == FlightFinalState::DeployedAfterApogee);
        QVERIFY(s.timeToLanding() > s.timeToEject());
        QVERIFY(s.velocityAtLanding() > 0 && s.velocityAtLanding() < 10);
        QVERIFY(s.rangeAtLanding() > 1);
        QVERIFY(s.directionAtLanding(AngleUnit::Degree) != 0);
        QVERIFY(s.executionTime() >= 0);
        QCOMPARE(flight.landings.size(), 1);
        QCOMPARE(flight.recorder->flights.size(), 1);
        QVERIFY(flight.recorder->flights[0].landings[0].landed);
    }

    void aTwoStageDesignSeparatesAndEndsWhenTheSustainerLands()
    {
        DesignFlight flight(QStringLiteral("two_stage_boattail.rkt"),
                            {{"Sustainer mount", "OX-D6", 5}, {"Booster mount", "OX-C5", 0}});
        QVERIFY(flight.loaded);
        QCOMPARE(flight.run(), 0);
        const CSimulation &s = *flight.simulation;
        QCOMPARE(flight.engine->bodyCount(), 2);

        // The spent booster comes down on its own first; the flight ends with the sustainer.
        QCOMPARE(flight.landings.size(), 2);
        QCOMPARE(flight.landings[0].body, 0);
        QCOMPARE(flight.landings[1].body, 1);
        QVERIFY(flight.landings[0].timeS < flight.landings[1].timeS);
        const RecordingRecorder::Flight &nominal = flight.recorder->flights[0];
        QVERIFY(nominal.landings[0].landed);
        QVERIFY(nominal.landings[1].landed);
        QVERIFY(nominal.endTimeS - flight.landings[1].timeS <= 0.1);
        QVERIFY(std::fabs(s.timeToLanding() - flight.landings[1].timeS) < 1e-9);
        // The sustainer climbs above the spent booster's apogee.
        QVERIFY(s.apogeeValue3() > 10);
        QVERIFY(s.altitudeAtApogee() > s.apogeeValue3());
        QVERIFY(s.haveFinalBurnout());
        // The sustainer lights at separation, when the booster's OX-C5 has burnt (1.2 s).
        QVERIFY(std::fabs(s.timeToBurnout() - (1.2 + 2.0)) < 0.1);
    }

    // A new simulation's staging records test nothing (every test "stage now"): the run gives the
    // booster the separation test, so it leaves once its motor has burnt and its ejection delay has
    // run, and the sustainer lights then. The first booster's record of a two-stage design stays.
    void aNewTwoStageSimulationSeparatesWhenTheBoostersDelayHasRun()
    {
        DesignFlight flight(QStringLiteral("two_stage_boattail.rkt"),
                            {{"Sustainer mount", "OX-D6", 5}, {"Booster mount", "OX-C5", 1}});
        QVERIFY(flight.loaded);
        CSimulation &s = *flight.simulation;
        for (CSimulationEvent *staging : {&s.booster1Staging(), &s.booster2Staging()})
            staging->clearTests();
        QCOMPARE(flight.run(), 0);
        QCOMPARE(flight.landings.size(), 2);
        // OX-C5 burns 1.2 s, then its 1 s delay runs; the sustainer's OX-D6 burns 2 s from there.
        QVERIFY2(std::fabs(s.timeToBurnout() - (1.2 + 1 + 2.0)) < 0.1, qPrintable(QString::number(s.timeToBurnout())));
        QVERIFY(s.altitudeAtApogee() > s.apogeeValue3());
        QCOMPARE(s.booster2Staging().testType(0), EventTest::Separation);
        QCOMPARE(s.booster1Staging().testType(0), EventTest::DeployNow);
    }

    // The recommended delay is the longest of the motor's delays (OX-D6: 3, 5, 7 s) shorter than the
    // optimal delay the flight has just found, on every run of the same flight, whatever optimal
    // delay the simulation held before.
    void theRecommendedDelayComesFromTheFlightItFollows_data()
    {
        QTest::addColumn<double>("storedOptimalS"); // NaN: as the first run left it
        QTest::newRow("run again") << qQNaN();
        QTest::newRow("0 s stored before") << 0.0;
        QTest::newRow("100 s stored before") << 100.0;
    }

    void theRecommendedDelayComesFromTheFlightItFollows()
    {
        QFETCH(double, storedOptimalS);
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(flight.loaded);
        CSimulation &s = *flight.simulation;
        const auto longestDelayBelow = [](double optimalS) {
            double longest = 0;
            for (double delayS : {3.0, 5.0, 7.0})
                if (delayS < optimalS)
                    longest = delayS;
            return longest;
        };
        QCOMPARE(flight.run(), 0);
        const double optimalS = s.optimalDelay();
        QVERIFY2(optimalS > 3 && optimalS < 7, qPrintable(QString::number(optimalS)));
        QCOMPARE(s.recommendedDelay(), longestDelayBelow(optimalS));
        if (!qIsNaN(storedOptimalS))
            s.setOptimalDelay(storedOptimalS);
        QCOMPARE(flight.run(), 0);
        QCOMPARE(s.optimalDelay(), optimalS);
        QCOMPARE(s.recommendedDelay(), longestDelayBelow(optimalS));
    }

    void aDesignEditedBetweenTwoRunsFliesAsOneMadeSo_data()
    {
        QTest::addColumn<int>("edit");
        for (int i = 0; i < int(std::size(kDesignEdits)); ++i)
            QTest::newRow(kDesignEdits[i].name) << i;
    }

    void aDesignEditedBetweenTwoRunsFliesAsOneMadeSo()
    {
        QFETCH(int, edit);
        const std::function<void(CRocket &)> &alter = kDesignEdits[edit].apply;
        // Flown, edited and flown again by the same simulation.
        DesignFlight edited(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(edited.loaded);
        QCOMPARE(edited.run(), 0);
        const QVector<Step> unedited = edited.recorder->steps;
        edited.recorder->steps.clear();
        CRocket &rocket = edited.document.rocket();
        alter(rocket);
        rocket.RecalculateData();
        setCoefficientTables(rocket);
        QCOMPARE(edited.run(), 0);
        // Flown once, edited before.
        DesignFlight made(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}}, alter);
        QVERIFY(made.loaded);
        QCOMPARE(made.run(), 0);
        const QVector<Step> &steps = edited.recorder->steps;
        QVERIFY(!steps.isEmpty());
        QVERIFY(!sameSteps(steps, unedited));
        QVERIFY(sameSteps(steps, made.recorder->steps));
        QCOMPARE(edited.simulation->altitudeAtApogee(), made.simulation->altitudeAtApogee());
        QCOMPARE(edited.simulation->timeToLanding(), made.simulation->timeToLanding());
    }
};

ORVEX_TEST(TestDesignFlights)
#include "tst_DesignFlights.moc"
