/*
 * Checks the Earth atmosphere model against the published standard, against hand-written formulas
 * and against extreme sites. The tests set site conditions on an Earth, call computeAtHeight, then
 * read the getters, which describe the last height computed. Setters alone do not refresh those
 * results, so a changed site needs another computeAtHeight. heightFor turns a geopotential
 * altitude into the geometric height the model expects, so that rows can be given in the
 * standard's own coordinate and layer bases can be hit.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "simulation/Earth.h"

#include <QTest>

#include <cmath>

namespace {

// The same radius as the 6356766 m used further down, here in kilometres because
// geopotentialAltitude() is compared in kilometres.
constexpr double kEarthRadiusKm = 6356.766;

// The height above a sea-level site at which the server's geopotential altitude is exactly
// geopotentialKm: the geometric altitude of the standard, nudged by a few units in the last place.
double heightFor(Earth &earth, double geopotentialKm)
{
    // Inverts H = R z / (R + z). For 11 km this gives 11 * 6356.766 / 6345.766, about 11.01907 km,
    // so 11019.07 m. The top at 84.852 km comes out at almost 86 km.
    double heightM = geopotentialKm * kEarthRadiusKm / (kEarthRadiusKm - geopotentialKm) * 1000;
    for (int i = 0; i < 64; ++i) {
        // Every probe moves the caller's Earth, so values read from it before calling heightFor
        // must be copied first.
        earth.computeAtHeight(heightM);
        const double reached = earth.geopotentialAltitude();
        if (reached == geopotentialKm)
            return heightM;
        // Moves by one representable double towards the target, which relies on geopotential
        // altitude rising with height. Rounding in the formula above and in the server can differ
        // by such steps.
        heightM = std::nextafter(heightM, reached < geopotentialKm ? INFINITY : -INFINITY);
    }
    // After 64 steps without an exact hit the last candidate is returned with no signal and has
    // not been computed. Callers that need the altitude itself compare it afterwards.
    return heightM;
}

double sutherland(double temperatureK)
{
    return 1.458e-6 * std::pow(temperatureK, 1.5) / (temperatureK + 110.4);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own Earth, so no site conditions leak from one to
// the next.
class TestEarthAtmosphere : public QObject
{
    Q_OBJECT
private slots:
    void newEarthHoldsTheStandardSeaLevel()
    {
        const Earth earth;
        QCOMPARE(earth.key(), QStringLiteral("earth"));
        QCOMPARE(earth.name(), QStringLiteral("Earth"));
        QCOMPARE(earth.description(), QStringLiteral("Standard earth conditions."));
        QCOMPARE(earth.siteTemperature(), 15.0);
        QCOMPARE(earth.siteTemperatureK(), 288.15);
        // About 0.24 Pa under the 101325 Pa of the published table, a relative difference near
        // 2.3e-6 that the 1e-4 tolerances of the table tests absorb.
        QCOMPARE(earth.sitePressure(), 101324.762863023);
        QVERIFY_RELATIVE(earth.sitePressureHpa(), 1013.24762863023, 1e-15);
        QCOMPARE(earth.humidity(), 0.0);
        // Density and speed of sound stay at 0 until the first computeAtHeight; only the site
        // values are filled in at construction.
        QCOMPARE(earth.density(), 0.0);
        QCOMPARE(earth.speedOfSound(), 0.0);
    }

    // U.S. Standard Atmosphere 1976, by geopotential altitude: temperature, pressure and density as
    // published (the layer bases of its table 4 and the 5 and 86 km rows of its table I).
    void standardAtmosphere_data()
    {
        QTest::addColumn<double>("geopotentialKm");
        QTest::addColumn<double>("temperatureK");
        QTest::addColumn<double>("pressurePa");
        QTest::addColumn<double>("densityKgM3");
        QTest::newRow("0 km") << 0.0 << 288.15 << 101325.0 << 1.2250;
        // The lowest layer loses 6.5 K per geopotential kilometre: 288.15 - 6.5 * 5 = 255.65 K.
        QTest::newRow("5 km") << 5.0 << 255.65 << 54019.9 << 0.736116;
        QTest::newRow("11 km") << 11.0 << 216.65 << 22632.06 << 0.363918;
        QTest::newRow("20 km") << 20.0 << 216.65 << 5474.889 << 0.0880348;
        QTest::newRow("32 km") << 32.0 << 228.65 << 868.0187 << 0.0132250;
        QTest::newRow("47 km") << 47.0 << 270.65 << 110.9063 << 0.00142753;
        QTest::newRow("51 km") << 51.0 << 270.65 << 66.93887 << 0.000861606;
        QTest::newRow("71 km") << 71.0 << 214.65 << 3.956420 << 6.42110e-05;
        // The last layer loses 2 K per kilometre: 214.65 - 2 * 13.852 = 186.946 K.
        QTest::newRow("84.852 km") << 84.852 << 186.946 << 0.37338 << 6.958e-06;
    }

    void standardAtmosphere()
    {
        QFETCH(double, geopotentialKm);
        QFETCH(double, temperatureK);
        QFETCH(double, pressurePa);
        QFETCH(double, densityKgM3);
        Earth earth;
        // The height is worked out first, as the argument, and then computed again, which matters
        // when heightFor gave up on a height it had not yet tried.
        earth.computeAtHeight(heightFor(earth, geopotentialKm));
        QCOMPARE(earth.geopotentialAltitude(), geopotentialKm);
        // Expected unchanged in every row, because geopotential altitude is defined with constant
        // gravity.
        QCOMPARE(earth.gravity(), 9.80665);
        QVERIFY_RELATIVE(earth.temperature(), temperatureK, 1e-4);
        QVERIFY_RELATIVE(earth.pressure(), pressurePa, 1e-4);
        QVERIFY_RELATIVE(earth.density(), densityKgM3, 1e-4);
        // Uses the table's temperature rather than the model's, so the viscosity is checked
        // independently of the temperature getter.
        QVERIFY_RELATIVE(earth.dynamicViscosity(), sutherland(temperatureK), 1e-4);
    }

    void seaLevelAgreesWithPublishedValues()
    {
        Earth earth;
        earth.computeAtHeight(0);
        QCOMPARE(earth.geopotentialAltitude(), 0.0);
        QVERIFY_RELATIVE(earth.dynamicViscosity(), 1.7894e-5, 1e-4);
        QVERIFY_RELATIVE(earth.speedOfSound(), 340.294, 1e-6);
        // Feet per second: 340.294 / 0.3048 = 1116.45. The values below are in slugs per cubic
        // foot, pound-force seconds per square foot and square feet per second.
        QVERIFY_RELATIVE(earth.speedOfSoundImperial(), 1116.45, 1e-5);
        QVERIFY_RELATIVE(earth.densityImperial(), 0.0023769, 1e-4);
        QVERIFY_RELATIVE(earth.dynamicViscosityImperial(), 3.7372e-7, 1e-4);
        QVERIFY_RELATIVE(earth.kinematicViscosityImperial(), 1.5723e-4, 1e-4);
    }

    // Without a site pressure: the standard at 1000 m geometric altitude, whatever the temperature.
    void withoutABarometerTheSiteLiesInTheStandard()
    {
        Earth earth;
        // The fourth argument is the barometer in mmHg, and 0 means there is none. The 35 °C and
        // 50 % humidity must then leave no trace in the results.
        earth.setSiteConditions(0, 1000, 35, 0, 50);
        earth.computeAtHeight(0);
        QCOMPARE(earth.altitude(), 1000.0);
        QVERIFY(earth.geopotentialAltitude() < 1);
        // 1 km of geometric altitude is about 0.99984 km of geopotential, so the temperature is
        // 288.15 - 6.5 * 0.99984 = 281.651 K.
        QVERIFY_RELATIVE(earth.geopotentialAltitude(), 1 / (1 + 1 / kEarthRadiusKm), 1e-12);
        QVERIFY_RELATIVE(earth.temperature(), 281.651, 1e-5);
        QVERIFY_RELATIVE(earth.pressure(), 89876.3, 1e-4);
        QVERIFY_RELATIVE(earth.density(), 1.11166, 1e-4);
        QVERIFY_RELATIVE(earth.dynamicViscosity(), 1.7579e-5, 1e-4);
    }

    // The barometer and the temperature are the air's at the site; above it the standard's gradient.
    void theSiteConditionsHoldAtTheSite()
    {
        Earth earth;
        earth.setSiteConditions(0, 1000, 15, 680, 0);
        earth.computeAtHeight(0);
        const double pressurePa = 680 * 133.322;
        const double gasConstant = 8314.32 / 28.9644;
        QVERIFY_RELATIVE(earth.pressure(), pressurePa, 1e-12);
        QVERIFY_RELATIVE(earth.temperature(), 288.15, 1e-12);
        QVERIFY_RELATIVE(earth.density(), pressurePa / (gasConstant * 288.15), 1e-12);
        earth.computeAtHeight(500);
        const auto geopotentialM = [](double z) { return z * 6356766 / (6356766 + z); };
        // The gradient acts on the geopotential rise from the site, not on the altitude above sea
        // level: about 499.80 m for these 500 m, which cools the air from 288.15 K to about 284.90
        // K.
        const double riseM = geopotentialM(1500) - geopotentialM(1000);
        const double temperatureK = 288.15 - 0.0065 * riseM;
        QVERIFY_RELATIVE(earth.temperature(), temperatureK, 1e-9);
        // Hydrostatic pressure in a layer with a constant gradient. The exponent g / (R L) is
        // about 5.256, which takes 90658.96 Pa at the site down to about 85414 Pa.
        QVERIFY_RELATIVE(earth.pressure(),
                         pressurePa * std::pow(temperatureK / 288.15, 9.80665 / (gasConstant * 0.0065)), 1e-9);
    }

    // Speed of sound sqrt(gamma R T) with the gas constant of air, 287.05287 J/(kg K).
    void speedOfSoundFollowsTheSiteTemperature_data()
    {
        QTest::addColumn<double>("temperatureC");
        QTest::addColumn<double>("speedMs");
        QTest::newRow("15 C") << 15.0 << 340.294;
        QTest::newRow("35 C") << 35.0 << std::sqrt(1.4 * 287.05287 * 308.15);
        QTest::newRow("-20 C") << -20.0 << std::sqrt(1.4 * 287.05287 * 253.15);
    }

    void speedOfSoundFollowsTheSiteTemperature()
    {
        QFETCH(double, temperatureC);
        QFETCH(double, speedMs);
        Earth earth;
        earth.setTemperature(temperatureC);
        earth.computeAtHeight(0);
        QVERIFY_RELATIVE(earth.speedOfSound(), speedMs, 1e-5);
        QVERIFY_RELATIVE(earth.speedOfSoundImperial(), earth.speedOfSound() / 0.3048, 1e-8);
        // An absolute check beside the formula, which gives 351.905 m/s for 308.15 K.
        if (temperatureC == 35.0)
            QVERIFY_ABSOLUTE(earth.speedOfSound(), 351.9, 0.01);
    }

    // 50 % at 25 °C and 1013.25 hPa: vapour pressure 15.80 hPa, virtual temperature 299.92 K.
    void humidityRaisesTheBaseTemperature()
    {
        Earth earth;
        earth.setTemperature(25);
        // setPressure takes pascals, while the static virtualTemperature below takes degrees
        // Celsius, percent and hectopascals.
        earth.setPressure(101325);
        earth.setHumidity(50);
        earth.computeAtHeight(0);
        QVERIFY_ABSOLUTE(earth.baseTemperature(), 299.92, 0.02);
        QVERIFY_ABSOLUTE(earth.temperature(), 299.92, 0.02);
        QVERIFY_ABSOLUTE(Earth::virtualTemperature(25, 50, 1013.25), 299.92, 0.02);

        // Dry air has no virtual excess, so the base temperature must fall back to 25 + 273.15
        // once the height is computed again.
        earth.setHumidity(0);
        earth.computeAtHeight(0);
        QCOMPARE(earth.baseTemperature(), 298.15);
    }

    // The virtual temperature of the site carries through every layer above it.
    void humidityWarmsTheWholeProfile()
    {
        Earth moist;
        moist.setHumidity(80);
        moist.computeAtHeight(12000);
        // 12000 m is about 11.98 km of geopotential, so the point lies in the isothermal layer and
        // has passed the whole lowest one.
        QVERIFY(moist.geopotentialAltitude() > 11);
        const double vapourHpa = 0.8 * 6.11 * std::pow(10.0, 7.5 * 15 / (15 + 237.7));
        // Vapour pressure is about 13.62 hPa, giving a virtual temperature near 289.62 K. Taking
        // off 6.5 * 11 = 71.5 K leaves about 218.12 K at 12000 m.
        const double virtualK = 288.15 / (1 - 0.378 * vapourHpa / 1013.24762863023);
        QVERIFY_RELATIVE(moist.baseTemperature(), virtualK, 1e-12);
        QVERIFY_RELATIVE(moist.temperature(), virtualK - 6.5 * 11, 1e-12);
    }

    // The layers meet at their bases: temperature and pressure are continuous there, and a base
    // belongs to the layer below it.
    void layersMeetAtTheirBases_data()
    {
        QTest::addColumn<double>("boundaryKm");
        for (double km : {11.0, 20.0, 32.0, 47.0, 51.0, 71.0})
            QTest::newRow(qPrintable(QString::number(km))) << km;
    }

    void layersMeetAtTheirBases()
    {
        QFETCH(double, boundaryKm);
        Earth earth;
        // A site away from the standard, 28 °C and 700 mmHg, so that continuity cannot come from
        // tabulated standard values.
        earth.setSiteConditions(0, 0, 28, 700, 0);
        earth.computeAtHeight(heightFor(earth, boundaryKm));
        QCOMPARE(earth.geopotentialAltitude(), boundaryKm);
        const double pressure = earth.pressure();
        const double temperature = earth.temperature();
        // One micrometre to either side, in kilometres. The real gradient changes the values far
        // less than the 1e-8 tolerance there, so only a jump between layers would fail.
        for (double side : {-1e-9, 1e-9}) {
            earth.computeAtHeight(heightFor(earth, boundaryKm + side));
            QVERIFY_RELATIVE(earth.pressure(), pressure, 1e-8);
            QVERIFY_RELATIVE(earth.temperature(), temperature, 1e-8);
        }
    }

    // A warm site makes the lowest layer end at 221.65 K, and the isothermal layer above keeps it.
    void aWarmSiteWarmsTheLayersAbove()
    {
        Earth earth;
        earth.setTemperature(20);
        earth.computeAtHeight(heightFor(earth, 11));
        QVERIFY_RELATIVE(earth.temperature(), 293.15 - 6.5 * 11, 1e-12);
        // 15 km lies between the bases at 11 and 20 km, where the temperature does not change.
        earth.computeAtHeight(heightFor(earth, 15));
        QVERIFY_RELATIVE(earth.temperature(), 293.15 - 6.5 * 11, 1e-12);
    }

    void aboveTheTopNothingChanges()
    {
        Earth earth;
        earth.computeAtHeight(heightFor(earth, 84.852));
        QVERIFY_RELATIVE(earth.temperature(), 186.946, 1e-9);
        // Copied before the next computeAtHeight replaces them.
        const double pressure = earth.pressure();
        const double density = earth.density();
        const double speed = earth.speedOfSound();
        const double viscosity = earth.kinematicViscosityImperial();
        // About 88.74 km of geopotential. The altitudes go on rising beyond the top while the air
        // keeps its values from 84.852 km.
        earth.computeAtHeight(90000);
        QVERIFY(earth.geopotentialAltitude() > 84.852);
        QCOMPARE(earth.altitude(), 90000.0);
        QVERIFY_RELATIVE(earth.temperature(), 186.946, 1e-9);
        QCOMPARE(earth.pressure(), pressure);
        QCOMPARE(earth.density(), density);
        QCOMPARE(earth.speedOfSound(), speed);
        QCOMPARE(earth.kinematicViscosityImperial(), viscosity);
    }

    void siteConditionsTakeMillimetresOfMercury()
    {
        Earth earth;
        // The arguments are latitude, altitude in metres, temperature in °C, pressure in mmHg and
        // humidity in percent. 760 mmHg becomes 760 * 133.322 = 101324.72 Pa.
        earth.setSiteConditions(45, 300, 20, 760, 40);
        QCOMPARE(earth.latitude(), 45.0);
        QVERIFY_RELATIVE(earth.latitudeRad(), M_PI / 4, 1e-9);
        QCOMPARE(earth.siteAltitude(), 300.0);
        QCOMPARE(earth.siteTemperatureK(), 293.15);
        QVERIFY_RELATIVE(earth.sitePressure(), 101324.72, 1e-12);
        QCOMPARE(earth.humidity(), 40.0);

        // The same number through setPressure means pascals, hence 7.6 hPa.
        earth.setPressure(760);
        QCOMPARE(earth.sitePressure(), 760.0);
        QVERIFY_RELATIVE(earth.sitePressureHpa(), 7.6, 1e-12);
    }

    // Air without pressure, or colder than absolute zero, gives no value that is not finite.
    void impossibleSitesGiveFiniteValues_data()
    {
        QTest::addColumn<double>("temperatureC");
        QTest::addColumn<double>("pressurePa");
        QTest::addColumn<double>("humidityPercent");
        // The virtual temperature divides the vapour pressure by the air pressure, here 0.
        QTest::newRow("no pressure") << 15.0 << 0.0 << 50.0;
        QTest::newRow("below absolute zero") << -300.0 << 101325.0 << 0.0;
        // Makes 237.7 + t zero, the denominator in the exponent of the vapour pressure.
        QTest::newRow("dew base zero") << -237.7 << 101325.0 << 50.0;
        // Vapour of about 73.5 hPa against 0.1 hPa of air turns 1 - 0.378 e / p negative, near
        // -277.
        QTest::newRow("vapour above the pressure") << 40.0 << 10.0 << 100.0;
    }

    void impossibleSitesGiveFiniteValues()
    {
        QFETCH(double, temperatureC);
        QFETCH(double, pressurePa);
        QFETCH(double, humidityPercent);
        Earth earth;
        earth.setTemperature(temperatureC);
        earth.setPressure(pressurePa);
        earth.setHumidity(humidityPercent);
        // The site itself, a point in the lowest layer and one in the layer from 20 to 32 km, so
        // that a bad base value is also followed upwards.
        for (double heightM : {0.0, 5000.0, 30000.0}) {
            earth.computeAtHeight(heightM);
            for (double value : {earth.temperature(), earth.baseTemperature(), earth.pressure(), earth.density(),
                                 earth.densityImperial(), earth.speedOfSound(), earth.dynamicViscosity(),
                                 earth.dynamicViscosityImperial(), earth.kinematicViscosityImperial()})
                QVERIFY(std::isfinite(value));
        }
    }
};

ORVEX_TEST(TestEarthAtmosphere)
#include "tst_EarthAtmosphere.moc"
