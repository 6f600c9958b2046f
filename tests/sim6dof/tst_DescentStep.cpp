#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "tests/sim6dof/DesignFlight.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

#include <cmath>

using namespace designflight;

// The descent under a canopy flown with the adaptive step against the terminal-velocity closed
// form and against a fine fixed step.
namespace {

constexpr double kGasConstant = 287.05287; // J/(kg·K), dry air
constexpr double kGravityMs2 = 9.797;      // at 35° latitude, 1 km up
constexpr double kLapseRateKM = 0.0065;
constexpr double kLongestStepS = 0.1;

struct Descent
{
    double deployTimeS = 0;
    double deployAltitudeM = 0;
    double deployRangeM = 0;
    double landingTimeS = 0;
    double landingRangeM = 0;
    double massKg = 0;
    double deployAirspeedMs = 0;
    QVector<Step> steps;
};

Descent flyDescent(DesignFlight &flight, bool adaptive, double windMs, double canopyMm)
{
    CRocketPartList devices;
    CRocket &rocket = flight.document.rocket();
    rocket.collectPartsToList(rocket.stage3Parts(), devices, PartSelection::RecoveryDevices);
    for (CRocketPart *device : qAsConst(devices))
        if (auto *parachute = dynamic_cast<CParachute *>(device))
            parachute->setDia(canopyMm);
    SimulationDefinition &d = flight.simulation->definition();
    d.windTable.speedMs[0] = windMs;
    d.launchHumidityPercent = 0;
    d.calcResolution = adaptive;
    d.samplesPerSecond = 1000;
    Descent descent;
    if (flight.run() != 0)
        return descent;
    for (const CSimulationEvent *event : qAsConst(flight.simulation->simulationEvents())) {
        if (!event->hasDeployed())
            continue;
        descent.deployTimeS = event->deployedAtTime();
        descent.deployAltitudeM = event->deployedAtAltitude();
        descent.deployRangeM = event->deployedAtRange();
        descent.deployAirspeedMs = event->deployedAtVelocity();
    }
    descent.landingTimeS = flight.simulation->timeToLanding();
    descent.landingRangeM = flight.simulation->rangeAtLanding();
    descent.steps = flight.recorder->steps;
    if (!descent.steps.isEmpty())
        descent.massKg = descent.steps.last().massKg;
    return descent;
}

// Where and when a rocket of the E motor lands under a 400 mm canopy opened at its apogee, launched
// straight up from a site at siteLatitudeDeg into a 10 m/s wind from fromDeg.
struct CanopyLanding
{
    LandingPoint point;
    double timeS = 0;
};

CanopyLanding landUnderCanopy(double siteLatitudeDeg, double fromDeg)
{
    const ThrustCurve curve = motorE().curve();
    FlightBinding binding = stillDayBinding();
    binding.conditions.latitudeDeg = siteLatitudeDeg;
    binding.settings.sampleIntervalS = 0;
    kernelfixture::setConstantWind(binding.conditions, fromDeg, 10);
    binding.bodies[0] = pointMassBody(0.116, 0.5, &curve, motorE());
    addApogeeParachute(binding.bodies[0], 0, 0.4, 11);
    binding.bodyCount = 1;
    Flight flight(binding);
    if (flight.engine.run(1) != 0)
        return {};
    return {flight.recorder->flights[0].landings[0], flight.simulation.timeToLanding()};
}

// Air density of the site's air (barometer, temperature) at a height above it, with the standard
// lapse rate.
double densityAt(double heightM, double pressurePa, double temperatureK)
{
    const double exponent = kGravityMs2 / (kGasConstant * kLapseRateKM) - 1;
    return pressurePa / (kGasConstant * temperatureK) * std::pow(1 - kLapseRateKM * heightM / temperatureK, exponent);
}

// Time to sink from the height at terminal velocity v_t = sqrt(2mg/(ρ·Cd·A)) (midpoint rule).
double terminalDescentTimeS(double heightM, double massKg, double dragAreaM2, double pressurePa, double temperatureK)
{
    const int slices = 1000;
    double timeS = 0;
    for (int i = 0; i < slices; ++i) {
        const double h = heightM * (i + 0.5) / slices;
        const double rho = densityAt(h, pressurePa, temperatureK);
        timeS += heightM / slices / std::sqrt(2 * massKg * kGravityMs2 / (rho * dragAreaM2));
    }
    return timeS;
}

} // namespace

