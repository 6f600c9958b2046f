#include "common/LanguageSetting.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "sim6dof/FlightEvents.h"
#include "sim6dof/KernelGeodesy.h"
#include "tests/sim6dof/FlightFixtures.h"
#include "tests/sim6dof/KernelFixtures.h"

#include <QTest>

using namespace flightfixture;

namespace {

// A body standing at the given height above the site's ground, active since startS.
StageBody bodyAt(double heightAboveGroundM, double startS = 0)
{
    StageBody stage;
    stage.body = kernelfixture::uprightBody(kLatitudeDeg, kLongitudeDeg, kSiteAltitudeM + heightAboveGroundM);
    stage.active = true;
    stage.startTimeS = startS;
    return stage;
}

LaunchConditions siteConditions()
{
    LaunchConditions conditions;
    conditions.latitudeDeg = kLatitudeDeg;
    conditions.longitudeDeg = kLongitudeDeg;
    conditions.landingAltitudeM = kSiteAltitudeM;
    return conditions;
}

struct Probe
{
    double timeS;
    double heightM;
};

} // namespace

class TestFlightTriggers : public QObject
{
    Q_OBJECT

    // Evaluates the trigger at each probe in turn; the time of the first probe at which it fires,
    // or -1.
    static double firstFiring(EventTrigger trigger, TriggerMode mode, const QVector<Probe> &probes, int state = 0)
    {
        const LaunchConditions conditions = siteConditions();
        for (const Probe &probe : probes) {
            const StageBody stage = bodyAt(probe.heightM);
            TriggerContext context{probe.timeS, state, &conditions};
            if (evaluateTrigger(stage, trigger, context, mode))
                return probe.timeS;
        }
        return -1;
    }

private slots:
    void criteriaHandOverWithinOneStep()
    {
        // T > 5, then A < 100, then +: fires at the first step after 5 s below 100 m.
        EventTrigger trigger;
        setTrigger(trigger, "TA+", ">< ", 5, 100, 0);
        const QVector<Probe> probes{{4, 50}, {5.5, 300}, {6, 150}, {6.5, 99}, {7, 20}};
        QCOMPARE(firstFiring(trigger, TriggerMode::Recovery, probes), 6.5);
    }

    void relativeCriterionCountsFromWhenItIsFirstTested()
    {
        // t > 2 waited for from 3.1 s passes at the step that meets 5.1 s.
        EventTrigger trigger;
        setTrigger(trigger, "Tt+", ">> ", 3.05, 2, 0);
        QVector<Probe> probes;
        for (int i = 0; i <= 80; ++i)
            probes.append({2.0 + 0.1 * i, 10});
        const double fired = firstFiring(trigger, TriggerMode::Recovery, probes);
        QVERIFY_ABSOLUTE(fired, 5.1, 1e-9);
    }

    // A relative criterion's letter means the same under every language setting: under Turkish the
    // language's upper case of 'i' is not 'I'.
    void relativeCriterionUnderEveryLanguage_data()
    {
        QTest::addColumn<char>("kind");
        QTest::addColumn<QByteArray>("language");
        for (const char *language : {"C", "tr_TR.UTF-8", "de_DE.UTF-8"}) {
            for (char kind : {'t', 'i'})
                QTest::addRow("%c %s", kind, language) << kind << QByteArray(language);
        }
    }
    void relativeCriterionUnderEveryLanguage()
    {
        QFETCH(char, kind);
        QFETCH(QByteArray, language);
        SET_LANGUAGE_OR_SKIP(setting, LC_ALL, language.constData());
        // Waited for from 3.1 s, "> 2 s" of flight time or of time since ignition (the body is
        // active from 0 s) passes at the step that meets 5.1 s.
        EventTrigger trigger;
        const char kinds[] = {'T', kind, '+', 0};
        setTrigger(trigger, kinds, ">> ", 3.05, 2, 0);
        QVector<Probe> probes;
        for (int i = 0; i <= 80; ++i)
            probes.append({2.0 + 0.1 * i, 10});
        const double fired = firstFiring(trigger, TriggerMode::Recovery, probes);
        QVERIFY_ABSOLUTE(fired, 5.1, 1e-9);
    }

