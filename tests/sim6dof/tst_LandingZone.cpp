#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QHash>
#include <QTest>

#include <cmath>

using namespace designflight;

namespace {

constexpr double kSustainerKg = 0.09;
constexpr double kCd = 0.5;

// Where a point mass flown straight up from the pad (StraightUp) comes back down to a height above
// the pad after its top: the time and the speed of the fall there.
struct Fall
{
    double timeS = -1;
    double speedMs = 0;
};

Fall fallTo(const MotorCurve &motor, double massKg, double cd, double heightM)
{
    const StraightUp rates{motor, cd};
    const double dt = 1e-4;
    VerticalState x{0, 0, massKg};
    for (int i = 0; i < 1000000; ++i) {
        const VerticalState next = rungeKuttaStep(rates, i * dt, x, dt);
        if (next.speedMs < 0 && x.heightM >= heightM && next.heightM < heightM) {
            const double f = (x.heightM - heightM) / (x.heightM - next.heightM);
            return {(i + f) * dt, x.speedMs + f * (next.speedMs - x.speedMs)};
        }
        x = next;
    }
    return {};
}

// The point mass on motor D from a vertical guide, its landing zone a height above the pad.
FlightBinding zoneBinding(const ThrustCurve &curve, double zoneAbovePadM, double stepS)
{
    FlightBinding binding = stillDayBinding();
    binding.settings.sampleIntervalS = stepS;
    binding.conditions.landingAltitudeM = kSiteAltitudeM + zoneAbovePadM;
    binding.bodies[0] = pointMassBody(kSustainerKg, kCd, &curve, motorD());
    binding.bodyCount = 1;
    return binding;
}

double heightAbovePadM(const Vector3 &positionM)
{
    return altitudeOf(positionM) - kSiteAltitudeM;
}

// Notes the height above the pad at which each body of the engine touches down.
void noteTouchdowns(ox6dof_Controller &engine, QVector<double> &heightsM)
{
    QObject::connect(&engine, &CFlightEngine::simProgress, &engine, [&engine, &heightsM](int state) {
        if (state == 32)
            heightsM.append(heightAbovePadM(engine.body(engine.currentBody()).body.state.positionM));
    });
}

// The one-stage design on its own aerodynamics and OX-D6 with a delay of 5 s, under a canopy of
// 1,200 mm, from a vertical guide at sea level in still air: it tops out 258.9 m above its pad at
// 6.38 s. Its landing zone zoneAbovePadM above the pad; 0 samples a second: the adaptive step.
struct ZoneFlight
{
    int result = -1;
    int finalState = -1;
    bool reachedApogee = false;
    double apogeeAbovePadM = 0;
    double timeToApogeeS = 0;
    double timeToLandingS = 0;
    double maxAltitudeM = 0;
    QVector<double> touchdownsM;
};

ZoneFlight flyToZone(double zoneAbovePadM, double samplesPerSecond)
{
    ZoneFlight flown;
    DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
    if (!flight.loaded)
        return flown;
    CRocket &rocket = flight.document.rocket();
    rocket.setProCalculateCD(true);
    rocket.setProCalculateCN(true);
    sizeParachutes(rocket, 1200);
    SimulationDefinition &d = flight.simulation->definition();
    d.launchAltitudeM = 0;
    d.launchLandingAltitudeM = zoneAbovePadM;
    d.launchBarometerMmHg = 760;
    d.windTable.speedMs[0] = 0;
    setSamplesPerSecond(d, samplesPerSecond);
    QObject::connect(flight.engine, &CFlightEngine::simProgress, flight.engine, [&](int state) {
        if (state == 32)
            flown.touchdownsM.append(altitudeOf(flight.engine->body(flight.engine->currentBody()).body.state.positionM));
    });
    flown.result = flight.run();
    const CSimulation &s = *flight.simulation;
    flown.finalState = s.finalState();
    flown.reachedApogee = s.reachedApogee();
    flown.apogeeAbovePadM = s.altitudeAtApogee() + zoneAbovePadM;
    flown.timeToApogeeS = s.timeToApogee();
    flown.timeToLandingS = s.timeToLanding();
    flown.maxAltitudeM = s.maxAltitude();
    return flown;
}

} // namespace

