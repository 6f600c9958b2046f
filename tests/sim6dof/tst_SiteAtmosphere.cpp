/*
 * Computes the air above a launch site from the 1976 standard's layers and holds two
 * implementations to it within 0.1 %: the simulation's location data server and the flight
 * engine's kernel atmosphere. The expected values start from the air at the site, which profile()
 * carries layer by layer to the wanted height with climb(). Heights are geometric metres at the
 * interfaces under test and geopotential kilometres inside the layer arithmetic, so
 * geopotentialKm() and altitudeM() stand between the two.
 */
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/FlightBinder.h"
#include "sim6dof/KernelAtmosphere.h"
#include "sim6dof/KernelFlightBody.h"
#include "simulation/CSimulation.h"
#include "simulation/LocationDataServer.h"

#include <QTest>

#include <cmath>

namespace {

// The defining constants of the 1976 standard atmosphere.
constexpr double kRStar = 8314.32;   // J/(kmol·K)
constexpr double kM0 = 28.9644;      // kg/kmol
constexpr double kG0 = 9.80665;      // m/s²
constexpr double kR0Km = 6356.766;   // km
constexpr double kR = kRStar / kM0;  // J/(kg·K)
constexpr double kPaPerMmHg = 133.322;
constexpr char kNoBarometer[] = "Launch site without a barometric pressure: the standard atmosphere is used.";

// Layer bases (km of geopotential height) and gradients (K/km).
constexpr double kBaseKm[] = {0, 11, 20, 32, 47, 51, 71};
constexpr double kGradient[] = {-6.5, 0, 1, 2.8, 0, -2.8, -2.0};
// Has to match the length of both tables: entry i of kGradient holds from kBaseKm[i] up to
// kBaseKm[i + 1], and the last one has no base above it.
constexpr int kLayers = 7;

double geopotentialKm(double altitudeM)
{
    return altitudeM / 1000 * kR0Km / (kR0Km + altitudeM / 1000);
}

// The inverse of geopotentialKm(): 11 km of geopotential height is 11,019 m of altitude, and 84 km
// is about 85,125 m.
double altitudeM(double geopotentialKm)
{
    return 1000 * geopotentialKm * kR0Km / (kR0Km - geopotentialKm);
}

int layerOf(double hKm)
{
    int layer = 0;
    // The bound is tested first, so the top layer never reads past the table. A height exactly on
    // a base counts to the layer below it: 11 km gives layer 0, which climbs the whole 11 km to
    // the same air.
    while (layer + 1 < kLayers && hKm > kBaseKm[layer + 1])
        ++layer;
    return layer;
}

struct Air
{
    double temperatureK;
    double pressurePa;
    double densityKgM3() const { return pressurePa / (kR * temperatureK); }
};

// The hydrostatic law over a stretch of one layer, from (h, T, p) to h2.
Air climb(double gradientKPerKm, double fromKm, Air air, double toKm)
{
    // Negative when toKm lies below fromKm; both formulas then hold downwards as well.
    const double dh = (toKm - fromKm) * 1000;
    // An isothermal layer needs the exponential, since the power law below divides by the
    // gradient.
    if (gradientKPerKm == 0)
        return {air.temperatureK, air.pressurePa * std::exp(-kG0 * dh / (kR * air.temperatureK))};
    const double lapse = gradientKPerKm / 1000;
    // From 288.15 K at sea level to 11 km: 288.15 - 0.0065 · 11000 = 216.65 K.
    const double t2 = air.temperatureK + lapse * dh;
    return {t2, air.pressurePa * std::pow(t2 / air.temperatureK, -kG0 / (kR * lapse))};
}

// The profile of the standard's gradients through (hSite, T, p), at h; both at or below 84.852 km.
Air profile(double siteKm, Air site, double hKm)
{
    // At most one of the two loops runs. From 0 to 25 km the first takes the air to 11 km and then
    // to 20 km, and the last climb covers the 5 km left in layer 2.
    int layer = layerOf(siteKm);
    const int target = layerOf(hKm);
    double at = siteKm;
    while (layer < target) {
        site = climb(kGradient[layer], at, site, kBaseKm[layer + 1]);
        at = kBaseKm[++layer];
    }
    while (layer > target) {
        site = climb(kGradient[layer], at, site, kBaseKm[layer]);
        // The base just reached is that of the layer being left, so it is read before the index
        // steps down.
        at = kBaseKm[layer--];
    }
    return climb(kGradient[layer], at, site, hKm);
}

Air standard(double hKm)
{
    return profile(0, {288.15, 101325}, hKm);
}

// Dry air's density temperature of moist air: the vapour pressure over water (hPa) of the
// relative humidity, and T / (1 - 0.378 e / p).
double virtualTemperatureK(double temperatureC, double humidityPercent, double pressurePa)
{
    // At 35 °C and 50 % this is about 28.0 hPa; at 760 mmHg the next line then turns 308.15 K into
    // about 311.4 K. With no humidity the temperature stays as entered.
    const double vapourHpa = humidityPercent / 100 * 6.11 * std::pow(10.0, 7.5 * temperatureC / (temperatureC + 237.7));
    return (temperatureC + 273.15) / (1 - 0.378 * vapourHpa / (pressurePa / 100));
}

// The simulation's air: the location data server it builds for its launch definition.
struct SimulationAir
{
    CSimulation simulation;
    explicit SimulationAir(const SimulationDefinition &site)
    {
        simulation.definition().copySettingsFrom(site);
        ok = simulation.createLocationDataServer();
    }
    // Takes the height above the site, not the altitude. It also sets densityKgM3, which therefore
    // belongs to the latest call; ok must be true before the first one.
    Air at(double heightM)
    {
        LocationDataServer &server = *simulation.locationDataServer();
        server.computeAtHeight(heightM);
        densityKgM3 = server.density();
        return {server.temperature(), server.pressure()};
    }
    bool ok = false;
    double densityKgM3 = 0;
};

// The flight engine's air for the same definition.
AtmosphereSample engineAir(const SimulationDefinition &site, double altitudeM)
{
    LaunchConditions conditions;
    bindLaunchConditions(site, conditions);
    // Unlike SimulationAir::at(), this takes the altitude above sea level, so callers add the
    // site's altitude.
    return atmosphereAt(siteAtmosphere(conditions), altitudeM);
}

} // namespace

