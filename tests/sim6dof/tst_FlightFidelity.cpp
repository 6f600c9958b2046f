#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "simulation/CSimulationAeroServer.h"
#include "simulation/OptimalMassSimulation.h"
#include "tests/sim6dof/DesignFlight.h"
#include "tests/sim6dof/FlightFixtures.h"

#include <QHash>
#include <QTest>

#include <cmath>

using namespace designflight;

// Reference designs flown the way the program flies them (CSimulation::run with the six-degree-of-
// freedom engine and the design's own calculated drag), checked against a point-mass integration
// written here, and the adaptive time step against a fixed fine one.
namespace {

constexpr double kGasConstant = 287.05287; // J/(kg·K), dry air
using flightfixture::kStandardGravity;
constexpr double kEarthRadiusM = 6356766;

struct Air
{
    double densityKgM3;
    double speedOfSoundMs;
};

// The troposphere of the 1976 standard (−6.5 K per km of geopotential height) through a site's
// temperature and pressure at its altitude, at a geometric altitude above sea level (m).
struct Troposphere
{
    double siteAltitudeM = 0;
    double temperatureK = 288.15;
    double pressurePa = 101325;

    Air at(double altitudeM) const
    {
        const auto geopotential = [](double z) { return kEarthRadiusM * z / (kEarthRadiusM + z); };
        const double temperature = temperatureK - 0.0065 * (geopotential(altitudeM) - geopotential(siteAltitudeM));
        const double pressure =
            pressurePa * std::pow(temperature / temperatureK, kStandardGravity / (kGasConstant * 0.0065));
        return {pressure / (kGasConstant * temperature), std::sqrt(1.4 * kGasConstant * temperature)};
    }
};

double interpolate(const QVector<double> &x, const QVector<double> &y, double at)
{
    if (x.isEmpty() || at <= x.first())
        return y.isEmpty() ? 0 : y.first();
    for (int i = 1; i < x.size(); ++i) {
        if (at <= x[i])
            return y[i - 1] + (y[i] - y[i - 1]) * (at - x[i - 1]) / (x[i] - x[i - 1]);
    }
    return y.last();
}

struct PointMassFlight
{
    double apogeeM = 0;
    double timeToApogeeS = 0;
    double maxSpeedMs = 0;
};

// 1-D vertical flight by fourth-order Runge-Kutta: thrust from the motor's points (from 0 N at
// ignition), mass falling linearly with the burnt impulse, constant gravity, drag ½ρv²·Cd(M)·A.
struct PointMassRocket
{
    QVector<double> thrustTimeS{0};
    QVector<double> thrustN{0};
    double liftoffMassKg = 0;
    double propellantMassKg = 0;
    double totalImpulseNs = 0;
    double referenceAreaM2 = 0;
    QVector<double> cdMach;
    QVector<double> cd;
    double siteAltitudeM = 0;
    Troposphere air; // the standard's at sea level without a barometer

    double thrustAt(double t) const { return t > thrustTimeS.last() ? 0 : interpolate(thrustTimeS, thrustN, t); }

    // State: height above the pad, vertical speed, burnt impulse.
    void rates(double t, const double (&y)[3], double (&dy)[3]) const
    {
        const double thrust = thrustAt(t);
        const double massKg = liftoffMassKg - propellantMassKg * std::min(y[2] / totalImpulseNs, 1.0);
        const Air air = this->air.at(siteAltitudeM + y[0]);
        const double cdNow = interpolate(cdMach, cd, std::fabs(y[1]) / air.speedOfSoundMs);
        const double dragN = 0.5 * air.densityKgM3 * y[1] * std::fabs(y[1]) * cdNow * referenceAreaM2;
        dy[0] = y[1];
        dy[1] = (thrust - dragN) / massKg - kStandardGravity;
        dy[2] = thrust;
    }