class TestDescentStep : public QObject
{
    Q_OBJECT

    // Once the canopy has settled, the body sinks at the terminal velocity of the air it is in and
    // moves sideways with the wind: from there to the ground it drifts wind × the closed-form time.
    static void verifySettledDrift(const Descent &descent, double windMs, double terminalMs, double dragAreaM2,
                                   double stepS, double pressurePa, double temperatureK)
    {
        // The horizontal airspeed decays at g·|v_air|/v_t² or faster, at least g/(2·v_t) once the body
        // sinks at v_t/2 or more (within v_t/g of the opening): 12·v_t/g later at most e^-5 of the
        // airspeed at the opening is left, and it adds at most 2·v_t/g times that to the drift.
        const double settleS = 12 * terminalMs / kGravityMs2;
        const Step *settled = nullptr;
        for (const Step &step : descent.steps)
            if (!settled && step.timeS >= descent.deployTimeS + settleS)
                settled = &step;
        QVERIFY(settled);
        const Step &landed = descent.steps.last();
        QVERIFY(landed.timeS - settled->timeS > 20);
        const double sinkS =
            terminalDescentTimeS(settled->altitudeM, descent.massKg, dragAreaM2, pressurePa, temperatureK);
        // The weight points to the earth's centre: the canopy sinks along that line.
        const Vector3 up = vectorScaledTo(settled->positionM, 1);
        const Vector3 east = vectorScaledTo(vectorCross({0, 0, 1}, settled->positionM), 1);
        const Vector3 moved = landed.positionM - settled->positionM;
        const Vector3 horizontal = moved - up * vectorDot(moved, up);
        // The wind blows from the west: the drift points east.
        const Vector3 miss = horizontal - east * (windMs * sinkS);
        // The ground is found up to two steps late; the air and gravity models differ by a few parts
        // in a thousand; the transient above.
        const double toleranceM = windMs * (2 * stepS + 0.005 * sinkS)
                                  + descent.deployAirspeedMs * std::exp(-5.0) * 2 * terminalMs / kGravityMs2
                                  + 0.01;
        QVERIFY2(vectorLength(miss) < toleranceM,
                 qPrintable(QStringLiteral("drifted %1 m east, %2 m north-south in %3 s; wind × %4 s gives %5 m")
                                .arg(vectorDot(horizontal, east))
                                .arg(vectorLength(horizontal - east * vectorDot(horizontal, east)))
                                .arg(landed.timeS - settled->timeS)
                                .arg(sinkS)
                                .arg(windMs * sinkS)));
    }

private slots:
    void descentAgreesWithTerminalVelocityAndAFineStep_data()
    {
        QTest::addColumn<double>("windMs");
        QTest::addColumn<double>("canopyMm");
        QTest::newRow("450 mm canopy, calm") << 0.0 << 450.0;
        QTest::newRow("250 mm canopy, calm") << 0.0 << 250.0;
        QTest::newRow("450 mm canopy, breeze") << 3.0 << 450.0;
        QTest::newRow("250 mm canopy, strong breeze") << 6.0 << 250.0;
    }

