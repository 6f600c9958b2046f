/*
 * Triggers menu commands of the running main window and checks what they leave behind: recorded
 * prompts, programs and pages handed to the platform, print jobs, simulations and texts of the
 * design. Tests that would meet a print selection, a flight-data export or the visualiser use
 * MenuFixture, whose controller overrides those steps; the others use SimulationFixture. In both,
 * answers and modal drivers are set up before the command, because the command runs to its end
 * before it returns.
 */
#include "SimulationFixture.h"
#include "common/MarkupTexts.h"
#include "common/ModalDriver.h"
#include "simulation/CSimulation.h"

#include "appstate/CVersionInfo.h"
#include "drawing/CPrintQueue.h"
#include "mainwindow/CAboutOrvexController.h"
#include "mainwindow/CAboutOrvexDlg.h"
#include "mainwindow/CRocketDescriptionDialog.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A controller whose print selection is accepted and whose flight-data export writes a file.
class ScriptedMenuController : public ScriptedUpdateController
{
public:
    using COrvexController::buildPrintQueue;

    // Counts the print selections, so a test can tell that the command reached that step.
    int printSelections = 0;
    // The path that the export creates and returns. It must be set before a flight profile is run.
    QString flightDataFile;
    QString visualiser;

protected:
    // Returns 1, as an accepted selection, so the print command goes on to build its queue from
    // the options without showing a dialog.
    int runPrintSelection() override
    {
        ++printSelections;
        return 1;
    }
    // Opening for writing is enough to create the file, which stays empty. When it cannot be
    // opened the result is an empty name.
    QString exportFlightData(CSimulation &) override
    {
        QFile file(flightDataFile);
        return file.open(QIODevice::WriteOnly) ? flightDataFile : QString();
    }
    QString visualiserProgram() const override { return visualiser; }
};

// Offers the same design, table and prompts as SimulationFixture, but with a controller whose
// scripted members are reached through menu.
struct MenuFixture : SimulationFixture
{
    MenuFixture()
    {
        // The fixture's controller is replaced by one that scripts the missing dialogs.
        controller.reset();
        // The old controller is destroyed before the new one is created, so the two never exist
        // side by side.
        auto scripted = std::make_unique<ScriptedMenuController>();
        // Taken before the move. The object itself stays where it is, so this pointer remains
        // valid as long as controller owns it.
        menu = scripted.get();
        controller = std::move(scripted);
        // The base fixture set up the controller that has just been dropped, so the new one has to
        // be initialised here.
        controller->initialise();
        switchOffStartUpUpdates();
    }
    ScriptedMenuController *menu = nullptr;
};

// Begins with a line break because it is appended to the sentence for an empty selection. The
// message for too many simulations goes without it.
const char *const kHint = "\nClick on the Flight simulations tab, and then on a simulation.";

// The platform name is part of the file name, so runs on different platforms do not overwrite each
// other's pictures.
QString screenshotPath(const QString &name)
{
    return QStringLiteral("%1/%2-%3.png").arg(QCoreApplication::applicationDirPath(), name, QGuiApplication::platformName());
}

// Turns a print job into a short text, so a whole queue can be compared as a list of strings. A
// drawing gives its stage count and view, as in "drawing 2 0"; details and graphs give the
// simulation's name and number. A job of another kind becomes "?", which no expected list
// contains.
QString jobText(const CPrintJob &job)
{
    if (const auto *drawing = dynamic_cast<const CPrintJob_Drawing *>(&job))
        return QStringLiteral("drawing %1 %2").arg(drawing->stageCount()).arg(drawing->view());
    if (const auto *part = dynamic_cast<const CPrintJob_Template *>(&job))
        return (part->use() == CPrintJob_Template::PlacementGuide ? QStringLiteral("guide ") : QStringLiteral("template "))
            + part->part()->name();
    if (dynamic_cast<const CPrintJob_PartsList *>(&job))
        return QStringLiteral("parts list");
    if (const auto *summary = dynamic_cast<const CPrintJob_SimSummary *>(&job))
        return QStringLiteral("summary ") + summary->table()->objectName();
    if (const auto *details = dynamic_cast<const CPrintJob_SimDetails *>(&job))
        return QStringLiteral("details %1 %2").arg(details->simulation()->simulationName()).arg(details->number());
    if (const auto *graph = dynamic_cast<const CPrintJob_SimGraph *>(&job))
        return QStringLiteral("graph %1 %2").arg(graph->simulation()->simulationName()).arg(graph->number());
    return QStringLiteral("?");
}

