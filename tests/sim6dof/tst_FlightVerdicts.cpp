#include "common/TestMain.h"
#include "simulation/CSimulation.h"
#include "tests/sim6dof/FlightFixtures.h"

#include <QTest>

#include <cmath>

using namespace flightfixture;

namespace {

// The verdicts' limits: a deployment below 50 mph is safe; an apogee farther from the site than
// its height over 2.7474 (about 20 degrees off the vertical) has weather-cocked.
constexpr double kSafeDeploymentMs = 22.352;
constexpr double kWeatherCockingFactor = 2.7474;
// Offset of the cases from a limit: half of the 1 % by which a changed limit must be caught.
constexpr double kMargin = 0.005;

// Central gravity at the site (equator, 1000 m above the ellipsoid), which a body without drag
// feels over its whole flight.
double siteGravityMs2()
{
    const double radiusM = 6378137.0 + kSiteAltitudeM;
    return 3.986004418e14 / (radiusM * radiusM);
}

// A body without motor, drag or normal force, thrown at speedMs from the site on the equator,
// eastward and fromVerticalDeg off the vertical: a parabola under the site's gravity.
FlightBinding throwBinding(double speedMs, double fromVerticalDeg)
{
    FlightBinding binding = stillDayBinding();
    binding.conditions.latitudeDeg = 0;
    binding.conditions.guideLengthM = 0;
    binding.conditions.guideAzimuthDeg = 90;
    binding.conditions.guideElevationDeg = fromVerticalDeg;
    binding.conditions.startVelocityMs = speedMs;
    binding.bodies[0] = pointMassBody(0.2, 0, nullptr, motorE());
    binding.bodyCount = 1;
    binding.settings.calculationFlags = FlightCalculation::EndAtApogee;
    return binding;
}

// A parachute that opens once the flight time has passed afterS.
void addTimedParachute(FlightBinding &binding, double afterS)
{
    RecoveryDevice &device = binding.bodies[0].recoveryDevices[0];
    device.partSerial = 5;
    device.partType = 0x80;
    device.dragCoefficient = 0.8;
    device.diameterM = 0.3;
    setTrigger(device.trigger, "T++", ">  ", afterS);
}

// The flight time at which a body thrown straight up at speedMs moves at deploySpeedMs, less the
// one 1 ms step by which a time trigger fires after its time.
double timeAtSpeedS(double speedMs, double deploySpeedMs)
{
    return (speedMs - deploySpeedMs) / siteGravityMs2() - 0.001;
}

} // namespace

class TestFlightVerdicts : public QObject
{
    Q_OBJECT

private slots:
    void deploymentSpeed_data()
    {
        QTest::addColumn<double>("deploySpeedMs");
        QTest::addColumn<int>("verdict");
        QTest::newRow("slow") << 10.0 << 1;
        QTest::newRow("just below the limit") << kSafeDeploymentMs * (1 - kMargin) << 1;
        QTest::newRow("just above the limit") << kSafeDeploymentMs * (1 + kMargin) << 2;
        QTest::newRow("fast") << 35.0 << 2;
    }

