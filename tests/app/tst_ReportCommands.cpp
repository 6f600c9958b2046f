/*
 * Triggers report commands on a real main window and checks what the dialogs they open show. A
 * command holds its dialog open modally, so a test first sets up a ModalDriver whose handler reads
 * the dialog and closes it, then triggers the action, and checks the captured text once the
 * trigger has returned. The details and landing tests first load two motors, fly a simulation and
 * select it, because their commands work on the selected row. The fixture records prompts, and the
 * tests check that no unexpected ones appear.
 */
#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "reports/CLandingPointReportSelectorDlg.h"
#include "results/CTextReportController.h"

#include <QAction>
#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTest>

namespace {

// What the report viewer showed: its title and plain text.
struct ShownReport
{
    QString title;
    QString text;
};

// Closes the viewer the next command opens, after keeping what it showed and, with a name, a
// screenshot of it in the results tests' screenshot folder.
ModalDriver closeNextViewer(ShownReport &shown, const QString &screenshot = QString())
{
    // The handler runs after this function has returned, so the screenshot name is captured by
    // value. The report is captured by reference and must outlive the driver; declaring it before
    // the driver is enough, as locals are destroyed in reverse order.
    return ModalDriver::on<CTextReport>([&shown, screenshot](CTextReport &viewer) {
        shown.title = viewer.windowTitle();
        shown.text = viewer.reportText->toPlainText();
        if (!screenshot.isEmpty()) {
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../results/screenshots");
            QDir().mkpath(folder);
            viewer.grab().save(QStringLiteral("%1/%2.png").arg(folder, screenshot));
        }
        // Closing the viewer lets the waiting command return, so the title and text have to be
        // read before this.
        viewer.accept();
    });
}

void triggerReportAction(OrvexMainWindow &window, const char *action)
{
    // The connected command runs inside trigger(), so the driver has to be in place before this
    // call. The string is matched against the action's object name, not its menu text.
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

// The two-stage reference design with a motor in each mount.
bool openTwoStage(SimulationFixture &f)
{
    // Only the sustainer's motor is handed over here; the booster's is looked up and loaded below.
    if (!f.openDesign(QStringLiteral("two_stage_boattail.rkt"), "Sustainer mount", "OX-D6"))
        return false;
    CBodyTube *booster = SimulationFixture::tubeNamed(f.rocket().stage2Parts(), QStringLiteral("Booster mount"));
    if (!booster)
        return false;
    const CEngine *motor = nullptr;
    // Goes through the whole database and keeps the latest match: of two entries with the code
    // OX-C5 the second is used, and without a match the pointer stays null.
    for (const CEngine *entry : f.global->engineDatabase()->engines())
        motor = entry->code() == QLatin1String("OX-C5") ? entry : motor;
    if (!motor)
        return false;
    CEngineSet set;
    set.setEngineCode(motor->code());
    set.setEngineManufacturer(motor->manufacturer());
    // Taken from the mount itself, so that applying the set leaves the overhang as it was.
    set.setOverhang(booster->engineOverhang());
    set.setEjectionDelay(0);
    booster->applyLoadout(set);
    // The booster's motor is loaded after the design was opened, so the rocket is marked and
    // computed again before a test flies it.
    f.rocket().setRecalculate(true);
    f.rocket().RecalculateData();
    return true;
}

} // namespace

// The report commands of the Rocket and Simulation menus and the simulation tables show their
// reports in the report viewer.
class TestReportCommands : public QObject
{
    Q_OBJECT
private slots:
    void thePartsListOfTheDesign()
    {
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("two_stage_boattail.rkt")));
        ShownReport shown;
        ModalDriver viewer = closeNextViewer(shown, QStringLiteral("CTextReport-parts-list"));
        triggerReportAction(f.window(), "rocketParts_listAction");
        // Covers both steps: neither reading the design nor the command may raise a prompt.
        QVERIFY(f.prompts.calls().isEmpty());
        QCOMPARE(shown.title, QString("Orvex - parts list"));
        QVERIFY(shown.text.contains("Sustainer parts"));
        QVERIFY(shown.text.contains("Booster parts"));
        for (const char *name : {"Nose cone", "Sustainer tube", "Parachute", "Booster tube", "Boattail"})
            QVERIFY2(shown.text.contains(QLatin1String(name)), name);
        // indexOf gives -1 for a missing text, which would satisfy a less-than by itself; the
        // contains checks above rule that out, so these compare real positions. Together they
        // place the sustainer's tube before the booster heading and the boattail after it.
        QVERIFY(shown.text.indexOf("Sustainer tube") < shown.text.indexOf("Booster parts"));
        QVERIFY(shown.text.indexOf("Booster parts") < shown.text.indexOf("Boattail"));
    }

    void theDetailsOfTheSelectedSimulation()
    {
        SimulationFixture f;
        QVERIFY(openTwoStage(f));
        CSimulation *simulation = f.addSimulation(QStringLiteral("two motors"));
        QVERIFY(simulation);
        QCOMPARE(f.controller->runSimulations({simulation}, nullptr, QString()), 0);
        // A result of 0 alone does not show that the rocket left the pad; the altitude does.
        QVERIFY(simulation->maxAltitude() > 10);
        f.table().selectSimulation(simulation);
        // Opening and flying the design may have raised prompts already, so the command is judged
        // by whether this count grows.
        const int calls = f.prompts.calls().size();
        ShownReport shown;
        // Screenshots of the launch guide and landing lines too.
        ModalDriver viewer = ModalDriver::on<CTextReport>([&shown](CTextReport &report) {
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../results/screenshots");
            QDir().mkpath(folder);
            report.grab().save(folder + QStringLiteral("/CTextReport-simulation-details.png"));
            for (const char *section : {"Launch guide data:", "Landing data"}) {
                // Searching backwards from the end finds the last occurrence of the heading, and
                // the match scrolls the viewer to it for the picture.
                report.reportText->moveCursor(QTextCursor::End);
                report.reportText->find(QLatin1String(section), QTextDocument::FindBackward);
                // The first word of the heading names the picture: "Launch guide data:" gives
                // "launch" and "Landing data" gives "landing".
                report.grab().save(QStringLiteral("%1/CTextReport-simulation-details-%2.png")
                                       .arg(folder, QString::fromLatin1(section).section(' ', 0, 0).toLower()));
            }
            shown.title = report.windowTitle();
            shown.text = report.reportText->toPlainText();
            report.accept();
        });
        triggerReportAction(f.window(), "simulationDisplay_detailsAction");
        QCOMPARE(f.prompts.calls().size(), calls);
        // The minimum as the preferences show it (13.411 m/s at 0.44704 m/s a mile an hour), the
        // range with its unit.
        const QString minimum = QString::number(f.global->minStableVelocity / 0.44704, 'f', 2);
        // With 13.411 m/s the quotient is 29.9996, which two decimals turn into "30.00".
        QVERIFY2(shown.text.contains("User specified minimum velocity for stable flight: " + minimum + " MPH"),
                 qPrintable(shown.text));
        // The pattern takes digits and points only, so a negative range or a "nan" fails; the
        // escaped point is the one that ends the unit.
        QVERIFY2(QRegularExpression("Range at landing: [0-9.]+ Ft\\.").match(shown.text).hasMatch(), qPrintable(shown.text));
        QVERIFY(shown.text.startsWith("Two stages with a boattail - Simulation results"));
        QVERIFY(shown.text.contains("two motors"));
        QVERIFY(shown.text.contains("Recovery system data"));
        QVERIFY(shown.text.contains("Sustainer"));
        QVERIFY(shown.text.contains("Uncertainties"));
    }

    // Simulation > Plot landing points ... on a flown dispersion simulation: the chooser, then the
    // KML report written and handed to the desktop.
    void theKMLLandingReportOfAFlownDispersion()
    {
        SimulationFixture f;
        QVERIFY(openTwoStage(f));
        QDir().mkpath(f.global->userDataFolder + QStringLiteral("Data"));
        CSimulation *simulation = f.addSimulation(QStringLiteral("scatter"), 3);
        QVERIFY(simulation);
        QCOMPARE(f.controller->runSimulations({simulation}, nullptr, QString()), 0);
        f.table().selectSimulation(simulation);
        const int calls = f.prompts.calls().size();
        QString title;
        ModalDriver driver =
            ModalDriver::on<CLandingPointReportSelectorDlg>([&title](CLandingPointReportSelectorDlg &dialog) {
                title = dialog.windowTitle();
                // The click picks the KML report and lets the chooser's command go on; the trigger
                // below returns after the report was handed over.
                dialog.googleEarthKMLButton->click();
            });
        triggerReportAction(f.window(), "simulationPlot_landingAction");
        QCOMPARE(title, QString("Orvex Landing Point Report"));
        QCOMPARE(f.prompts.calls().size(), calls);
        // Has to come before first(), which needs a non-empty list; a failed comparison leaves the
        // test here.
        QCOMPARE(f.platform.opened.size(), 1);
        QFile report(f.platform.opened.first().toLocalFile());
        QVERIFY2(report.open(QIODevice::ReadOnly), qPrintable(report.fileName()));
        QDomDocument document;
        QVERIFY(document.setContent(&report));
        QStringList names;
        const QDomNodeList placemarks = document.elementsByTagName(QStringLiteral("Placemark"));
        // The names are collected in document order, so the comparison checks the sequence as well
        // as the count: 1 launch point, 2 stages of 4 landings and 2 trajectories make 11.
        for (int i = 0; i < placemarks.size(); ++i)
            names << placemarks.at(i).firstChildElement(QStringLiteral("name")).text();
        // The launch point, the nominal and three perturbed landings of each stage, two trajectories.
        QCOMPARE(names, (QStringList{"Launch-Point", "Nominal", "P1", "P2", "P3", "Nominal", "P1", "P2", "P3",
                                     "sustainer", "booster"}));
    }

    void aDoubleClickedRowShowsItsSimulation()
    {
        SimulationFixture f;
        f.addRow(QStringLiteral("Alder flight"));
        CSimulation *second = f.addRow(QStringLiteral("Birch flight"));
        CSimulationTable &table = f.table();
        // Asks the table for the row, so the test does not depend on where a new simulation is
        // placed.
        const int row = table.rowOfSimulation(second);
        QVERIFY(row >= 0);
        ShownReport shown;
        ModalDriver viewer = closeNextViewer(shown);
        // Emitting the table's signal stands in for the mouse; the row is what tells the two
        // simulations apart.
        emit table.cellDoubleClicked(row, 1);
        QVERIFY(shown.text.contains("Birch flight"));
        // Without this a report that listed both simulations would pass.
        QVERIFY(!shown.text.contains("Alder flight"));
        QCOMPARE(f.prompts.texts("message"), QStringList());
    }
};

ORVEX_TEST(TestReportCommands)
#include "tst_ReportCommands.moc"