    void descentAgreesWithTerminalVelocityAndAFineStep()
    {
        QFETCH(double, windMs);
        QFETCH(double, canopyMm);
        const double pressurePa = 680 * 133.322387415;
        const double temperatureK = 288.15;
        Descent descents[2];
        double residualS[2] = {};
        for (const bool adaptive : {true, false}) {
            DesignFlight flight("single_stage_three_fins.rkt", {{"Motor mount", "OX-D6", 5}});
            QVERIFY(flight.loaded);
            const Descent descent = flyDescent(flight, adaptive, windMs, canopyMm);
            QVERIFY(descent.deployAltitudeM > 50);
            QVERIFY(descent.massKg > 0);
            QVERIFY(descent.landingTimeS > descent.deployTimeS);

            double dragAreaM2 = 0;
            CRocketPartList devices;
            CRocket &rocket = flight.document.rocket();
            rocket.collectPartsToList(rocket.stage3Parts(), devices, PartSelection::RecoveryDevices);
            for (CRocketPart *part : qAsConst(devices))
                if (auto *parachute = dynamic_cast<CParachute *>(part))
                    dragAreaM2 = parachute->dragCoefficient() * parachute->dragArea();
            QVERIFY(dragAreaM2 > 0);
            const double expectedS =
                terminalDescentTimeS(descent.deployAltitudeM, descent.massKg, dragAreaM2, pressurePa, temperatureK);
            const double terminalMs = std::sqrt(2 * descent.massKg * kGravityMs2
                                                / (densityAt(0, pressurePa, temperatureK) * dragAreaM2));
            // Opening at rest or falling slower than v_t costs at most (v_t/g)·ln 2 against a
            // descent at v_t all the way; a sideways airspeed at the opening does not slow the sink.
            // The ground is found up to two steps late; the air and gravity models differ by a few
            // parts in a thousand.
            const double step = adaptive ? kLongestStepS : 0.001;
            const double toleranceS = terminalMs / kGravityMs2 * std::log(2.0) + 2 * step + 0.005 * expectedS;
            const double flownS = descent.landingTimeS - descent.deployTimeS;
            verifySettledDrift(descent, windMs, terminalMs, dragAreaM2, step, pressurePa, temperatureK);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(std::fabs(flownS - expectedS) < toleranceS,
                     qPrintable(QStringLiteral("%1: descent %2 s, terminal velocity gives %3 s")
                                    .arg(adaptive ? "adaptive" : "fixed")
                                    .arg(flownS)
                                    .arg(expectedS)));
            descents[adaptive ? 0 : 1] = descent;
            residualS[adaptive ? 0 : 1] = flownS - expectedS;
        }
        // Both steps fly the same descent: what is left after the closed form agrees within two long
        // steps, and the landing points within the drift of those steps plus the deployment points'
        // own distance.
        QVERIFY2(std::fabs(residualS[0] - residualS[1]) < 2 * kLongestStepS + 0.002,
                 qPrintable(QStringLiteral("adaptive %1 s, fixed %2 s past the closed form")
                                .arg(residualS[0])
                                .arg(residualS[1])));
        const Descent &a = descents[0];
        const Descent &f = descents[1];
        const double driftToleranceM = std::fabs(a.deployRangeM - f.deployRangeM)
                                       + windMs * (std::fabs((a.landingTimeS - a.deployTimeS)
                                                             - (f.landingTimeS - f.deployTimeS))
                                                   + 2 * kLongestStepS)
                                       + 0.5;
        QVERIFY2(std::fabs(a.landingRangeM - f.landingRangeM) < driftToleranceM,
                 qPrintable(QStringLiteral("adaptive lands %1 m out, fixed %2 m (tolerance %3 m)")
                                .arg(a.landingRangeM)
                                .arg(f.landingRangeM)
                                .arg(driftToleranceM)));
    }

    // A canopy that the wind carries across a pole drifts on to the far side as it would anywhere
    // else: it comes down when and as far from the site as it does from a site at 35 degrees.
    void aDriftAcrossAPoleGoesOnToTheFarSide_data()
    {
        kernelfixture::addSitesBesideThePoles();
    }
    void aDriftAcrossAPoleGoesOnToTheFarSide()
    {
        QFETCH(double, siteLatitudeDeg);
        QFETCH(double, fromDeg);
        const CanopyLanding pole = landUnderCanopy(siteLatitudeDeg, fromDeg);
        const CanopyLanding midLatitude = landUnderCanopy(siteLatitudeDeg > 0 ? 35 : -35, fromDeg);
        QVERIFY(pole.point.landed && midLatitude.point.landed);
        // Farther than the pole is from the site.
        QVERIFY2(midLatitude.point.distanceM > 300, qPrintable(QString::number(midLatitude.point.distanceM)));
        QVERIFY_RELATIVE(pole.timeS, midLatitude.timeS, 0.01);
        QVERIFY_RELATIVE(pole.point.distanceM, midLatitude.point.distanceM, 0.02);
        QVERIFY(std::fabs(pole.point.latitudeDeg) < 90);
        QVERIFY2(std::fabs(std::remainder(pole.point.longitudeDeg - (kLongitudeDeg + 180), 360)) < 1,
                 qPrintable(QString::number(pole.point.longitudeDeg)));
    }
};

ORVEX_TEST(TestDescentStep)
#include "tst_DescentStep.moc"
