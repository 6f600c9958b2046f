/*
 * Checks from two sides that launch conditions outside their ranges are refused. One test types a
 * value into the preparation dialog; the other writes it into a stored simulation, saves the
 * design, reads it back and tries to run it. Both take their rows from the matching _data slot,
 * which gives the value and the line of text expected in the message. Modal dialogs are worked by
 * a ModalDriver that must exist before the action is triggered, since the trigger does not return
 * until the dialog is closed.
 */
#include "SimulationFixture.h"

#include "common/EventWaits.h"
#include "common/ModalDriver.h"
#include "simsetup/C6DOFPrepDlg.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

// The name has to be the object name of an action below the window, spelt exactly, because
// findChild compares object names and not menu texts.
void triggerLaunchAction(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QString::fromLatin1(action))->trigger();
}

QString scratchFile(const QString &name)
{
    return orvextest::scratchDir(QStringLiteral("launch-conditions")) + QLatin1Char('/') + name;
}

// Lead of the dialog's warning. It ends in an empty line, and the row's own line is appended to
// it, so the test compares the whole message and not a fragment.
const QString kSetUpRefusal = QStringLiteral("These values are outside their ranges; the simulation is kept and flown "
                                             "only when they are mended:\n\n");

} // namespace

// Launch conditions outside their ranges never fly: Prepare for launch keeps its dialog open, a
// design file holding one is named on opening, and its run is refused.
class TestLaunchConditionCommands : public QObject
{
    Q_OBJECT
private slots:
    // Launch and OK of Prepare for launch name the value and keep the dialog open; nothing is
    // added and the default launch conditions stay as they were.
    void prepareForLaunchRefusesAValueOutsideItsRange_data()
    {
        // The columns are the object name of the line edit, the text typed into it and the line
        // expected in the warning. The rows must stream their values in this order and with these
        // types.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::newRow("longitude 400") << "launchLongitudeEdit" << "400"
                                       << "Longitude: 400 Deg. is outside its range, -180 to 180 Deg.";
        QTest::newRow("longitude 200") << "launchLongitudeEdit" << "200"
                                       << "Longitude: 200 Deg. is outside its range, -180 to 180 Deg.";
        // 1e308 is still a finite double, so it reaches the range check as a number. The message
        // prints it in the short form 1e+308.
        QTest::newRow("longitude 1e308") << "launchLongitudeEdit" << "1e308"
                                         << "Longitude: 1e+308 Deg. is outside its range, -180 to 180 Deg.";
        QTest::newRow("latitude 90.5") << "launchLatitudeEdit" << "90.5"
                                       << "Latitude: 90.5 Deg. is outside its range, -90 to 90 Deg.";
        // -40 C is -40 F, 100 C is 212 F.
        QTest::newRow("-459.67 F (0 K)") << "launchTemperatureEdit" << "-459.67"
                                         << "Temperature: -459.67 Deg. F is outside its range, -40 to 212 Deg. F";
        // The expected text spells out 1000000000, ten digits, and not 1e+09, so the message needs
        // a precision of at least ten significant digits.
        QTest::newRow("a rate of 1e9") << "simSamplesPerSecondEdit" << "1e9"
                                       << "Simulation resolution (samples per second): 1000000000 is outside its range, "
                                          "0 to 100000";
        QTest::newRow("a million runs") << "numberOfSimulationsEdit" << "1000000"
                                        << "Number of uncertainty simulations: 1000000 is outside its range, 0 to 10000";
    }

