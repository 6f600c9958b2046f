/*
 * Triggers the menu commands of the running program and checks the titles and the fit of the
 * windows they open. TestWindowsOnASmallScreen only hands over to the probe,
 * OrvexWindowsOnASmallScreen, which does the work. The probe's slots share one ControllerFixture,
 * made in initTestCase, and run in the order they are declared: splash and main window, one row
 * for each entry of kMenuWindows, the check of the tables, then the exit. Design, simulation and
 * selection carry over from row to row, so each row first restores what it needs.
 */
#include "ControllerFixture.h"
#include "common/SmallScreen.h"

#include "motors/CEngineDatabase.h"
#include "results/CSimulationTable.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "simulation/CSimulation.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

namespace {

// A window a menu command opens, and the windows it leads to through a button of each; the command
// before, when one is named, sets the design up for it.
struct MenuWindow
{
    // Names the test row and is also handed to windowsOfCommand.
    const char *tag;
    // The object name of the QAction, by which findChild looks it up, not the text shown in the
    // menu.
    const char *action;
    // In the order the windows open; their number is passed on as the number of windows to expect.
    QStringList titles;
    // One entry fewer than the titles, as each button leads from one window to the next:
    // "plotGraph" leads from "Orvex - plot selection" to "Orvex simulation plot".
    QStringList nextButtons;
    // The object name of another QAction, triggered just before the measured one; null when the
    // row needs no preparation.
    const char *before = nullptr;
};

// This title and the next are copied into kMenuWindows when the program starts. Objects of one
// source file are initialised in the order of their definition, so both have to stay above the
// table.
const QString kDatabaseEditor = QStringLiteral("Database editor");
const QString kProgress = QStringLiteral("Orvex - simulation progress");

// Every window the menus open; the runs come last, each ended by closing its progress window.
const MenuWindow kMenuWindows[] = {
    {"File-Export-2D-image", "export2Dimage", {"Export 2D image"}, {}},
    {"File-Export-3D-image", "export3Dimage", {"Export 3D image"}, {}},
    {"File-Export-Simulation-data", "exportSimulationData", {"Export simulation data"}, {}},
    {"File-Import-Database-files", "fileImportDatabaseFiles_Action", {"Orvex database import"}, {}},
    {"File-Reload-engine-data", "fileReloadEnginesAction", {"Orvex engine data selection"}, {}},
    {"File-Description", "displayDescriptionAction", {"Orvex design description"}, {}},
    {"File-Print", "filePrintAction", {"Orvex print selections"}, {}},
    {"Edit-Preferences", "editPreferencesAction", {"Orvex - Application preferences"}, {}},
    {"View-Guide-settings", "rocket_GuideSettings_Action", {"Guide settings"}, {}},
    {"Rocket-Parts-list", "rocketParts_listAction", {"Orvex - parts list"}, {}},
    {"Rocket-CD-Analysis", "rocketCD_Action", {"Drag Analysis"}, {}},
    {"Rocket-Stability-analysis", "rocketStability_analysisAction", {"Stability analysis"}, {}},
    {"Rocket-Edit-database-Materials", "rocketMaterialsAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Body-tubes", "rocketEditBody_tubesAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Centering-rings", "rocketEditCentering_ringsAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Bulkheads", "rocketEditBulkheadsAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Engine-blocks", "rocketEditEngine_blocksAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Launch-lugs", "rocketEditLaunch_lugsAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Fin-sets", "rocketEditFin_sets_SimpleAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Nose-cones", "rocketEditNose_conesAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Parachutes", "rocketEditParachutesAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Ring-tails", "rocketEditRing_tailsAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Sleeves", "rocketEditSleevesAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Streamers", "rocketEditStreamersAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Transitions", "rocketEditTransitionsAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Tube-couplers", "rocketEditTube_couplersAction", {kDatabaseEditor}, {}},
    {"Rocket-Edit-database-Tube-fins", "rocketEditTube_finsAction", {kDatabaseEditor}, {}},
    {"Rocket-Scale-By-body-tubes", "rocket_scale_ByBodyTubes_Action", {"Scale by body tubes"}, {}},
    {"Rocket-Ejection-Charge-Calculator", "actionEjection_Charge_Calculator", {"Ejection Charge Calculator"}, {}},
    {"Simulation-Prepare-for-launch", "simulationPrepare_for_launchAction", {"Orvex simulation properties"}, {}},
    {"Simulation-Edit-selected", "simulationEdit_selectedAction", {"Orvex simulation properties"}, {}},
    {"Simulation-Plot-graph", "simulationPlot_graphAction", {"Orvex - plot selection", "Orvex simulation plot"},
     {"plotGraph"}},
    {"Simulation-Plot-landing-points", "simulationPlot_landingAction",
     {"Orvex Landing Point Report", "Orvex Landing Points"}, {"orvexChartButton"}},
    {"Simulation-Display-details", "simulationDisplay_detailsAction", {"Orvex - simulation details."}, {}},
    {"Simulation-Predict-optimal-mass", "simulationOptMass_Action", {"Orvex - optimal mass prediction"}, {}},
    {"Help-About", "helpAboutAction", {"About Orvex"}, {}},
    {"Simulation-Launch", "simulationLaunchAction", {kProgress}, {}, "simulationLoad_enginesAction"},
    {"Simulation-Rerun-selected", "simulationRerun_selected_simulationsAction", {kProgress}, {}},
    {"Simulation-Rerun-all", "simulationRerun_all_simulationsAction", {kProgress}, {}},
};

// The commands of the menus that open no window of their own, and why.
const struct
{
    const char *action;
    // For the reader: everyCommandOfTheMenusIsInATable compares the action names alone.
    const char *reason;
} kWithoutAWindow[] = {
    {"fileNewAction", "a new design in the main window"},
    {"fileOpenAction", "the file dialog of the prompt service"},
    {"fileSaveAction", "the file dialog of the prompt service, for a design never saved"},
    {"fileSaveAsAction", "the file dialog of the prompt service"},
    {"export2Dvector", "the file dialog of the prompt service"},
    {"action2Dvector_RealScale", "the file dialog of the prompt service"},
    {"export3Dmodel", "the file dialog of the prompt service"},
    {"fileImportEngineFiles_Action", "the file dialog of the prompt service"},
    {"filePrinterSetupAction", "the print dialog of the prompt service"},
    {"fileExitAction", "ends the program"},
    {"editUndoAction", "does nothing"},
    {"editRedoAction", "does nothing"},
    {"editCutAction", "the question of the prompt service"},
    {"editCopyAction", "the clipboard"},
    {"editPasteAction", "the design"},
    {"editFindAction", "does nothing"},
    {"view2DsideAction", "the main window's view"},
    {"view2DtopAction", "the main window's view"},
    {"view2DbaseAction", "the main window's view"},
    {"view3Daction", "the main window's view"},
    {"viewStages1Action", "the main window's view"},
    {"viewStagee2Action", "the main window's view"},
    {"viewStages3Action", "the main window's view"},
    {"restoreWindowDefault", "the main window's view"},
    {"rocket_UnloadEngines_Action", "the design"},
    {"rocket_ReloadEngines_Action", "the design"},
    {"rocket_scale_ByScaleFactor_Action", "the number input of the prompt service"},
    {"simulationLoad_enginesAction", "the design"},
    {"simulation_flight_profileAction", "the outside visualiser"},
    {"simulationDeleteSelectedAction", "the question of the prompt service"},
    {"helpContentsAction", "the help viewer"},
    {"helpWhats_thisAction", "does nothing"},
    {"helpCheckForUpdatesAction", "the update window only when a server offers an update"},
    {"tutorialVideosAction", "a message of the prompt service"},
};

// Gathers the commands of a menu depth first, in menu order. A menu of A, a submenu with B, a
// separator and C, and then D gives A, B, C, D; an empty menu gives an empty list.
QList<QAction *> menuActions(QMenu *menu)
{
    QList<QAction *> actions;
    for (QAction *action : menu->actions()) {
        // An action that carries a submenu is no command itself, so its entries are taken in its
        // place.
        if (action->menu()) {
            // The recent files' entries come and go with the files.
            if (action->menu()->objectName() != QLatin1String("fileOpenRecentMenu"))
                actions << menuActions(action->menu());
        } else if (!action->isSeparator()) {
            actions << action;
        }
    }
    return actions;
}

} // namespace

