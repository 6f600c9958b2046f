/*
 * Runs the landing-point report chooser and its controller from end to end without a user or a
 * desktop. A test builds a simulation in a scratch folder, puts a ModalDriver in place and then
 * calls exec, which comes back only after the dialog has been left. RecordingPlatform keeps the
 * addresses meant for the desktop and ScriptedPrompts the message boxes, so the checks read the
 * outcome from these two, from the return value and from the files on disk.
 */
#include "LandingFixture.h"

#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/RecordingPlatform.h"
#include "common/ScriptedPrompts.h"
#include "foundation/QzanPromptService.h"
#include "reports/CKMLSettingsDlg.h"
#include "reports/CLandingPointReportSelectorDlg.h"
#include "reports/CLandingReportController.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// A simulation of a one-stage design that has flown: site and landing-point databases and the
// nominal trajectory, with the global's database folder in the scratch folder.
struct FlownSimulation : landing::Fixture
{
    FlownSimulation() : landing::Fixture(1, QStringLiteral("chooser"))
    {
        // KMLSettings.dat is later looked for in the Data folder below this path, so the path set
        // here and the folder made on the next line have to agree.
        global.userDataFolder = folder + '/';
        QDir().mkpath(folder + QStringLiteral("/Data"));
        writeSite({landing::SiteRecord(), landing::SiteRecord()});
        writePattern(1, {landing::PatternRecord(), landing::PatternRecord()});
        landing::writeSamples(simulation.outputFiles().nominalSamples.fileName(), {{0, 1, 2, 3}, {5, 1.5, 2.5, 300}});
    }
};

} // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in _data fills a table, and
// the slot without that ending then runs once for each row. A failed QVERIFY or QCOMPARE returns
// from the function it stands in, so later lines may rely on the checks before them.
class TestLandingReportController : public QObject
{
    Q_OBJECT

private slots:
    void chooserForm()
    {
        CLandingPointReportSelectorDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvex Landing Point Report"));
        QCOMPARE(dialog.orvexChartButton->text(), QStringLiteral("Orvex landing point chart"));
        QCOMPARE(dialog.googleEarthKMLButton->toolTip(), QStringLiteral("Produce a google earth KML file."));
        QCOMPARE(dialog.googleEarthKMLSettingsButton->text(), QStringLiteral("Google Earth settings ..."));
        QCOMPARE(dialog.cancelButton->toolTip(), QStringLiteral("Close this window."));
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("gpxButton")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(orvextest::saveScreenshot(dialog.grab().toImage(), QStringLiteral("landing-report-chooser.png")));
    }