// Ticks the Print box (ProduceTemplate) of every part of the design with the name.
void tickTemplates(CRocket &rocket, const QString &name)
{
    // A std::function is used because the lambda calls itself, which needs a name it can capture
    // by reference.
    std::function<void(const CRocketPartList &)> walk = [&](const CRocketPartList &parts) {
        for (CRocketPart *part : parts) {
            if (part->name() == name)
                part->setProduceTemplate(true);
            // Goes on below a part even when it matched, so parts of the same name at several
            // depths are all ticked.
            walk(part->attachedParts());
        }
    };
    // Covers the three stages; the list of an unused stage is empty and adds nothing.
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
        walk(*list);
}

// The print options that the tests control. An option used in a test row must be listed here, or
// setPrintOptions would leave it untouched without a word.
const int kPrintOptions[] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 25, 26, 27, 28, 30, 33, 34, 35, 36, 37, 38};

// Sets the listed options one by one, on or off, so the outcome does not depend on defaults or on
// what was stored before.
void setPrintOptions(COrvexGlobal &global, const QList<int> &on)
{
    for (int option : kPrintOptions)
        global.setOption(option, on.contains(option));
}

} // namespace

// The menu commands: selection rules, deleting, scaling, printing, the flight profile, help pages,
// the About box and the design description.
class TestMenuCommands : public QObject
{
    Q_OBJECT
private slots:
    // Builds two rows for each command, one with nothing selected and one with two simulations
    // selected: seven commands give fourteen rows.
    void oneSimulationCommandsNeedExactlyOne_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("severity");
        QTest::addColumn<QString>("text");
        const int warning = QzanPromptService::Warning;
        const int information = QzanPromptService::Information;
        const struct
        {
            const char *slot;
            int severity;
            const char *tooMany;
            const char *none;
        } commands[] = {
            {"editSelectedSimulation", warning, "You can only edit one simulation at a time.",
             "Please select the simulation that you wish to edit."},
            {"loadSelectedSimulationEngines", information, "You can only load the engines from one simulation at a time.",
             "Please select the simulation from which you want to load engines."},
            {"simulationDetailsReport", warning, "You can only view details for one simulation at a time.",
             "Please select the simulation that you wish to view."},
            {"simulationPlotSelect", warning, "You can only graph one simulation at a time.",
             "Please select the simulation that you wish to graph."},
            {"simulationPlotLandingSelect", warning, "You can only graph one simulation at a time.",
             "Please select the simulation that you wish to graph."},
            {"simulationOptimalMass", warning,
             "You can only perform optimal mass prediction on one simulation at a time.",
             "Please select the simulation for optimal mass prediction."},
            {"fileExportSimulationData", warning, "You can only export data from one simulation at a time.",
             "Please select the simulation that you export."},
        };
        // The slot's name is part of the row's name, so a failure shows which command and which
        // selection it belongs to.
        for (const auto &c : commands) {
            QTest::addRow("%s none", c.slot) << c.slot << 0 << c.severity << QString(c.none) + kHint;
            QTest::addRow("%s two", c.slot) << c.slot << 2 << c.severity << QString(c.tooMany);
        }
    }
    void oneSimulationCommandsNeedExactlyOne()
    {
        QFETCH(QString, slot);
        QFETCH(int, selected);
        QFETCH(int, severity);
        QFETCH(QString, text);
        SimulationFixture f;
        // Two rows are added and left unselected, which is the case for 0; selectAll then makes it
        // two.
        f.addRow("A");
        f.addRow("B");
        if (selected == 2)
            f.table().selectAll();
        // Called by name, as the name comes from the table. invokeMethod returns false when there
        // is no such slot, so a renamed command fails here and is not passed over.
        QVERIFY(QMetaObject::invokeMethod(f.controller.get(), slot.toLatin1().constData()));
        // A single call also shows that the command stopped after its message and opened nothing
        // else that asks.
        QCOMPARE(f.prompts.calls().size(), 1);
        const ScriptedPrompts::Call &call = f.prompts.calls().first();
        QCOMPARE(call.kind, QString("message"));
        QVERIFY(!call.parent);
        QCOMPARE(call.title, QString("Orvex"));
        // For a message, the recorded initial value holds its severity.
        QCOMPARE(call.initial.toInt(), severity);
        QCOMPARE(call.text, text);
    }

    // The landing-point command opens its chooser; its chart button shows the landing plot of the
    // flown simulation with the perturbed runs' landing points.
    // Undo and Redo do nothing in this version: they are shown greyed, with a design open too.
    void undoAndRedoAreGreyed()
    {
        MenuFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("single_stage_three_fins.rkt")));
        for (const char *name : {"editUndoAction", "editRedoAction"}) {
            auto *action = f.window().findChild<QAction *>(QLatin1String(name));
            QVERIFY2(action, name);
            QVERIFY2(!action->isEnabled(), name);
        }
        // Cut, beside them, is offered.
        auto *cut = f.window().findChild<QAction *>(QStringLiteral("editCutAction"));
        // Guards against a test that passes because the whole Edit menu is disabled.
        QVERIFY(cut && cut->isEnabled());
    }

    void theLandingCommandOpensThePlot()
    {
        MenuFixture f;
        QVERIFY(f.openSingleStage());
        // The 3 given here is the number of landing points expected on the curve below.
        CSimulation *simulation = f.addSimulation("landing", 3);
        f.table().selectSimulation(simulation);
        // Makes sure that the flight's data exists before the command is given, so the chooser has
        // something to plot.
        QVERIFY(f.controller->ensureSimulationData(simulation));
        QString title;
        // Starts at -1, so a missing curve can be told from a curve without points, which would
        // give 0.
        int points = -1;
        // Looks for the curve titled "Stage 1" among the curves of the first plot. The filter by
        // Rtti_PlotCurve is what makes the static_cast valid.
        const auto plotShown = [&](QDialog &dialog) {
            title = dialog.windowTitle();
            if (auto *plot = dialog.findChild<QwtPlot *>(QStringLiteral("qwtPlot0")))
                for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
                    if (item->title().text() == QStringLiteral("Stage 1"))
                        points = int(static_cast<QwtPlotCurve *>(item)->dataSize());
        };
        // The chooser's chart button closes the chooser; the plot opens after it.
        QString chooserTitle;
        ModalDriver chooser([&chooserTitle](QDialog &dialog) {
            chooserTitle = dialog.windowTitle();
            dialog.findChild<QPushButton *>(QStringLiteral("orvexChartButton"))->click();
        });
        // Second driver, for the plot that follows the chooser. Both are set up before the
        // trigger, which runs through both dialogs.
        ModalDriver plot(plotShown);
        f.window().findChild<QAction *>("simulationPlot_landingAction")->trigger();
        QCOMPARE(chooserTitle, QStringLiteral("Orvex Landing Point Report"));
        QCOMPARE(title, QStringLiteral("Orvex Landing Points"));
        QCOMPARE(points, 3);
        QCOMPARE(f.prompts.texts("message"), QStringList());
    }

    void aSimulationWithoutLandingDataIsNamed()
    {
        MenuFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation("landing");
        f.table().selectSimulation(simulation);
        QVERIFY(f.controller->ensureSimulationData(simulation));
        // The file is deleted after the data was made and before the command, so the simulation is
        // complete except for its landing points.
        QVERIFY(QFile::remove(simulation->outputFiles().splashPattern[0].fileName()));
        // One driver is enough: the chooser opens, but no plot is expected after it.
        ModalDriver driver([](QDialog &chooser) {
            chooser.findChild<QPushButton *>(QStringLiteral("orvexChartButton"))->click();
        });
        f.controller->simulationPlotLandingSelect();
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"No Splash Data available. Please rerun your simulation and try again."});
    }

    void aNeverSavedDesignIsSavedBeforeItsFlightProfile()
    {
        MenuFixture f;
        f.table().selectSimulation(f.addRow("A"));
        // Cancels the request for a file name that follows the message, so the design stays
        // unsaved.
        f.prompts.cancel();
        f.controller->simulationFlightProfile();
        const QStringList messages = f.prompts.texts("message");
        QVERIFY(!messages.isEmpty());
        // The message about saving comes first. The row is selected, so the check below makes sure
        // that no message about a missing selection appears.
        QCOMPARE(messages.first(), QString("You must save your design file before running the\nflight profile."));
        QVERIFY(messages.filter("Please select").isEmpty());
        QVERIFY(f.controller->designFileName().isEmpty());
        // With the save cancelled, the command must end there and start no program.
        QVERIFY(f.platform.executed.isEmpty());
    }

    void theFlightProfileHandsTheFlightDataToTheVisualiser()
    {
        MenuFixture f;
        QVERIFY(f.openSingleStage());
        QTemporaryDir folder;
        // The design is saved first, because the flight profile refuses one that has never had a
        // file.
        const QString designFile = folder.filePath("profile.rkt");
        f.prompts.answer(designFile);
        f.controller->fileSaveAs();
        QCOMPARE(f.controller->designFileName(), designFile);
        f.menu->flightDataFile = folder.filePath("visualizerData.json");
        f.menu->visualiser = folder.filePath("Skytrace.exe");
        // An empty file stands for the program. It only has to exist, as the platform of the
        // fixture records the call and does not start anything.
        QFile program(f.menu->visualiser);
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        CSimulation *simulation = f.addSimulation("profile");
        f.table().selectSimulation(simulation);
        // Counted after the save, so the comparison below covers the prompts of the flight profile
        // alone.
        const int calls = f.prompts.calls().size();

        f.window().findChild<QAction *>("simulation_flight_profileAction")->trigger();

        QCOMPARE(f.prompts.calls().size(), calls);
        // The simulation was added but not run by the test, so an altitude shows that the command
        // flew it before the export.
        QVERIFY(simulation->maxAltitude() > 10);
        // Compares the one recorded call as a whole: program first, then the arguments in their
        // order.
        QCOMPARE(f.platform.executed,
                 (QList<QStringList>{{f.menu->visualiser, "-jsonData", f.menu->flightDataFile,
                                      "--enable-webgl-software-rendering"}}));
    }

    void aMissingVisualiserIsNamed()
    {
        MenuFixture f;
        QVERIFY(f.openSingleStage());
        QTemporaryDir folder;
        f.prompts.answer(folder.filePath("profile.rkt"));
        f.controller->fileSaveAs();
        f.menu->flightDataFile = folder.filePath("visualizerData.json");
        // The subfolder is never created, so the program cannot be found, while the flight data
        // can still be written.
        f.menu->visualiser = folder.filePath("visualizer/Skytrace.exe");
        f.table().selectSimulation(f.addSimulation("profile"));
        f.controller->simulationFlightProfile();
        QVERIFY(f.platform.executed.isEmpty());
        // One message names the program, and it must give the full path that was tried.
        QCOMPARE(f.prompts.texts("message").filter("Skytrace").size(), 1);
        QVERIFY(f.prompts.texts("message").filter("Skytrace").first().contains(f.menu->visualiser));
    }

    // Two of three simulations are selected, so 1 remains after deleting and 3 after a refusal. An
    // answer of -1 means that none is queued, as no question is expected.
    void deletingAsksWhenTheOptionIsOn_data()
    {
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("remaining");
        QTest::newRow("yes") << true << int(QzanPromptService::Yes) << 1;
        QTest::newRow("no") << true << int(QzanPromptService::No) << 3;
        QTest::newRow("cancel") << true << int(QzanPromptService::Cancel) << 3;
        QTest::newRow("without asking") << false << -1 << 1;
    }
    void deletingAsksWhenTheOptionIsOn()
    {
        QFETCH(bool, prompt);
        QFETCH(int, answer);
        QFETCH(int, remaining);
        SimulationFixture f;
        f.global->setOption(OrvexOption::PromptOnDelete, prompt);
        CSimulation *a = f.addRow("A");
        f.addRow("B");
        CSimulation *c = f.addRow("C");
        f.table().selectSimulation(a);
        // Select without Clear adds the row of C to that of A. B lies between them and must
        // survive, so the deletion is tested on rows that are not neighbours.
        f.table().selectionModel()->select(f.table().model()->index(f.table().rowOfSimulation(c), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Queued before the key press, because the question is asked while the key event is
        // handled.
        if (answer >= 0)
            f.prompts.answer(answer);
        f.table().setFocus();
        QTest::keyClick(&f.table(), Qt::Key_Delete);
        // The document and the table are checked separately, since a deletion has to reach both.
        QCOMPARE(f.controller->document()->simulations().size(), remaining);
        QCOMPARE(f.table().rowCount(), remaining);
        if (prompt) {
            QCOMPARE(f.prompts.texts("question"), QStringList{"Do you wish to delete the selected simulations?"});
            QCOMPARE(f.prompts.titles(), QStringList{"Orvex - Confirm delete"});
        }
    }

    // An invalid QVariant stands for a cancelled input. A factor of 1 is a valid answer that must
    // be treated like a cancel.
    void scalingByOneOrCancelChangesNothing_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("cancelled") << QVariant() << false;
        QTest::newRow("one") << QVariant(1.0) << false;
        QTest::newRow("two") << QVariant(2.0) << true;
    }
    void scalingByOneOrCancelChangesNothing()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, scaled);
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        f.prompts.answer(answer);
        // Created after the design was opened, so the refreshes caused by opening are not counted.
        QSignalSpy refreshes(f.controller.get(), &COrvexController::refresh);
        f.window().findChild<QAction *>("rocket_scale_ByScaleFactor_Action")->trigger();
        QCOMPARE(f.prompts.calls().first().title, QString("Orvex - Scale"));
        QCOMPARE(f.prompts.calls().first().text, QString("Scale factor"));
        QCOMPARE(refreshes.count(), scaled ? 1 : 0);
        // The scale factor of the rocket is 1 before the command, so the factor 2 has to show up
        // here unchanged.
        QCOMPARE(f.rocket().scaleFactor(), scaled ? 2.0 : 1.0);
    }

    // Each row gives a design, the options switched on and the jobs expected in their order.
    // Option 9 has to be on for the rocket's jobs and option 4 for those of the simulations; rows
    // that leave them out expect an empty queue.
    void thePrintQueueFollowsTheOptions_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QList<int>>("options");
        QTest::addColumn<QStringList>("jobs");
        using O = QList<int>;
        const QString single = "single_stage_three_fins.rkt";
        const QString twoStage = "two_stage_boattail.rkt";
        QTest::newRow("side drawing") << single << O{9, 10, 25} << QStringList{"drawing 1 0"};
        // Options 25, 26 and 27 yield views 0, 1 and 3. The queue finishes one view for all stage
        // counts before the next, with the higher stage count first.
        QTest::newRow("three views, stages high to low")
            << twoStage << O{9, 10, 25, 26, 27}
            << QStringList{"drawing 2 0", "drawing 1 0", "drawing 2 1", "drawing 1 1", "drawing 2 3", "drawing 1 3"};
        // The design also has a motor mount, but only the body tube gets a guide here.
        QTest::newRow("placement guides of tubes with fins or lugs")
            << single << O{9, 33, 35} << QStringList{"guide Body tube"};
        QTest::newRow("placement guides, booster first")
            << twoStage << O{9, 33, 34} << QStringList{"guide Booster tube", "guide Sustainer tube"};
        // Option 33 opens the group but names no kind of tube, so it yields nothing by itself.
        QTest::newRow("placement group without a kind") << single << O{9, 33} << QStringList{};
        QTest::newRow("templates of noses and tubes")
            << single << O{9, 11, 14, 37}
            << QStringList{"template Nose cone", "template Body tube", "template Motor mount"};
        QTest::newRow("templates, booster first") << twoStage << O{9, 11, 14, 15}
                                                  << QStringList{"template Boattail", "template Nose cone"};
        // The options are listed in a different order from the jobs: the order of the queue is
        // fixed by the program, with drawings, guides and the parts list ahead of the templates.
        QTest::newRow("the whole rocket")
            << single << O{9, 10, 25, 33, 34, 12, 11, 13, 14, 2, 15, 37}
            << QStringList{"drawing 1 0",       "guide Body tube",    "parts list",         "template Nose cone",
                           "template Body tube", "template Fins",     "template Motor mount"};
        // The same kinds of options as above but without 9, so none of them takes effect.
        QTest::newRow("rocket options without the rocket") << single << O{10, 25, 12, 11, 14} << QStringList{};
        // Only B is selected, so details and graph are made for B alone. Its number is 1 because
        // A, added first, has 0.
        QTest::newRow("selected simulations")
            << single << O{4, 6, 7, 8} << QStringList{"summary simulation_list", "details B 1", "graph B 1"};
        // Option 5 takes in all simulations, so A gets its details as well although B is the one
        // selected. The recommended list follows the details.
        QTest::newRow("all simulations and the recommended list")
            << single << O{4, 5, 7, 30} << QStringList{"details A 0", "details B 1", "summary recommended_motors_list"};
        // Without option 4 the other simulation options yield nothing, even though A and B are in
        // the table.
        QTest::newRow("simulation options without simulations") << single << O{5, 6, 7, 30} << QStringList{};
    }
    void thePrintQueueFollowsTheOptions()
    {
        QFETCH(QString, design);
        QFETCH(QList<int>, options);
        QFETCH(QStringList, jobs);
        MenuFixture f;
        f.controller->fileRead(ControllerFixture::design(design));
        QCOMPARE(f.controller->lastFileResult(), 0);
        f.addRow("A");
        // B is added second and is the selected one, which gives it the number 1 that the rows
        // expect.
        f.table().selectSimulation(f.addRow("B"));
        setPrintOptions(*f.global, options);
        // Templates print for the parts whose Print box is ticked.
        for (const QString &job : jobs)
            if (job.startsWith(QLatin1String("template ")))
                tickTemplates(f.rocket(), job.mid(9));
        // buildPrintQueue is reached through the using declaration of the scripted controller, so
        // the queue can be examined without printing.
        const std::unique_ptr<CPrintQueue> queue = f.menu->buildPrintQueue();
        QStringList built;
        for (int i = 0; i < queue->jobCount(); ++i)
            built.append(jobText(queue->job(i)));
        // Compares the complete lists, so an extra, missing or misplaced job fails the row.
        QCOMPARE(built, jobs);
    }

    void anUntickedPartGetsNoTemplate()
    {
        MenuFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("single_stage_three_fins.rkt")));
        QCOMPARE(f.controller->lastFileResult(), 0);
        // Several kinds of template are switched on, yet one part alone is ticked: the options
        // allow a kind, and the tick on the part decides.
        setPrintOptions(*f.global, {9, 11, 13, 14, 37});
        tickTemplates(f.rocket(), QStringLiteral("Nose cone"));
        const std::unique_ptr<CPrintQueue> queue = f.menu->buildPrintQueue();
        QCOMPARE(queue->jobCount(), 1);
        QCOMPARE(jobText(queue->job(0)), QStringLiteral("template Nose cone"));
    }

    // Two ways to an empty queue: no option at all, and the rocket's group without any of its
    // contents.
    void nothingToPrint_data()
    {
        QTest::addColumn<QList<int>>("options");
        QTest::newRow("every option off") << QList<int>{};
        QTest::newRow("the rocket without a part of it") << QList<int>{9};
    }
    void nothingToPrint()
    {
        QFETCH(QList<int>, options);
        MenuFixture f;
        setPrintOptions(*f.global, options);
        f.window().findChild<QAction *>("filePrintAction")->trigger();
        // The selection was shown and accepted once, so the message comes from the empty queue and
        // not from a cancelled selection.
        QCOMPARE(f.menu->printSelections, 1);
        QCOMPARE(f.prompts.calls().size(), 1);
        QCOMPARE(f.prompts.calls().first().title, QString("Orvex printing"));
        QCOMPARE(f.prompts.calls().first().text, QString("There is nothing to print."));
        QVERIFY(!f.prompts.calls().first().parent);
    }

    void eachPrintStartsFromAFreshPrinter()
    {
        SimulationFixture f;
        QPrinter *first = f.controller->printer();
        QVERIFY(first);
        // The resolution is in dots per inch; 300 is the least accepted, and a printer may offer
        // more.
        QCOMPARE(first->resolution() >= 300, true);
        f.window().findChild<QAction *>("filePrinterSetupAction")->trigger();
        // Asked for again and not compared with the first pointer, which should not be used once
        // the set-up command has run.
        QVERIFY(f.controller->printer());
    }

    // The files are those placed in an otherwise empty installation folder; opened is the one
    // expected, and an empty text means that no page opens.
    void helpPagesOpenFromEitherFolder_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("opened");
        QTest::newRow("contents") << "helpContentsAction" << QStringList{"Doc/html-orvex/overview1.htm"}
                                  << "Doc/html-orvex/overview1.htm";
        QTest::newRow("index, professional folder")
            << "helpIndexAction" << QStringList{"doc-PROFESSIONAL/html-orvex/index.htm"}
            << "doc-PROFESSIONAL/html-orvex/index.htm";
        QTest::newRow("the first folder first")
            << "helpIndexAction"
            << QStringList{"Doc/html-orvex/index.htm", "doc-PROFESSIONAL/html-orvex/index.htm"}
            << "Doc/html-orvex/index.htm";
        QTest::newRow("missing in both") << "helpIndexAction" << QStringList{"Doc/html-orvex/other.htm"} << "";
    }
    void helpPagesOpenFromEitherFolder()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, files);
        QFETCH(QString, opened);
        SimulationFixture f;
        QTemporaryDir root;
        // The root needs its closing slash, because paths are made by joining it directly with a
        // relative name.
        f.global->installRoot = root.path() + "/";
        // The pages are created empty, since only their presence decides which one is opened.
        for (const QString &name : files) {
            QDir().mkpath(QFileInfo(root.filePath(name)).path());
            QFile page(root.filePath(name));
            QVERIFY(page.open(QIODevice::WriteOnly));
        }
        f.window().findChild<QAction *>(action)->trigger();
        QCOMPARE(f.platform.opened,
                 opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl::fromLocalFile(root.filePath(opened))});
        // A page missing from both folders is named where it belongs.
        QCOMPARE(f.prompts.texts("message"),
                 opened.isEmpty() ? QStringList{"This help page is not installed:\n" + root.filePath("Doc/html-orvex/index.htm")}
                                  : QStringList{});
    }

    // The installation brings the pages that the Help menu opens.
    void theShippedHelpPagesOpen_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("page");
        QTest::newRow("contents") << "helpContentsAction" << "overview1.htm";
        QTest::newRow("index") << "helpIndexAction" << "index.htm";
    }
    // Uses the installation folder of the test run and not a temporary one, so it checks the real
    // pages.
    void theShippedHelpPagesOpen()
    {
        QFETCH(QString, action);
        QFETCH(QString, page);
        SimulationFixture f;
        f.window().findChild<QAction *>(action)->trigger();
        const QString path = f.global->installRoot + "Doc/html-orvex/" + page;
        QCOMPARE(f.platform.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(f.prompts.calls().isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("<title>"));
        // Every page it links to is shipped too.
        const QRegularExpression link("href=\"([^\"]+)\"");
        // Takes the text between the quotes of each href and looks for it as a file in the same
        // folder. The page must therefore link by plain relative file names; an anchor or a web
        // address would count as a missing file.
        for (auto it = link.globalMatch(QString::fromUtf8(text)); it.hasNext();) {
            const QString target = it.next().captured(1);
            QVERIFY2(QFileInfo::exists(f.global->installRoot + "Doc/html-orvex/" + target), qPrintable(target));
        }
    }

    void aHelpPageWithoutAViewerIsNamed()
    {
        SimulationFixture f;
        QTemporaryDir root;
        f.global->installRoot = root.path() + "/";
        QDir().mkpath(root.filePath("Doc/html-orvex"));
        QFile page(root.filePath("Doc/html-orvex/index.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // The page exists, but the platform reports that it could not be opened. The message must
        // therefore come from the failed opening and not from a missing file.
        f.platform.openResult = false;
        f.controller->helpIndex();
        QCOMPARE(f.prompts.texts("message").size(), 1);
        QVERIFY(f.prompts.texts("message").first().contains(root.filePath("Doc/html-orvex/index.htm")));
    }

    // The tutorial address lies under a reserved domain: nothing is opened, and the user is told why.
    void tutorialVideosWithoutAnAddressAreNamed()
    {
        SimulationFixture f;
        f.window().findChild<QAction *>("tutorialVideosAction")->trigger();
        // Nothing may reach the platform; the one message has to say what could not be shown.
        QVERIFY(f.platform.opened.isEmpty());
        QCOMPARE(f.prompts.texts("message").size(), 1);
        QVERIFY(f.prompts.texts("message").first().contains("tutorial videos"));
    }

    void theUpdateCheckAndTheMotorImportAreOnTheirMenus()
    {
        MenuFixture f;
        // The start-up's own check may fire while a slow machine runs the menus.
        theOrvexGlobal->daysBetweenUpdateChecks = -1;
        f.window().findChild<QAction *>("helpCheckForUpdatesAction")->trigger();
        // Exactly one check, counted by the scripted controller.
        QCOMPARE(f.menu->updateChecks, 1);
        // The number of prompts so far is also the index of the next one, so at(calls) below is
        // the first prompt of the motor import.
        const int calls = f.prompts.calls().size();
        f.window().findChild<QAction *>("fileImportEngineFiles_Action")->trigger();
        QVERIFY(f.prompts.calls().size() > calls);
        QCOMPARE(f.prompts.calls().at(calls).kind, QString("openFileNames"));
    }

    void theAboutTextShowsTheVersionAndTheFolders()
    {
        CVersionInfo version;
        // The text is built by a static function from the values passed in, so it can be tested
        // without a dialog and with fixed folders.
        const QString text = CAboutOrvexController::aboutText(version, "/opt/orvex/", "/home/pilot/Orvex_11/");
        QCOMPARE(text, QString("<p><b>Ambrix Components Orvex</b><br>Version 11.0.1f7<br>Copyright &copy; %1 "
                               "Ambrix Components<br>Production release, Build: 7</p><p>Program folder: "
                               "/opt/orvex/<br>Data folder: /home/pilot/Orvex_11/</p>")
                           .arg(version.year));
        version.buildText.clear();
        QVERIFY(CAboutOrvexController::aboutText(version, "/a & b/", "/c/")
                    .contains(QString("Ambrix Components</p><p>Program folder: /a &amp; b/<br>")));
    }

    void theAboutBoxOpensFromTheHelpMenu()
    {
        SimulationFixture f;
        // Set before the box opens, because the text is read while it is shown.
        f.global->installRoot = "/opt/orvex/";
        QString shown;
        ModalDriver about = ModalDriver::on<CAboutOrvexDlg>([&shown](CAboutOrvexDlg &dialog) {
            // Reads the text as displayed, without markup, so the folder lines can be searched as
            // plain words.
            shown = dialog.aboutInfo->toPlainText();
            dialog.grab().save(screenshotPath("CAboutOrvexDlg"));
            QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        });
        f.window().findChild<QAction *>("helpAboutAction")->trigger();
        QVERIFY(shown.contains("Program folder: /opt/orvex/"));
        QVERIFY(shown.contains("Data folder: " + f.global->userDataFolder));
    }

    void theDescriptionStoresPlainTextOnOkOnly_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    // Edits two of the three fields and closes the dialog by OK or Cancel. The third, the
    // revisions, must be the same in both cases.
    void theDescriptionStoresPlainTextOnOkOnly()
    {
        QFETCH(bool, accept);
        SimulationFixture f;
        f.rocket().setDesigner(QString("A. Builder"));
        f.rocket().setComments(QString("Flies straight"));
        f.rocket().setRevisions(QString("1: first"));
        QStringList shown;
        ModalDriver driver =
            ModalDriver::on<CRocketDescriptionDialog>([&shown, accept](CRocketDescriptionDialog &description) {
                shown = QStringList{description.rocket_Designer_edit->toPlainText(),
                                    description.rocket_Comments_edit->toPlainText(),
                                    description.rocket_revisions_edit->toPlainText()};
                // Bold text put into the field must be stored without its markup: "B. Builder".
                description.rocket_Designer_edit->setHtml("<b>B.</b> Builder");
                // Angle brackets typed as text are no markup and have to be stored as they are.
                description.rocket_Comments_edit->setPlainText("Flies <straight>");
                description.grab().save(screenshotPath("CRocketDescriptionDialog"));
                if (accept)
                    description.accept();
                else
                    description.reject();
            });
        f.window().findChild<QAction *>("displayDescriptionAction")->trigger();
        // Taken before the edits, so this shows that the dialog was filled from the design.
        QCOMPARE(shown, (QStringList{"A. Builder", "Flies straight", "1: first"}));
        QCOMPARE(f.rocket().designer(), accept ? QString("B. Builder") : QString("A. Builder"));
        QCOMPARE(f.rocket().comments(), accept ? QString("Flies <straight>") : QString("Flies straight"));
        QCOMPARE(f.rocket().revisions(), QString("1: first"));
    }

    // A received design's texts are shown as written, whatever markup they begin with: no picture of
    // a file is loaded, and OK keeps them as they were.
    void theDescriptionShowsMarkupAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        // The rows come from the shared list of markup texts, so a text added there is tested here
        // as well.
        for (const markuptexts::MarkupText &markup : markuptexts::markupTexts())
            QTest::addRow("%s", markup.name) << markup.text;
    }
    void theDescriptionShowsMarkupAsWritten()
    {
        QFETCH(QString, text);
        SimulationFixture f;
        // Each text begins with the markup, as the start of a text is what may cause it to be
        // taken for rich text. The endings differ, so fields that were swapped would be noticed.
        const QStringList stored{text + " (designer)", text + "\nFlies straight", text};
        f.rocket().setDesigner(stored.at(0));
        f.rocket().setComments(stored.at(1));
        f.rocket().setRevisions(stored.at(2));
        QStringList shown;
        // Starts at -1, so a dialog that never opened fails the check for 0.
        int redPixels = -1;
        ModalDriver driver = ModalDriver::on<CRocketDescriptionDialog>([&](CRocketDescriptionDialog &description) {
            shown = QStringList{description.rocket_Designer_edit->toPlainText(),
                                description.rocket_Comments_edit->toPlainText(),
                                description.rocket_revisions_edit->toPlainText()};
            // Waits until the dialog is on screen, so the picture is taken of a window that has
            // been laid out.
            QVERIFY(QTest::qWaitForWindowExposed(&description));
            const QImage shot = description.grab().toImage();
            // Red pixels are the sign that a picture named in the markup was drawn, so none may be
            // found.
            redPixels = markuptexts::redPixels(shot);
            const QString name = QStringLiteral("CRocketDescriptionDialog-%1").arg(QTest::currentDataTag());
            // Row names may hold spaces, which become dashes in the file name. The copy is needed
            // because replace changes the string it is called on.
            shot.save(screenshotPath(QString(name).replace(' ', '-')));
            description.accept();
        });
        f.window().findChild<QAction *>("displayDescriptionAction")->trigger();
        QCOMPARE(shown, stored);
        QCOMPARE(redPixels, 0);
        // OK without an edit must not alter the texts, so the design is compared with what was
        // stored at the start.
        QCOMPARE((QStringList{f.rocket().designer(), f.rocket().comments(), f.rocket().revisions()}), stored);
    }

    // The fields are plain text: rich text pasted into them keeps its text and draws none of its
    // pictures.
    void aPastedDescriptionIsPlainText()
    {
        SimulationFixture f;
        // Emptied first, so the comments at the end consist of the pasted text alone.
        f.rocket().setComments(QString());
        // The clipboard takes ownership in setMimeData, so the object must not be deleted here.
        auto *pasted = new QMimeData;
        pasted->setHtml(markuptexts::markupTexts().first().text);
        // The clipboard offers both forms at once. A field that accepted rich text would take the
        // HTML; the plain word in the result shows which one was used.
        pasted->setText(QStringLiteral("Kestrel"));
        QGuiApplication::clipboard()->setMimeData(pasted);
        int redPixels = -1;
        ModalDriver driver = ModalDriver::on<CRocketDescriptionDialog>([&](CRocketDescriptionDialog &description) {
            description.rocket_Comments_edit->paste();
            QVERIFY(QTest::qWaitForWindowExposed(&description));
            redPixels = markuptexts::redPixels(description.grab().toImage());
            description.accept();
        });
        f.window().findChild<QAction *>("displayDescriptionAction")->trigger();
        QCOMPARE(redPixels, 0);
        // The pasted word has gone through the field and OK into the design, without any of the
        // markup.
        QCOMPARE(f.rocket().comments(), QString("Kestrel"));
    }
};

// As the class with Q_OBJECT is defined in this source file, the moc output is included below it
// and needs the complete class.
ORVEX_TEST(TestMenuCommands)
#include "tst_MenuCommands.moc"
