#include "common/TestMain.h"
#include "tests/sim6dof/DesignFlight.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QPointF>
#include <QTest>

#include <cmath>
#include <limits>

using namespace designflight;

// Events on a quantity of the flight's state (altitude, pressure, ...) happen where the quantity
// crosses its threshold, not at the end of the step that crossed it.
namespace {

constexpr double kMainAltitudeM = 100;
// Landing points that differ by less than this are the same for the convergence of the step.
constexpr double kLandingNoiseM = 0.002;

// A light rocket on an E motor that opens a drogue at the apogee and its main on the way down by
// the given criterion, in a wind from the west.
FlightBinding dualDeployBinding(const ThrustCurve &curve, const char *mainKinds, const char *mainComparisons,
                                double mainThreshold, double windMs)
{
    FlightBinding binding = stillDayBinding();
    binding.settings.sampleIntervalS = 0;
    binding.settings.calculationFlags = FlightCalculation::RecordSamples;
    binding.bodies[0] = pointMassBody(0.15, 0.5, &curve, motorE());
    binding.bodyCount = 1;
    StageBody &rocket = binding.bodies[0];
    addApogeeParachute(rocket, 0, 0.15, 1);
    RecoveryDevice &main = rocket.recoveryDevices[1];
    main.partSerial = 2;
    main.partType = 0x80;
    main.dragCoefficient = 0.8;
    main.diameterM = 0.6;
    setTrigger(main.trigger, mainKinds, mainComparisons, 0, mainThreshold);
    kernelfixture::setConstantWind(binding.conditions, 270, windMs);
    return binding;
}

// The recorded output step at which the main opened after the drogue: a deployment writes a record
// at once.
const Step *stepAtMainOpening(const QVector<Step> &steps)
{
    for (const Step &step : steps)
        if (step.devicesDeployed == 2)
            return &step;
    return nullptr;
}

// The landing point east and north of the site (m).
QPointF landingOffsetM(const LandingPoint &landing)
{
    const double bearingRad = landing.bearingDeg * M_PI / 180;
    return {landing.distanceM * std::sin(bearingRad), landing.distanceM * std::cos(bearingRad)};
}

double distanceM(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

class TestStateEvents : public QObject
{
    Q_OBJECT
private slots:
    void theMainOpensWhereItsQuantityCrossesTheThreshold_data()
    {
        QTest::addColumn<bool>("byPressure");
        QTest::newRow("altitude below 100 m") << false;
        QTest::newRow("pressure above that of 100 m") << true;
    }

    // Under the drogue the adaptive step grows to a second and more: the main still opens at its
    // threshold, within a centimetre of its height.
    void theMainOpensWhereItsQuantityCrossesTheThreshold()
    {
        QFETCH(bool, byPressure);
        const MotorCurve motor = motorE();
        const ThrustCurve curve = motor.curve();
        // The pressure of the threshold height, from a first flight by altitude.
        double thresholdPa = 0;
        if (byPressure) {
            Flight probe(dualDeployBinding(curve, "ZA+", " < ", kMainAltitudeM, 0));
            QCOMPARE(probe.engine.run(1), 0);
            const Step *opening = stepAtMainOpening(probe.recorder->steps);
            QVERIFY(opening);
            thresholdPa = opening->pressurePa;
        }
        Flight flight(byPressure ? dualDeployBinding(curve, "ZP+", " > ", thresholdPa, 0)
                                 : dualDeployBinding(curve, "ZA+", " < ", kMainAltitudeM, 0));
        QCOMPARE(flight.engine.run(1), 0);
        const Step *opening = stepAtMainOpening(flight.recorder->steps);
        QVERIFY(opening);
        const Step &before = *(opening - 1);
        // Long steps on the way down: a main found at the next step start would open metres low.
        double longestStepS = 0;
        for (int i = 1; i < flight.recorder->steps.size(); ++i)
            longestStepS = std::max(longestStepS, flight.recorder->steps[i].timeS - flight.recorder->steps[i - 1].timeS);
        QVERIFY2(longestStepS > 0.5, qPrintable(QString::number(longestStepS)));
        QVERIFY2(before.altitudeM > kMainAltitudeM, qPrintable(QString::number(before.altitudeM)));
        if (byPressure) {
            QVERIFY2(opening->pressurePa > thresholdPa && opening->pressurePa - thresholdPa < 0.12,
                     qPrintable(QStringLiteral("%1 Pa against %2 Pa").arg(opening->pressurePa, 0, 'f', 4).arg(thresholdPa, 0, 'f', 4)));
        }
        QVERIFY2(opening->altitudeM < kMainAltitudeM + 0.01 && opening->altitudeM > kMainAltitudeM - 0.01,
                 qPrintable(QStringLiteral("opened at %1 m").arg(opening->altitudeM, 0, 'f', 4)));
    }

    // The reference design turned dual-deploy (its canopy opens at 100 m on the way down, a drogue
    // at the apogee) in a 5 m/s wind: its landing point within 0.5 m of the same engine at a fixed
    // 1 ms step at the default tolerance, and closer each time the tolerance tightens (sixteenfold),
    // to within the millimetres that the events' own rounding leaves.
    void theLandingPointConvergesAsTheToleranceTightens()
    {
        DesignFlight flight("single_stage_three_fins.rkt", {{"Motor mount", "OX-D6", 5}});
        QVERIFY(flight.loaded);
        flight.simulation->definition().windTable.speedMs[0] = 5;
        QCOMPARE(flight.run(), 0);
        FlightBinding dualDeploy = flight.engine->binding();
        StageBody &rocket = dualDeploy.bodies[0];
        RecoveryDevice &main = rocket.recoveryDevices[0];
        QVERIFY(main.partSerial != 0 && rocket.recoveryDevices[1].partSerial == 0);
        setTrigger(main.trigger, "ZA+", " < ", 0, kMainAltitudeM);
        addApogeeParachute(rocket, 1, 0.15, main.partSerial + 1000);
        // The landing point of a flight; false when it did not land or the main opened off 100 m.
        const auto fly = [&](double stepS, double toleranceFactor, QPointF &landing) {
            FlightBinding binding = dualDeploy;
            binding.settings.sampleIntervalS = stepS;
            binding.settings.stepTolerance.velocityMs *= toleranceFactor;
            binding.settings.stepTolerance.rateRadS *= toleranceFactor;
            flight.engine->bind(flight.simulation.get(), binding);
            flight.recorder->steps.clear();
            if (flight.engine->run(1) != 0 || !flight.engine->landingPoint(0).landed)
                return false;
            const Step *opening = stepAtMainOpening(flight.recorder->steps);
            landing = landingOffsetM(flight.engine->landingPoint(0));
            return opening && std::fabs(opening->altitudeM - kMainAltitudeM) < 0.01;
        };
        QPointF expected;
        QVERIFY(fly(0.001, 1, expected));
        QVERIFY2(expected.x() > 100, qPrintable(QString::number(expected.x())));

        double previousMissM = std::numeric_limits<double>::infinity();
        for (const double factor : {4096.0, 256.0, 16.0, 1.0, 1.0 / 16}) {
            QPointF landing;
            QVERIFY2(fly(0, factor, landing), qPrintable(QStringLiteral("tolerance × %1").arg(factor)));
            const double missM = distanceM(landing, expected);
            qDebug("tolerance × %g: %d steps, %.4f m from the fixed step", factor, flight.engine->flightSteps(), missM);
            QVERIFY2(missM <= previousMissM + kLandingNoiseM,
                     qPrintable(QStringLiteral("%1 m after %2 m").arg(missM).arg(previousMissM)));
            if (factor == 1.0)
                QVERIFY2(missM < 0.5, qPrintable(QString::number(missM)));
            previousMissM = missM;
        }
    }
};

ORVEX_TEST(TestStateEvents)
#include "tst_StateEvents.moc"