    void nothingChosenProducesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }

    // Whichever way the dialog is left, exec returns false and leaves no trace: no address opened,
    // no box shown and no file at the report path.
    void nothingChosenProducesNothing()
    {
        QFETCH(QString, how);
        FlownSimulation f;
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        // The driver has to exist before exec is called, because exec does not return while the
        // dialog is open. The cast inside is unchecked and relies on the chooser being the dialog
        // that comes up.
        ModalDriver driver([how](QDialog &dialog) {
            auto &chooser = static_cast<CLandingPointReportSelectorDlg &>(dialog);
            if (how == QLatin1String("cancel"))
                chooser.cancelButton->click();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(&chooser, Qt::Key_Escape);
            else
                chooser.close();
        });
        CLandingReportController controller;
        QCOMPARE(controller.exec(nullptr, &f.simulation), false);
        QVERIFY(platform.opened.isEmpty());
        QVERIFY(prompts.calls().isEmpty());
        QVERIFY(!QFile::exists(f.simulation.outputFiles().kmlReport));
    }

    void kmlReportIsWrittenAndOpened_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("named report") << true;
        QTest::newRow("no report name") << false;
    }

    // With a report name the file goes there; with the name cleared the report is still written,
    // under the file name Orvex_SPLASH.KML. The path is taken from the address handed to the
    // desktop, so the test looks at the very file that was to be opened.
    void kmlReportIsWrittenAndOpened()
    {
        QFETCH(bool, named);
        FlownSimulation f;
        if (!named)
            f.simulation.outputFiles().kmlReport.clear();
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        ModalDriver driver([](QDialog &dialog) {
            static_cast<CLandingPointReportSelectorDlg &>(dialog).googleEarthKMLButton->click();
        });
        CLandingReportController controller;
        QVERIFY(controller.exec(nullptr, &f.simulation));
        QCOMPARE(prompts.calls().size(), 0);
        QCOMPARE(platform.opened.size(), 1);
        const QString written = platform.opened.first().toLocalFile();
        QVERIFY2(QFile::exists(written), qPrintable(written));
        if (named)
            QCOMPARE(written, QFileInfo(f.simulation.outputFiles().kmlReport).absoluteFilePath());
        else
            QCOMPARE(QFileInfo(written).fileName(), QStringLiteral("Orvex_SPLASH.KML"));
        // The settings file is created in the database folder.
        QVERIFY(QFile::exists(f.folder + QStringLiteral("/Data/KMLSettings.dat")));
    }

    void unwritableReportShowsTheWritersError()
    {
        FlownSimulation f;
        // The blocker is a plain file, so blocker/report.kml has a file where a folder is needed
        // and cannot be created.
        landing::writeDatabase(f.folder + QStringLiteral("/blocker"), "x", {});
        f.simulation.outputFiles().kmlReport = f.folder + QStringLiteral("/blocker/report.kml");
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        ModalDriver driver([](QDialog &dialog) {
            static_cast<CLandingPointReportSelectorDlg &>(dialog).googleEarthKMLButton->click();
        });
        CLandingReportController controller;
        // The result is true although no report was written: it tells that a choice was made, not
        // that the report succeeded. The warning box carries the failure.
        QVERIFY(controller.exec(nullptr, &f.simulation));
        QVERIFY(platform.opened.isEmpty());
        QCOMPARE(prompts.calls().size(), 1);
        QCOMPARE(prompts.calls().first().title, QStringLiteral("Orvex"));
        QCOMPARE(prompts.calls().first().initial.toInt(), int(QzanPromptService::Warning));
        QVERIFY2(prompts.calls().first().text.contains(QStringLiteral("1006")), qPrintable(prompts.calls().first().text));
        QVERIFY(prompts.calls().first().text.contains(QStringLiteral("Unable to create file: \n")));
    }

    void desktopWithoutKMLProgramIsReported()
    {
        FlownSimulation f;
        RecordingPlatform platform;
        // The recorder now answers that the desktop could not open the address. This differs from
        // a failed write: the file exists, and the box is an Information one instead of a Warning.
        platform.openResult = false;
        ScriptedPrompts prompts;
        ModalDriver driver([](QDialog &dialog) {
            static_cast<CLandingPointReportSelectorDlg &>(dialog).googleEarthKMLButton->click();
        });
        CLandingReportController controller;
        QVERIFY(controller.exec(nullptr, &f.simulation));
        // The report was written: the box says where, and that no program opens it.
        const QString written = QFileInfo(f.simulation.outputFiles().kmlReport).absoluteFilePath();
        QVERIFY(QFile::exists(written));
        QCOMPARE(prompts.texts(QStringLiteral("message")),
                 QStringList{QStringLiteral("The landing point report was written to the file:\n%1\n\nNo program on "
                                            "this computer opens KML files. Open the file with a program that shows "
                                            "KML files, such as a globe viewer.")
                                 .arg(written)});
        QCOMPARE(prompts.calls().first().initial.toInt(), int(QzanPromptService::Information));
    }

    void chartOfANeverRunSimulation()
    {
        // A bare fixture: unlike FlownSimulation, this test writes no site records, pattern
        // records or samples. The chart choice is still reported and exec still returns true; the
        // user gets one box, whose parent is null as exec was given nullptr.
        landing::Fixture f(1, QStringLiteral("never-run"));
        ScriptedPrompts prompts;
        ModalDriver driver([](QDialog &dialog) {
            static_cast<CLandingPointReportSelectorDlg &>(dialog).orvexChartButton->click();
        });
        CLandingReportController controller;
        QVERIFY(controller.exec(nullptr, &f.simulation));
        QCOMPARE(controller.choice(), int(CLandingReportController::ChartChoice));
        QCOMPARE(prompts.calls().size(), 1);
        QVERIFY(!prompts.calls().first().parent);
        QCOMPARE(prompts.calls().first().title, QStringLiteral("Orvex"));
        QCOMPARE(prompts.calls().first().text,
                 QStringLiteral("No Splash Data available. Please rerun your simulation and try again."));
    }

    void settingsCanBeOpenedBeforeAReport()
    {
        FlownSimulation f;
        RecordingPlatform platform;
        ScriptedPrompts prompts;
        int settingsShown = 0;
        ModalDriver driver([&settingsShown](QDialog &dialog) {
            auto &chooser = static_cast<CLandingPointReportSelectorDlg &>(dialog);
            for (int i = 0; i < 2; ++i) {
                // The settings dialog runs inside click(), so it needs a driver of its own, set up
                // before the click and gone at the end of the pass. Going round twice shows that
                // the settings can be opened again and that closing them leaves the chooser open.
                ModalDriver inner([&settingsShown](QDialog &settings) {
                    ++settingsShown;
                    QCOMPARE(settings.windowTitle(), QStringLiteral("Orvex - KML Settings"));
                    settings.reject();
                });
                chooser.googleEarthKMLSettingsButton->click();
                QVERIFY(chooser.isVisible());
            }
            chooser.googleEarthKMLButton->click();
        });
        CLandingReportController controller;
        QVERIFY(controller.exec(nullptr, &f.simulation));
        QCOMPARE(settingsShown, 2);
        QCOMPARE(platform.opened.size(), 1);
    }
};

ORVEX_TEST(TestLandingReportController)
#include "tst_CLandingReportController.moc"