class TestLandingZone : public QObject
{
    Q_OBJECT

private slots:
    void aZoneAboveThePadIsMetAsTheFlightComesDown_data()
    {
        QTest::addColumn<double>("zoneAbovePadM");
        QTest::addColumn<double>("stepS");
        for (const double zoneM : {30.0, 100.0}) {
            QTest::addRow("zone %g m up, adaptive step", zoneM) << zoneM << 0.0;
            QTest::addRow("zone %g m up, 20 samples/s", zoneM) << zoneM << 0.05;
        }
    }

    // The rocket climbs through the zone and lands on it as it falls back: its top and its fall as
    // those of a point mass integrated on its own.
    void aZoneAboveThePadIsMetAsTheFlightComesDown()
    {
        QFETCH(double, zoneAbovePadM);
        QFETCH(double, stepS);
        const ThrustCurve curve = motorD().curve();
        Flight flight(zoneBinding(curve, zoneAbovePadM, stepS));
        QVector<double> touchdownsM;
        noteTouchdowns(flight.engine, touchdownsM);
        QCOMPARE(flight.engine.run(1), 0);
        const CSimulation &s = flight.simulation;

        const Top top = straightUpTop(motorD(), kSustainerKg, kCd);
        QVERIFY(top.heightM > zoneAbovePadM + 20);
        QVERIFY(s.offLaunchGuide());
        QVERIFY(s.reachedApogee());
        QVERIFY_ABSOLUTE(s.timeToApogee(), top.timeS, 0.005);
        QVERIFY_RELATIVE(s.altitudeAtApogee() + zoneAbovePadM, top.heightM, 5e-4);

        const Fall fall = fallTo(motorD(), kSustainerKg, kCd, zoneAbovePadM);
        QVERIFY(fall.timeS > top.timeS);
        QCOMPARE(s.finalState(), int(FlightFinalState::Prang));
        QVERIFY_RELATIVE(s.timeToLanding(), fall.timeS, 1e-3);
        QVERIFY_RELATIVE(s.velocityAtLanding(), std::fabs(fall.speedMs), 0.002);
        QCOMPARE(touchdownsM.size(), 1);
        QVERIFY_ABSOLUTE(touchdownsM[0], zoneAbovePadM, 0.01);
    }

    void aCanopySetOnTheApogeeOpensAtTheTop_data()
    {
        QTest::addColumn<double>("zoneAbovePadM");
        QTest::addColumn<double>("stepS");
        for (const double zoneM : {0.0, 30.0, 100.0}) {
            QTest::addRow("zone %g m up, adaptive step", zoneM) << zoneM << 0.0;
            QTest::addRow("zone %g m up, 20 samples/s", zoneM) << zoneM << 0.05;
        }
    }

    // A canopy set to open at the apogee opens where the rocket turns down, whatever the height of
    // the zone: not as it leaves the guide below a zone above the pad.
    void aCanopySetOnTheApogeeOpensAtTheTop()
    {
        QFETCH(double, zoneAbovePadM);
        QFETCH(double, stepS);
        const ThrustCurve curve = motorD().curve();
        FlightBinding binding = zoneBinding(curve, zoneAbovePadM, stepS);
        addApogeeParachute(binding.bodies[0], 0, 0.6, 5);
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        const CSimulation &s = flight.simulation;

        const Top top = straightUpTop(motorD(), kSustainerKg, kCd);
        // At the first step past the top.
        const double stepBoundS = stepS > 0 ? stepS : 0.05;
        QVERIFY2(s.timeToEject() >= top.timeS - 0.005 && s.timeToEject() <= top.timeS + stepBoundS,
                 qPrintable(QStringLiteral("opened at %1 s, the top at %2 s").arg(s.timeToEject()).arg(top.timeS)));
        QVERIFY(s.reachedApogee());
        QVERIFY_RELATIVE(s.altitudeAtApogee() + zoneAbovePadM, top.heightM, 5e-4);
        QVERIFY(s.timeToLanding() > s.timeToEject());
    }

