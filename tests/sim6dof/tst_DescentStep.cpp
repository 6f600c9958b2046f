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

// The opening of the canopy and the landing of a body under it, from the samples of every step.
struct Sink
{
    double heightM = 0;      // above the site at the opening
    double verticalMs = 0;   // at the opening
    double massKg = 0;
    double descentS = 0;     // from the opening to the ground
};

// The E-motor rocket of landUnderCanopy, launched straight up from a site at siteLatitudeDeg in a wind
// of windMs from fromDeg, under its canopy from the apogee to the ground; every step of the adaptive
// step sampled.
Sink sinkUnderCanopy(double siteLatitudeDeg, double fromDeg, double windMs)
{
    const ThrustCurve curve = motorE().curve();
    FlightBinding binding = stillDayBinding();
    binding.conditions.latitudeDeg = siteLatitudeDeg;
    binding.settings.sampleIntervalS = 0;
    binding.settings.outputAtMaxRes = true;
    binding.settings.calculationFlags = FlightCalculation::RecordSamples;
    kernelfixture::setConstantWind(binding.conditions, fromDeg, windMs);
    binding.bodies[0] = pointMassBody(0.116, 0.5, &curve, motorE());
    addApogeeParachute(binding.bodies[0], 0, 0.4, 11);
    binding.bodyCount = 1;
    Flight flight(binding);
    Sink sink;
    if (flight.engine.run(1) != 0)
        return sink;
    const QVector<Step> &steps = flight.recorder->steps;
    for (int i = 1; i < steps.size(); ++i) {
        if (steps[i].devicesDeployed == 0)
            continue;
        sink.heightM = steps[i].altitudeM;
        sink.verticalMs = (steps[i].altitudeM - steps[i - 1].altitudeM) / (steps[i].timeS - steps[i - 1].timeS);
        sink.massKg = steps[i].massKg;
        sink.descentS = flight.simulation.timeToLanding() - steps[i].timeS;
        break;
    }
    return sink;
}

// WGS-84 normal gravity (Somigliana) at a latitude, less the free-air gradient at a height.
double normalGravityMs2(double latitudeDeg, double heightM)
{
    const double s2 = std::pow(std::sin(latitudeDeg * M_PI / 180), 2);
    return 9.7803253359 * (1 + 0.00193185265241 * s2) / std::sqrt(1 - 0.00669437999013 * s2) - 3.086e-6 * heightM;
}

// The time to sink from a height above the site to the ground under a drag area in still air, by
// fourth-order Runge-Kutta in one dimension: the weight against ½·ρ·Cd·A·w·|w| of the vertical speed w,
// in the standard air above the site.
double referenceSinkS(const Sink &sink, double dragAreaM2, double latitudeDeg)
{
    struct State
    {
        double h, w;
    };
    const auto rates = [&](const State &x) {
        const double rho = standardDensityKgM3(kSiteAltitudeM + x.h);
        const double g = normalGravityMs2(latitudeDeg, kSiteAltitudeM + x.h);
        return State{x.w, -g - 0.5 * rho * dragAreaM2 * x.w * std::fabs(x.w) / sink.massKg};
    };
    const double dt = 0.001;
    State x{sink.heightM, sink.verticalMs};
    double t = 0;
    while (x.h > 0) {
        const State k1 = rates(x);
        const State k2 = rates({x.h + dt / 2 * k1.h, x.w + dt / 2 * k1.w});
        const State k3 = rates({x.h + dt / 2 * k2.h, x.w + dt / 2 * k2.w});
        const State k4 = rates({x.h + dt * k3.h, x.w + dt * k3.w});
        const State next{x.h + dt / 6 * (k1.h + 2 * k2.h + 2 * k3.h + k4.h),
                         x.w + dt / 6 * (k1.w + 2 * k2.w + 2 * k3.w + k4.w)};
        if (next.h <= 0)
            return t + dt * x.h / (x.h - next.h);
        x = next;
        t += dt;
    }
    return t;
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

    // Under a canopy the body sinks as in still air, however fast the air flows past it sideways: the
    // drag along the vertical comes from the vertical airspeed alone. Against a one-dimensional
    // integration of the sink from the opening, a flight in a 20 m/s wind is left with what a calm one
    // is, within 10 ms, near a pole too; a vertical drag that counted the sideways airspeed, which is
    // most of the wind at the opening, would slow the windy sink by about 60 ms. The air and gravity
    // models, which the reference shares with neither flight, cancel.
    void aSidewaysAirflowDoesNotSlowTheSink_data()
    {
        QTest::addColumn<double>("siteLatitudeDeg");
        QTest::addColumn<double>("fromDeg");
        QTest::newRow("at 35 degrees") << 35.0 << 270.0;
        QTest::newRow("north pole") << 89.999 << 180.0;
        QTest::newRow("south pole") << -89.999 << 0.0;
    }
    void aSidewaysAirflowDoesNotSlowTheSink()
    {
        QFETCH(double, siteLatitudeDeg);
        QFETCH(double, fromDeg);
        const double dragAreaM2 = 0.8 * M_PI * 0.4 * 0.4 / 4;
        double residualS[2] = {};
        for (const bool windy : {false, true}) {
            const Sink sink = sinkUnderCanopy(siteLatitudeDeg, fromDeg, windy ? 20 : 0);
            QVERIFY2(sink.heightM > 50 && sink.descentS > 10, qPrintable(QString::number(sink.heightM)));
            residualS[windy] = sink.descentS - referenceSinkS(sink, dragAreaM2, siteLatitudeDeg);
        }
        QVERIFY2(std::fabs(residualS[1] - residualS[0]) < 0.01,
                 qPrintable(QStringLiteral("in the wind %1 s, in still air %2 s past the reference")
                                .arg(residualS[1])
                                .arg(residualS[0])));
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
