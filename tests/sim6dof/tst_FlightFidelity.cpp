#include "common/TestMain.h"
#include "simulation/OptimalMassSimulation.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QTest>

#include <cmath>

using namespace designflight;

// Reference designs flown the way the program flies them: the adaptive time step against a fixed
// fine one.
class TestFlightFidelity : public QObject
{
    Q_OBJECT

private slots:
    void adaptiveStepAgreesWithAFineFixedStep_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<double>("windMs");
        QTest::newRow("three fins, calm") << "single_stage_three_fins.rkt" << 0.0;
        QTest::newRow("three fins, breeze") << "single_stage_three_fins.rkt" << 3.0;
        QTest::newRow("custom fins, breeze") << "custom_fins_tab.rkt" << 3.0;
    }

    // The same flight with the adaptive step and with a fixed step of 0.5 ms: one integration of
    // one rocket, so both must land within 1 % of each other.
    void adaptiveStepAgreesWithAFineFixedStep()
    {
        QFETCH(QString, design);
        QFETCH(double, windMs);
        double apogeeM[2] = {};
        for (const bool adaptive : {true, false}) {
            DesignFlight flight(design, {{"Motor mount", "OX-D6", -2}});
            QVERIFY(flight.loaded);
            SimulationDefinition &d = flight.simulation->definition();
            d.windTable.speedMs[0] = windMs;
            d.calcResolution = adaptive;
            d.samplesPerSecond = 2000;
            QCOMPARE(flight.run(), 0);
            apogeeM[adaptive ? 0 : 1] = flight.simulation->altitudeAtApogee();
        }
        QVERIFY(apogeeM[1] > 50);
        QVERIFY2(std::fabs(apogeeM[0] - apogeeM[1]) < 0.01 * apogeeM[1],
                 qPrintable(QStringLiteral("adaptive %1 m, fixed %2 m").arg(apogeeM[0]).arg(apogeeM[1])));
    }

    void apogeeIsSmoothInTheRocketMass_data()
    {
        QTest::addColumn<QString>("design");
        QTest::newRow("three fins") << "single_stage_three_fins.rkt";
        QTest::newRow("custom fins") << "custom_fins_tab.rkt";
    }

    // In a 3 m/s breeze with the adaptive step, sustainer masses 1 g apart around the design's own:
    // a gram of some 60 g moves the apogee of these rockets by well under 1 % (about 0.3 %), so no
    // neighbouring pair may differ by more than 1 %.
    void apogeeIsSmoothInTheRocketMass()
    {
        QFETCH(QString, design);
        DesignFlight flight(design, {{"Motor mount", "OX-D6", 5}});
        QVERIFY(flight.loaded);
        flight.simulation->definition().calcResolution = true;
        const auto context = [&flight](CSimulation &simulation) {
            return SimulationRunContext{&simulation, &flight.document.rocket(), flight.design.engineDatabase()};
        };
        OptimalMassSimulation probe(*flight.simulation);
        QCOMPARE(probe.runMassSweep(context(probe), 0, 0, 1), 0);
        const double startKg = probe.startMass();
        QVERIFY(startKg > 0.01);
        double previousM = -1;
        for (int grams = -8; grams <= 8; ++grams) {
            const double massKg = startKg + grams * 0.001;
            OptimalMassSimulation one(*flight.simulation);
            QCOMPARE(one.runMassSweep(context(one), massKg, massKg, 1), 0);
            const double apogeeM = one.bestAltitude();
            QVERIFY(apogeeM > 50);
            if (previousM > 0) {
                QVERIFY2(std::fabs(apogeeM - previousM) < 0.01 * previousM,
                         qPrintable(QStringLiteral("%1 kg: apogee %2 m after %3 m").arg(massKg).arg(apogeeM).arg(previousM)));
            }
            previousM = apogeeM;
        }
    }
};

ORVEX_TEST(TestFlightFidelity)
#include "tst_FlightFidelity.moc"