    // The flight's clock is the sum of its steps, which may fall a rounding short of a moment the
    // steps meet: a time criterion "later than" the moment fires at the step that meets it, whatever
    // the kind (the flight's time, the time since the stage started, since it separated), not at the
    // step after. At a step of a power of two the sums are exact.
    void aTimeCriterionFiresAtTheStepThatMeetsItsMoment_data()
    {
        QTest::addColumn<char>("kind");
        QTest::addColumn<int>("rate");      // steps a second
        QTest::addColumn<int>("fromStep");  // the step at which the stage started or separated
        QTest::addColumn<int>("seconds");   // the criterion's threshold
        QTest::addColumn<bool>("fallsShort"); // the clock's sum at the meeting step is below the moment
        QTest::newRow("T, 3 steps/s, 2 s") << 'T' << 3 << 0 << 2 << true;
        QTest::newRow("T, 10 steps/s, 1 s") << 'T' << 10 << 0 << 1 << true;
        QTest::newRow("T, 20 steps/s, 3 s") << 'T' << 20 << 0 << 3 << true;
        QTest::newRow("T, 4 steps/s, 2 s") << 'T' << 4 << 0 << 2 << false;
        for (const char kind : {'I', 'S'}) {
            QTest::addRow("%c, 3 steps/s, 1 s from 1 s", kind) << kind << 3 << 3 << 1 << true;
            QTest::addRow("%c, 10 steps/s, 4 s from 1 s", kind) << kind << 10 << 10 << 4 << true;
            QTest::addRow("%c, 20 steps/s, 1 s from 2 s", kind) << kind << 20 << 40 << 1 << true;
            QTest::addRow("%c, 4 steps/s, 1 s from 1 s", kind) << kind << 4 << 4 << 1 << false;
        }
    }
    void aTimeCriterionFiresAtTheStepThatMeetsItsMoment()
    {
        QFETCH(char, kind);
        QFETCH(int, rate);
        QFETCH(int, fromStep);
        QFETCH(int, seconds);
        QFETCH(bool, fallsShort);
        const int meetingStep = fromStep + seconds * rate;
        QVector<double> clockS{0};
        for (int n = 1; n <= meetingStep + 2; ++n)
            clockS.append(clockS.last() + 1.0 / rate);
        QCOMPARE(clockS[meetingStep] - clockS[fromStep] < seconds, fallsShort);

        StageBody stage = bodyAt(100);
        stage.startTimeS = clockS[fromStep];
        stage.separationTimeS = clockS[fromStep];
        stage.body.state.separated = kind == 'S';
        EventTrigger trigger;
        const char kinds[4] = {kind, '+', '+', 0};
        setTrigger(trigger, kinds, ">  ", seconds);
        const LaunchConditions conditions = siteConditions();
        int fired = -1;
        for (int n = 0; n < clockS.size() && fired < 0; ++n) {
            const TriggerContext context{clockS[n], 0, &conditions};
            if (evaluateTrigger(stage, trigger, context, TriggerMode::Recovery))
                fired = n;
        }
        QCOMPARE(fired, meetingStep);
    }

    void comparisonMeansTheSameInBothModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<char>("comparison");
        QTest::addColumn<double>("heightM");
        QTest::addColumn<bool>("fires");
        for (int mode : {int(TriggerMode::Staging), int(TriggerMode::Recovery)}) {
            const char *name = mode == int(TriggerMode::Staging) ? "staging" : "recovery";
            QTest::addRow("%s A<500 at 400", name) << mode << '<' << 400.0 << true;
            QTest::addRow("%s A<500 at 600", name) << mode << '<' << 600.0 << false;
            QTest::addRow("%s A>500 at 600", name) << mode << '>' << 600.0 << true;
            QTest::addRow("%s A>500 at 400", name) << mode << '>' << 400.0 << false;
        }
        QTest::addRow("staging without comparison") << int(TriggerMode::Staging) << ' ' << 400.0 << true;
        QTest::addRow("recovery without comparison") << int(TriggerMode::Recovery) << ' ' << 400.0 << false;
    }
    void comparisonMeansTheSameInBothModes()
    {
        QFETCH(int, mode);
        QFETCH(char, comparison);
        QFETCH(double, heightM);
        QFETCH(bool, fires);
        EventTrigger trigger;
        const char comparisons[4] = {comparison, ' ', ' ', 0};
        setTrigger(trigger, "A++", comparisons, 500);
        QCOMPARE(firstFiring(trigger, TriggerMode(mode), {{1, heightM}}) >= 0, fires);
    }

    void failedOrMissingValuesNeverFire_data()
    {
        QTest::addColumn<char>("kind");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("separated");
        QTest::addColumn<bool>("fires");
        QTest::newRow("never") << '-' << true << true << false;
        QTest::newRow("always") << '+' << false << false << true;
        QTest::newRow("I of an inactive body") << 'I' << false << false << false;
        QTest::newRow("I of an active body") << 'I' << true << false << true;
        QTest::newRow("i of an inactive body") << 'i' << false << false << false;
        QTest::newRow("S before separation") << 'S' << true << false << false;
        QTest::newRow("S after separation") << 'S' << true << true << true;
    }
    void failedOrMissingValuesNeverFire()
    {
        QFETCH(char, kind);
        QFETCH(bool, active);
        QFETCH(bool, separated);
        QFETCH(bool, fires);
        const LaunchConditions conditions = siteConditions();
        StageBody stage = bodyAt(100, 1);
        stage.active = active;
        stage.body.state.separated = separated;
        stage.separationTimeS = 2;
        EventTrigger trigger;
        const char kinds[4] = {kind, '+', '+', 0};
        setTrigger(trigger, kinds, ">  ", -1);
        TriggerContext context{10, 0, &conditions};
        QCOMPARE(evaluateTrigger(stage, trigger, context, TriggerMode::Recovery), fires);
    }

    void apogeeCriterionFollowsTheBodysTrack_data()
    {
        QTest::addColumn<int>("stageIndex");
        QTest::addColumn<bool>("separated");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("fires");
        const int sustainer = FlightFlag::SustainerApogee;
        const int first = FlightFlag::FirstStageApogee;
        const int second = FlightFlag::SecondStageApogee;
        QTest::newRow("sustainer, sustainer apogee") << 2 << false << sustainer << true;
        QTest::newRow("sustainer, stage apogees only") << 2 << false << (first | second) << false;
        QTest::newRow("stack of stage 0, sustainer apogee") << 0 << false << sustainer << true;
        QTest::newRow("stack of stage 0, second-stage apogee") << 0 << false << second << true;
        QTest::newRow("spent stage 0, sustainer apogee") << 0 << true << sustainer << false;
        QTest::newRow("spent stage 0, its own apogee") << 0 << true << first << true;
        QTest::newRow("spent stage 1, second-stage apogee") << 1 << true << second << true;
        QTest::newRow("spent stage 1, sustainer apogee") << 1 << true << sustainer << false;
    }
    void apogeeCriterionFollowsTheBodysTrack()
    {
        QFETCH(int, stageIndex);
        QFETCH(bool, separated);
        QFETCH(int, state);
        QFETCH(bool, fires);
        StageBody stage = bodyAt(100);
        stage.stageIndex = stageIndex;
        stage.body.state.separated = separated;
        QCOMPARE(apogeeReachedFor(stage, state), fires);
    }

    // A canopy of a stage-1 stack set to open at the apogee opens at the flight's apogee (the stack's
    // top) once nothing can separate the stack any more: a staging that waits for nothing, for a time
    // since a separation, for a time past the flight's end or for the sustainer's apogee, which no
    // body reaches while the sustainer stays aboard. While a staging may still come it waits, as
    // before, for the stage's own apogee after the separation; a stage that has separated keeps its
    // own track.
    void aStackThatCannotSeparateOpensAtTheFlightsApogee_data()
    {
        QTest::addColumn<QString>("staging"); // kind, comparison, threshold of the staging criterion
        QTest::addColumn<double>("threshold");
        QTest::addColumn<bool>("separated");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("fires");
        const int apogee = FlightFlag::Apogee | FlightFlag::SecondStageApogee;
        QTest::newRow("staged never") << "- " << 0.0 << false << apogee << true;
        QTest::newRow("staged by a time since its separation") << "S>" << 1.0 << false << apogee << true;
        QTest::newRow("staged past the flight's end") << "I>" << 1e12 << false << apogee << true;
        QTest::newRow("staged at the flight's end") << "T>" << 3600.0 << false << apogee << true;
        QTest::newRow("staged at the sustainer's apogee") << "Z " << 0.0 << false << apogee << true;
        QTest::newRow("staged at a time still to come") << "T>" << 12.0 << false << apogee << false;
        QTest::newRow("staged 12 s after it flies") << "I>" << 12.0 << false << apogee << false;
        QTest::newRow("staged low on the way down") << "A<" << 100.0 << false << apogee << false;
        QTest::newRow("staged never, before the top") << "- " << 0.0 << false << 0 << false;
        QTest::newRow("separated, the flight's apogee only")
            << "- " << 0.0 << true << int(FlightFlag::Apogee) << false;
    }
    void aStackThatCannotSeparateOpensAtTheFlightsApogee()
    {
        QFETCH(QString, staging);
        QFETCH(double, threshold);
        QFETCH(bool, separated);
        QFETCH(int, state);
        QFETCH(bool, fires);
        const LaunchConditions conditions = siteConditions();
        StageBody stage = bodyAt(500, 2);
        stage.stageIndex = 1;
        stage.body.state.separated = separated;
        stage.separationTimeS = 5;
        const char kinds[4] = {staging.at(0).toLatin1(), '+', '+', 0};
        const char comparisons[4] = {staging.at(1).toLatin1(), ' ', ' ', 0};
        setTrigger(stage.stagingTrigger, kinds, comparisons, threshold);
        EventTrigger opening;
        setTrigger(opening, "Z++", "   ", 0);
        const TriggerContext context{10, state, &conditions, 3600};
        QCOMPARE(evaluateTrigger(stage, opening, context, TriggerMode::Recovery), fires);
        // The staging itself is judged as before: at the sustainer's apogee it still waits.
        if (staging.startsWith(QLatin1Char('Z'))) {
            EventTrigger stagingNow = stage.stagingTrigger;
            QVERIFY(!evaluateTrigger(stage, stagingNow, context, TriggerMode::Staging));
        }
    }

    void tracksOfTheBodies()
    {
        StageBody stage;
        stage.stageIndex = 1;
        QCOMPARE(apogeeTrackOf(stage), ApogeeTrack::SecondStage);
        stage.body.state.separated = true;
        QCOMPARE(apogeeTrackOf(stage), ApogeeTrack::SecondStage);
        stage.stageIndex = 0;
        QCOMPARE(apogeeTrackOf(stage), ApogeeTrack::FirstStage);
        stage.body.state.separated = false;
        QCOMPARE(apogeeTrackOf(stage), ApogeeTrack::Sustainer);
    }
};

ORVEX_TEST(TestFlightTriggers)
#include "tst_FlightTriggers.moc"