    // Presses Launch, then OK, with the bad value in place and notes after each whether the dialog
    // is still visible. The checks on messages, document and defaults follow once the dialog has
    // been cancelled.
    void prepareForLaunchRefusesAValueOutsideItsRange()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        // Set before the dialog opens, so that the temperature row is typed and reported in
        // Fahrenheit: -459.67 F is (-459.67 - 32) * 5 / 9 = -273.15 C.
        f.global->temperatureUnit = TemperatureUnit::Fahrenheit;
        // A reference to the defaults, so the comparisons at the end read the values as they are
        // then, against the copies taken here.
        const SimulationDefinition &defaults = *f.global->launchConditions();
        const double longitudeBefore = defaults.launchLongitudeDeg;
        const double latitudeBefore = defaults.launchLatitudeDeg;
        const double temperatureBefore = defaults.launchTemperatureC;
        // Both flags start as false, so the test also fails when the dialog never appears or its
        // field is not found.
        bool openAfterLaunch = false;
        bool openAfterOk = false;
        ModalDriver setUp = ModalDriver::on<C6DOFPrepDlg>([&](C6DOFPrepDlg &dialog) {
            auto *field = dialog.findChild<QLineEdit *>(edit);
            QVERIFY(field);
            field->setText(typed);
            // setText does not emit editingFinished, so the signal is sent by hand, as leaving the
            // field or pressing Return would do.
            emit field->editingFinished();
            dialog.launchButton->click();
            openAfterLaunch = dialog.isVisible();
            dialog.okButton->click();
            openAfterOk = dialog.isVisible();
            // Launch and OK are expected to leave the dialog open, so Cancel is what ends it and
            // lets the trigger return.
            dialog.cancelButton->click();
        });
        triggerLaunchAction(f.window(), "simulationPrepare_for_launchAction");
        QVERIFY(openAfterLaunch);
        QVERIFY(openAfterOk);
        // Two equal warnings are expected, one from Launch and one from OK.
        QCOMPARE(f.prompts.messageTexts(QzanPromptService::Warning),
                 QStringList({kSetUpRefusal + line, kSetUpRefusal + line}));
        QVERIFY(f.controller->document()->simulations().isEmpty());
        QCOMPARE(f.table().rowCount(), 0);
        QCOMPARE(defaults.launchLongitudeDeg, longitudeBefore);
        QCOMPARE(defaults.launchLatitudeDeg, latitudeBefore);
        QCOMPARE(defaults.launchTemperatureC, temperatureBefore);
    }

    // A design file whose simulation holds a value outside its range opens with a message naming
    // the simulation, the field and the value; running the simulation is refused with them, and
    // nothing flies.
    void aDesignFileHoldingOneIsNamedAndItsRunRefused_data()
    {
        // The element is the name under which the simulation stores the value, and the value is
        // given in the stored unit, such as Deg. C or mm Hg, whatever the display uses.
        QTest::addColumn<QString>("element");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("line");
        QTest::newRow("longitude 400") << "LaunchLongitude" << 400.0
                                       << "Longitude: 400 Deg. is outside its range, -180 to 180 Deg.";
        // Named as the set-up and a KML file name it, not moved.
        QTest::newRow("longitude 200") << "LaunchLongitude" << 200.0
                                       << "Longitude: 200 Deg. is outside its range, -180 to 180 Deg.";
        QTest::newRow("longitude 1e308") << "LaunchLongitude" << 1e308
                                         << "Longitude: 1e+308 Deg. is outside its range, -180 to 180 Deg.";
        QTest::newRow("latitude -95") << "LaunchLatitude" << -95.0
                                      << "Latitude: -95 Deg. is outside its range, -90 to 90 Deg.";
        // 20 K; 101,325 bar at 750.0617 mm Hg per bar.
        QTest::newRow("20 K") << "LaunchTemperature" << 20 - 273.15
                              << "Temperature: -253.15 Deg. C is outside its range, -40 to 100 Deg. C";
        // 101325 * 750.0617 is 76000001.7525, which ten significant digits turn into 76000001.75.
        // The expected text is computed the same way, so it cannot drift from the value.
        QTest::newRow("101,325 bar") << "LaunchBarometer" << 101325 * 750.0617
                                     << "Barometric pressure: " + QString::number(101325 * 750.0617, 'g', 10)
                                            + " mm Hg is outside its range, 0 to 1000000 mm Hg";
        QTest::newRow("no humidity of 250 %") << "LaunchHumidity" << 250.0
                                              << "Relative humidity (%): 250 is outside its range, 0 to 100";
        // With "Calculate the simulation resolution" unticked: 3.6e12 steps in the hour a flight may
        // last, and a negative rate flown as its magnitude.
        QTest::newRow("a rate of 1e9") << "SamplesPerSecond" << 1e9
                                       << "Simulation resolution (samples per second): 1000000000 is outside its range, "
                                          "0 to 100000";
        QTest::newRow("a rate of -5") << "SamplesPerSecond" << -5.0
                                      << "Simulation resolution (samples per second): -5 is outside its range, 0 to "
                                         "100000";
        QTest::newRow("a million runs") << "Nsims" << 1e6
                                        << "Number of uncertainty simulations: 1000000 is outside its range, 0 to 10000";
        QTest::newRow("-3 runs") << "Nsims" << -3.0
                                 << "Number of uncertainty simulations: -3 is outside its range, 0 to 10000";
    }

    // Takes the value through a real file: store, save, read, then run. The opening warning and
    // the refusal of the run must both end in the row's line.
    void aDesignFileHoldingOneIsNamedAndItsRunRefused()
    {
        QFETCH(QString, element);
        QFETCH(double, value);
        QFETCH(QString, line);
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *stored = f.addSimulation(QStringLiteral("Far afield"));
        QVERIFY(stored);
        // Seventeen significant digits bring a double back unchanged. The row of 20 K is stored as
        // -253.14999999999998 and still has to be reported as -253.15. A result of 0 means that
        // the element was found and set.
        QVERIFY(stored->setElementTextByName(element.toLatin1(), QString::number(value, 'g', 17)) == 0);
        // The rate is the fixed step's.
        if (element == QLatin1String("SamplesPerSecond"))
            QVERIFY(stored->setElementTextByName("CalcResolution", QStringLiteral("0")) == 0);
        const QString path = scratchFile(QStringLiteral("out_of_range.rkt"));
        // An older file is removed first, so the size check after saving proves that this save
        // wrote it.
        QFile::remove(path);
        // The answer is queued before the command, which asks for the file name while it runs.
        f.prompts.answer(path);
        f.controller->fileSaveAs();
        QVERIFY(QFile(path).size() > 0);

        f.controller->fileRead(path);
        // The bad value is no read error: the design opens with result 0 and a single warning.
        QCOMPARE(f.controller->lastFileResult(), 0);
        const QStringList opened = f.prompts.messageTexts(QzanPromptService::Warning);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first(), "Simulations of this design hold launch conditions outside their ranges. The design "
                                 "is open, but they can be run only when the values are mended in their set-up:\n\n"
                                 "Simulation 1 \"Far afield\":\n"
                                     + line);

        // Fetched again from the document just read, so the checks below look at the simulation
        // that came from the file. An empty list gives null, which the next line catches.
        auto *read = dynamic_cast<CSimulation *>(f.controller->document()->simulations().value(0));
        QVERIFY(read);
        // The rerun command works on the selected simulations, so the selection has to come first.
        f.table().selectSimulation(read);
        triggerLaunchAction(f.window(), "simulationRerun_selected_simulationsAction");
        // The refusal is shown from the event loop after the run has ended.
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.messageTexts(QzanPromptService::Critical).size(), 1,
                                  orvextest::kEventWaitMs);
        QCOMPARE(f.prompts.messageTexts(QzanPromptService::Critical).first(),
                 "Launch conditions of this simulation are outside their ranges; it can be run when they are mended "
                 "in its set-up:\n"
                     + line);
        // The message alone would not prove that nothing flew, so the state and the lift-off flag
        // of the simulation are checked too.
        QCOMPARE(read->finalState(), CSimulation::NotFlown);
        QVERIFY(!read->haveLiftoff());
    }
};

// The test class is declared in a source file, so its moc output has to be included at the end,
// after the class is complete.
ORVEX_TEST(TestLaunchConditionCommands)
#include "tst_LaunchConditionCommands.moc"