    void aZoneAboveTheTopIsMetWhereTheRocketTurnsDown_data()
    {
        QTest::addColumn<double>("stepS");
        QTest::newRow("adaptive step") << 0.0;
        QTest::newRow("20 samples/s") << 0.05;
    }

    // A zone higher than the rocket climbs: it flies to its top and comes down there.
    void aZoneAboveTheTopIsMetWhereTheRocketTurnsDown()
    {
        QFETCH(double, stepS);
        constexpr double zoneAbovePadM = 400;
        const ThrustCurve curve = motorD().curve();
        Flight flight(zoneBinding(curve, zoneAbovePadM, stepS));
        QVector<double> touchdownsM;
        noteTouchdowns(flight.engine, touchdownsM);
        QCOMPARE(flight.engine.run(1), 0);
        const CSimulation &s = flight.simulation;

        const Top top = straightUpTop(motorD(), kSustainerKg, kCd);
        QVERIFY(top.heightM < zoneAbovePadM);
        QVERIFY(s.reachedApogee());
        QVERIFY_ABSOLUTE(s.timeToApogee(), top.timeS, 0.005);
        QVERIFY_RELATIVE(s.altitudeAtApogee() + zoneAbovePadM, top.heightM, 5e-4);
        QCOMPARE(s.finalState(), int(FlightFinalState::Prang));
        QVERIFY(s.timeToLanding() >= s.timeToApogee());
        QVERIFY(s.timeToLanding() < top.timeS + 0.15);
        QCOMPARE(touchdownsM.size(), 1);
        QVERIFY_ABSOLUTE(touchdownsM[0], top.heightM, 0.1);
    }

    void aZoneAtOrBelowThePadLeavesTheFlightAsItWas_data()
    {
        QTest::addColumn<double>("stepS");
        QTest::newRow("adaptive step") << 0.0;
        QTest::newRow("20 samples/s") << 0.05;
    }

    // Down to its landing the flight is the same whatever the ground below the pad: the same top at
    // the same time, to the last digit of the time.
    void aZoneAtOrBelowThePadLeavesTheFlightAsItWas()
    {
        QFETCH(double, stepS);
        const ThrustCurve curve = motorD().curve();
        const Top top = straightUpTop(motorD(), kSustainerKg, kCd);
        double apogeeAboveSeaM[3] = {};
        double apogeeS[3] = {};
        const double zones[3] = {0, -50, -500};
        for (int i = 0; i < 3; ++i) {
            Flight flight(zoneBinding(curve, zones[i], stepS));
            QCOMPARE(flight.engine.run(1), 0);
            const CSimulation &s = flight.simulation;
            apogeeAboveSeaM[i] = s.altitudeAtApogee() + kSiteAltitudeM + zones[i];
            apogeeS[i] = s.timeToApogee();
            QVERIFY_RELATIVE(apogeeAboveSeaM[i] - kSiteAltitudeM, top.heightM, 5e-4);
            if (zones[i] == 0)
                QVERIFY_RELATIVE(s.timeToLanding(), fallTo(motorD(), kSustainerKg, kCd, 0).timeS, 1e-3);
            QVERIFY(s.timeToLanding() > apogeeS[i]);
        }
        for (int i = 1; i < 3; ++i) {
            QCOMPARE(apogeeS[i], apogeeS[0]);
            QVERIFY_ABSOLUTE(apogeeAboveSeaM[i], apogeeAboveSeaM[0], 1e-9);
        }
    }

    void aDesignLandsOnAZoneAboveItsPad_data()
    {
        QTest::addColumn<double>("zoneAbovePadM");
        QTest::addColumn<double>("samplesPerSecond");
        for (const double zoneM : {30.0, 100.0}) {
            QTest::addRow("zone %g m up, adaptive step", zoneM) << zoneM << 0.0;
            QTest::addRow("zone %g m up, 20 samples/s", zoneM) << zoneM << 20.0;
        }
    }

