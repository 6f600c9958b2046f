#include "common/TestMain.h"
#include "foundation/UnitConversion.h"
#include "simulation/LaunchConditionRanges.h"
#include "simulation/SimulationDefinition.h"

#include <QTest>

#include <cmath>
#include <functional>

namespace {

using Setter = std::function<void(SimulationDefinition &, double)>;

// Every field with a range, as the set-up's binding table gives it (stored units), except where the
// range is where the flights can go: the altitudes are those of the standard atmosphere's layers
// (-5000 m to 84.852 km of geopotential height), the guide the longest the motor search flies (25 m),
// the humidity a percentage, the guide's angle from the vertical one that does not point below the
// horizon, the rate of a fixed step that of the engine's shortest step (10 µs; 0
// is the calculated step), the perturbed runs a count of whole runs.
struct Field
{
    const char *key;
    double minimum;
    double maximum;
    Setter set;
    bool whole = false; // a count: set in whole numbers
};

#define SET(member) [](SimulationDefinition &d, double v) { d.member = v; }
#define SET_UNCERTAINTY(index) [](SimulationDefinition &d, double v) { d.uncertainties.values[UncertaintySet::index] = v; }
#define SET_COUNT(member) [](SimulationDefinition &d, double v) { d.member = int32_t(v); }

// The layers' top in metres above sea level: geopotential height H below an earth of radius R is
// the height z = R H / (R - H).
// A full turn as the set-up holds it.
constexpr double kFullTurnRad = 6.283185305467071;

const double kAtmosphereTopM = std::floor(6356.766 * 84.852 / (6356.766 - 84.852) * 1000);

const Field kFields[] = {
    {"SamplesPerSecond", 0, 100000, SET(samplesPerSecond)},
    {"LaunchStartVelocity", 0, 1e6, SET(launchStartVelocityMs)},
    {"LaunchStartRoll", -1e6, 1e6, SET(launchStartRollRateDegS)},
    {"LaunchGuideLen", 0, 25000, SET(launchGuideLenMm)},
    {"LaunchEl", -90, 90, SET(launchGuideElevationDeg)},
    {"LaunchAz", -180, 180.999, SET(launchGuideAzimuthDeg)},
    {"LaunchAltitude", -5000, kAtmosphereTopM, SET(launchAltitudeM)},
    {"LaunchLandingAlt", -5000, kAtmosphereTopM, SET(launchLandingAltitudeM)},
    {"LaunchRH", 0, 100, SET(launchHumidityPercent)},
    {"LaunchTemp", -40, 100, SET(launchTemperatureC)},
    {"LaunchBarometer", 0, 1e6, SET(launchBarometerMmHg)},
    {"LaunchLatitude", -90, 90, SET(launchLatitudeDeg)},
    {"LaunchLongitude", -180, 180, SET(launchLongitudeDeg)},
    {"NS", 0, 10000, SET_COUNT(nsims), true},
    {"uncfc", 0, kFullTurnRad, SET_UNCERTAINTY(FinCantRad)},
    {"unta", 0, kFullTurnRad, SET_UNCERTAINTY(ThrustAxisRad)},
    {"uncwv", 0, 1e6, SET_UNCERTAINTY(WindVelocityMs)},
    {"unwd", -180, 180, SET_UNCERTAINTY(WindDirectionDeg)},
    {"unraile", -180, 180, SET_UNCERTAINTY(LaunchGuideAzimuthDeg)},
    {"unraila", -180, 180, SET_UNCERTAINTY(LaunchGuideElevationDeg)},
};

#undef SET
#undef SET_UNCERTAINTY
#undef SET_COUNT

int fieldIndex(const char *key)
{
    for (int i = 0; i < int(std::size(kFields)); ++i)
        if (qstrcmp(kFields[i].key, key) == 0)
            return i;
    return -1;
}

// A definition every field of which is inside its range.
void setInside(SimulationDefinition &d)
{
    for (const Field &field : kFields)
        field.set(d, (field.minimum + field.maximum) / 2);
}

QStringList refusedKeys(const SimulationDefinition &d)
{
    QStringList keys;
    for (const LaunchConditionRefusal &refusal : launchConditionRefusals(d))
        keys << QLatin1String(refusal.range->key);
    return keys;
}

} // namespace

