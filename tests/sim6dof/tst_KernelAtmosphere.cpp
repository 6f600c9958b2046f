#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/KernelAtmosphere.h"
#include "sim6dof/KernelFlightBody.h"
#include "sim6dof/KernelGeodesy.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

#include <cmath>

using namespace kernelfixture;

namespace {

using LayeredAtmosphere::Anchor;

constexpr double kR0 = 6356766;          // m, the standard's earth radius
constexpr double kTableRadius = 6371008.7; // m, the upper table's

// Height above sea level (m) of a geopotential height (km) in the standard's conversion.
double heightForGeopotentialKm(double hKm)
{
    const double h = hKm * 1000;
    return h * kR0 / (kR0 - h);
}

// The same in the upper table's conversion.
double tableHeightForGeopotentialKm(double hKm)
{
    const double h = hKm * 1000;
    return h * kTableRadius / (kTableRadius - h);
}

} // namespace

class TestKernelAtmosphere : public QObject
{
    Q_OBJECT
private slots:
    void seaLevel()
    {
        const AtmosphereSample air = atmosphereAt(Anchor(), 0);
        QVERIFY_ABSOLUTE(air.temperatureK, 288.15, 1e-9);
        QVERIFY_RELATIVE(air.pressurePa, 101325, 1e-9);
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
        QTest::newRow("-2 km") << -2.0 << 301.15 << 127774.0 << 1.47808;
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
            const AtmosphereSample air = atmosphereAt(Anchor(), heightForGeopotentialKm(hKm + side));
            QVERIFY_ABSOLUTE(air.temperatureK, temperatureK, 1e-5);
            QVERIFY_RELATIVE(air.pressurePa, pressurePa, 1e-4);
            QVERIFY_RELATIVE(air.densityKgM3, densityKgM3, 1e-4);
        }
    }

    void theStandardsIsothermalLayerReachesTheUpperTable()
    {
        // 186.946 K at the top of the standard's layers, then the hydrostatic law at that temperature.
        const double topK = 214.65 - 2 * (84.852 - 71);
        const AtmosphereSample top = atmosphereAt(Anchor(), heightForGeopotentialKm(84.852));
        QVERIFY_ABSOLUTE(top.temperatureK, topK, 1e-6);
        QVERIFY_RELATIVE(top.pressurePa, 0.3734, 1e-3);
        const double hKm = 87;
        const AtmosphereSample air = atmosphereAt(Anchor(), heightForGeopotentialKm(hKm));
        QVERIFY_ABSOLUTE(air.temperatureK, topK, 1e-6);
        const double scaleKm = 8314.32 / 28.9644 * topK / 9.80665 / 1000;
        QVERIFY_RELATIVE(air.pressurePa, top.pressurePa * std::exp(-(hKm - 84.852) / scaleKm), 1e-6);
        // From 88.74 km the engine's own table: a step in temperature there.
        const AtmosphereSample table = atmosphereAt(Anchor(), tableHeightForGeopotentialKm(88.74 + 1e-7));
        QVERIFY_ABSOLUTE(table.temperatureK, 180.65, 1e-4);
        QVERIFY_RELATIVE(table.pressurePa, 0.16435, 1e-4);
    }

    void upperLayerIsContinuousWithTheNextBase()
    {
        const AtmosphereSample below = atmosphereAt(Anchor(), tableHeightForGeopotentialKm(90.143 - 1e-7));
        QVERIFY_RELATIVE(below.pressurePa, 0.126524, 1e-3);
    }

    void aboveTheTable()
    {
        const AtmosphereSample air = atmosphereAt(Anchor(), tableHeightForGeopotentialKm(700));
        QCOMPARE(air.pressurePa, 0.0);
        QCOMPARE(air.densityKgM3, 0.0);
        QCOMPARE(air.temperatureK, 1500.0);
    }

    void noBarometerMeansTheStandard()
    {
        LaunchConditions conditions;
        conditions.barometerMmHg = 0;
        conditions.launchAltitudeM = 1500;
        conditions.temperatureC = 35;
        const Anchor site = siteAtmosphere(conditions);
        QCOMPARE(site.geopotentialKm, 0.0);
        QCOMPARE(site.temperatureK, 288.15);
        QCOMPARE(site.pressurePa, 101325.0);
    }

    // The barometer is the pressure at the launch altitude, the temperature the air's there.
    void theSiteHoldsItsBarometerAndTemperature_data()
    {
        QTest::addColumn<double>("siteM");
        QTest::addColumn<double>("barometerMmHg");
        QTest::addColumn<double>("temperatureC");
        QTest::newRow("sea level, standard day") << 0.0 << 760.0 << 15.0;
        QTest::newRow("1000 m, 680 mm Hg") << 1000.0 << 680.0 << 15.0;
        QTest::newRow("2500 m, hot") << 2500.0 << 560.0 << 35.0;
        QTest::newRow("cold and dense") << 0.0 << 780.0 << -10.0;
    }
    void theSiteHoldsItsBarometerAndTemperature()
    {
        QFETCH(double, siteM);
        QFETCH(double, barometerMmHg);
        QFETCH(double, temperatureC);
        LaunchConditions conditions;
        conditions.launchAltitudeM = siteM;
        conditions.landingAltitudeM = siteM + 300; // the ground of the landing plays no part
        conditions.barometerMmHg = barometerMmHg;
        conditions.temperatureC = temperatureC;
        const AtmosphereSample air = atmosphereAt(siteAtmosphere(conditions), siteM);
        const double pressurePa = barometerMmHg * 133.322;
        QVERIFY_RELATIVE(air.pressurePa, pressurePa, 1e-12);
        QVERIFY_ABSOLUTE(air.temperatureK, temperatureC + 273.15, 1e-9);
        QVERIFY_RELATIVE(air.densityKgM3, pressurePa / (8314.32 / 28.9644 * (temperatureC + 273.15)), 1e-12);
    }

    // Asked in turn for the air at one height through sites that differ in one figure each, and at a
    // height half a metre off, each answer is the profile through its own site: the troposphere's
    // 6.5 K/km down from the site's temperature, its pressure by the hydrostatic power law.
    void eachAskIsAnsweredOnItsOwnSiteAndHeight()
    {
        struct Ask
        {
            Anchor site;
            double heightM;
        };
        const Ask asks[] = {
            {{1.0, 288.15, 90000}, 1500},
            {{1.0, 303.15, 90000}, 1500},  // another temperature
            {{1.0, 303.15, 93000}, 1500},  // another pressure
            {{0.5, 303.15, 93000}, 1500},  // another height of the site
            {{0.5, 303.15, 93000}, 1500.5}, // half a metre higher
        };
        const double exponent = 9.80665 * 28.9644 / (8314.32 * 0.0065);
        for (const Ask &ask : asks) {
            const double hKm = ask.heightM * kR0 / (kR0 + ask.heightM) / 1000;
            const double temperatureK = ask.site.temperatureK - 6.5 * (hKm - ask.site.geopotentialKm);
            const double pressurePa = ask.site.pressurePa * std::pow(temperatureK / ask.site.temperatureK, exponent);
            const AtmosphereSample air = atmosphereAt(ask.site, ask.heightM);
            QVERIFY_ABSOLUTE(air.temperatureK, temperatureK, 1e-9);
            QVERIFY_RELATIVE(air.pressurePa, pressurePa, 1e-10);
            QVERIFY_RELATIVE(air.densityKgM3, pressurePa * 28.9644 / (8314.32 * temperatureK), 1e-10);
        }
    }

    void aTemperatureAtAbsoluteZeroLeavesTheStandard()
    {
        LaunchConditions frozen;
        frozen.temperatureC = -273.15;
        const Anchor site = siteAtmosphere(frozen);
        QCOMPARE(site.temperatureK, 288.15);
        QCOMPARE(site.pressurePa, 101325.0);
    }

    void bodyAirComesFromItsHeight()
    {
        FlightBody body = uprightBody(35, -106, 1200);
        LaunchConditions conditions;
        conditions.launchAltitudeM = 1200;
        conditions.barometerMmHg = 650;
        conditions.temperatureC = 20;
        const Anchor site = siteAtmosphere(conditions);
        updateAtmosphere(body, site);
        const AtmosphereSample expected = atmosphereAt(site, altitudeOf(body.state.positionM));
        QVERIFY_RELATIVE(body.state.airTemperatureK, expected.temperatureK, 1e-9);
        QVERIFY_RELATIVE(body.state.airPressurePa, expected.pressurePa, 1e-9);
        QVERIFY_RELATIVE(body.state.airDensityKgM3, expected.densityKgM3, 1e-9);
        QVERIFY_RELATIVE(body.state.speedOfSoundMs, expected.speedOfSoundMs, 1e-9);
        QVERIFY_RELATIVE(body.state.airPressurePa, 650 * 133.322, 1e-6);
    }
};

ORVEX_TEST(TestKernelAtmosphere)
#include "tst_KernelAtmosphere.moc"