    // The one-stage design climbs through a zone above its pad, tops out where it does from a zone at
    // the pad, and comes down under its canopy onto the zone.
    void aDesignLandsOnAZoneAboveItsPad()
    {
        QFETCH(double, zoneAbovePadM);
        QFETCH(double, samplesPerSecond);
        double apogeeAboveSeaM[2] = {};
        for (int i = 0; i < 2; ++i) {
            const double zoneM = i == 0 ? 0 : zoneAbovePadM;
            DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
            QVERIFY(flight.loaded);
            QVector<double> touchdownsM;
            noteTouchdowns(*flight.engine, touchdownsM);
            SimulationDefinition &d = flight.simulation->definition();
            setSamplesPerSecond(d, samplesPerSecond);
            d.launchLandingAltitudeM = kSiteAltitudeM + zoneM;
            QCOMPARE(flight.run(), 0);
            const CSimulation &s = *flight.simulation;
            QVERIFY(s.offLaunchGuide());
            QVERIFY(s.reachedApogee());
            apogeeAboveSeaM[i] = s.altitudeAtApogee() + kSiteAltitudeM + zoneM;
            QVERIFY2(s.finalState() == FlightFinalState::DeployedBeforeApogee
                         || s.finalState() == FlightFinalState::DeployedAfterApogee,
                     qPrintable(QString::number(s.finalState())));
            QVERIFY(s.timeToLanding() > s.timeToEject());
            QVERIFY(s.velocityAtLanding() < 10);
            QCOMPARE(touchdownsM.size(), 1);
            QVERIFY_ABSOLUTE(touchdownsM[0], zoneM, 0.01);
        }
        QVERIFY(apogeeAboveSeaM[0] - kSiteAltitudeM > zoneAbovePadM + 50);
        QVERIFY_ABSOLUTE(apogeeAboveSeaM[1], apogeeAboveSeaM[0], 1e-6);
    }

    void aZoneNeverReachedEndsTheFlightAtItsTopAtEveryStep_data()
    {
        QTest::addColumn<double>("samplesPerSecond");
        QTest::newRow("adaptive step") << 0.0;
        QTest::newRow("20 samples/s") << 20.0;
        QTest::newRow("10,000 samples/s") << 10000.0;
    }

    // A zone 500 m above the pad of a rocket that climbs 258.9 m: at every step the flight comes
    // down to the zone's level where the rocket turns down, at its top as the flight on the pad's
    // level finds it (within 0.01 s and 1 cm), as a rocket that never reached its zone: its highest
    // altitude is its top, 241 m below the zone, whose height above the pad it climbed.
    void aZoneNeverReachedEndsTheFlightAtItsTopAtEveryStep()
    {
        QFETCH(double, samplesPerSecond);
        constexpr double zoneAbovePadM = 500;
        static const ZoneFlight onThePad = flyToZone(0, 10000);
        QCOMPARE(onThePad.result, 0);
        QVERIFY(onThePad.apogeeAbovePadM > 250 && onThePad.apogeeAbovePadM < zoneAbovePadM);

        const ZoneFlight flight = flyToZone(zoneAbovePadM, samplesPerSecond);
        QCOMPARE(flight.result, 0);
        QVERIFY(flight.reachedApogee);
        QVERIFY_ABSOLUTE(flight.timeToApogeeS, onThePad.timeToApogeeS, 0.01);
        QVERIFY_ABSOLUTE(flight.timeToLandingS, onThePad.timeToApogeeS, 0.01);
        QVERIFY_ABSOLUTE(flight.apogeeAbovePadM, onThePad.apogeeAbovePadM, 0.01);
        QCOMPARE(flight.touchdownsM.size(), 1);
        QVERIFY_ABSOLUTE(flight.touchdownsM[0], onThePad.apogeeAbovePadM, 0.01);
        QCOMPARE(flight.finalState, int(FlightFinalState::Prang));
        QVERIFY_ABSOLUTE(flight.maxAltitudeM, onThePad.apogeeAbovePadM - zoneAbovePadM, 0.01);
    }
};

ORVEX_TEST(TestLandingZone)
#include "tst_LandingZone.moc"