class TestLaunchConditionRanges : public QObject
{
    Q_OBJECT
private slots:
    // A value just past either end is refused, naming its field alone; the ends themselves hold.
    void eachEndOfEachField_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("refused");
        for (int i = 0; i < int(std::size(kFields)); ++i) {
            const Field &f = kFields[i];
            const double step = f.whole ? 1 : std::max(1e-6, (f.maximum - f.minimum) * 1e-9);
            QTest::addRow("%s below", f.key) << i << f.minimum - step << true;
            QTest::addRow("%s at its minimum", f.key) << i << f.minimum << false;
            QTest::addRow("%s at its maximum", f.key) << i << f.maximum << false;
            QTest::addRow("%s above", f.key) << i << f.maximum + step << true;
            if (!f.whole)
                QTest::addRow("%s no number", f.key) << i << qQNaN() << true;
        }
        // The rate of a fixed step: flown as its magnitude, or 3.6e12 steps in the hour a flight may last.
        const int rate = fieldIndex("SamplesPerSecond");
        QTest::newRow("a rate of -5") << rate << -5.0 << true;
        QTest::newRow("a rate of 1e9") << rate << 1e9 << true;
        QTest::newRow("a rate of 1e308") << rate << 1e308 << true;
        QTest::newRow("a rate of 0 (the calculated step)") << rate << 0.0 << false;
        QTest::newRow("a rate of 0.001") << rate << 0.001 << false;
        QTest::newRow("a rate of 1000") << rate << 1000.0 << false;
        QTest::newRow("a rate of 99999") << rate << 99999.0 << false;
        const int runs = fieldIndex("NS");
        QTest::newRow("-1 runs") << runs << -1.0 << true;
        QTest::newRow("1,000,000 runs") << runs << 1e6 << true;
        QTest::newRow("2147483647 runs") << runs << 2147483647.0 << true;
        QTest::newRow("-2147483648 runs") << runs << -2147483648.0 << true;
        QTest::newRow("1 run") << runs << 1.0 << false;
        QTest::newRow("1,000 runs") << runs << 1000.0 << false;
    }

    void eachEndOfEachField()
    {
        QFETCH(int, field);
        QFETCH(double, value);
        QFETCH(bool, refused);
        SimulationDefinition d;
        setInside(d);
        QVERIFY(refusedKeys(d).isEmpty());
        kFields[field].set(d, value);
        QCOMPARE(refusedKeys(d), refused ? QStringList{kFields[field].key} : QStringList());
        QCOMPARE(launchConditionRefusalText(d).isEmpty(), !refused);
    }

    // Every field of the set-up with a range is checked.
    void everyRangeIsTested()
    {
        QStringList checked;
        for (const LaunchConditionRange &range : launchConditionRanges())
            checked << QLatin1String(range.key);
        QStringList tested;
        for (const Field &field : kFields)
            tested << QLatin1String(field.key);
        QCOMPARE(checked, tested);
    }

    // The lines name the field, the value and the range, in the unit asked for.
    void refusalTexts_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("unit"); // -1: the default
        QTest::addColumn<QString>("text");
        QTest::newRow("longitude") << fieldIndex("LaunchLongitude") << 400.0 << -1 << "Longitude: 400 Deg. is outside its range, -180 to 180 Deg.";
        QTest::newRow("a longitude of 1e308")
            << fieldIndex("LaunchLongitude") << 1e308 << -1 << "Longitude: 1e+308 Deg. is outside its range, -180 to 180 Deg.";
        // 20 K; the range -40 to 100 C is 233.15 to 373.15 K.
        QTest::newRow("20 K") << fieldIndex("LaunchTemp") << 20 - 273.15 << int(TemperatureUnit::Kelvin)
                              << "Temperature: 20 Deg. K is outside its range, 233.15 to 373.15 Deg. K";
        QTest::newRow("a guide pointing into the ground")
            << fieldIndex("LaunchEl") << 120.0 << -1
            << "Launch guide angle from vertical: 120 Deg. is outside its range, -90 to 90 Deg.";
        QTest::newRow("a guide pointing down, leaning south")
            << fieldIndex("LaunchEl") << -180.0 << -1
            << "Launch guide angle from vertical: -180 Deg. is outside its range, -90 to 90 Deg.";
        QTest::newRow("the humidity") << fieldIndex("LaunchRH") << 101.0 << -1 << "Relative humidity (%): 101 is outside its range, 0 to 100";
        // Held in radians, shown in degrees: 7 rad is 401.07 degrees.
        QTest::newRow("a fin cant uncertainty")
            << fieldIndex("uncfc") << 7.0 << -1
            << QStringLiteral("Fin cant uncertainty: %1 Deg. is outside its range, 0 to %2 Deg.")
                   .arg(QString::number(7 * 57.295779, 'g', 10), QString::number(kFullTurnRad * 57.295779, 'g', 10));
        QTest::newRow("a rate of 1e9")
            << fieldIndex("SamplesPerSecond") << 1e9 << -1
            << "Simulation resolution (samples per second): 1000000000 is outside its range, 0 to 100000";
        QTest::newRow("a rate of -5") << fieldIndex("SamplesPerSecond") << -5.0 << -1
                                      << "Simulation resolution (samples per second): -5 is outside its range, 0 to "
                                         "100000";
        QTest::newRow("a million runs") << fieldIndex("NS") << 1e6 << -1
                                        << "Number of uncertainty simulations: 1000000 is outside its range, 0 to 10000";
    }

    void refusalTexts()
    {
        QFETCH(int, field);
        QFETCH(double, value);
        QFETCH(int, unit);
        SimulationDefinition d;
        setInside(d);
        kFields[field].set(d, value);
        const QString text = launchConditionRefusalText(d, [unit](const LaunchConditionRange &) {
            RefusalDisplay display;
            display.unit = unit;
            return display;
        });
        QTEST(text, "text");
    }

    // A field's own number stands for the value: the one typed, not one converted back and forth.
    void theValueAsItsFieldShowsIt()
    {
        SimulationDefinition d;
        setInside(d);
        d.launchBarometerMmHg = 7.6e7;
        const QString text = launchConditionRefusalText(d, [](const LaunchConditionRange &) {
            RefusalDisplay display;
            display.unit = PressureUnit::Bar;
            display.shownValue = 101325;
            return display;
        });
        QVERIFY2(text.startsWith("Barometric pressure: 101325 Bar is outside its range, 0 to "), qPrintable(text));
    }

    void twoRefusalsTwoLines()
    {
        SimulationDefinition d;
        setInside(d);
        d.launchLatitudeDeg = 91;
        d.launchLongitudeDeg = -181;
        QCOMPARE(launchConditionRefusalText(d), QStringLiteral("Latitude: 91 Deg. is outside its range, -90 to 90 Deg.\n"
                                                               "Longitude: -181 Deg. is outside its range, -180 to 180 "
                                                               "Deg."));
    }
};

ORVEX_TEST(TestLaunchConditionRanges)
#include "tst_LaunchConditionRanges.moc"