class TestSiteAtmosphere : public QObject
{
    Q_OBJECT
private slots:
    void oneAirForTablesAndFlight_data()
    {
        QTest::addColumn<double>("siteM");
        QTest::addColumn<double>("barometerMmHg");
        QTest::addColumn<double>("temperatureC");
        QTest::addColumn<double>("humidityPercent");
        for (double site : {0.0, 1000.0, 2500.0})
            for (double barometer : {0.0, 680.0, 760.0})
                for (double temperature : {-10.0, 15.0, 35.0})
                    for (double humidity : {0.0, 50.0})
                        QTest::addRow("%gm %gmmHg %gC %g%%", site, barometer, temperature, humidity)
                            << site << barometer << temperature << humidity;
    }
    void oneAirForTablesAndFlight()
    {
        QFETCH(double, siteM);
        QFETCH(double, barometerMmHg);
        QFETCH(double, temperatureC);
        QFETCH(double, humidityPercent);
        SimulationDefinition site;
        site.launchAltitudeM = siteM;
        site.launchLandingAltitudeM = siteM;
        site.launchBarometerMmHg = barometerMmHg;
        site.launchTemperatureC = temperatureC;
        site.launchHumidityPercent = humidityPercent;
        // Has to be registered before the simulation is built, and only for the rows without a
        // barometer: Qt Test fails a test whose expected message never comes.
        if (barometerMmHg == 0)
            QTest::ignoreMessage(QtDebugMsg, kNoBarometer);
        SimulationAir simulation(site);
        QVERIFY(simulation.ok);

        // The entered values hold at the site; without a barometer the standard atmosphere does.
        const double siteKm = geopotentialKm(siteM);
        Air atSite = standard(siteKm);
        if (barometerMmHg > 0) {
            const double pressurePa = barometerMmHg * kPaPerMmHg;
            atSite = {virtualTemperatureK(temperatureC, humidityPercent, pressurePa), pressurePa};
        }
        // From the site at 2500 m the highest point is at 22.4 km of geopotential height, so the
        // profile crosses the bases at 11 and 20 km.
        for (double aboveM : {0.0, 500.0, 3000.0, 20000.0}) {
            const Air expected = profile(siteKm, atSite, geopotentialKm(siteM + aboveM));
            const Air tables = simulation.at(aboveM);
            const AtmosphereSample flight = engineAir(site, siteM + aboveM);
            const QString where = QString::number(aboveM) + QStringLiteral(" m above the site");
            QVERIFY_RELATIVE(tables.temperatureK, expected.temperatureK, 1e-3, where);
            QVERIFY_RELATIVE(tables.pressurePa, expected.pressurePa, 1e-3, where);
            QVERIFY_RELATIVE(simulation.densityKgM3, expected.densityKgM3(), 1e-3, where);
            // The engine is compared with the tables rather than with the expected air, so the two
            // are held to each other directly.
            QVERIFY_RELATIVE(flight.temperatureK, tables.temperatureK, 1e-3, where);
            QVERIFY_RELATIVE(flight.pressurePa, tables.pressurePa, 1e-3, where);
            QVERIFY_RELATIVE(flight.densityKgM3, simulation.densityKgM3, 1e-3, where);
        }
        if (barometerMmHg > 0 && humidityPercent == 0) {
            // The density of the entered values, p / (R T).
            simulation.at(0);
            // Worked out without profile() or the virtual temperature, which equals the entered
            // one in dry air. For 760 mmHg and 15 °C it is about 1.225 kg/m³.
            const double enteredDensity = barometerMmHg * kPaPerMmHg / (kR * (temperatureC + 273.15));
            QVERIFY_RELATIVE(simulation.densityKgM3, enteredDensity, 1e-3);
            QVERIFY_RELATIVE(engineAir(site, siteM).densityKgM3, enteredDensity, 1e-3);
        }
    }