    void deploymentSpeed()
    {
        QFETCH(double, deploySpeedMs);
        QFETCH(int, verdict);
        const double speedMs = 40;
        FlightBinding binding = throwBinding(speedMs, 0);
        const double deployAfterS = timeAtSpeedS(speedMs, deploySpeedMs);
        addTimedParachute(binding, deployAfterS);
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);
        // The canopy opened one step after its time, at the speed the case asks for.
        QVERIFY2(std::fabs(flight.simulation.timeToEject() - (deployAfterS + 0.001)) <= 0.0015,
                 qPrintable(QString::number(flight.simulation.timeToEject())));
        QCOMPARE(flight.simulation.velocityDeploySafe(), verdict);
    }

    void weatherCocking_data()
    {
        QTest::addColumn<double>("fromVerticalDeg");
        QTest::addColumn<int>("verdict");
        // Without drag the apogee of a throw at b off the vertical lies 2·tan b of its height from
        // the site: weather-cocked when 2·tan b > 1/2.7474.
        const double limitTan = 1 / (2 * kWeatherCockingFactor);
        const double toDeg = 180 / M_PI;
        QTest::newRow("straight up") << 0.0 << 1;
        QTest::newRow("just inside") << std::atan(limitTan * (1 - kMargin)) * toDeg << 1;
        QTest::newRow("just outside") << std::atan(limitTan * (1 + kMargin)) * toDeg << 2;
        QTest::newRow("far off") << 30.0 << 2;
    }

    void weatherCocking()
    {
        QFETCH(double, fromVerticalDeg);
        QFETCH(int, verdict);
        const double speedMs = 100;
        Flight flight(throwBinding(speedMs, fromVerticalDeg));
        QCOMPARE(flight.engine.run(1), 0);
        QVERIFY(flight.simulation.reachedApogee());
        // The parabola's apogee height, to check that the flight is the one the case means.
        const double cosine = std::cos(fromVerticalDeg * M_PI / 180);
        const double heightM = speedMs * speedMs * cosine * cosine / (2 * siteGravityMs2());
        QVERIFY2(std::fabs(flight.simulation.altitudeAtApogee() - heightM) < 1e-3 * heightM,
                 qPrintable(QString::number(flight.simulation.altitudeAtApogee())));
        QCOMPARE(flight.simulation.weatherCocking(), verdict);
    }

    void ninetyDegreeDanger_data()
    {
        QTest::addColumn<double>("fromVerticalDeg");
        QTest::addColumn<double>("deploySpeedMs"); // straight up; 0: no parachute
        QTest::addColumn<double>("safeGuideSpeedMs");
        QTest::addColumn<bool>("trueIndex");
        QTest::addColumn<double>("staticMarginCal");
        QTest::addColumn<bool>("danger");
        // The throw leaves its guide at 40 m/s.
        QTest::newRow("every verdict safe") << 0.0 << 10.0 << 13.411 << false << 1.0 << true;
        QTest::newRow("a static margin of 0") << 0.0 << 10.0 << 13.411 << false << 0.0 << true;
        QTest::newRow("an unstable rocket") << 0.0 << 10.0 << 13.411 << false << -0.01 << false;
        QTest::newRow("weather-cocked") << 30.0 << 10.0 << 13.411 << false << 1.0 << false;
        QTest::newRow("too slow off the guide") << 0.0 << 10.0 << 41.0 << false << 1.0 << false;
        QTest::newRow("the true index") << 0.0 << 10.0 << 13.411 << true << 1.0 << false;
        QTest::newRow("a fast deployment") << 0.0 << 30.0 << 13.411 << false << 1.0 << false;
        QTest::newRow("no deployment") << 0.0 << 0.0 << 13.411 << false << 1.0 << false;
    }

    void ninetyDegreeDanger()
    {
        QFETCH(double, fromVerticalDeg);
        QFETCH(double, deploySpeedMs);
        QFETCH(double, safeGuideSpeedMs);
        QFETCH(bool, trueIndex);
        QFETCH(double, staticMarginCal);
        QFETCH(bool, danger);
        const double speedMs = 40;
        FlightBinding binding = throwBinding(speedMs, fromVerticalDeg);
        binding.settings.minimumStableVelocityMs = safeGuideSpeedMs;
        // Off the vertical the canopy opens near the apogee, where the throw moves slowest.
        if (fromVerticalDeg != 0)
            addTimedParachute(binding, 0.9 * speedMs * std::cos(fromVerticalDeg * M_PI / 180) / siteGravityMs2());
        else if (deploySpeedMs > 0)
            addTimedParachute(binding, timeAtSpeedS(speedMs, deploySpeedMs));
        Flight flight(binding);
        flight.simulation.setTrueIndex(trueIndex);
        flight.simulation.setSM0(staticMarginCal);
        QCOMPARE(flight.engine.run(1), 0);
        QCOMPARE(flight.simulation.ninetyDegDanger(), danger);
    }
};

ORVEX_TEST(TestFlightVerdicts)
#include "tst_FlightVerdicts.moc"
