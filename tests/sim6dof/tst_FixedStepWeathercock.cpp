#include "common/TestMain.h"
#include "tests/sim6dof/ReferenceSeries.h"

#include <QMap>
#include <QTest>

#include <cmath>

using namespace referenceseries;

// A hard weathercock off the guide at a fixed step: the 82 g one-stage reference design with its own
// aerodynamics on OX-D6 (600 mm canopy, 5 s delay) in a 30 m/s crosswind, and on the 24 mm OX-E11 in
// 25, 28 and 30 m/s, from the vertical 914.4 mm guide. At 5 to 100 samples a second each flight
// comes down within 2 % of the converged flight (the same flight at 10,000 samples a second: steps
// of 0.1 ms) in apogee, landing time and range, or ends naming its step as too long. Cut into parts
// by time scales alone, the OX-E11 flight in 25 m/s had reached 102.5 m and come down 653 m away at
// 10 samples a second (converged: 117.4 m, 839 m), and in 28 m/s 20.0 m at 5 (29.8 m); at 50 and
// 100 samples a second the OX-D6 flight came down 3 % too far.
namespace {

struct FlownInWind
{
    int result = -1;
    QVector<FailedFlight> failures;
    double apogeeM = 0;
    double landingS = 0;
    double rangeM = 0;
};

FlownInWind fly(const QString &motor, double windMs, double samplesPerSecond)
{
    OneStageLoadout loadout;
    const QByteArray code = motor.toLatin1();
    loadout.motor = code.constData();
    loadout.canopyMm = 600;
    ReferenceSeries flight{Reference::OneStage, loadout};
    FlownInWind flown;
    if (!flight.loaded)
        return flown;
    flight.simulation->definition().windTable.speedMs[0] = windMs;
    const Series series = flight.fly(0, 1, 1, samplesPerSecond);
    const CSimulation &s = *flight.simulation;
    flown.result = series.result;
    flown.failures = series.failed;
    flown.apogeeM = s.altitudeAtApogee();
    flown.landingS = s.timeToLanding();
    flown.rangeM = s.rangeAtLanding();
    return flown;
}

const FlownInWind &convergedFlight(const QString &motor, double windMs)
{
    static QMap<QString, FlownInWind> flights;
    const QString key = motor + QString::number(windMs);
    if (!flights.contains(key))
        flights.insert(key, fly(motor, windMs, 10000));
    return flights[key];
}

} // namespace

class TestFixedStepWeathercock : public QObject
{
    Q_OBJECT

private slots:
    // A function for each motor and wind: each flies its converged flight at 10,000 steps a second.
    void aD6In30MsFliesAsTheConvergedFlight_data() { addRates("OX-D6", 30); }
    void aD6In30MsFliesAsTheConvergedFlight() { fliesAsTheConvergedFlight(); }
    void anE11In25MsFliesAsTheConvergedFlight_data() { addRates("OX-E11", 25); }
    void anE11In25MsFliesAsTheConvergedFlight() { fliesAsTheConvergedFlight(); }
    void anE11In28MsFliesAsTheConvergedFlight_data() { addRates("OX-E11", 28); }
    void anE11In28MsFliesAsTheConvergedFlight() { fliesAsTheConvergedFlight(); }
    void anE11In30MsFliesAsTheConvergedFlight_data() { addRates("OX-E11", 30); }
    void anE11In30MsFliesAsTheConvergedFlight() { fliesAsTheConvergedFlight(); }

private:
    static void addRates(const char *motor, double windMs)
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<double>("windMs");
        QTest::addColumn<double>("samplesPerSecond");
        for (double rate : {5.0, 10.0, 20.0, 50.0, 100.0})
            QTest::addRow("%s in %g m/s, %g samples/s", motor, windMs, rate) << QString::fromLatin1(motor) << windMs << rate;
    }

    static void fliesAsTheConvergedFlight()
    {
        QFETCH(QString, motor);
        QFETCH(double, windMs);
        QFETCH(double, samplesPerSecond);
        const FlownInWind &converged = convergedFlight(motor, windMs);
        QCOMPARE(converged.result, 0);
        const FlownInWind fixed = fly(motor, windMs, samplesPerSecond);
        if (fixed.result != 0) {
            // The step named as too long for the motion.
            QVERIFY(!fixed.failures.isEmpty());
            const FailedFlight::Cause cause = fixed.failures.front().cause;
            QVERIFY2(cause == FailedFlight::StepTooLongForDrag || cause == FailedFlight::StepTooLongForRotation,
                     qPrintable(QString::number(int(cause))));
            return;
        }
        const QString told = QStringLiteral("apogee %1 m, landing at %2 s, %3 m away; converged %4 m, %5 s, %6 m")
                                 .arg(fixed.apogeeM, 0, 'f', 3)
                                 .arg(fixed.landingS, 0, 'f', 3)
                                 .arg(fixed.rangeM, 0, 'f', 2)
                                 .arg(converged.apogeeM, 0, 'f', 3)
                                 .arg(converged.landingS, 0, 'f', 3)
                                 .arg(converged.rangeM, 0, 'f', 2);
        const auto within = [](double value, double reference) {
            return std::fabs(value - reference) <= 0.02 * std::fabs(reference);
        };
        QVERIFY2(within(fixed.apogeeM, converged.apogeeM), qPrintable(told));
        QVERIFY2(within(fixed.landingS, converged.landingS), qPrintable(told));
        QVERIFY2(within(fixed.rangeM, converged.rangeM), qPrintable(told));
    }
};

ORVEX_TEST(TestFixedStepWeathercock)
#include "tst_FixedStepWeathercock.moc"