    void bothFollowTheStandard_data()
    {
        QTest::addColumn<double>("hKm");
        for (double h : {0.0, 11.0, 20.0, 32.0, 47.0, 51.0, 60.0, 71.0, 84.0})
            QTest::addRow("%g km", h) << h;
    }
    void bothFollowTheStandard()
    {
        QFETCH(double, hKm);
        SimulationDefinition site;
        site.launchBarometerMmHg = 0;
        // Far from the standard's 15 °C, so an entered temperature that was used despite the
        // absent barometer would show.
        site.launchTemperatureC = 35;
        QTest::ignoreMessage(QtDebugMsg, kNoBarometer);
        SimulationAir simulation(site);
        QVERIFY(simulation.ok);
        const Air expected = standard(hKm);
        // The same number serves as height above the site here and as altitude in the next line,
        // which relies on a default launch altitude of zero.
        const Air tables = simulation.at(altitudeM(hKm));
        const AtmosphereSample flight = engineAir(site, altitudeM(hKm));
        QVERIFY_RELATIVE(tables.temperatureK, expected.temperatureK, 1e-3);
        QVERIFY_RELATIVE(tables.pressurePa, expected.pressurePa, 1e-3);
        QVERIFY_RELATIVE(simulation.densityKgM3, expected.densityKgM3(), 1e-3);
        QVERIFY_RELATIVE(flight.temperatureK, expected.temperatureK, 1e-3);
        QVERIFY_RELATIVE(flight.pressurePa, expected.pressurePa, 1e-3);
        QVERIFY_RELATIVE(flight.densityKgM3, expected.densityKgM3(), 1e-3);
    }
};

ORVEX_TEST(TestSiteAtmosphere)
#include "tst_SiteAtmosphere.moc"