    PointMassFlight fly() const
    {
        const double dt = 1e-4;
        double t = 0;
        double y[3] = {0, 0, 0};
        PointMassFlight result;
        for (;;) {
            double k[4][3];
            double tmp[3];
            rates(t, y, k[0]);
            for (int i = 0; i < 3; ++i)
                tmp[i] = y[i] + dt / 2 * k[0][i];
            rates(t + dt / 2, tmp, k[1]);
            for (int i = 0; i < 3; ++i)
                tmp[i] = y[i] + dt / 2 * k[1][i];
            rates(t + dt / 2, tmp, k[2]);
            for (int i = 0; i < 3; ++i)
                tmp[i] = y[i] + dt * k[2][i];
            rates(t + dt, tmp, k[3]);
            const double previousSpeed = y[1];
            for (int i = 0; i < 3; ++i)
                y[i] += dt / 6 * (k[0][i] + 2 * k[1][i] + 2 * k[2][i] + k[3][i]);
            // On the pad until the thrust beats the weight.
            if (y[0] < 0) {
                y[0] = 0;
                y[1] = std::max(y[1], 0.0);
            }
            t += dt;
            result.maxSpeedMs = std::max(result.maxSpeedMs, y[1]);
            if (previousSpeed > 0 && y[1] <= 0) {
                result.apogeeM = y[0];
                result.timeToApogeeS = t;
                return result;
            }
            if (t > 600)
                return result;
        }
    }
};

// The design's calculated coefficients, no wind, a vertical guide, the site's barometer and
// temperature (a barometer of 0 means the standard atmosphere).
void flyCalculatedInCalm(DesignFlight &flight, double siteAltitudeM, double barometerMmHg, double temperatureC)
{
    CRocket &rocket = flight.document.rocket();
    rocket.setProCalculateCD(true);
    SimulationDefinition &d = flight.simulation->definition();
    d.launchAltitudeM = siteAltitudeM;
    d.launchLandingAltitudeM = siteAltitudeM;
    d.launchBarometerMmHg = barometerMmHg;
    d.launchTemperatureC = temperatureC;
    d.launchHumidityPercent = 0;
    d.launchAngleRad = 0;
    d.launchGuideElevationDeg = 0;
    d.windTable.speedMs[0] = 0;
}

const CEngine *motorNamed(DesignFlight &flight, const QString &code)
{
    for (const CEngine *motor : flight.design.engineDatabase()->engines())
        if (motor->code() == code)
            return motor;
    return nullptr;
}

// A design flown on its own aerodynamics from a vertical guide at sea level, on OX-D6 with a delay of
// 5 s, its canopy folded (no area) unless given so that it falls back fast once the charge has fired
// and the finest step's flight stays short.
struct OwnAerodynamicsFlight
{
    int result = -1;
    QString resultText;
    double apogeeM = 0;
    double timeToApogeeS = 0;
    double timeToLandingS = 0;
    double rangeAtLandingM = 0;
    double guideToStableSpeedM = 0;
    double speedOffTheGuideMs = 0;
};

// Every fin set canted by cantDeg, in a wind of windMs, under canopies of canopyMm; 0 samples a
// second: the adaptive step.
OwnAerodynamicsFlight flyOnOwnAerodynamics(const QString &design, double cantDeg, double windMs,
                                           double samplesPerSecond, double canopyMm = 0)
{
    OwnAerodynamicsFlight flown;
    DesignFlight flight(design, {{"Motor mount", "OX-D6", 5}});
    if (!flight.loaded)
        return flown;
    flyOwnAerodynamicsAtSeaLevel(flight, cantDeg, canopyMm);
    SimulationDefinition &d = flight.simulation->definition();
    d.windTable.speedMs[0] = windMs;
    setSamplesPerSecond(d, samplesPerSecond);
    flown.result = flight.run();
    flown.resultText = flight.resultText(flown.result);
    const CSimulation &s = *flight.simulation;
    flown.apogeeM = s.altitudeAtApogee();
    flown.timeToApogeeS = s.timeToApogee();
    flown.timeToLandingS = s.timeToLanding();
    flown.rangeAtLandingM = s.rangeAtLanding();
    flown.guideToStableSpeedM = s.minLaunchGuideLen(LengthUnit::Meter);
    flown.speedOffTheGuideMs = s.velocityAtLaunchGuideEnd();
    return flown;
}

// The flight at 10,000 steps a second, flown once for each design, cant, wind and canopy.
const OwnAerodynamicsFlight &finestFlight(const QString &design, double cantDeg, double windMs = 0,
                                          double canopyMm = 0)
{
    static QHash<QString, OwnAerodynamicsFlight> flights;
    const QString key = QStringLiteral("%1@%2@%3@%4").arg(design).arg(cantDeg).arg(windMs).arg(canopyMm);
    const auto found = flights.constFind(key);
    if (found != flights.constEnd())
        return *found;
    return *flights.insert(key, flyOnOwnAerodynamics(design, cantDeg, windMs, 10000, canopyMm));
}

void addCantsAndSteps()
{
    QTest::addColumn<double>("cantDeg");
    QTest::addColumn<double>("samplesPerSecond");
    for (const double cantDeg : {0.0, 5.0, 10.0, 14.0, 15.0, 16.0, 18.0, 20.0, 25.0, 30.0}) {
        QTest::addRow("%g degrees, adaptive step", cantDeg) << cantDeg << 0.0;
        for (const double samplesPerSecond : {1.0, 10.0, 100.0, 1000.0})
            QTest::addRow("%g degrees, %g samples/s", cantDeg, samplesPerSecond) << cantDeg << samplesPerSecond;
    }
}

// Canted fins spin a rocket up on its motor; near its top, where the air hardly moves past it, the
// fins' damping of the spin grows as the square of the spin. Whatever the step, the apogee and the
// time to landing are within 0.5 % of those of the flight at 10,000 steps a second.
void fliesAsTheFinestStep(const QString &design, double canopyMm = 0)
{
    QFETCH(double, cantDeg);
    QFETCH(double, samplesPerSecond);
    const OwnAerodynamicsFlight &finest = finestFlight(design, cantDeg, 0, canopyMm);
    QVERIFY2(finest.result == 0, qPrintable(finest.resultText));
    QVERIFY(finest.apogeeM > 100);
    QVERIFY(finest.timeToLandingS > finest.timeToApogeeS);
    const OwnAerodynamicsFlight flight = flyOnOwnAerodynamics(design, cantDeg, 0, samplesPerSecond, canopyMm);
    QVERIFY2(flight.result == 0, qPrintable(flight.resultText));
    QVERIFY2(std::fabs(flight.apogeeM - finest.apogeeM) < 0.005 * finest.apogeeM,
             qPrintable(QStringLiteral("apogee %1 m, %2 m at 10,000/s").arg(flight.apogeeM).arg(finest.apogeeM)));
    QVERIFY2(std::fabs(flight.timeToLandingS - finest.timeToLandingS) < 0.005 * finest.timeToLandingS,
             qPrintable(QStringLiteral("landing at %1 s, at %2 s at 10,000/s")
                            .arg(flight.timeToLandingS)
                            .arg(finest.timeToLandingS)));
}

// The rows of the three fins at one cant under a canopy: the adaptive step, 1 and 1,000 samples a second.
void addCanopyRows(double cantDeg)
{
    QTest::addColumn<double>("cantDeg");
    QTest::addColumn<double>("samplesPerSecond");
    for (const double samplesPerSecond : {0.0, 1.0, 1000.0})
        QTest::addRow("%g degrees, %g samples/s", cantDeg, samplesPerSecond) << cantDeg << samplesPerSecond;
}

void fliesUnderACanopyAsTheFinestStep()
{
    fliesAsTheFinestStep(QStringLiteral("single_stage_three_fins.rkt"), 1200);
}

} // namespace