// The rows carry pointers into kMenuWindows, which lives as long as the program, so no entry is
// copied.
Q_DECLARE_METATYPE(const MenuWindow *)

// Every window of orvex's menus on a 1024 x 768 screen: the probe runs on an X server of that size.
class TestWindowsOnASmallScreen : public QObject
{
    Q_OBJECT
private slots:
    // The string names the probe class defined below; the two have to be kept alike.
    void everyWindowOfTheMenusFitsA1024x768Screen() { orvextest::verifyOnASmallScreen("OrvexWindowsOnASmallScreen"); }
};

// The splash, the main window as it first opens, and each window of the menus with the shipped
// two-stage example open and its simulation flown and selected, laid out on the small screen with its
// buttons inside it; each leaves a screenshot in tests/app/small-screen/.
class OrvexWindowsOnASmallScreen : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before the other slots, and skips the tests when a check in it fails. The
    // order matters: the settings are removed before the start, and the engine data is in place
    // before the design is read.
    void initTestCase()
    {
        // Comes before the fixture is made, so that a probe started on a screen of another size
        // stops here instead of measuring against the wrong one.
        QVERIFY2(orvextest::onTheSmallScreen(), "the probe runs on a 1024 x 768 screen");
        registerFlightEngine();
        m_fixture = std::make_unique<ControllerFixture>();
        ControllerFixture &f = *m_fixture;
        // The folder name is appended without a separator, so userDataFolder has to end with a
        // slash.
        QDir().mkpath(f.global->userDataFolder + QStringLiteral("sim_output"));
        // The main window's first placement: no geometry stored.
        f.removeSettings();
        f.start();
        // Filled first and then moved to the global object, which owns it from there on; motors is
        // null afterwards.
        auto motors = std::make_unique<CEngineDatabase>();
        motors->loadFolder(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/"), nullptr);
        f.global->setEngineDatabase(std::move(motors));
        // A copy: no command of the test may write over the shipped example.
        const QString copy = orvextest::scratchDir(QStringLiteral("small-screen")) + QStringLiteral("/two_stage.rkt");
        // QFile::copy does not overwrite, so a copy left by an earlier run has to go first. The
        // result is not looked at, as there may be none.
        QFile::remove(copy);
        QVERIFY(QFile::copy(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/examples/two_stage.rkt"), copy));
        f.controller->fileRead(copy);
        // Checked here so that a design that does not open stops the tests at once rather than in
        // some later row.
        QCOMPARE(f.controller->lastFileResult(), 0);
    }

    // Declared first among the tests because startupProcess brings up the main window, which the
    // menu rows then use.
    void theSplashThenTheMainWindowFit()
    {
        ControllerFixture &f = *m_fixture;
        f.controller->startupProcess();
        QLabel *splash = nullptr;
        // The splash is recognised as a visible top-level QLabel. Other windows leave the pointer
        // as it was, so it stays null when there is no such label.
        for (QWidget *window : QApplication::topLevelWidgets())
            splash = window->isVisible() && qobject_cast<QLabel *>(window) ? qobject_cast<QLabel *>(window) : splash;
        // Checked at once: events running, it gives way to the main window.
        QVERIFY(splash);
        orvextest::verifyWindowFitsItsScreen(*splash, QStringLiteral("splash"));
        // Runs the event loop while it waits, which lets the splash give way; it goes on as soon
        // as the window is visible and fails after 60000 ms, one minute.
        QTRY_VERIFY_WITH_TIMEOUT(f.window().isVisible(), 60000);
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        orvextest::verifyWindowFitsItsScreen(f.window(), QStringLiteral("main-window"));
    }

    void everyWindowOfTheMenusFits_data()
    {
        QTest::addColumn<const MenuWindow *>("menuWindow");
        // Taken by reference: the address stored in the row must be that of the table's entry, not
        // of a loop variable that is gone when the row runs.
        for (const MenuWindow &window : kMenuWindows)
            QTest::newRow(window.tag) << &window;
    }
    // Brings the simulation to a flown and selected state, runs the row's preparing command if it
    // has one, and leaves the triggering of the measured command to windowsOfCommand, whose list
    // of titles is then compared.
    void everyWindowOfTheMenusFits()
    {
        QFETCH(const MenuWindow *, menuWindow);
        ControllerFixture &f = *m_fixture;
        // The open design has to hold at least one simulation, as first() may not be called on an
        // empty list.
        auto *simulation = dynamic_cast<CSimulation *>(f.controller->document()->simulations().first());
        QVERIFY(simulation);
        // Flown, again after a run the row before ended by closing its progress window.
        if (!simulation->reachedApogee())
            f.window().findChild<QAction *>(QStringLiteral("simulationRerun_all_simulationsAction"))->trigger();
        // Nothing waits between the trigger and this check, so the rerun has to be complete when
        // trigger() returns.
        QVERIFY(simulation->reachedApogee());
        // Selected anew in each row, since commands such as "simulationEdit_selectedAction" work
        // on the selection and a row before may have changed it.
        f.window().simulation_list->selectSimulation(simulation);
        if (menuWindow->before)
            f.window().findChild<QAction *>(QLatin1String(menuWindow->before))->trigger();
        auto *action = f.window().findChild<QAction *>(QLatin1String(menuWindow->action));
        // findChild gives null for a name that no action has, so a misspelt or renamed entry of
        // the table stops its row here.
        QVERIFY(action);
        // The command goes in as a function, so that the helper chooses the moment to trigger it.
        // For "Simulation-Plot-graph" it gets one button, "plotGraph", and the number 2.
        const QStringList titles = orvextest::windowsOfCommand([action] { action->trigger(); },
                                                               QString::fromLatin1(menuWindow->tag),
                                                               menuWindow->nextButtons, menuWindow->titles.size());
        // Compares number, order and text, so a window too many or too few fails as well as a
        // wrong title.
        QCOMPARE(titles, menuWindow->titles);
    }

    // Each command of the menus is in one of the tables: a new one is measured or says why not.
    void everyCommandOfTheMenusIsInATable()
    {
        QStringList listed;
        for (const MenuWindow &window : kMenuWindows)
            listed << QLatin1String(window.action);
        for (const auto &command : kWithoutAWindow)
            listed << QLatin1String(command.action);
        QStringList missing;
        // Each entry of the menu bar has to carry a menu, because menuActions reads the pointer
        // without a check.
        for (QAction *menu : m_fixture->window().menuBar()->actions()) {
            for (QAction *action : menuActions(menu->menu())) {
                // The search goes by object name, so an action without one counts as missing too;
                // its text, added in quotes, still tells which it is.
                if (!listed.contains(action->objectName()))
                    missing << action->objectName() + QLatin1String(" \"") + action->text() + QLatin1Char('"');
            }
        }
        QCOMPARE(missing, QStringList());
    }

    void cleanupTestCase()
    {
        // QTest calls this also after a failed initTestCase, and then the fixture may never have
        // been made.
        if (!m_fixture)
            return;
        // Set before fileExit, so that the answer is ready for a question it may ask.
        m_fixture->prompts.answer(QzanPromptService::No);
        m_fixture->controller->fileExit();
        // Keeps stored geometry from reaching a later run, and comes before the reset because it
        // needs the fixture.
        m_fixture->removeSettings();
        m_fixture.reset();
    }

private:
    // Null until initTestCase has passed the screen check, and again after cleanupTestCase. The
    // tests use it unchecked, as they run only when initTestCase succeeded.
    std::unique_ptr<ControllerFixture> m_fixture;
};

// Both classes are defined in this source, so the moc output included at the end serves the two of
// them.
ORVEX_TEST(TestWindowsOnASmallScreen)
ORVEX_TEST_PROBE(OrvexWindowsOnASmallScreen)
#include "tst_WindowsOnASmallScreen.moc"
