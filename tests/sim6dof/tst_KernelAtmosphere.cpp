#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelAtmosphere.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

#include <cmath>

using namespace kernelfixture;

namespace {

// Geodetic height (m) whose geopotential height in the table's conversion is h km.
double heightForGeopotentialKm(double hKm)
{
    const double r = 6371008.7;
    const double h = hKm * 1000;
    return h * r / (r - h);
}

// The standard atmosphere's troposphere in closed form, for a site's barometer and temperature.
double standardPressurePa(double geopotentialM)
{
    return 101325 * std::pow(1 - 0.0065 * geopotentialM / 288.15, 9.80665 / (287.05287 * 0.0065));
}

} // namespace

class TestKernelAtmosphere : public QObject
{
    Q_OBJECT
private slots:
    void seaLevel()
    {
        const AtmosphereSample air = atmosphereAt(0);
        QVERIFY_ABSOLUTE(air.temperatureK, 288.15, 1e-9);
        QVERIFY_RELATIVE(air.pressurePa, 101325, 1e-5);
        QVERIFY_RELATIVE(air.densityKgM3, 1.2250, 1e-4);
        QVERIFY_ABSOLUTE(air.speedOfSoundMs, 340.29, 0.005);
    }

    // Values of the 1976 standard atmosphere at the bases of its layers, approached from below
    // (through the lower layer's law) and from above.
    void layerBasesMatchThePublishedTable_data()
    {
        QTest::addColumn<double>("hKm");
        QTest::addColumn<double>("temperatureK");
        QTest::addColumn<double>("pressurePa");
        QTest::addColumn<double>("densityKgM3");
        QTest::newRow("11 km") << 11.0 << 216.65 << 22632.06 << 0.3639176;
        QTest::newRow("20 km") << 20.0 << 216.65 << 5474.889 << 0.08803471;
        QTest::newRow("32 km") << 32.0 << 228.65 << 868.0187 << 0.01322500;
        QTest::newRow("47 km") << 47.0 << 270.65 << 110.9063 << 0.001427530;
    }
    void layerBasesMatchThePublishedTable()
    {
        QFETCH(double, hKm);
        QFETCH(double, temperatureK);
        QFETCH(double, pressurePa);
        QFETCH(double, densityKgM3);
        for (double side : {-1e-7, 1e-7}) {
            const AtmosphereSample air = atmosphereAt(heightForGeopotentialKm(hKm + side));
            QVERIFY_ABSOLUTE(air.temperatureK, temperatureK, 1e-5);
            QVERIFY_RELATIVE(air.pressurePa, pressurePa, 1e-4);
            QVERIFY_RELATIVE(air.densityKgM3, densityKgM3, 1e-4);
        }
    }

    void upperLayerIsContinuousWithTheNextBase()
    {
        const AtmosphereSample below = atmosphereAt(heightForGeopotentialKm(90.143 - 1e-7));
        QVERIFY_RELATIVE(below.pressurePa, 0.126524, 1e-3);
    }

    void belowTheTable()
    {
        const AtmosphereSample air = atmosphereAt(-5000);
        QVERIFY_ABSOLUTE(air.temperatureK, 301.15 + 6.5 * 0.0006280412209203, 1e-9);
        const AtmosphereSample edge = atmosphereAt(heightForGeopotentialKm(-2.0006280412209203));
        QVERIFY_RELATIVE(air.pressurePa, edge.pressurePa, 1e-9);
    }

    void aboveTheTable()
    {
        const AtmosphereSample air = atmosphereAt(heightForGeopotentialKm(700));
        QCOMPARE(air.pressurePa, 0.0);
        QCOMPARE(air.densityKgM3, 0.0);
        QCOMPARE(air.temperatureK, 1500.0);
    }

    void noBarometerMeansNoOffset()
    {
        LaunchConditions conditions;
        conditions.barometerMmHg = 0;
        conditions.landingAltitudeM = 1500;
        DensityAltitude density;
        QCOMPARE(density.offsetM(conditions), 0.0);
    }

    // A site whose barometer and temperature are those of the standard atmosphere at its own
    // altitude has a density altitude equal to that altitude.
    void standardDayNeedsNoOffset_data()
    {
        QTest::addColumn<double>("siteM");
        QTest::newRow("sea level") << 0.0;
        QTest::newRow("800 m") << 800.0;
        QTest::newRow("1500 m") << 1500.0;
        QTest::newRow("3000 m") << 3000.0;
    }
    void standardDayNeedsNoOffset()
    {
        QFETCH(double, siteM);
        LaunchConditions conditions;
        conditions.landingAltitudeM = siteM;
        conditions.barometerMmHg = standardPressurePa(siteM) / 133.322;
        conditions.temperatureC = 15 - 0.0065 * siteM;
        DensityAltitude density;
        QVERIFY_ABSOLUTE(density.offsetM(conditions), 0, 10);
    }

    void offsetFollowsTheSiteConditions()
    {
        LaunchConditions standard;
        standard.barometerMmHg = 760;
        standard.temperatureC = 15;
        DensityAltitude density;
        const double first = density.offsetM(standard);
        QVERIFY_ABSOLUTE(first, 0, 1);

        // A hot day: the air is thinner, the density altitude higher. Roughly 36 m per kelvin near
        // sea level (the density scale height over the temperature).
        LaunchConditions hot = standard;
        hot.temperatureC = 35;
        const double hotOffset = density.offsetM(hot);
        QVERIFY(hotOffset > 500 && hotOffset < 900);

        LaunchConditions higherSite = hot;
        higherSite.landingAltitudeM = 200;
        QVERIFY_ABSOLUTE(density.offsetM(higherSite), hotOffset - 200, 1e-9);

        LaunchConditions lowPressure = standard;
        lowPressure.barometerMmHg = 700;
        QVERIFY(density.offsetM(lowPressure) > 500);

        QCOMPARE(density.offsetM(standard), first);
    }

    void unboundConditionsHoldAStandardBarometer()
    {
        // 760 mmHg at 25 °C: a warm day near sea level, a few hundred metres of density altitude.
        DensityAltitude density;
        QVERIFY_ABSOLUTE(density.offsetM(LaunchConditions()), 0, 1000);
    }

    void aTemperatureAtAbsoluteZeroLeavesTheTableUnshifted()
    {
        LaunchConditions frozen;
        frozen.temperatureC = -273.15;
        DensityAltitude density;
        QCOMPARE(density.offsetM(frozen), 0.0);
    }

    void denseSiteGivesANegativeOffset()
    {
        LaunchConditions cold;
        cold.barometerMmHg = 780;
        cold.temperatureC = -10;
        DensityAltitude density;
        QVERIFY(density.offsetM(cold) < -500);
    }

    void bodyAirComesFromItsHeightPlusTheOffset()
    {
        FlightBody body = uprightBody(35, -106, 1200);
        updateAtmosphere(body, 300);
        const AtmosphereSample expected = atmosphereAt(1500);
        QVERIFY_RELATIVE(body.state.airTemperatureK, expected.temperatureK, 1e-9);
        QVERIFY_RELATIVE(body.state.airPressurePa, expected.pressurePa, 1e-9);
        QVERIFY_RELATIVE(body.state.airDensityKgM3, expected.densityKgM3, 1e-9);
        QVERIFY_RELATIVE(body.state.speedOfSoundMs, expected.speedOfSoundMs, 1e-9);
    }
};

ORVEX_TEST(TestKernelAtmosphere)
#include "tst_KernelAtmosphere.moc"
