/*
 * Sets up a wind model through its setters or a simulation definition, lets prepare draw the phase
 * and build the thermals, then checks wind speeds, thermal places and the samples of the rise.
 * Setters come before prepare, because the thermals are built from what is set by then. Scripted
 * random draws fix both the values and how many are used: first the phase, then two for the first
 * thermal, then those for its random place or for further thermals.
 */
#include "common/NumericCheck.h"
#include "common/ScriptedRandom.h"
#include "common/TestMain.h"
#include "simulation/SimulationDefinition.h"
#include "simulation/Thermal.h"
#include "simulation/WindModel.h"

#include <QTest>

#include <cmath>

namespace {

// Draws are divided by this value, so a scripted 0 and kTop give the exact ends of a range,
// fractions 0 and 1.
constexpr int kTop = QzanRandom::maxValue;

// A model with a 300 m thermal 1500 m high rising at 6 m/s whose near edge stands 100 m from the
// launch, under a cloud cover that every draw of u reaches.
void setClearSkyThermal(WindModel &model)
{
    // The two zeros are the low and high cloud cover. The centre stands one radius beyond the near
    // edge, 100 + 150 = 250 m, and the far edge at 400 m; the tests below rely on both numbers.
    model.setThermals(0, 0, 300, 1500, 6, 100, true);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, so the two must be renamed together.
class TestWindModel : public QObject
{
    Q_OBJECT
private slots:
    void newModelBlowsTwoToFiveMilesPerHour()
    {
        const WindModel model;
        QVERIFY(model.windOn());
        // One mile per hour is 0.44704 m/s, so the range runs from 0.89408 to 2.2352 m/s.
        QVERIFY_RELATIVE(model.lowSpeed(), 2 * 0.44704, 1e-8);
        QVERIFY_RELATIVE(model.highSpeed(), 5 * 0.44704, 1e-8);
        QVERIFY_RELATIVE(model.speedRange(), 3 * 0.44704, 1e-8);
        QVERIFY_RELATIVE(model.halfRange(), 1.5 * 0.44704, 1e-8);
        QVERIFY(model.turbulenceOn());
        QCOMPARE(model.turbulenceFrequency(), 0.04);
        QVERIFY(!model.thermalsOn());
        QCOMPARE(model.thermalDiameter(), 1500.0);
        QCOMPARE(model.thermalPosition(), 100.0);
        QVERIFY(model.fixedPosition());
        QCOMPARE(model.maxThermals(), 1);
        QCOMPARE(model.interThermalDistance(), 500.0);
    }

    void windRangeKeepsItsEndsInOrder()
    {
        WindModel model;
        // Switched off first, so that the next call shows that setting a range switches the wind
        // on again. The ends arrive as 5 and 2; left unsorted they would give a range of -3.
        model.setWindOff();
        model.setWindRange(5, 2, 30);
        QVERIFY(model.windOn());
        QCOMPARE(model.lowSpeed(), 2.0);
        QCOMPARE(model.highSpeed(), 5.0);
        QCOMPARE(model.speedRange(), 3.0);
        QCOMPARE(model.halfRange(), 1.5);
        QCOMPARE(model.startAltitude(), 30.0);
    }

    // Wind 2 to 5 m/s swinging at 0.5 rad/s; the phase is the first draw times 2 pi.
    void baseSpeedSwingsThroughTheRange_data()
    {
        QTest::addColumn<bool>("windOn");
        QTest::addColumn<bool>("turbulenceOn");
        QTest::addColumn<int>("phaseDraw");
        QTest::addColumn<double>("timeS");
        QTest::addColumn<double>("speedMs");
        // Without wind the speed is 0 whatever the turbulence; with wind but no turbulence it
        // stays at the low end of the range, not at its middle.
        QTest::newRow("wind off") << false << true << 0 << M_PI << 0.0;
        QTest::newRow("steady wind") << true << false << 0 << M_PI << 2.0;
        // The speed is 3.5 + 1.5 sin(0.5 t + phase). At pi seconds and phase 0 the sine is 1,
        // which gives 5; in the next row its argument is 1.5 pi + 2 pi, the sine is -1 and the
        // speed 2.
        QTest::newRow("crest") << true << true << 0 << M_PI << 5.0;
        QTest::newRow("trough after a full turn of phase") << true << true << kTop << 3 * M_PI << 2.0;
        QTest::newRow("middle") << true << true << 0 << 0.0 << 3.5;
        // 16384 of 32767 is slightly more than half, so the speed lies about 0.00014 below 3.5.
        // The tolerance of 1e-9 would notice that, hence the computed value.
        QTest::newRow("half a turn of phase") << true << true << 16384 << 0.0
                                              << 3.5 + 1.5 * std::sin(2 * M_PI * 16384 / kTop);
    }

    void baseSpeedSwingsThroughTheRange()
    {
        QFETCH(bool, windOn);
        QFETCH(bool, turbulenceOn);
        QFETCH(int, phaseDraw);
        QFETCH(double, timeS);
        QFETCH(double, speedMs);
        WindModel model;
        ScriptedRandom random{phaseDraw};
        model.setRandom(&random);
        // Setting a range switches the wind on, so switching it off has to come later; in the
        // other order the row without wind would blow.
        model.setWindRange(2, 5, 0);
        model.setTurbulence(0.5, 0.01);
        if (!windOn)
            model.setWindOff();
        if (!turbulenceOn)
            model.setTurbulenceOff();
        QVERIFY(model.prepare(0.1));
        QVERIFY(random.finished());
        QVERIFY_ABSOLUTE(model.baseSpeed(timeS), speedMs, 1e-9);
    }

    void withoutThermalsPrepareOnlyDrawsThePhase()
    {
        WindModel model;
        ScriptedRandom random{kTop};
        model.setRandom(&random);
        QVERIFY(model.prepare(0.1));
        QVERIFY(random.finished());
        QVERIFY(model.thermals().isEmpty());
        QCOMPARE(model.lastThermalEdge(), 0.0);
        QVERIFY_ABSOLUTE(model.phase(), 2 * M_PI, 1e-12);
    }

    // Under a full cloud cover only the largest draw, one in 32768, forms a thermal.
    void fullCloudCoverNeedsTheLargestDraw_data()
    {
        QTest::addColumn<int>("draw");
        QTest::addColumn<int>("thermals");
        QTest::newRow("largest") << kTop << 1;
        // This draw gives u = 32766 / 32767, about 0.99997, which falls short of a cover of 1.
        QTest::newRow("next to largest") << kTop - 1 << 0;
    }

    void fullCloudCoverNeedsTheLargestDraw()
    {
        QFETCH(int, draw);
        QFETCH(int, thermals);
        WindModel model;
        // With low and high cover both 1 nothing rests on the second draw, so it can be any
        // number; the third is the u that must reach the cover.
        ScriptedRandom random{0, 12345, draw};
        model.setRandom(&random);
        model.setThermals(1, 1, 300, 1500, 6, 100, true);
        QVERIFY(model.prepare(0.1));
        QVERIFY(random.finished());
        QCOMPARE(model.thermals().size(), thermals);
    }

    // 1500 m at 6 m/s in steps of 0.1 s: 2500 steps of 0.6 m and the ground sample.
    void thermalRisesFromTheGroundToItsTop()
    {
        WindModel model;
        ScriptedRandom random{0, 0, 0};
        model.setRandom(&random);
        model.setWindOff();
        setClearSkyThermal(model);
        QVERIFY(model.prepare(0.1));
        QVERIFY(random.finished());
        QCOMPARE(model.thermals().size(), 1);
        const Thermal &thermal = *model.thermals().first();
        QCOMPARE(thermal.position(), 250.0);
        QCOMPARE(model.lastThermalEdge(), 400.0);
        QCOMPARE(thermal.sampleCount(), 2501);
        QCOMPARE(thermal.samplesWritten(), 2501);
        QCOMPARE(thermal.sample(0)->topM, 0.0);
        // Sample i has its top at i * 6 * 0.1 m. The products are rounded, hence a tolerance here
        // and none for the ground sample.
        QVERIFY_ABSOLUTE(thermal.sample(1000)->topM, 600, 1e-9);
        QVERIFY_ABSOLUTE(thermal.sample(2500)->topM, 1500, 1e-9);
        QCOMPARE(thermal.sample(2500)->positionM, 250.0);
        QCOMPARE(thermal.sample(2500)->diameterM, 300.0);
        QCOMPARE(thermal.sampleRiseSpeed(2500), 6.0);
        // The 2501 samples have the indexes 0 to 2500. Beyond them the rise speed is 0 and the
        // sample pointer null, so a caller must check the pointer before reading through it.
        QCOMPARE(thermal.sampleRiseSpeed(2501), 0.0);
        QCOMPARE(thermal.sampleRiseSpeed(-1), 0.0);
        QVERIFY(!thermal.sample(2501));
    }

    // The thermal drifts downwind at a quarter of the wind speed of time 0.
    void thermalDriftsWithAQuarterOfTheWind_data()
    {
        QTest::addColumn<bool>("windOn");
        QTest::addColumn<bool>("turbulenceOn");
        QTest::addColumn<double>("windMs");
        QTest::newRow("wind off") << false << true << 0.0;
        QTest::newRow("steady low speed") << true << false << 4.0;
        QTest::newRow("turbulent, middle of the range") << true << true << 6.0;
    }

    void thermalDriftsWithAQuarterOfTheWind()
    {
        QFETCH(bool, windOn);
        QFETCH(bool, turbulenceOn);
        QFETCH(double, windMs);
        WindModel model;
        ScriptedRandom random{0, 0, 0};
        model.setRandom(&random);
        model.setWindRange(4, 8, 0);
        if (!windOn)
            model.setWindOff();
        if (!turbulenceOn)
            model.setTurbulenceOff();
        setClearSkyThermal(model);
        QVERIFY(model.prepare(0.1));
        const Thermal &thermal = *model.thermals().first();
        // Sample i is i * 0.1 s old. At 6 m/s the thermal moves 0.15 m per step, so sample 2500
        // stands at 250 + 375 = 625 m. Reading the turbulent wind anew at each step would bend
        // this straight line.
        for (int i : {0, 1, 10, 2500})
            QVERIFY_ABSOLUTE(thermal.sample(i)->positionM, 250 + i * windMs * 0.25 * 0.1, 1e-9);
        QCOMPARE(thermal.currentWind(), windMs);
    }

    void furtherThermalsNeedTheFirst()
    {
        WindModel model;
        // 16383 / 32767 is just below the cover of 0.5, so the first thermal does not form. The
        // script ends there: nothing is drawn for the others, although up to 3 thermals are
        // allowed.
        ScriptedRandom random{0, 0, 16383};
        model.setRandom(&random);
        model.setThermals(0.5, 0.5, 300, 1500, 6, 100, true);
        model.setMultipleThermals(500, 3);
        QVERIFY(model.prepare(0.1));
        QVERIFY(random.finished());
        QVERIFY(model.thermals().isEmpty());
    }

    // Each further thermal is drawn in size, height and rise speed, and placed beyond the last
    // one's edge: the spacing, its own radius, and up to the spacing again.
    void furtherThermalsStandBeyondTheLast()
    {
        WindModel model;
        // Three draws serve the phase and the first thermal, and six each further one. The ends 0
        // and kTop make the second thermal wide, low and fast and the third narrow, tall and slow,
        // so draws taken in another order would show.
        ScriptedRandom random{0, 0, 0, /* second */ 0, kTop, 0, kTop, 0, kTop, /* third */ 0, 0, kTop, 0, kTop, 0};
        model.setRandom(&random);
        model.setWindOff();
        setClearSkyThermal(model);
        model.setMultipleThermals(500, 3);
        QVERIFY(model.prepare(0.1));
        QVERIFY(random.finished());
        QCOMPARE(model.thermals().size(), 3);
        const Thermal &second = *model.thermals().at(1);
        QCOMPARE(second.diameter(), 450.0);
        QCOMPARE(second.height(), 750.0);
        QCOMPARE(second.riseSpeed(), 10.0);
        // From the last edge at 400 m: the spacing of 500, the radius of 225 and a random 125,
        // together 1250 m. Its own edge at 1250 + 225 = 1475 m is where the third starts from.
        QCOMPARE(second.position(), 400 + 500 + 225 + 125.0);
        QCOMPARE(second.sampleCount(), 751);
        const Thermal &third = *model.thermals().at(2);
        QCOMPARE(third.diameter(), 150.0);
        QCOMPARE(third.height(), 2250.0);
        QCOMPARE(third.riseSpeed(), 1.0);
        QCOMPARE(third.position(), 1475 + 500 + 75.0);
        // 2250 m at 1 m/s in steps of 0.1 s are 22500 steps and the ground sample, about thirty
        // times the count of the second thermal.
        QCOMPARE(third.sampleCount(), 22501);
        QCOMPARE(model.lastThermalEdge(), 2125.0);
    }

    // About three draws in ten (s below 30 of 1 to 100) place the thermal upwind of the launch.
    void randomPositionLiesUpOrDownwind_data()
    {
        QTest::addColumn<int>("sideDraw");
        QTest::addColumn<int>("positionDraw");
        QTest::addColumn<double>("positionM");
        QTest::newRow("upwind, far") << 0 << kTop << -900.0;
        // s is 1 + 99 * draw / 32767. A draw of 9598 gives 29.9987, still below 30, and 9599 gives
        // 30.0018, so these two rows pin the border between the sides.
        QTest::newRow("upwind, near") << 9598 << 0 << -300.0;
        QTest::newRow("downwind, near") << 9599 << 0 << 300.0;
        QTest::newRow("downwind, far") << kTop << kTop << 900.0;
    }

    void randomPositionLiesUpOrDownwind()
    {
        QFETCH(int, sideDraw);
        QFETCH(int, positionDraw);
        QFETCH(double, positionM);
        WindModel model;
        ScriptedRandom random{0, 0, 0, sideDraw, positionDraw};
        model.setRandom(&random);
        // With false as the last argument two more draws choose side and distance, and the 100 m
        // given for the near edge has no part in the result.
        model.setThermals(0, 0, 300, 1500, 6, 100, false);
        QVERIFY(model.prepare(0.1));
        QVERIFY(random.finished());
        QCOMPARE(model.thermals().first()->position(), positionM);
    }

    // A thermal without height or rise speed would divide its height by zero: there is none.
    void thermalsWithoutHeightOrRiseAreOff_data()
    {
        QTest::addColumn<double>("heightM");
        QTest::addColumn<double>("riseSpeedMs");
        QTest::newRow("no height") << 0.0 << 6.0;
        QTest::newRow("no rise") << 1500.0 << 0.0;
        QTest::newRow("sinking") << 1500.0 << -2.0;
        QTest::newRow("nothing") << 0.0 << 0.0;
    }

    void thermalsWithoutHeightOrRiseAreOff()
    {
        QFETCH(double, heightM);
        QFETCH(double, riseSpeedMs);
        WindModel model;
        ScriptedRandom random{0};
        model.setRandom(&random);
        model.setThermals(0, 0, 300, heightM, riseSpeedMs, 100, true);
        // The setter already leaves the thermals off, so prepare draws the phase and nothing more;
        // the script holds a single draw for that.
        QVERIFY(!model.thermalsOn());
        QVERIFY(model.prepare(0.1));
        QVERIFY(random.finished());
        QVERIFY(model.thermals().isEmpty());
    }

    void sampleCountIsZeroWhenItCannotBeComputed_data()
    {
        QTest::addColumn<double>("heightM");
        QTest::addColumn<double>("riseSpeedMs");
        QTest::addColumn<double>("timeStepS");
        QTest::addColumn<double>("count");
        QTest::newRow("usual") << 1500.0 << 6.0 << 0.1 << 2501.0;
        // One metre at 0.6 m per step is 1.67 steps. The fraction is dropped and the ground sample
        // added, which makes 2.
        QTest::newRow("part of a step") << 1.0 << 6.0 << 0.1 << 2.0;
        QTest::newRow("no step") << 1500.0 << 6.0 << 0.0 << 0.0;
        QTest::newRow("no rise") << 1500.0 << 0.0 << 0.1 << 0.0;
        QTest::newRow("no height") << 0.0 << 6.0 << 0.1 << 0.0;
        // The quotient 1e300 / 1e-300 exceeds a double and becomes infinite; that too must come
        // back as 0 and not as a size.
        QTest::newRow("endless") << 1e300 << 1e-300 << 0.1 << 0.0;
    }

    void sampleCountIsZeroWhenItCannotBeComputed()
    {
        QFETCH(double, heightM);
        QFETCH(double, riseSpeedMs);
        QFETCH(double, timeStepS);
        QFETCH(double, count);
        QCOMPARE(Thermal::sampleCountFor(heightM, riseSpeedMs, timeStepS), count);
    }

    // More samples than memory allows fail the preparation with code 2 until the code is taken.
    void unaffordableSamplesFailThePreparation()
    {
        WindModel model;
        ScriptedRandom random{0, 0, 0, 0};
        model.setRandom(&random);
        // At 0.0001 m per step, 1e9 m would take 1e13 steps.
        model.setThermals(0, 0, 300, 1e9, 0.001, 100, true);
        QVERIFY(!model.prepare(0.1));
        QCOMPARE(model.thermals().size(), 1);
        QCOMPARE(model.thermals().first()->sampleCount(), 0);
        QCOMPARE(random.drawn(), 3);
        // The pending error stops prepare before it draws, so the count stays at 3; the script's
        // fourth draw is the one it would otherwise take.
        QVERIFY(!model.prepare(0.1));
        QCOMPARE(random.drawn(), 3);

        QString text = QStringLiteral("stale");
        // Taking the error clears both the code and the text. With no error pending the next call
        // returns 0 and must leave the caller's text alone.
        QCOMPARE(model.takeError(text), int(WindModel::SampleAllocation));
        QVERIFY(text.isEmpty());
        text = QStringLiteral("kept");
        QCOMPARE(model.takeError(text), 0);
        QCOMPARE(text, QStringLiteral("kept"));
    }

    // The ring of sinking air reaches out to pi diameters and carries the rising air's volume back
    // over its area, plus a fifth of the rise speed.
    void sinkingRingAroundTheThermal_data()
    {
        QTest::addColumn<double>("diameterM");
        QTest::addColumn<double>("sinkSpeedMs");
        // The ring has pi * pi - 1 = 8.87 times the area of the thermal, so 6 m/s up needs 0.676
        // m/s down; a fifth of 6 adds 1.2, about 1.88 in all. Without a diameter both areas are 0,
        // and only the 1.2 must remain.
        QTest::newRow("300 m") << 300.0 << (1 / (M_PI * M_PI - 1) + 0.2) * 6;
        QTest::newRow("no diameter") << 0.0 << 0.2 * 6;
    }

    void sinkingRingAroundTheThermal()
    {
        QFETCH(double, diameterM);
        QFETCH(double, sinkSpeedMs);
        const Thermal thermal(250, diameterM, 1500, 6);
        QVERIFY_ABSOLUTE(thermal.outerDiameter(), diameterM * M_PI, 1e-9);
        QVERIFY_RELATIVE(thermal.sinkSpeed(), sinkSpeedMs, 1e-12);
        QCOMPARE(thermal.sampleCount(), 0);
    }

    // A definition as the set-up dialog leaves it after choosing light wind with some turbulence,
    // partly cloudy skies and a thermal near the launch.
    void configuredFromTheDefinitionsChoices()
    {
        SimulationDefinition definition;
        definition.launchWindPreset = 3;
        definition.launchWindLowSpeedMs = 3.5;
        definition.launchWindHighSpeedMs = 1.25;
        definition.windStartAltitudeM = 20;
        definition.launchWindTurbulencePreset = 3;
        definition.launchWindFrequency = 0.04;
        definition.launchWindDeltaFrequency = 0.02;
        definition.launchCloudCoverPreset = 3;
        definition.launchCCLow = 0.3;
        definition.launchCCHigh = 0.69;
        definition.launchThermalDiaM = 300;
        definition.launchThermalHeightM = 1200;
        definition.launchThermalSpeedMs = 2.5;
        definition.launchThermalPosPreset = 2;
        definition.launchThermalPosM = 30.48;
        definition.launchMultipleThermals = true;
        definition.launchInterThermalDistanceM = 400;
        definition.launchMaxThermals = 3;
        WindModel model;
        model.configure(definition);
        QVERIFY(model.windOn());
        QCOMPARE(model.lowSpeed(), 1.25);
        QCOMPARE(model.highSpeed(), 3.5);
        QCOMPARE(model.startAltitude(), 20.0);
        QVERIFY(model.turbulenceOn());
        QCOMPARE(model.turbulenceFrequency(), 0.04);
        QCOMPARE(model.turbulenceDelta(), 0.02);
        QVERIFY(model.thermalsOn());
        QCOMPARE(model.cloudCoverLow(), 0.3);
        QCOMPARE(model.cloudCoverHigh(), 0.69);
        QCOMPARE(model.thermalDiameter(), 300.0);
        QCOMPARE(model.thermalHeight(), 1200.0);
        QCOMPARE(model.thermalRiseSpeed(), 2.5);
        QCOMPARE(model.thermalPosition(), 30.48);
        QVERIFY(model.fixedPosition());
        QVERIFY(model.multipleThermals());
        QCOMPARE(model.interThermalDistance(), 400.0);
        QCOMPARE(model.maxThermals(), 3);

        // Position preset 2 kept the given distance, while 1 leaves the place to chance. A second
        // model is configured so that no setting of the first carries over.
        definition.launchThermalPosPreset = 1;
        definition.launchMultipleThermals = false;
        WindModel randomlyPlaced;
        randomlyPlaced.configure(definition);
        QVERIFY(!randomlyPlaced.fixedPosition());
        QVERIFY(!randomlyPlaced.multipleThermals());
    }

    void offChoicesSwitchWindTurbulenceAndThermalsOff()
    {
        SimulationDefinition definition;
        definition.launchWindPreset = 1;
        definition.launchWindTurbulencePreset = 1;
        definition.launchCloudCoverPreset = 6;
        // Height and rise speed are usable here, so cloud cover choice 6 alone must switch the
        // thermals off; left at 0 they would do so themselves.
        definition.launchThermalHeightM = 1500;
        definition.launchThermalSpeedMs = 6;
        WindModel model;
        model.configure(definition);
        QVERIFY(!model.windOn());
        QVERIFY(!model.turbulenceOn());
        QVERIFY(!model.thermalsOn());
        QCOMPARE(model.baseSpeed(10), 0.0);
    }

    // A new definition chooses no preset and holds no thermal height or rise speed: its thermal
    // would have 0 / 0 samples, so there is none.
    void newDefinitionGivesStillAirWithoutThermals()
    {
        const SimulationDefinition definition;
        WindModel model;
        ScriptedRandom random{kTop};
        model.setRandom(&random);
        model.configure(definition);
        QVERIFY(!model.thermalsOn());
        QVERIFY(model.prepare(0.1));
        // The scripted draw is used up, which shows that configure keeps a generator set before
        // it.
        QVERIFY(random.finished());
        QVERIFY(model.thermals().isEmpty());
        QCOMPARE(model.baseSpeed(3), 0.0);
    }

    // Without a generator of its own the model draws from the shared one.
    void sharedGeneratorGivesAPhaseInOneTurn()
    {
        WindModel model;
        QVERIFY(model.prepare(0.1));
        // The draw is not known here, so only its range is checked. Both ends belong to it, as the
        // smallest and largest draws give exactly 0 and 2 pi.
        QVERIFY(model.phase() >= 0 && model.phase() <= 2 * M_PI);
    }
};

ORVEX_TEST(TestWindModel)
#include "tst_WindModel.moc"