class TestFlightFidelity : public QObject
{
    Q_OBJECT

private slots:
    void flightAgreesWithAPointMassIntegration_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("mount");
        QTest::addColumn<QString>("motor");
        QTest::addColumn<double>("siteAltitudeM");
        QTest::addColumn<double>("barometerMmHg");
        QTest::addColumn<double>("temperatureC");
        QTest::newRow("three fins, D, high site") << "single_stage_three_fins.rkt"
                                                  << "Motor mount"
                                                  << "OX-D6" << 1000.0 << 680.0 << 15.0;
        QTest::newRow("three fins, C, standard air at sea level") << "single_stage_three_fins.rkt"
                                                                  << "Motor mount"
                                                                  << "OX-C5" << 0.0 << 0.0 << 0.0;
        QTest::newRow("custom fins, D, warm site") << "custom_fins_tab.rkt"
                                                   << "Motor mount"
                                                   << "OX-D6" << 300.0 << 735.0 << 30.0;
    }

    // Apogee, time to apogee and maximum speed of the program's flight against the point mass. The
    // point mass leaves out what a vertical calm flight barely feels: the guide's friction-free rail
    // (the same start), the latitude and height of gravity (< 0.3 %), the base-drag relief while the
    // motor burns and the nozzle's pressure thrust (< 1 %); 3 %
    // holds all of them with room, while a flight without drag (or with a table built in vacuum)
    // climbs 20 % higher and a coarse step tumbling the rocket loses more.
    void flightAgreesWithAPointMassIntegration()
    {
        QFETCH(QString, design);
        QFETCH(QString, mount);
        QFETCH(QString, motor);
        QFETCH(double, siteAltitudeM);
        QFETCH(double, barometerMmHg);
        QFETCH(double, temperatureC);
        const QByteArray mountName = mount.toLatin1();
        const QByteArray motorName = motor.toLatin1();
        DesignFlight flight(design, {{mountName.constData(), motorName.constData(), -2}});
        QVERIFY(flight.loaded);
        flyCalculatedInCalm(flight, siteAltitudeM, barometerMmHg, temperatureC);
        QCOMPARE(flight.run(), 0);
        const CSimulation &s = *flight.simulation;

        CRocket &rocket = flight.document.rocket();
        const CEngine *engine = motorNamed(flight, motor);
        QVERIFY(engine);
        PointMassRocket reference;
        for (const CEngineDataPoint *point : engine->points()) {
            reference.thrustTimeS.append(point->time());
            reference.thrustN.append(point->thrust());
        }
        for (int i = 1; i < reference.thrustTimeS.size(); ++i)
            reference.totalImpulseNs += (reference.thrustN[i] + reference.thrustN[i - 1]) / 2
                                        * (reference.thrustTimeS[i] - reference.thrustTimeS[i - 1]);
        reference.propellantMassKg = engine->propellantMassIn(MassUnit::Kilogram);
        // The design's mass holds its loaded motor.
        reference.liftoffMassKg = rocket.calculatedMass(1, MassUnit::Kilogram);
        reference.referenceAreaM2 = rocket.referenceArea(1, LengthUnit::Meter);
        // The site's air: its barometer and temperature at the launch altitude, the standard's gradient above.
        reference.siteAltitudeM = siteAltitudeM;
        if (barometerMmHg > 0)
            reference.air = {siteAltitudeM, temperatureC + 273.15, barometerMmHg * 133.322};
        // The drag coefficient is the input: the table of the design at this flight's site.
        CSimulationAeroServer server;
        server.setRocket(&rocket, s.definition());
        CPolynomialData table;
        server.fillDragTable(0, &table);
        for (int row = 0; row < table.count(); ++row) {
            double mach = 0, a = 0, b = 0, c = 0;
            table.row(row, mach, a, b, c);
            reference.cdMach.append(mach);
            reference.cd.append(a);
        }
        QVERIFY(reference.cd.first() > 0.1);
        const PointMassFlight expected = reference.fly();
        QVERIFY(expected.apogeeM > 50);

        const double tolerance = 0.03;
        QVERIFY2(std::fabs(s.altitudeAtApogee() - expected.apogeeM) < tolerance * expected.apogeeM,
                 qPrintable(QStringLiteral("apogee %1 m, point mass %2 m").arg(s.altitudeAtApogee()).arg(expected.apogeeM)));
        QVERIFY2(std::fabs(s.timeToApogee() - expected.timeToApogeeS) < tolerance * expected.timeToApogeeS,
                 qPrintable(QStringLiteral("time to apogee %1 s, point mass %2 s")
                                .arg(s.timeToApogee())
                                .arg(expected.timeToApogeeS)));
        QVERIFY2(std::fabs(s.maxVelocity() - expected.maxSpeedMs) < tolerance * expected.maxSpeedMs,
                 qPrintable(QStringLiteral("maximum speed %1 m/s, point mass %2 m/s").arg(s.maxVelocity()).arg(expected.maxSpeedMs)));
    }

    // Air below absolute zero is no air: the run is refused, naming the temperature, instead of flown
    // in vacuum.
    void aSiteWithoutAirIsRefused()
    {
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", -2}});
        QVERIFY(flight.loaded);
        flyCalculatedInCalm(flight, 0, 760, -300);
        QCOMPARE(flight.run(), int(CSimulation::RefusedLaunchConditions));
        QString message;
        QVERIFY(flight.simulation->errorText(CSimulation::RefusedLaunchConditions, message));
        QVERIFY2(message.contains("Temperature: -300 Deg. C is outside its range"), qPrintable(message));
        QVERIFY(!flight.simulation->haveLiftoff());
    }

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

    void wholeFlightAgreesWithAFineFixedStep_data()
    {
        QTest::addColumn<double>("windMs");
        QTest::addColumn<double>("cantDeg");
        QTest::newRow("still air") << 0.0 << 0.0;
        QTest::newRow("6 m/s wind") << 6.0 << 0.0;
        QTest::newRow("canted fins, spinning") << 3.0 << 2.0;
    }

    // The whole flight, to the landing under the canopy, with the adaptive step and with the same
    // method at a fixed 1 ms step: the apogees within 0.05 %, the landing points within 0.2 m.
    // The adaptive flight takes fewer than 800 steps.
    void wholeFlightAgreesWithAFineFixedStep()
    {
        QFETCH(double, windMs);
        QFETCH(double, cantDeg);
        double apogeeM[2] = {};
        double eastM[2] = {};
        double northM[2] = {};
        int64_t steps[2] = {};
        for (const bool adaptive : {true, false}) {
            DesignFlight flight("single_stage_three_fins.rkt", {{"Motor mount", "OX-D6", 5}});
            QVERIFY(flight.loaded);
            CRocketPartList fins;
            CRocket &rocket = flight.document.rocket();
            rocket.collectPartsToList(rocket.stage3Parts(), fins, PartSelection::AerodynamicParts);
            for (CRocketPart *part : qAsConst(fins))
                if (auto *set = dynamic_cast<CFinSet *>(part))
                    set->setCantAngle(cantDeg, AngleUnit::Degree);
            SimulationDefinition &d = flight.simulation->definition();
            d.windTable.speedMs[0] = windMs;
            d.calcResolution = adaptive;
            d.samplesPerSecond = 1000;
            QCOMPARE(flight.run(), 0);
            const CSimulation &s = *flight.simulation;
            QVERIFY(s.timeToLanding() > s.timeToApogee());
            const int i = adaptive ? 0 : 1;
            apogeeM[i] = s.altitudeAtApogee();
            const double directionRad = s.directionAtLanding(AngleUnit::Radian);
            eastM[i] = s.rangeAtLanding() * std::sin(directionRad);
            northM[i] = s.rangeAtLanding() * std::cos(directionRad);
            steps[i] = flight.recorder->flights[0].steps;
        }
        QVERIFY(apogeeM[1] > 50);
        QVERIFY2(std::fabs(apogeeM[0] - apogeeM[1]) < 5e-4 * apogeeM[1],
                 qPrintable(QStringLiteral("adaptive %1 m, fixed %2 m").arg(apogeeM[0], 0, 'f', 3).arg(apogeeM[1], 0, 'f', 3)));
        const double missM = std::hypot(eastM[0] - eastM[1], northM[0] - northM[1]);
        QVERIFY2(missM < 0.2, qPrintable(QStringLiteral("landing points %1 m apart (%2, %3 against %4, %5)")
                                             .arg(missM)
                                             .arg(eastM[0])
                                             .arg(northM[0])
                                             .arg(eastM[1])
                                             .arg(northM[1])));
        QVERIFY2(steps[0] < 800, qPrintable(QStringLiteral("%1 steps").arg(steps[0])));
        qDebug("apogee %.3f / %.3f m, landing %.3f m apart, %lld / %lld steps", apogeeM[0], apogeeM[1], missM,
               (long long)steps[0], (long long)steps[1]);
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

    void threeCantedFinsFlyAsTheFinestStep_data() { addCantsAndSteps(); }
    void threeCantedFinsFlyAsTheFinestStep() { fliesAsTheFinestStep(QStringLiteral("single_stage_three_fins.rkt")); }

    void freeFormCantedFinsFlyAsTheFinestStep_data() { addCantsAndSteps(); }
    void freeFormCantedFinsFlyAsTheFinestStep() { fliesAsTheFinestStep(QStringLiteral("custom_fins_tab.rkt")); }

    // The three fins under a canopy of 1,200 mm: the deployment due after the top sets other steps
    // near the top than the folded canopy's, and at 15 and 16 degrees the adaptive step meets the
    // spin there with a long step. The canopy lands the rocket slowly, so the finest flights of
    // these rows are the longest of the file: two cants only, a function each.
    void fifteenDegreeFinsUnderACanopyFlyAsTheFinestStep_data() { addCanopyRows(15.0); }
    void fifteenDegreeFinsUnderACanopyFlyAsTheFinestStep() { fliesUnderACanopyAsTheFinestStep(); }
    void sixteenDegreeFinsUnderACanopyFlyAsTheFinestStep_data() { addCanopyRows(16.0); }
    void sixteenDegreeFinsUnderACanopyFlyAsTheFinestStep() { fliesUnderACanopyAsTheFinestStep(); }

    void aStrongCrossWindIsFlownAsAtTheFinestStep_data()
    {
        QTest::addColumn<double>("windMs");
        QTest::newRow("20 m/s") << 20.0;
        QTest::newRow("30 m/s") << 30.0;
    }

    // Off its short guide the 82 g rocket meets a crosswind of 20 or 30 m/s at a steep angle and
    // turns hard into it; where it leaves the guide sets its flight. The adaptive step's apogee and landing are within 0.5 % of those at 10,000 steps
    // a second.
    void aStrongCrossWindIsFlownAsAtTheFinestStep()
    {
        QFETCH(double, windMs);
        const QString design = QStringLiteral("single_stage_three_fins.rkt");
        const OwnAerodynamicsFlight &finest = finestFlight(design, 0, windMs);
        QVERIFY2(finest.result == 0, qPrintable(finest.resultText));
        // The wind turns the rocket hard: it tops out far below its still-air apogee.
        const double stillAirM = finestFlight(design, 0, 0).apogeeM;
        QVERIFY2(finest.apogeeM < 0.9 * stillAirM,
                 qPrintable(QStringLiteral("apogee %1 m, %2 m in still air").arg(finest.apogeeM).arg(stillAirM)));
        const OwnAerodynamicsFlight flight = flyOnOwnAerodynamics(design, 0, windMs, 0);
        QVERIFY2(flight.result == 0, qPrintable(flight.resultText));
        QVERIFY2(std::fabs(flight.speedOffTheGuideMs - finest.speedOffTheGuideMs) < 3e-5 * finest.speedOffTheGuideMs,
                 qPrintable(QStringLiteral("off the guide at %1 m/s, %2 m/s at 10,000/s")
                                .arg(flight.speedOffTheGuideMs, 0, 'f', 6)
                                .arg(finest.speedOffTheGuideMs, 0, 'f', 6)));
        QVERIFY2(std::fabs(flight.apogeeM - finest.apogeeM) < 0.005 * finest.apogeeM,
                 qPrintable(QStringLiteral("apogee %1 m, %2 m at 10,000/s").arg(flight.apogeeM).arg(finest.apogeeM)));
        QVERIFY2(std::fabs(flight.rangeAtLandingM - finest.rangeAtLandingM) < 0.005 * finest.rangeAtLandingM,
                 qPrintable(QStringLiteral("landed %1 m away, %2 m at 10,000/s")
                                .arg(flight.rangeAtLandingM)
                                .arg(finest.rangeAtLandingM)));
    }

    void theGuideToTheStableSpeedIsTheFinestSteps_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<double>("windMs");
        QTest::addColumn<double>("samplesPerSecond");
        const struct
        {
            const char *name;
            QString design;
            double windMs;
        } flights[] = {{"three fins in still air", QStringLiteral("single_stage_three_fins.rkt"), 0},
                       {"the starter example in 8 m/s of wind", exampleDesign("starter_single_stage.rkt"), 8}};
        for (const auto &flight : flights) {
            QTest::addRow("%s, adaptive step", flight.name) << flight.design << flight.windMs << 0.0;
            QTest::addRow("%s, 20 samples/s", flight.name) << flight.design << flight.windMs << 20.0;
        }
    }

    // The guide the rocket needs to reach the safe speed is found within the step that reaches it:
    // within 1 % of the one of the flight at 10,000 steps a second, whatever the step.
    void theGuideToTheStableSpeedIsTheFinestSteps()
    {
        QFETCH(QString, design);
        QFETCH(double, windMs);
        QFETCH(double, samplesPerSecond);
        const OwnAerodynamicsFlight &finest = finestFlight(design, 0, windMs);
        QVERIFY2(finest.result == 0, qPrintable(finest.resultText));
        QVERIFY(finest.guideToStableSpeedM > 0.1);
        const OwnAerodynamicsFlight flight = flyOnOwnAerodynamics(design, 0, windMs, samplesPerSecond);
        QVERIFY2(flight.result == 0, qPrintable(flight.resultText));
        QVERIFY2(std::fabs(flight.guideToStableSpeedM - finest.guideToStableSpeedM) < 0.01 * finest.guideToStableSpeedM,
                 qPrintable(QStringLiteral("%1 m, %2 m at 10,000/s")
                                .arg(flight.guideToStableSpeedM)
                                .arg(finest.guideToStableSpeedM)));
    }
};

ORVEX_TEST(TestFlightFidelity)
#include "tst_FlightFidelity.moc"
