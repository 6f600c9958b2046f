/*
 * Fills simulations through their setters, generates the HTML report and checks its wording,
 * order, units and rounding. ReportFixture supplies the rocket, the simulation and the unit
 * preferences, and a test sets all of these before it calls report(), which returns the finished
 * text. The helpers of reporttext then take that text apart: section() gives what stands under a
 * heading, items() its list lines and elements() the contents of a tag. Most rules are tested by
 * table, with one row on each side of a limit.
 */
#include "ReportFixture.h"
#include "ReportText.h"

#include "common/TestMain.h"
#include "results/CSimulationDetails.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulationDroppedItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include <cmath>
#include <functional>
#include <limits>

using namespace reporttext;

namespace {

// Inputs are written as multiples of this, so that they come out round in the report: 30 × kMph is
// 13.4112 m/s and reads as 30 MPH.
const double kMph = 0.44704; // m/s per mile an hour, exact
// The report's opening line. The last test also uses its length, to cut it off a repeated report.
const QString kDocType = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n");

QString report(ReportFixture &f)
{
    // A new object for each report, because one that is used again adds the next report to the
    // text it already holds.
    CSimulationDetails details;
    details.setSimulation(&f.simulation);
    QString text;
    // The returned length must equal the number of characters written.
    const int length = details.generateReport(&f.rocket, &text);
    // QCOMPARE cannot be used in a function that returns a value. The mismatch is returned as the
    // text instead, so the caller's comparison fails and prints it.
    if (length != text.size())
        return QStringLiteral("length %1 returned for %2 characters").arg(length).arg(text.size());
    return text;
}

using Setup = std::function<void(ReportFixture &)>;

// The report as the report viewer shows it, in the test program's screenshots folder.
void saveScreenshot(const QString &html, const QString &name)
{
    QTextBrowser viewer;
    viewer.setHtml(html);
    // The picture covers this size only; a longer report is cut off at the bottom.
    viewer.resize(900, 1400);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // Creates the whole path and also succeeds when the folder is already there, so the tests can
    // save in any order.
    QDir().mkpath(folder);
    viewer.grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
}

// A recommended simulation that passes every safety test, deploying at verdict 0.
void safeFlight(ReportFixture &f)
{
    // This flag opens the safety section; without it the report has neither heading.
    f.simulation.setRecommendedMotor(true);
    // Of the codes tested, 1 is the one that counts as staying inside the cone.
    f.simulation.setWeatherCocking(1);
    // Exactly at the limit, which still passes. The table below takes 1e-9 m/s off to fail it.
    f.simulation.setVelocityAtLaunchGuideEnd(30 * kMph);
    f.simulation.setTrueIndex(false); // the flight's mark of a turn past 90 degrees
    // Zero is the lowest margin that passes; -0.01 already fails.
    f.simulation.setSM0(0);
    // 0 writes no line about deployment, 1 the line for a safe speed and 2 the line for an unsafe
    // one, which also makes the flight unsafe.
    f.simulation.setVelocityDeploySafe(0);
}

} // namespace

// Lets a function be a column of test data. The macro has to stand at global scope, outside the
// unnamed namespace, and before the first addColumn<Setup>().
Q_DECLARE_METATYPE(Setup)

// The simulation details report: its sections, the rules that choose their texts and the units.
class TestCSimulationDetails : public QObject
{
    Q_OBJECT
private slots:
    // No simulation is set. The old text has to be cleared as well as 0 returned, or a caller
    // would show the previous report.
    void withoutASimulationTheOutputIsEmpty()
    {
        ReportFixture f;
        CSimulationDetails details;
        QString text = QStringLiteral("old");
        QCOMPARE(details.generateReport(&f.rocket, &text), 0);
        QVERIFY(text.isEmpty());
    }

    // Switches on the sections that are written only on a condition: comments, a wind table,
    // ejection charges and the safety verdict. The heading list then checks each one's place among
    // those written for any flight that left its guide.
    void sectionsFollowInTheirOrder()
    {
        ReportFixture f;
        safeFlight(f);
        f.simulation.setComments(QStringLiteral("Windy field"));
        f.simulation.definition().windTable.setCount(1);
        f.simulation.setMultiDelayCount(1);
        // The count alone gives a heading without lines; the three lists below supply one charge.
        f.simulation.setDelayTime({4});
        f.simulation.setVelocityAtDeplyment({10});
        f.simulation.setAltitudeAtDeployment({100});
        f.simulation.setSimulationName(QStringLiteral("[TW-C7-4]"));
        const QString text = report(f);
        QVERIFY(text.startsWith(kDocType + "<html><h1>Kestrel Nine - Simulation results</h1>\n"
                                           "<h2>Engine selection</h2>\n<p>[TW-C7-4]</p>\n"));
        QVERIFY(text.endsWith("</ul></html>\n"));
        QCOMPARE(elements(text, "h2"),
                 QStringList({"Engine selection", "Comments", "Simulation control parameters", "Launch conditions",
                              "Wind table:", "Launch guide data:", "Weathercocking", "Safe Flight",
                              "Max data values:", "Engine ejection charge data:", "Recovery system data",
                              "Time data", "Landing data", "Uncertainties"}));
        // These are the groups within the uncertainties. Recovery groups use the same tag, but
        // none appears because no device was deployed.
        QCOMPARE(elements(text, "h3"),
                 QStringList({"Mass", "Aerodynamics", "Propulsion", "Wind", "Launch Guide", "Failures"}));
    }

    // A stage below the lowest one with a motor stays on the pad: the engine selection names the
    // stages that fly and those that stay. With a motor in every stage nothing is added.
    void theEngineSelectionNamesTheStagesLeftOnThePad_data()
    {
        QTest::addColumn<bool>("boosterMotor");
        QTest::addColumn<QString>("paragraphs");
        QTest::newRow("sustainer only")
            << false
            << "<p>[OX-C6-5]</p>\n<p>Stages that fly: Sustainer. Stages that stay on the pad (no motor): "
               "Booster.</p>\n";
        QTest::newRow("both stages") << true << "<p>[OX-C6-5]</p>\n";
    }
    // The fixture's rocket has two stages. The booster's motor list is either filled or left
    // empty, and the paragraph about the stages must appear only when it is empty.
    void theEngineSelectionNamesTheStagesLeftOnThePad()
    {
        QFETCH(bool, boosterMotor);
        QFETCH(QString, paragraphs);
        ReportFixture f;
        f.simulation.setSimulationName(QStringLiteral("[OX-C6-5]"));
        const auto loadout = [](const char *code) {
            auto *set = new CEngineSet;
            set->setEngineCode(QLatin1String(code));
            return set;
        };
        // Stage 3 is the sustainer and stage 2 the booster below it: the numbers fall towards the
        // pad.
        f.simulation.setStage3Engines({loadout("OX-C6")});
        // Both branches name the list type, since two braced lists alone give the conditional no
        // type.
        f.simulation.setStage2Engines(boosterMotor ? CEngineSetList{loadout("OX-D12")} : CEngineSetList{});
        QCOMPARE(section(report(f), "Engine selection"), paragraphs);
    }

    void aCommentHeadingOnlyForAComment_data()
    {
        QTest::addColumn<QString>("comments");
        QTest::addColumn<bool>("heading");
        QTest::newRow("empty") << QString() << false;
        // Only an empty comment drops the heading; a single blank is kept and shown.
        QTest::newRow("one blank") << QString(" ") << true;
        QTest::newRow("text with markup characters") << QString("A<B & C") << true;
    }
    // Compares the paragraph with Qt's own escaping, so A<B & C must appear as A&lt;B &amp; C and
    // cannot open a tag in the page.
    void aCommentHeadingOnlyForAComment()
    {
        QFETCH(QString, comments);
        QFETCH(bool, heading);
        ReportFixture f;
        f.simulation.setComments(comments);
        const QString text = report(f);
        QCOMPARE(text.contains("<h2>Comments</h2>"), heading);
        if (heading)
            QVERIFY(text.contains("<h2>Comments</h2>\n<p>" + comments.toHtmlEscaped() + "</p>\n"));
    }

    // Of the flags, 2 ends the run at apogee and 4 at the first recovery device; 1 changes none of
    // these lines. With 2 + 4 = 6 only the apogee line is written, so apogee has to be tested
    // first.
    void theControlParametersNameTheEndAndTheOutput_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("cna");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("maxRes");
        QTest::addColumn<QStringList>("items");
        const QString ground = "End the simulation when the rocket reaches the ground.";
        const QString apogee = "End the simulation when the rocket reaches apogee.";
        const QString firstDevice = "End the simulation when the first recovery device is deployed.";
        // These follow from the values the test below sets, with a CNa multiplier of 1. The
        // numbers carry no trailing zeros.
        const QStringList plain{"CNa multiplier: 1", "Cd multiplier: 0.75", "CP offset: 0"};
        QTest::newRow("no flag") << 0 << 1.0 << false << false << (QStringList{ground} + plain);
        QTest::newRow("samples only") << 1 << 1.0 << false << false << (QStringList{ground} + plain);
        QTest::newRow("apogee") << 2 << 1.0 << false << false << (QStringList{apogee} + plain);
        QTest::newRow("first device") << 4 << 1.0 << false << false << (QStringList{firstDevice} + plain);
        QTest::newRow("both: apogee") << 2 + 4 << 1.0 << false << false << (QStringList{apogee} + plain);
        // 1.23456789 is cut to six significant digits and rounds up to 1.23457.
        QTest::newRow("six significant digits")
            << 0 << 1.23456789 << false << false
            << QStringList{ground, "CNa multiplier: 1.23457", "Cd multiplier: 0.75", "CP offset: 0"};
        QTest::newRow("text, minimal") << 0 << 1.0 << true << false
                                       << (QStringList{ground} + plain
                                           + QStringList{"Output raw simulation data as text files.",
                                                         "Output minimal simulation data."});
        QTest::newRow("text, maximum resolution")
            << 0 << 1.0 << true << true
            << (QStringList{ground} + plain
                + QStringList{"Output raw simulation data as text files.",
                              "Output raw simulation data at maximum resolution."});
        // The resolution is mentioned only together with text output; alone it adds nothing.
        QTest::newRow("maximum resolution without text") << 0 << 1.0 << false << true
                                                         << (QStringList{ground} + plain);
    }
    void theControlParametersNameTheEndAndTheOutput()
    {
        QFETCH(int, flags);
        QFETCH(double, cna);
        QFETCH(bool, text);
        QFETCH(bool, maxRes);
        QFETCH(QStringList, items);
        ReportFixture f;
        SimulationDefinition &d = f.simulation.definition();
        d.calculationFlags = flags;
        d.cnaMultiplier = cna;
        d.cdMultiplier = 0.75;
        d.cpOffset = 0;
        d.saveSimAsText = text;
        d.outputAtMaxRes = maxRes;
        // The local variable items hides the helper of that name, so the call is qualified. The
        // whole list is compared, which also catches a line too many.
        QCOMPARE(reporttext::items(section(report(f), "Simulation control parameters")), items);
    }

    // The advice to rerun is given only when guide length, departure velocity and thrust ratio are
    // all zero. Each of the other rows sets one of the three, and that is enough to drop the line.
    void theRerunItemOnlyWhenTheGuideFiguresAreAllZero_data()
    {
        QTest::addColumn<double>("guideMm");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("thrustToWeight");
        QTest::addColumn<bool>("rerun");
        QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << true;
        QTest::newRow("a guide") << 1000.0 << 0.0 << 0.0 << false;
        QTest::newRow("a velocity") << 0.0 << 0.5 << 0.0 << false;
        QTest::newRow("a thrust ratio") << 0.0 << 0.0 << 4.0 << false;
    }
    void theRerunItemOnlyWhenTheGuideFiguresAreAllZero()
    {
        QFETCH(double, guideMm);
        QFETCH(double, velocity);
        QFETCH(double, thrustToWeight);
        QFETCH(bool, rerun);
        ReportFixture f;
        f.simulation.setLaunchGuideLen(guideMm, LengthUnit::Millimeter);
        f.simulation.setVelocityAtLaunchGuideEnd(velocity);
        f.simulation.setThrustToWeightRatioAtLaunchGuideEnd(thrustToWeight);
        const QStringList items = reporttext::items(section(report(f), "Launch guide data:"));
        // The section has six lines for a departed rocket, and the advice makes a seventh.
        QCOMPARE(items.size(), rerun ? 7 : 6);
        QCOMPARE(items.contains("(Rerun the simulation to obtain correct launch guide data)"), rerun);
    }

    // The guide's lines in display units; a rocket that never left its guide has no departure to report.
    void theLaunchGuideLinesInDisplayUnits_data()
    {
        // State 3 stands for a rocket still on its guide. Four lines that need a departure fall
        // away and one explanation takes their place, which turns six lines into three.
        QTest::addColumn<int>("finalState");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("departed") << 0
                                  << QStringList{"Launch guide length: 36.0000 In.",
                                                 "Velocity at launch guide departure: 10.0000 MPH",
                                                 "Thrust to weight ratio at launch guide departure: 5.500 ",
                                                 "The launch guide was cleared at : 0.250 Seconds",
                                                 "User specified minimum velocity for stable flight: 30.00 MPH",
                                                 "Minimum velocity for stable flight reached at: 10.0000 In."};
        QTest::newRow("never left the guide")
            << 3
            << QStringList{"Launch guide length: 36.0000 In.",
                           "The rocket did not leave the launch guide. Try using additional thrust.",
                           "User specified minimum velocity for stable flight: 30.00 MPH"};
    }
    void theLaunchGuideLinesInDisplayUnits()
    {
        // Decimals differ by line: four for lengths and departure velocity, three for the thrust
        // ratio and the time, two for the user's minimum. The thrust ratio has no unit but keeps
        // the blank that would precede one.
        QFETCH(int, finalState);
        QFETCH(QStringList, lines);
        ReportFixture f;
        f.global.lengthUnit = LengthUnit::Inch;
        f.global.velocityUnit = VelocityUnit::MilePerHour;
        f.global.minStableVelocity = 30 * kMph;
        // Given in millimetres while the report shows inches: 914.4 / 25.4 = 36. The minimum
        // length below is given in metres, so two source units are converted.
        f.simulation.setLaunchGuideLen(914.4, LengthUnit::Millimeter); // 36 in
        f.simulation.setVelocityAtLaunchGuideEnd(10 * kMph);
        f.simulation.setThrustToWeightRatioAtLaunchGuideEnd(5.5);
        f.simulation.setTimeToFreeFlight(0.25);
        f.simulation.setMinLaunchGuideLen(0.254, LengthUnit::Meter); // 10 in
        f.simulation.setFinalState(finalState);
        QCOMPARE(reporttext::items(section(report(f), "Launch guide data:")), lines);
    }

    // A rocket that never reached the user's minimum velocity for stable flight (the run leaves the
    // distance at -1 mm) is said not to have reached it, not to have reached it a millimetre below
    // the guide.
    void aStableVelocityNeverReachedIsSaidSo()
    {
        ReportFixture f;
        f.global.lengthUnit = LengthUnit::Inch;
        f.global.velocityUnit = VelocityUnit::MilePerHour;
        f.global.minStableVelocity = 30 * kMph;
        f.simulation.setLaunchGuideLen(914.4, LengthUnit::Millimeter);
        // Below the 30 mph minimum, so the rocket leaves the guide without having reached it.
        f.simulation.setVelocityAtLaunchGuideEnd(20 * kMph);
        f.simulation.setTimeToFreeFlight(0.4);
        // The mark for a velocity that was not reached. Converted like a length, it would read as
        // -0.0394 In.
        f.simulation.setMinLaunchGuideLen(-1, LengthUnit::Millimeter);
        f.simulation.setFinalState(0);
        const QString html = report(f);
        const QStringList items = reporttext::items(section(html, "Launch guide data:"));
        // Still six lines: the last one changes its text and is not dropped.
        QCOMPARE(items.size(), 6);
        QCOMPARE(items.last(), QStringLiteral("Minimum velocity for stable flight not reached"));
        saveScreenshot(html, QStringLiteral("simulation_details_stable_velocity_not_reached"));
    }

    // The preferences show the minimum with two decimals: the report shows what they show.
    void theUsersMinimumVelocityAsThePreferencesShowIt_data()
    {
        // Units are held as plain integers, which is why the rows convert the enumerators.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("shown");
        // The default 13.411 m/s is 29.99955 mph (exactly 0.44704 m/s each), 48.2796 km/h.
        QTest::newRow("mph") << int(VelocityUnit::MilePerHour) << QString::number(13.411 / kMph, 'f', 2) + " MPH";
        // 48.2796 rounds to 48.28. The mph row above rounds 29.99955 to 30.00, so the default
        // reads as the round figure a user expects.
        QTest::newRow("km/h") << int(VelocityUnit::KilometerPerHour) << QString::number(13.411 * 3.6, 'f', 2) + " KPH";
        QTest::newRow("m/s") << int(VelocityUnit::MeterPerSecond) << QString("13.41 m/s");
    }

    void theUsersMinimumVelocityAsThePreferencesShowIt()
    {
        QFETCH(int, unit);
        QFETCH(QString, shown);
        ReportFixture f;
        // Only the display unit changes between the rows; the stored minimum stays at 13.411 m/s.
        f.global.velocityUnit = unit;
        f.global.minStableVelocity = 13.411;
        const QStringList items = reporttext::items(section(report(f), "Launch guide data:"));
        // The complete list is printed on failure, since a wrong rounding shows only in the line's
        // text.
        QVERIFY2(items.contains("User specified minimum velocity for stable flight: " + shown), qPrintable(items.join('|')));
    }

    // A landing velocity a hair below zero reads as zero without a sign.
    void aVelocityRoundingToZeroHasNoSign()
    {
        ReportFixture f;
        f.simulation.setFinalState(0);
        // A landing time other than zero is needed here, because for state 0 the landing lines are
        // left out without one.
        f.simulation.setTimeToLanding(42);
        // With four decimals this would print as -0.0000. The Y velocity of -2 shows that a real
        // minus sign is kept.
        f.simulation.setXVelocityAtLanding(-0.00001);
        f.simulation.setYVelocityAtLanding(-2);
        const QString text = report(f);
        QVERIFY2(text.contains("X: 0.0000 m/s , Y: -2.0000 m/s"), qPrintable(text));
    }

    // Code 0 asks for a rerun and 1 is the safe result. The rows 2 and 7 share the unsafe text, so
    // a code outside the usual ones is not reported as safe.
    void weathercockingTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QString exits = "With current settings, the rocket exits the 40 degree weathercocking cone before "
                              "apogee which is considered unsafe.";
        QTest::newRow("0") << 0 << "No weathercocking data available. Please rerun this simulation.";
        QTest::newRow("1") << 1
                           << "With current settings, the rocket stays inside the 40 degree weathercocking cone "
                              "before apogee which is considered safe.";
        QTest::newRow("2") << 2 << exits;
        QTest::newRow("7") << 7 << exits;
    }
    void weathercockingTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        ReportFixture f;
        f.simulation.setWeatherCocking(code);
        // Exactly one line is expected, so two of the texts can never stand side by side.
        QCOMPARE(reporttext::items(section(report(f), "Weathercocking")), QStringList{text});
    }

    // Each row holds a function that prepares the fixture: it starts from safeFlight() and changes
    // at most one figure. A changed heading can therefore be traced to that figure, and the lines
    // for the other tests must stay as they were.
    void theSafetyVerdict_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("items");
        const QString inside = "With current settings, the rocket stays inside the 40 degree weathercocking cone "
                               "before apogee which is considered safe.";
        const QString exceeded = "The rocket exceeded the minimum velocity threshold.";
        const QString failed = "The rocket failed to exceed the minimum lift-off velocity threshold for the fins to "
                               "be effective. Try using a longer launch guide.";
        const QString never = "The rocket never rotated more than 90 degrees before deployment.";
        const QString turned = "The rocket unsafetly turned more than 90 degrees before deployment.";
        const QString margin = "The rocket has a safe static margin prior to lift-off";
        const QString badMargin = "The rocket has an unsafe static margin prior to lift-off";
        const QString slow = "For the launch conditions used, the rocket deployed the recovery device at a speed "
                             "less than 50 mph (22.3 m/s), which is considered safe";
        const QString fast = "For the launch conditions used, the rocket deployed the recovery device at a speed "
                             "greater than 50 mph (22.3 m/s), which is considered unsafe";
        // Safe on three limits at once: the velocity is exactly 30 mph, the margin is exactly 0,
        // and deployment code 0 leaves out the fifth line.
        QTest::newRow("exactly 30 mph, no deployment verdict")
            << Setup(safeFlight) << "Safe Flight" << QStringList{inside, exceeded, never, margin};
        // The flag stored by the flight does not decide the heading. The verdict follows from the
        // separate tests, which all still pass here.
        QTest::newRow("the overall verdict set by the flight") << Setup([](ReportFixture &f) {
            safeFlight(f);
            f.simulation.setNinetyDegDanger(true);
        }) << "Safe Flight" << QStringList{inside, exceeded, never, margin};
        QTest::newRow("safe deployment") << Setup([](ReportFixture &f) {
            safeFlight(f);
            f.simulation.setVelocityDeploySafe(1);
        }) << "Safe Flight" << QStringList{inside, exceeded, never, margin, slow};
        // The only row with five lines and an unsafe heading: the slow-speed line gives way to the
        // fast one.
        QTest::newRow("unsafe deployment") << Setup([](ReportFixture &f) {
            safeFlight(f);
            f.simulation.setVelocityDeploySafe(2);
        }) << "Unsafe Flight" << QStringList{inside, exceeded, never, margin, fast};
        // 1e-9 m/s below the limit is enough to fail, so the velocity is compared unrounded,
        // although it would still be shown as 30.0000 MPH.
        QTest::newRow("just below 30 mph") << Setup([](ReportFixture &f) {
            safeFlight(f);
            f.simulation.setVelocityAtLaunchGuideEnd(30 * kMph - 1e-9);
        }) << "Unsafe Flight" << QStringList{inside, failed, never, margin};
        // Every ordered comparison with NaN is false. The test must therefore ask whether the
        // velocity reaches the limit; asking whether it falls below would let a flight without a
        // figure pass.
        QTest::newRow("no velocity figure") << Setup([](ReportFixture &f) {
            safeFlight(f);
            f.simulation.setVelocityAtLaunchGuideEnd(std::numeric_limits<double>::quiet_NaN());
        }) << "Unsafe Flight" << QStringList{inside, failed, never, margin};
        // The index mark alone decides this line; the flag of the second row leaves it unchanged.
        QTest::newRow("turned over") << Setup([](ReportFixture &f) {
            safeFlight(f);
            f.simulation.setTrueIndex(true);
        }) << "Unsafe Flight" << QStringList{inside, exceeded, turned, margin};
        QTest::newRow("negative margin") << Setup([](ReportFixture &f) {
            safeFlight(f);
            f.simulation.setSM0(-0.01);
        }) << "Unsafe Flight" << QStringList{inside, exceeded, never, badMargin};
        // Missing weathercocking data counts against the flight: code 0 is not code 1, so the
        // heading is unsafe although nothing bad was measured.
        QTest::newRow("weathercocking unknown") << Setup([](ReportFixture &f) {
            safeFlight(f);
            f.simulation.setWeatherCocking(0);
        }) << "Unsafe Flight"
           << QStringList{"No weathercocking data available. Please rerun this simulation.", exceeded, never,
                          margin};
    }
    void theSafetyVerdict()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, heading);
        QFETCH(QStringList, items);
        ReportFixture f;
        // Runs before the report, which reads the simulation as it stands at that moment.
        setup(f);
        const QString text = report(f);
        // Both headings are counted with their tags, so one cannot match inside the other; exactly
        // one of them must be present.
        QCOMPARE(text.count("<h2>Safe Flight</h2>") + text.count("<h2>Unsafe Flight</h2>"), 1);
        QCOMPARE(reporttext::items(section(text, heading)), items);
    }

    void noSafetySectionOutsideTheRecommendedMotors()
    {
        ReportFixture f;
        safeFlight(f);
        // The flight itself still passes every test, so the recommendation flag alone removes the
        // section.
        f.simulation.setRecommendedMotor(false);
        const QString text = report(f);
        // The search is case-sensitive, and "Unsafe Flight" does not contain "Safe Flight" with
        // its capital S. Hence the two checks.
        QVERIFY(!text.contains("Safe Flight"));
        QVERIFY(!text.contains("Unsafe Flight"));
    }

    // 100 m/s × 3.6 gives 360 KPH. Velocities carry four decimals, and feet carry five.
    void theMaximaInDisplayUnits()
    {
        ReportFixture f;
        f.global.velocityUnit = VelocityUnit::KilometerPerHour;
        f.global.altitudeUnit = LengthUnit::Foot;
        f.simulation.setMaxVertVelocity(100);
        f.simulation.setMaxHorzVelocity(10);
        // Set on its own and shown as stored: 101 × 3.6 = 363.6. Had the report worked it out from
        // the two components, it would show about 361.8.
        f.simulation.setMaxVelocity(101);
        f.simulation.setMaxRange(30.48);     // 100 ft
        f.simulation.setMaxAltitude(304.8); // 1000 ft
        QCOMPARE(reporttext::items(section(report(f), "Max data values:")),
                 QStringList({"Maximum velocity:Vertical (y): 360.0000 KPH, Horizontal (x): 36.0000 KPH, "
                              "Magnitude: 363.6000 KPH",
                              "Maximum range from launch site: 100.00000 Ft.",
                              "Maximum altitude: 1000.00000 Ft."}));
    }

    // The number of charges is the smaller of the stored count and the list lengths. Thirty
    // counted against three listed gives three, and three counted against two delays gives two, so
    // no list is read past its end.
    void theEjectionChargesReadNoFurtherThanTheirLists_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<double>>("delays");
        QTest::addColumn<QStringList>("expected");
        const QVector<double> three{3, 5, 7};
        const QStringList all{"Using a delay time of : 3.000 Seconds", "Using a delay time of : 5.000 Seconds",
                              "Using a delay time of : 7.000 Seconds"};
        // A count of 0 hides the delays although three are listed.
        QTest::newRow("none") << 0 << three << QStringList();
        QTest::newRow("two of three") << 2 << three << QStringList(all.mid(0, 2));
        QTest::newRow("thirty counted, three listed") << 30 << three << all;
        QTest::newRow("one list shorter") << 3 << QVector<double>{3, 5} << QStringList(all.mid(0, 2));
    }
    void theEjectionChargesReadNoFurtherThanTheirLists()
    {
        QFETCH(int, count);
        QFETCH(QVector<double>, delays);
        QFETCH(QStringList, expected);
        ReportFixture f;
        f.simulation.setMultiDelayCount(count);
        f.simulation.setDelayTime(delays);
        // These two lists hold three entries in every row; only the count and the delays vary.
        f.simulation.setVelocityAtDeplyment({12.5, 8, 4});
        f.simulation.setAltitudeAtDeployment({210, 190, 150});
        const QString text = report(f);
        // The heading depends on the count alone, not on how many charges can be read.
        QCOMPARE(text.contains("<h2>Engine ejection charge data:</h2>"), count > 0);
        const QStringList items = reporttext::items(section(text, "Engine ejection charge data:"));
        // Each charge writes three lines, for delay, velocity and altitude, so charge i begins at
        // item 3 × i: the second at item 3.
        QCOMPARE(items.size(), expected.size() * 3);
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(items.at(3 * i), expected.at(i));
        if (!expected.isEmpty()) {
            QCOMPARE(items.at(1), QString("Velocity: 12.5000 m/s"));
            QCOMPARE(items.at(2), QString("Altitude: 210.00 m"));
        }
    }

    // The line needs a start altitude above zero. 0.001 m is enough, so the value is not rounded
    // before the test.
    void theWindShearTimeOnlyAboveTheGround_data()
    {
        QTest::addColumn<double>("startAltitude");
        QTest::addColumn<bool>("line");
        QTest::newRow("0") << 0.0 << false;
        QTest::newRow("0.001") << 0.001 << true;
    }
    void theWindShearTimeOnlyAboveTheGround()
    {
        QFETCH(double, startAltitude);
        QFETCH(bool, line);
        ReportFixture f;
        f.simulation.definition().windStartAltitudeM = startAltitude;
        // Set in both rows, so a stored time does not bring the line out by itself.
        f.simulation.setTimeToWindShear(2.5);
        f.simulation.setTimeToBurnout(1.5);
        f.simulation.setTimeToApogee(8);
        f.simulation.setOptimalDelay(6.5);
        // These three lines are written for every row; the wind shear line comes after them.
        QStringList expected{"Time to burnout: 1.500 Sec.", "Time to apogee: 8.000 Sec.",
                             "Optimal ejection delay: 6.500 Sec."};
        if (line)
            expected << "Time to wind shear: 2.500 Sec.";
        QCOMPARE(reporttext::items(section(report(f), "Time data")), expected);
    }

    // Drops are matched to parts by serial number. One belongs to a pod, one to a parachute and
    // one to no part; only the pod is given a line.
    void onlyDroppedPodsGetATimeLine()
    {
        ReportFixture f;
        const int32_t serials[] = {f.pod->serialNo(), f.mainChute->serialNo(), 999};
        CSimulationDroppedItemList items;
        for (int32_t serial : serials) {
            auto *item = new CSimulationDroppedItem;
            item->setPartSerialNo(serial);
            item->setDropTime(4.25);
            items.append(item);
        }
        f.simulation.setDropItems(items);
        const QStringList lines = reporttext::items(section(report(f), "Time data"));
        // Three standing lines for burnout, apogee and optimal delay, plus the one for the pod.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.last(), QString("Pod: Side pod dropped at : 4.250 Sec."));
    }

    // Events are given out of time order and across stages. The report must sort them into groups:
    // devices it cannot identify first, then the sustainer's, then the booster's.
    void recoveryDevicesGroupByStage()
    {
        ReportFixture f;
        f.deploy(f.mainChute->serialNo(), 9.5);
        f.deploy(f.boosterChute->serialNo(), 3);
        f.deploy(f.drogue->serialNo(), 8);
        // No part has this serial number, so the device has neither a name nor a stage to stand
        // under.
        f.deploy(4242, 7.25);
        // A second event for the main chute, marked as not deployed. It must add no lines, or the
        // count below would be 28 instead of 22.
        f.deploy(f.mainChute->serialNo(), 1)->setHasDeployed(false);
        const QString recovery = section(report(f), "Recovery system data");

        // A two-stage rocket's booster is named "Booster": the group of other stages.
        QCOMPARE(elements(recovery, "h3"), QStringList({"   Sustainer", "   Booster"}));
        const QStringList items = reporttext::items(recovery);
        // Four lines and no separator, where a known device has six. The velocity, altitude and
        // range are those the fixture gives each event.
        const QStringList unknown{"Unknown device  Deployed at : 7.250 Seconds", "   Velocity at deployment: 20.0000 m/s",
                                  "   Altitude at deployment: 150.00 m", "   Range at deployment: 40.00 m"};
        const QString separator(46, QLatin1Char('-'));
        QCOMPARE(items.mid(0, 4), unknown);
        // 4 for the unknown device, 2 × 6 for the sustainer's two and 6 for the booster's one, 22
        // in all.
        QCOMPARE(items.size(), 4 + 12 + 6);
        // A known device takes name, time, velocity, altitude, range and separator. The main chute
        // fills items 4 to 9, the drogue 10 to 15 and the booster chute 16 to 21.
        QVERIFY(items.at(4).startsWith("   Device Name: "));
        QVERIFY(items.at(4).endsWith(" Main chute"));
        QCOMPARE(items.at(5), QString("   Deployed at : 9.500 Seconds"));
        QCOMPARE(items.at(9), separator);
        // The drogue opened at 8 s and the main chute at 9.5 s, yet the main chute comes first:
        // the lines are not sorted by time.
        QVERIFY(items.at(10).endsWith(" Drogue"));
        QVERIFY(items.at(16).endsWith(" Booster chute"));
        QCOMPARE(items.last(), separator);
        // The sustainer heading comes before its twelve lines, the other group's after them.
        QVERIFY(recovery.indexOf("<h3>   Sustainer</h3>") < recovery.indexOf("Main chute"));
        QVERIFY(recovery.indexOf("<h3>   Booster</h3>") > recovery.indexOf("Drogue"));
        QVERIFY(recovery.indexOf("Unknown device") < recovery.indexOf("<h3>"));
    }

    // With three stages the lower groups are numbered, where a two-stage rocket has a plain
    // "Booster".
    void threeStagesFillTheBoosterGroupsInOrder()
    {
        ReportFixture f;
        // Raised before parts are added to the bottom stage, which the two-stage fixture does not
        // use.
        f.rocket.setStageCount(3);
        CRocketPart *bottom = f.add(PartType::BodyTube, f.rocket.stage1Parts(), "Bottom tube");
        // A streamer, so the grouping is checked for a recovery device that is not a parachute.
        CRocketPart *bottomChute = f.add(PartType::Streamer, bottom->attachedParts(), "Bottom streamer");
        f.deploy(f.boosterChute->serialNo(), 3);
        f.deploy(bottomChute->serialNo(), 2);
        // The sustainer's device is given last but its heading must come first: the order follows
        // the stages, not the events.
        f.deploy(f.mainChute->serialNo(), 9);
        const QString recovery = section(report(f), "Recovery system data");
        QCOMPARE(elements(recovery, "h3"), QStringList({"   Sustainer", "   Booster 1", "   Booster 2"}));
    }

    // The fixture starts without recovery events. The empty list is still opened and closed, and
    // the next heading follows its end tag without a line break.
    void noDeployedEventStillWritesTheHeading()
    {
        ReportFixture f;
        const QString text = report(f);
        QVERIFY(text.contains("<h2>Recovery system data</h2>\n<ul type=\"disc\">\n</ul><h2>Time data</h2>"));
    }

    // State 4 is a crash, written even with an impact time of 0. State 0 is a landing, and without
    // a landing time its section stays empty under the heading.
    void theLandingByFinalState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("timeToLanding");
        QTest::addColumn<QString>("landing");
        const QString crash = "<ul type=\"disc\">\n<li>Crash landing!</li>\n<li>Time to impact: 0.000 Sec.</li>\n"
                              "<li>Range at impact: 120.00 m</li>\n<li>Direction at landing: 90.000 Deg.</li>\n"
                              "<li>Velocity at impact (earth-centred X, Y, Z): X: 1.0000 m/s , Y: -2.0000 m/s , Z: 0.5000 m/s , "
                              "Magnitude: 5.0000 m/s</li>\n</ul>";
        const QString landed = "<ul type=\"disc\">\n<li>Successful landing</li>\n<li>Time to landing: 42.000 Sec.</li>\n"
                               "<li>Range at landing: 120.00 m</li>\n<li>Direction at landing: 90.000 Deg.</li>\n"
                               "<li>Velocity at landing (earth-centred X, Y, Z): X: 1.0000 m/s , Y: -2.0000 m/s , Z: 0.5000 m/s , "
                               "Magnitude: 5.0000 m/s</li>\n</ul>";
        QTest::newRow("crash at time 0") << 4 << 0.0 << crash;
        QTest::newRow("landed") << 0 << 42.0 << landed;
        QTest::newRow("no landing time") << 0 << 0.0 << "";
    }
    void theLandingByFinalState()
    {
        QFETCH(int, state);
        QFETCH(double, timeToLanding);
        QFETCH(QString, landing);
        ReportFixture f;
        f.simulation.setFinalState(state);
        f.simulation.setTimeToLanding(timeToLanding);
        f.simulation.setRangeAtLanding(120);
        // Stored as an angle with its unit: π/2 radians must read as 90.000 Deg.
        f.simulation.setDirectionAtLanding(M_PI / 2, AngleUnit::Radian);
        f.simulation.setXVelocityAtLanding(1);
        f.simulation.setYVelocityAtLanding(-2);
        f.simulation.setZVelocityAtLanding(0.5);
        // Shown as stored. The three components alone would give about 2.29.
        f.simulation.setVelocityAtLanding(5);
        const QString text = report(f);
        // Cuts out everything between this heading and the next, so the comparison covers tags and
        // line breaks as well as words.
        const int from = text.indexOf("<h2>Landing data</h2>\n") + QString("<h2>Landing data</h2>\n").size();
        QCOMPARE(text.mid(from, text.indexOf("<h2>Uncertainties</h2>") - from), landing);
    }

    // A flight whose highest point lies below its landing zone, 500 m above the pad, ended at the top
    // of a climb of 258.89 m: the landing says that the zone was not reached and how high the rocket
    // climbed, whether the flight came down without a canopy or under one.
    void aFlightBelowItsZoneSaysItNeverReachedIt_data()
    {
        // Both states must give the same text: the test against the landing zone comes before the
        // choice between crash and landing.
        QTest::addColumn<int>("state");
        QTest::newRow("without a canopy") << 4;
        QTest::newRow("under a canopy") << 0;
    }
    void aFlightBelowItsZoneSaysItNeverReachedIt()
    {
        QFETCH(int, state);
        ReportFixture f;
        // The zone lies 520 - 20 = 500 m above the pad. The highest altitude is counted from the
        // zone, so it is negative here, and the climb is 500 - 241.11 = 258.89 m.
        f.simulation.definition().launchAltitudeM = 20;
        f.simulation.definition().launchLandingAltitudeM = 520;
        f.simulation.setFinalState(state);
        f.simulation.setMaxAltitude(-241.11);
        // The flight ended at its top, so the landing time, range and direction are reported as
        // those of the top, and no velocity line is written.
        f.simulation.setTimeToLanding(6.378);
        f.simulation.setRangeAtLanding(0.5);
        f.simulation.setDirectionAtLanding(M_PI / 2, AngleUnit::Radian);
        const QString text = report(f);
        const int from = text.indexOf("<h2>Landing data</h2>\n") + QString("<h2>Landing data</h2>\n").size();
        QCOMPARE(text.mid(from, text.indexOf("<h2>Uncertainties</h2>") - from),
                 QStringLiteral("<ul type=\"disc\">\n"
                                "<li>The rocket did not reach its landing zone: the flight ended at the top of its "
                                "climb.</li>\n<li>Altitude climbed: 258.89 m</li>\n"
                                "<li>Top below the landing zone: 241.11 m</li>\n<li>Time to the top: 6.378 Sec.</li>\n"
                                "<li>Range at the top: 0.50 m</li>\n<li>Direction at the top: 90.000 Deg.</li>\n</ul>"));
    }

    // A rocket that did not leave its guide is told so once, in the guide's lines: it has no
    // weathercocking to judge (no rerun helps) and no landing.
    void aRocketThatDidNotLeaveItsGuideIsToldSoOnce_data()
    {
        // The recommended case has a safety section as well, which could mention weathercocking or
        // the guide a second time.
        QTest::addColumn<bool>("recommended");
        QTest::newRow("a simulation") << false;
        QTest::newRow("a recommended-motor simulation") << true;
    }
    void aRocketThatDidNotLeaveItsGuideIsToldSoOnce()
    {
        QFETCH(bool, recommended);
        ReportFixture f;
        f.simulation.setRecommendedMotor(recommended);
        // This state alone must suppress the weathercocking and landing sections; the figures
        // below are merely plausible for a rocket stuck on its guide.
        f.simulation.setFinalState(3);
        f.simulation.setMaxAltitude(0.171);
        f.simulation.setTimeToBurnout(1.75);
        const QString text = report(f);
        const QStringList headings = elements(text, "h2");
        QVERIFY(!headings.contains("Weathercocking"));
        QVERIFY(!headings.contains("Landing data"));
        // A rocket that stays on the guide cannot be a safe flight, whatever the other figures
        // say.
        QVERIFY(headings.contains(recommended ? "Unsafe Flight" : "Max data values:"));
        // Counts the words over the whole report, so a repetition in any section makes the total
        // exceed one.
        QCOMPARE(text.count(QRegularExpression("leave|left|weathercocking", QRegularExpression::CaseInsensitiveOption)),
                 1);
        // The weathercocking code was left unset, and its usual advice to run again would be of no
        // use here.
        QVERIFY(!text.contains("rerun", Qt::CaseInsensitive));
        QVERIFY(items(section(text, "Launch guide data:"))
                    .contains("The rocket did not leave the launch guide. Try using additional thrust."));
        saveScreenshot(text, recommended ? "CSimulationDetails-did-not-leave-the-guide-recommended"
                                         : "CSimulationDetails-did-not-leave-the-guide");
    }

    // A rocket whose every motor misfired is told so: no thrust to add, and no burnout to time.
    void aRocketWhoseEveryMotorMisfiredIsToldSo()
    {
        ReportFixture f;
        f.simulation.setFinalState(3);
        // Both bits together mean that no motor is left; with bit 1 alone some motors still
        // burned, as the next test shows.
        f.simulation.setCompStateMask(1 | 2);
        f.simulation.setTimeToBurnout(0);
        const QString text = report(f);
        const QStringList guide = items(section(text, "Launch guide data:"));
        QVERIFY2(guide.contains("The rocket did not leave the launch guide: every motor misfired."),
                 qPrintable(guide.join('\n')));
        // Advice to add thrust must be replaced, not merely joined by the new sentence.
        QVERIFY(!text.contains("additional thrust"));
        const QStringList times = items(section(text, "Time data"));
        // The burnout line stays in its place but gives words, because 0.000 Sec. would read as a
        // measured time.
        QVERIFY2(times.contains("Time to burnout: no motor ignited"), qPrintable(times.join('\n')));
        saveScreenshot(text, "CSimulationDetails-every-motor-misfired");
    }

    // Some motors misfired and the others could not lift the rocket: more thrust is the advice.
    void aRocketWithSomeMotorsLeftIsToldToAddThrust()
    {
        ReportFixture f;
        f.simulation.setFinalState(3);
        // Only the first of the two bits, so the ordinary advice and the measured burnout time
        // must both remain.
        f.simulation.setCompStateMask(1);
        f.simulation.setTimeToBurnout(1.75);
        const QString text = report(f);
        QVERIFY(items(section(text, "Launch guide data:"))
                    .contains("The rocket did not leave the launch guide. Try using additional thrust."));
        QVERIFY(items(section(text, "Time data")).contains("Time to burnout: 1.750 Sec."));
    }

    // A flight still in the air when its time ran out says so under "Landing data", with the
    // rocket's altitude then when it is known (a design read from its file knows none), and no
    // landing.
    void aFlightThatRanOutOfTimeSaysSo_data()
    {
        // Not-a-number stands for an altitude that is not known. Zero could not serve, since it is
        // a possible altitude.
        QTest::addColumn<double>("altitudeM");
        QTest::addColumn<QString>("landing");
        const QString head = "<ul type=\"disc\">\n"
                             "<li>The flight reached its time limit before the rocket landed.</li>\n"
                             "<li>Time limit: 3600.000 Sec.</li>\n";
        // 619 m at 0.3048 m a foot, with the five decimals the report gives feet.
        const QString feet = QString::number(619 / 0.3048, 'f', 5);
        QTest::newRow("its altitude then")
            << 619.0 << head + "<li>Altitude at the time limit: " + feet + " Ft.</li>\n</ul>";
        QTest::newRow("its altitude not known") << qQNaN() << head + "</ul>";
    }
    void aFlightThatRanOutOfTimeSaysSo()
    {
        QFETCH(double, altitudeM);
        QFETCH(QString, landing);
        ReportFixture f;
        f.global.altitudeUnit = LengthUnit::Foot;
        // State 8 marks a flight stopped by the time limit. No landing time is set, and the
        // section must be written all the same.
        f.simulation.setFinalState(8);
        f.simulation.setAltitudeAtTimeLimit(altitudeM);
        // Far from the 619 m of the first row, so a report that took the peak for the final
        // altitude would fail.
        f.simulation.setMaxAltitude(16000);
        const QString text = report(f);
        const int from = text.indexOf("<h2>Landing data</h2>\n") + QString("<h2>Landing data</h2>\n").size();
        QCOMPARE(text.mid(from, text.indexOf("<h2>Uncertainties</h2>") - from), landing);
        QVERIFY(!text.contains("Successful landing"));
        const QString shown = qIsNaN(altitudeM) ? "no-altitude" : "altitude";
        saveScreenshot(text, "CSimulationDetails-time-limit-" + shown);
    }

    // A bearing is shown within [0, 360): one that rounds to 360.000 is due north, 0.000. A landing
    // altitude a hair below 0 reads without a sign.
    void bearingsAndAltitudesNearZero_data()
    {
        QTest::addColumn<double>("directionDeg");
        QTest::addColumn<double>("landingAltitudeM");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("altitude");
        // 359.99999 would round to 360.000 at three decimals, so the wrap to 0 has to follow the
        // rounding, not precede it.
        QTest::newRow("due north, a hair west") << 360 - 1e-5 << 0.0 << "Direction at landing: 0.000 Deg."
                                                << "Landing zone altitude: 0.00 m";
        QTest::newRow("due north") << 0.0 << 0.0 << "Direction at landing: 0.000 Deg."
                                   << "Landing zone altitude: 0.00 m";
        QTest::newRow("a hair east of north") << 1e-5 << 0.0 << "Direction at landing: 0.000 Deg."
                                              << "Landing zone altitude: 0.00 m";
        // 359.999 fits in three decimals and must not wrap. The altitude of -0.004 would otherwise
        // read as -0.00 m.
        QTest::newRow("just west of north") << 359.999 << -0.004 << "Direction at landing: 359.999 Deg."
                                            << "Landing zone altitude: 0.00 m";
        // A bearing away from the wrap, beside an altitude even closer to zero.
        QTest::newRow("due south") << 180.0 << -0.0004 << "Direction at landing: 180.000 Deg."
                                   << "Landing zone altitude: 0.00 m";
    }
    void bearingsAndAltitudesNearZero()
    {
        QFETCH(double, directionDeg);
        QFETCH(double, landingAltitudeM);
        QFETCH(QString, direction);
        QFETCH(QString, altitude);
        ReportFixture f;
        f.global.altitudeUnit = LengthUnit::Meter;
        f.simulation.setFinalState(0);
        f.simulation.setTimeToLanding(42);
        // The bearing passes through radians and back; the tiny error of that trip stays well
        // below the third decimal.
        f.simulation.setDirectionAtLanding(directionDeg * M_PI / 180, AngleUnit::Radian);
        f.simulation.definition().launchLandingAltitudeM = landingAltitudeM;
        const QString text = report(f);
        // The section is printed on failure, so the bearing actually shown can be seen.
        QVERIFY2(items(section(text, "Landing data")).contains(direction), qPrintable(section(text, "Landing data")));
        QVERIFY2(items(section(text, "Launch conditions")).contains(altitude), qPrintable(section(text, "Launch conditions")));
    }

    // The same air is shown in every unit. 15 degrees C gives 59.000 F and 288.150 K. The pressure
    // is about 101325 Pa, so 1.013 Bar, 1013.25 MB or 29.921 In. Hg. It is compared as a number,
    // the other lines as text.
    void launchConditionsConvertTheirUnits_data()
    {
        QTest::addColumn<int>("temperatureUnit");
        QTest::addColumn<int>("barometerUnit");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<double>("pressure");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("unit");
        // 15 degrees C = 15 * 9/5 + 32 F = 288.15 K; 760 mm Hg = 760 * 133.322387 Pa; 1 in Hg = 25.4 mm Hg.
        const double pascals = 760 * 133.322387;
        QTest::newRow("F, bar") << 0 << 0 << "Temperature: 59.000 Deg. F" << pascals / 1e5 << 3 << "Bar";
        QTest::newRow("C, mbar") << 1 << 1 << "Temperature: 15.000 Deg. C" << pascals / 100 << 2 << "MB";
        QTest::newRow("K, Pa") << 2 << 2 << "Temperature: 288.150 Deg. K" << pascals << 2 << "Pa";
        QTest::newRow("mm Hg") << 1 << 3 << "Temperature: 15.000 Deg. C" << 760.0 << 3 << "mm Hg";
        QTest::newRow("in Hg") << 1 << 4 << "Temperature: 15.000 Deg. C" << 760 / 25.4 << 3 << "In. Hg";
    }
    void launchConditionsConvertTheirUnits()
    {
        QFETCH(int, temperatureUnit);
        QFETCH(int, barometerUnit);
        QFETCH(QString, temperature);
        QFETCH(double, pressure);
        QFETCH(int, decimals);
        QFETCH(QString, unit);
        ReportFixture f;
        f.global.temperatureUnit = temperatureUnit;
        f.global.barometerUnit = barometerUnit;
        // Feet for both altitudes: 213.36 / 0.3048 = 700, with five decimals.
        f.global.altitudeUnit = LengthUnit::Foot;
        SimulationDefinition &d = f.simulation.definition();
        d.launchTemperatureC = 15;
        d.launchBarometerMmHg = 760;
        d.launchAltitudeM = 213.36; // 700 ft
        d.launchLandingAltitudeM = 0;
        d.launchHumidityPercent = 40;
        d.launchGuideElevationDeg = 5;
        d.launchGuideAzimuthDeg = 270;
        d.launchLongitudeDeg = -104.5;
        d.launchLatitudeDeg = 38.25;
        QStringList items = reporttext::items(section(report(f), "Launch conditions"));
        // Nine lines of conditions and one saying that there is no wind table.
        QCOMPARE(items.size(), 10);
        // The pressure table holds six significant digits: the shown value within them.
        const QRegularExpression line(QStringLiteral("^Pressure: (-?\\d+\\.(\\d+)) (.+)$"));
        // Takes the pressure out at position 4, so the nine lines left can be compared exactly at
        // the end.
        const QRegularExpressionMatch match = line.match(items.takeAt(4));
        QVERIFY(match.hasMatch());
        // The decimals belong to the unit: two for mbar and Pa, three for the others.
        QCOMPARE(match.captured(2).size(), decimals);
        QCOMPARE(match.captured(3), unit);
        // Allows half a unit of the last decimal plus 5e-6 of the value for the conversion. In Pa
        // that is 0.005 + 0.507, about 0.51; in Bar it is 0.0005 plus 0.000005.
        QVERIFY2(std::fabs(match.captured(1).toDouble() - pressure) <= 0.5 * std::pow(10.0, -decimals) + 5e-6 * pressure,
                 qPrintable(match.captured(1)));
        QCOMPARE(items, QStringList({"Altitude: 700.00000 Ft.", "Landing zone altitude: 0.00000 Ft.",
                                     "Relative humidity: 40.000 %", temperature,
                                     "Launch guide elevation: 5.000 Degrees from vertical",
                                     "Launch guide azimuth: 270.000 Degrees", "Longitude: -104.500 Degrees",
                                     "Latitude: 38.250 Degrees", "No wind table data was specified."}));
    }

    void theWindTableShowsItsRowsInDisplayUnits()
    {
        ReportFixture f;
        f.global.altitudeUnit = LengthUnit::Foot;
        f.global.windSpeedUnit = VelocityUnit::MilePerHour;
        WindTable &table = f.simulation.definition().windTable;
        // Altitude in m, speed in m/s and direction in degrees. The report puts the direction
        // before the velocity, so the columns below are not in this order.
        const double rows[][3] = {{0, 4.4704, 5}, {30.48, 8.9408, 45}, {304.8, 0.44704, 270}};
        for (int i = 0; i < 3; ++i) {
            table.altitudeM[i] = rows[i][0];
            table.speedMs[i] = rows[i][1];
            table.directionDeg[i] = rows[i][2];
        }
        // Without the count the rows would not be shown, however full the arrays are.
        table.setCount(3);
        const QString text = report(f);
        // The sentence in the launch conditions and the table exclude each other.
        QVERIFY(!text.contains("No wind table data was specified."));
        const QString wind = section(text, "Wind table:");
        QVERIFY(wind.startsWith("<table bg=\"#FFFFFF\" width=\"70%\" border=\"0\" cellspacing=\"2\" "
                                "cellpadding=\"1\" style='font-size: medium;'><tr><th>Altitude (Ft.)</th>"
                                "<th>Direction (Deg.)</th><th>Velocity (MPH)</th></tr>\n"));
        // 4.4704 m/s is 10 mph and 30.48 m is 100 ft. Altitudes here have two decimals, not the
        // five used elsewhere for feet. Directions are padded to five characters, so 5.0 has two
        // blanks before it.
        QCOMPARE(elements(wind, "td"), QStringList({"0.00 ", "  5.0", "10.00 ", "100.00 ", " 45.0", "20.00 ",
                                                    "1000.00 ", "270.0", "1.00 "}));
        QVERIFY(wind.endsWith("</tr>\n</table>"));
    }

    void aWindTableCountBeyondItsRowsReadsOnlyTheRows()
    {
        ReportFixture f;
        // The count is written through its address, which puts a number there without passing
        // through setCount(). The report has to limit it to the rows that the arrays hold.
        WindTable &table = f.simulation.definition().windTable;
        *table.countAddress() = 30; // as a damaged file could leave it
        const QString wind = section(report(f), "Wind table:");
        QCOMPARE(elements(wind, "tr").size(), 1 + WindTable::MaxRows); // the header row and the rows
    }

    void theUncertaintiesInTheirUnits()
    {
        ReportFixture f;
        f.global.windSpeedUnit = VelocityUnit::MilePerHour;
        UncertaintySet &u = f.simulation.definition().uncertainties;
        // Every entry gets its own number, 1 to 18, so a value shown under the wrong label is
        // noticed.
        for (int i = 0; i < UncertaintySet::Count; ++i)
            u.values[i] = i + 1;
        // Entry 7 is held in radians, and the report must turn it into degrees. The thrust axis,
        // entry 10, is treated alike: π/36 is 5 degrees.
        u.values[UncertaintySet::FinCantRad] = M_PI / 180; // one degree
        u.values[UncertaintySet::ThrustAxisRad] = M_PI / 36; // five degrees
        // 1 / 0.44704 = 2.23694, shown as 2.237. The wind speed unit decides here, not the
        // velocity unit.
        u.values[UncertaintySet::WindVelocityMs] = 1; // 1 / 0.44704 mph
        const QString text = section(report(f), "Uncertainties");
        // The lines keep the order of the entries, from the rocket's mass to the failure of a
        // recovery device.
        QCOMPARE(reporttext::items(text),
                 QStringList({"Rocket mass: 1.000 %", "Moments of inertia: 2.000 %", "CG: 3.000 Calibers",
                              "Ca - Axial force: 4.000 %", "CN - Normal force: 5.000 %", "CP: 6.000 Calibers",
                              "Fin cant: 1.000 Degrees", "Total impulse: 8.000 %", "Propellant mass: 9.000 %",
                              "Thrust axis misalignment: 5.000 Degrees", "Direction: 11.000 Degrees",
                              "Velocity: 2.237 Miles / Hour", "Azimuth: 13.000 Degrees",
                              "Elevation: 14.000 Degrees", "Ignition: 15.000 %", "CATO: 16.000 %",
                              "Recovery device deployment: 17.000 %", "Recovery device failure: 18.000 %"}));
    }

    // The object keeps its text between calls, and each call hands out all of it. The document
    // type is written only once, at the start.
    void aSecondReportOnTheSameObjectFollowsTheFirst()
    {
        ReportFixture f;
        CSimulationDetails details;
        details.setSimulation(&f.simulation);
        QString first;
        // A separate output string, so the repetition can come only from the object and not from
        // text left in the argument.
        QString second;
        details.generateReport(&f.rocket, &first);
        details.generateReport(&f.rocket, &second);
        QCOMPARE(second, first + first.mid(kDocType.size()));
    }
};

ORVEX_TEST(TestCSimulationDetails)
#include "tst_CSimulationDetails.moc"
