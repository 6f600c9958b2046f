#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "common/WriteFailure.h"
#include "drawing/CPrintQueue.h"
#include "drawing/CPrintSelectionDialog.h"
#include "foundation/QzanRandom.h"
#include "foundation/UnitFormat.h"
#include "simsetup/CSimulationEventTable.h"
#include "svg/QzanPrintedFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

const int kPrintOptions[] = {OrvexOption::PrintSimulations, OrvexOption::PrintSimAll,
                             OrvexOption::PrintSimSummary,  OrvexOption::PrintSimDetails,
                             OrvexOption::PrintSimGraphs,   OrvexOption::PrintRocket,
                             OrvexOption::PrintRocketDrawing, OrvexOption::PrintRocketTemplates,
                             OrvexOption::PrintRocketPartsList, OrvexOption::PrintDrawingSide,
                             OrvexOption::PrintDrawingTop,  OrvexOption::PrintDrawingBase,
                             OrvexOption::PrintRecSims,     OrvexOption::PrintFinPlacementGuideGroup,
                             OrvexOption::PrintPDF};

// Only the given print options on.
void choosePrintOptions(COrvexGlobal &global, std::initializer_list<int> on)
{
    for (int option : kPrintOptions)
        global.setOption(option, false);
    for (int option : on)
        global.setOption(option, true);
}

// Accepts the print selection as the options stand.
ModalDriver acceptPrintSelection()
{
    return ModalDriver([](QDialog &dialog) {
        if (auto *form = qobject_cast<CPrintSelectionDialog *>(&dialog))
            form->buttonOk->click();
    });
}

void trigger(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

QStringList pdfFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QString toolOutput(const QString &tool, const QStringList &arguments)
{
    QString output;
    orvextest::runTool(tool, arguments, output);
    return output;
}

int pageCount(const QString &pdfinfo, const QString &file)
{
    const QString info = toolOutput(pdfinfo, {file});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pageSize(const QString &pdfinfo, const QString &file)
{
    const QString info = toolOutput(pdfinfo, {file});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    if (!match.hasMatch())
        return QString();
    return match.captured(1).toDouble() > match.captured(2).toDouble() ? QStringLiteral("landscape")
                                                                        : QStringLiteral("portrait");
}

// A stored simulation of the single-stage reference design, flown from the menu, in a design saved
// and opened again, so that its flight data are gone and only its stored results remain.
struct StoredFlight
{
    SimulationFixture f;
    QTemporaryDir dir;
    double altitudeM = 0;
    double apogeeS = 0;
    // Maximum altitude and time to apogee of every simulation when the design was opened again.
    QList<QPair<double, double>> reopened;

    bool fly(const std::function<void(CSimulation &)> &setUp = {})
    {
        f.controller->startupProcess();
        if (!f.openSingleStage() || !f.addSimulation(QStringLiteral("Stored flight")))
            return false;
        if (setUp)
            setUp(stored());
        trigger(f.window(), "simulationRerun_all_simulationsAction");
        return stored().haveLiftoff();
    }
    CSimulation &stored() { return *dynamic_cast<CSimulation *>(f.controller->document()->simulations().first()); }
    QList<QPair<double, double>> results() const
    {
        QList<QPair<double, double>> figures;
        for (CDesignSimulation *entry : f.controller->document()->simulations()) {
            const auto *simulation = dynamic_cast<CSimulation *>(entry);
            figures.append({simulation->maxAltitude(), simulation->timeToApogee()});
        }
        return figures;
    }
    // Save as, then open the saved design.
    bool reopen()
    {
        const QString path = dir.filePath(QStringLiteral("stored.rkt"));
        f.prompts.answer(path);
        trigger(f.window(), "fileSaveAsAction");
        f.controller->fileRead(path);
        if (f.controller->lastFileResult() != 0)
            return false;
        altitudeM = stored().maxAltitude();
        apogeeS = stored().timeToApogee();
        reopened = results();
        return !QFileInfo::exists(stored().outputFiles().nominalSamples.fileName()) || !stored().outputFiles().nominalSamples.isNamed();
    }
    // File > Print of the simulation graphs into PDF files.
    QStringList printGraphs()
    {
        choosePrintOptions(*f.global, {OrvexOption::PrintSimulations, OrvexOption::PrintSimAll,
                                       OrvexOption::PrintSimGraphs, OrvexOption::PrintPDF});
        ModalDriver selection = acceptPrintSelection();
        f.prompts.answer(dir.filePath(QStringLiteral("printer.pdf")));
        f.prompts.answer(dir.path());
        trigger(f.window(), "filePrintAction");
        return pdfFiles(dir.path());
    }
    QStringList warnings() const
    {
        QStringList texts;
        for (const ScriptedPrompts::Call &call : f.prompts.calls())
            if (call.kind == QLatin1String("message") && call.initial.toInt() != QzanPromptService::Information)
                texts.append(call.text);
        return texts;
    }
};

} // namespace

// File > Print with its print dialog, PDF folder, progress dialog and the documents of each job.
class TestPrintRun : public QObject
{
    Q_OBJECT
private slots:
    // Every job writes its own PDF file named after the design and the document.
    void pdfFilesOfTheDrawingsAndThePartsList()
    {
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("three_stage_pod_ring_tail.rkt")));
        QCOMPARE(f.controller->lastFileResult(), 0);
        const QString name = f.rocket().name();
        QVERIFY(!name.isEmpty());
        choosePrintOptions(*f.global, {OrvexOption::PrintRocket, OrvexOption::PrintRocketDrawing,
                                       OrvexOption::PrintDrawingSide, OrvexOption::PrintRocketPartsList,
                                       OrvexOption::PrintPDF});
        QTemporaryDir dir;
        ModalDriver selection = acceptPrintSelection();
        f.prompts.answer(dir.filePath(QStringLiteral("printer.pdf")));
        f.prompts.answer(dir.path());
        trigger(f.window(), "filePrintAction");
        const QStringList expected{name + "_parts_list.pdf", name + "_side_view_1_stage.pdf",
                                   name + "_side_view_2_stages.pdf", name + "_side_view_3_stages.pdf"};
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        QCOMPARE(f.prompts.texts(QStringLiteral("message")).join("|"), QString());
        QCOMPARE(pdfFiles(dir.path()), sortedExpected);
        // The printer leaves the run as the print dialog set it.
        QCOMPARE(f.controller->printer()->outputFileName(), dir.filePath(QStringLiteral("printer.pdf")));

        REQUIRE_TOOL(pdfinfo, "pdfinfo");
        REQUIRE_TOOL(pdftotext, "pdftotext");
        REQUIRE_TOOL(pdftoppm, "pdftoppm");
        for (const QString &file : expected)
            QVERIFY2(pageCount(pdfinfo, dir.filePath(file)) >= 1, qPrintable(file));
        const QString drawing = dir.filePath(name + "_side_view_3_stages.pdf");
        QVERIFY(toolOutput(pdftotext, {drawing, QStringLiteral("-")}).contains(name));
        QVERIFY(toolOutput(pdftotext, {dir.filePath(name + "_parts_list.pdf"), QStringLiteral("-")})
                    .contains(QStringLiteral("Sustainer parts")));
        // The drawing is on white: its corner pixel.
        const QImage page = orvextest::pdfPageImage(pdftoppm, drawing, 40);
        QVERIFY(!page.isNull());
        QCOMPARE(QColor(page.pixel(0, 0)), QColor(Qt::white));
        orvextest::saveScreenshot(page, QStringLiteral("printed-side-view.png"));
    }

    // Each document of a run has a file of its own whose name says which document it is: a tube's
    // placement guide and its template, the details and graphs of two simulations of one motor.
    void everyDocumentIsNamedForWhatItIs()
    {
        SimulationFixture f;
        f.controller->startupProcess();
        QVERIFY(f.openSingleStage());
        const QString name = f.rocket().name();
        QList<CSimulation *> flights;
        for (int i = 0; i < 2; ++i) {
            flights.append(f.addSimulation(QStringLiteral("[OX-D6-5]")));
            QVERIFY(flights.last());
        }
        QCOMPARE(f.controller->runSimulations(flights, nullptr, QString()), 0);
        choosePrintOptions(*f.global, {OrvexOption::PrintRocket, OrvexOption::PrintFinPlacementGuideGroup,
                                       OrvexOption::PrintPlacementDrawingFins, OrvexOption::PrintRocketTemplates,
                                       OrvexOption::PrintTempTubes, OrvexOption::PrintSimulations,
                                       OrvexOption::PrintSimAll, OrvexOption::PrintSimDetails,
                                       OrvexOption::PrintSimGraphs, OrvexOption::PrintPDF});
        CBodyTube *tube = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), QStringLiteral("Body tube"));
        QVERIFY(tube);
        tube->setProduceTemplate(true);
        QTemporaryDir dir;
        ModalDriver selection = acceptPrintSelection();
        f.prompts.answer(dir.filePath(QStringLiteral("printer.pdf")));
        f.prompts.answer(dir.path());
        trigger(f.window(), "filePrintAction");
        const QString tubeName = QStringLiteral("%1_Body tube_%2").arg(name).arg(tube->serialNo());
        const QString motors = flights.first()->simulationName();
        QStringList expected{tubeName + "_placement_guide.pdf", tubeName + "_template.pdf"};
        for (int number : {0, 1})
            expected << QStringLiteral("%1-%2_simulation_%3_details.pdf").arg(name, motors).arg(number)
                     << QStringLiteral("%1-%2_simulation_%3_plot_data.pdf").arg(name, motors).arg(number);
        expected.sort();
        QCOMPARE(f.prompts.texts(QStringLiteral("message")), QStringList());
        QCOMPARE(pdfFiles(dir.path()), expected);
    }

    // The summary page is landscape, the details portrait; a flown simulation's graph uses its
    // samples without flying it again.
    void simulationDocuments()
    {
        SimulationFixture f;
        // The variable table and the curves a graph shows come with the start-up.
        f.controller->startupProcess();
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation(QStringLiteral("Printed flight"));
        QVERIFY(simulation);
        QCOMPARE(f.controller->runSimulations({simulation}, nullptr, QString()), 0);
        const QString samples = simulation->outputFiles().nominalSamples.fileName();
        const QDateTime flown = QFileInfo(samples).lastModified();
        choosePrintOptions(*f.global, {OrvexOption::PrintSimulations, OrvexOption::PrintSimAll,
                                       OrvexOption::PrintSimSummary, OrvexOption::PrintSimDetails,
                                       OrvexOption::PrintSimGraphs, OrvexOption::PrintPDF});
        QTemporaryDir dir;
        ModalDriver selection = acceptPrintSelection();
        f.prompts.answer(dir.filePath(QStringLiteral("printer.pdf")));
        f.prompts.answer(dir.path());
        trigger(f.window(), "filePrintAction");
        const QString name = f.rocket().name();
        const QString details = name + "-Printed flight_simulation_0_details.pdf";
        const QString graph = name + "-Printed flight_simulation_0_plot_data.pdf";
        const QString summary = name + "_simulations simulation_list.pdf";
        QStringList expected{summary, details, graph};
        expected.sort();
        QCOMPARE(pdfFiles(dir.path()), expected);
        QCOMPARE(QFileInfo(samples).lastModified(), flown);
        REQUIRE_TOOL(pdfinfo, "pdfinfo");
        QCOMPARE(pageSize(pdfinfo, dir.filePath(summary)), QStringLiteral("landscape"));
        QCOMPARE(pageSize(pdfinfo, dir.filePath(details)), QStringLiteral("portrait"));
        QVERIFY(pageCount(pdfinfo, dir.filePath(graph)) >= 1);
    }

    // The recommended motors print under a title of its own with every row of the list; its
    // column headings break between words, and a table whose words need more room than the page
    // is wide is printed smaller, inside the page.
    void recommendedMotorsPrintTheirTitledListWithWholeHeadings_data()
    {
        QTest::addColumn<QString>("displayList");
        QTest::newRow("default columns") << QString();
        QString every = QStringLiteral("0");
        for (int column = 1; column < 36; ++column)
            every += QStringLiteral("|%1").arg(column);
        QTest::newRow("every column") << every;
    }
    void recommendedMotorsPrintTheirTitledListWithWholeHeadings()
    {
        QFETCH(QString, displayList);
        REQUIRE_TOOL(pdftotext, "pdftotext");
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("three_stage_pod_ring_tail.rkt")));
        QCOMPARE(f.controller->lastFileResult(), 0);
        if (!displayList.isEmpty())
            f.global->recMotorsDisplayList = displayList;
        // A motor code is never broken at its hyphens.
        const QStringList motors{QStringLiteral("[TW-A8-3]"), QStringLiteral("[TW-B6-4]"), QStringLiteral("[TW-C6-5]"),
                                 QStringLiteral("[TW-C10R-P]")};
        for (const QString &motor : motors)
            f.addRow(motor)->setRecommendedMotor(true);
        f.controller->forceRefresh(0x0FFFFFFF);
        CSimulationTable *table = f.window().recommended_motors_list;
        QCOMPARE(table->rowCount(), motors.size());
        choosePrintOptions(*f.global, {OrvexOption::PrintSimulations, OrvexOption::PrintSimAll,
                                       OrvexOption::PrintRecSims, OrvexOption::PrintPDF});
        QTemporaryDir dir;
        ModalDriver selection = acceptPrintSelection();
        f.prompts.answer(dir.filePath(QStringLiteral("printer.pdf")));
        f.prompts.answer(dir.path());
        trigger(f.window(), "filePrintAction");
        const QString pdf = dir.filePath(f.rocket().name() + QStringLiteral("_recommended_motors simulation_list.pdf"));
        QCOMPARE(pdfFiles(dir.path()), QStringList{QFileInfo(pdf).fileName()});

        QList<orvextest::PdfWord> words;
        QList<QSizeF> pages;
        QVERIFY(orvextest::pdfWords(pdftotext, pdf, words, &pages));
        QStringList texts;
        for (const orvextest::PdfWord &word : qAsConst(words))
            texts.append(word.text);
        QVERIFY2(texts.join(QLatin1Char(' ')).startsWith(f.rocket().name() + QStringLiteral(" - Recommended motors ")),
                 qPrintable(texts.join(QLatin1Char(' '))));
        // Every word of every heading whole (pdftotext gives a word broken over two lines as two).
        QStringList broken;
        for (int column = 0; column < table->columnCount() - 1; ++column)
            for (const QString &word : table->horizontalHeaderItem(column)->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                if (!texts.contains(word))
                    broken.append(word);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char(' '))));
        // The list's rows, motors without their delays, each on one line: the text of words that
        // follow each other on a line without a gap.
        QStringList runs;
        for (int i = 0; i < words.size(); ++i) {
            const orvextest::PdfWord &word = words.at(i);
            const orvextest::PdfWord *before = i > 0 ? &words.at(i - 1) : nullptr;
            const bool joined = before && before->page == word.page && qAbs(before->box.top() - word.box.top()) < 0.5
                                && qAbs(word.box.left() - before->box.right()) < 0.5;
            if (joined)
                runs.last() += word.text;
            else
                runs.append(word.text);
        }
        for (const QString &motor : motors) {
            // A plugged motor keeps its P.
            const QString shown =
                motor.endsWith("-P]") ? motor : motor.left(motor.lastIndexOf(QLatin1Char('-'))) + QLatin1Char(']');
            QVERIFY2(runs.contains(shown), qPrintable(shown + QLatin1Char(' ') + runs.join(QLatin1Char('|'))));
        }
        // Inside the page less its margins (to a hair).
        const double margin = f.global->marginSize * 72 / 25.4 - 0.5;
        for (int page = 0; page < pages.size(); ++page) {
            const QRectF inside = QRectF(QPointF(0, 0), pages.at(page)).adjusted(margin, margin, -margin, -margin);
            for (const orvextest::PdfWord &word : qAsConst(words))
                QVERIFY2(word.page != page || inside.contains(word.box), qPrintable(word.text));
        }
        REQUIRE_TOOL(pdftoppm, "pdftoppm");
        QVERIFY(orvextest::saveScreenshot(orvextest::pdfPageImage(pdftoppm, pdf, 80),
                                          QStringLiteral("printed-recommended-motors-%1.png")
                                              .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'))));
    }

    // Printing the graphs of stored simulations whose data are gone flies them again, each with
    // its own recovery events, not those that the set-up of a later simulation gave the design, and
    // their results stay what they were.
    void graphsOfStoredSimulationsRepeatTheirFlights()
    {
        StoredFlight flight;
        QVERIFY(flight.fly());
        // Prepare for launch, Launch: a second simulation whose device deploys after 1 s of flight
        // (the full list of event tests).
        flight.f.global->useSimplifiedFlightEvents = false;
        ModalDriver driver([](QDialog &dialog) {
            auto *events = dialog.findChild<CSimulationEventTable *>(QStringLiteral("simulationEventTable"));
            auto *kind = qobject_cast<QComboBox *>(events->cellWidget(0, CSimulationEventTable::KindCol));
            kind->setCurrentIndex(kind->findData(int(EventTest::Time)));
            emit kind->activated(kind->currentIndex());
            qobject_cast<QLineEdit *>(events->cellWidget(0, CSimulationEventTable::ValueCol))->setText("1");
            dialog.findChild<QPushButton *>(QStringLiteral("launchButton"))->click();
        });
        trigger(flight.f.window(), "simulationPrepare_for_launchAction");
        QCOMPARE(flight.f.controller->document()->simulations().size(), 2);
        QVERIFY(flight.reopen());
        // The early deployment keeps the second flight low.
        QVERIFY(flight.reopened[1].first < 0.95 * flight.reopened[0].first);
        QCOMPARE(flight.printGraphs().size(), 2);
        QCOMPARE(flight.warnings(), QStringList());
        QCOMPARE(flight.results(), flight.reopened);
    }

    // A flight with random ignition delays is flown again with the seed it was flown with.
    void graphsOfAStoredSimulationRepeatItsRandomConditions()
    {
        StoredFlight flight;
        uint32_t draws = 0;
        CSimulation::setRandomSeedSource([&draws] { return ++draws * 7919u; });
        const bool flown = flight.fly([](CSimulation &simulation) {
            SimulationDefinition &definition = simulation.definition();
            definition.launchUseRandomConditions = true;
            definition.launchEngineMisfirePreset = 1;
            definition.launchVariableIgnitionDelay = true;
            definition.launchVariableIgnitionDelaySec = 2;
        });
        QVERIFY(flown && flight.reopen());
        flight.printGraphs();
        CSimulation::setRandomSeedSource({});
        QCOMPARE(draws, 1u);
        QCOMPARE(flight.warnings(), QStringList());
        QCOMPARE(flight.stored().maxAltitude(), flight.altitudeM);
        QCOMPARE(flight.stored().timeToApogee(), flight.apogeeS);
    }

    // The perturbed flights of a stored simulation are flown again as they were: the landing points
    // after the print are those of the first flight.
    void graphsOfAStoredSimulationRepeatItsLandingPoints_data()
    {
        QTest::addColumn<bool>("randomConditions");
        QTest::newRow("random conditions") << true;
        QTest::newRow("no random conditions") << false;
    }
    void graphsOfAStoredSimulationRepeatItsLandingPoints()
    {
        QFETCH(bool, randomConditions);
        StoredFlight flight;
        uint32_t draws = 0;
        CSimulation::setRandomSeedSource([&draws] { return ++draws * 7919u; });
        const auto clockSeed = qScopeGuard([] { CSimulation::setRandomSeedSource({}); });
        const bool flown = flight.fly([randomConditions](CSimulation &simulation) {
            SimulationDefinition &definition = simulation.definition();
            definition.launchUseRandomConditions = randomConditions;
            definition.nsims = 6;
            double *spreads = definition.uncertainties.values;
            spreads[UncertaintySet::Mass] = 5;
            spreads[UncertaintySet::WindVelocityMs] = 2;
            spreads[UncertaintySet::LaunchGuideAzimuthDeg] = 3;
        });
        QVERIFY(flown);
        const auto landingPoints = [&flight] {
            QFile file(flight.stored().outputFiles().splashSite.fileName());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray flownPoints = landingPoints();
        // The titles and a record for each of the 7 flights.
        QCOMPARE(flownPoints.count('\n'), 8);
        // Something else draws from the program's generator between the flight and the print.
        QzanRandom::shared().next();
        QVERIFY(flight.reopen());
        flight.printGraphs();
        QCOMPARE(draws, randomConditions ? 1u : 0u);
        QCOMPARE(flight.warnings(), QStringList());
        QCOMPARE(landingPoints(), flownPoints);
    }

    // When the design changed since the flight, the new results are shown and the user is told.
    void changedResultsOfAStoredSimulationAreReported()
    {
        StoredFlight flight;
        QVERIFY(flight.fly());
        QVERIFY(flight.reopen());
        CBodyTube *tube = SimulationFixture::tubeNamed(flight.f.rocket().stage3Parts(), QStringLiteral("Body tube"));
        QVERIFY(tube);
        tube->setDensity(3 * tube->density());
        flight.printGraphs();
        QVERIFY(flight.stored().maxAltitude() < flight.altitudeM);
        const QStringList warnings = flight.warnings();
        QCOMPARE(warnings.size(), 1);
        QString before;
        QString now;
        formatLength(before, flight.altitudeM, LengthUnit::Meter, flight.f.global->altitudeUnit, QString(), true);
        formatLength(now, flight.stored().maxAltitude(), LengthUnit::Meter, flight.f.global->altitudeUnit, QString(), true);
        QVERIFY2(warnings.first().contains("\"Stored flight\"") && warnings.first().contains(before + " before, " + now + " now"),
                 qPrintable(warnings.first()));
    }

    // A rejected print dialog or a cancelled folder dialog writes nothing.
    void cancelledDialogsWriteNothing_data()
    {
        QTest::addColumn<bool>("printDialogAccepted");
        QTest::newRow("print dialog rejected") << false;
        QTest::newRow("folder dialog cancelled") << true;
    }
    void cancelledDialogsWriteNothing()
    {
        QFETCH(bool, printDialogAccepted);
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("three_stage_pod_ring_tail.rkt")));
        choosePrintOptions(*f.global, {OrvexOption::PrintRocket, OrvexOption::PrintRocketDrawing,
                                       OrvexOption::PrintDrawingSide, OrvexOption::PrintPDF});
        QTemporaryDir dir;
        ModalDriver selection = acceptPrintSelection();
        if (printDialogAccepted)
            f.prompts.answer(dir.filePath(QStringLiteral("printer.pdf")));
        else
            f.prompts.cancel();
        f.prompts.cancel();
        trigger(f.window(), "filePrintAction");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(f.prompts.texts(QStringLiteral("existingDirectory")).size(), printDialogAccepted ? 1 : 0);
    }

    // Printing to a file from the print dialog numbers the files instead of overwriting one.
    void printingToAFileNumbersTheFiles()
    {
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("three_stage_pod_ring_tail.rkt")));
        choosePrintOptions(*f.global, {OrvexOption::PrintRocket, OrvexOption::PrintRocketDrawing,
                                       OrvexOption::PrintDrawingSide});
        QTemporaryDir dir;
        ModalDriver selection = acceptPrintSelection();
        f.prompts.answer(dir.filePath(QStringLiteral("run.pdf")));
        trigger(f.window(), "filePrintAction");
        QCOMPARE(pdfFiles(dir.path()), (QStringList{"run-2.pdf", "run-3.pdf", "run.pdf"}));
    }

    // "Abort printing" stops before the next job; the progress dialog is shown during the run.
    void abortStopsBeforeTheNextJob()
    {
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("three_stage_pod_ring_tail.rkt")));
        choosePrintOptions(*f.global, {OrvexOption::PrintPDF});
        QTemporaryDir dir;
        f.global->setOption(OrvexOption::PrintPDF, true);
        CPrintQueue queue(f.controller->printer());
        queue.setRocket(&f.rocket());
        queue.addJob(std::make_unique<CPrintJob_Drawing>(3, 0));
        // The second job aborts the run from the progress dialog.
        struct AbortingJob : CPrintJob
        {
            bool print(CPrintContext &) const override
            {
                for (QWidget *widget : QApplication::topLevelWidgets())
                    if (auto *progress = qobject_cast<QProgressDialog *>(widget); progress && progress->isVisible()) {
                        // Beside the pictures of the other export dialogs.
                        const QString folder =
                            QCoreApplication::applicationDirPath() + QStringLiteral("/../drawing/screenshots");
                        QDir().mkpath(folder);
                        progress->grab().save(folder + QStringLiteral("/printing-progress.png"));
                        progress->cancel();
                    }
                return true;
            }
            QString documentName(const CPrintContext &) const override { return QStringLiteral("abort"); }
        };
        queue.addJob(std::make_unique<AbortingJob>());
        queue.addJob(std::make_unique<CPrintJob_Drawing>(2, 0));
        f.prompts.answer(dir.filePath(QStringLiteral("printer.pdf")));
        f.prompts.answer(dir.path());
        QVERIFY(queue.print(&f.window()));
        QCOMPARE(pdfFiles(dir.path()), QStringList{f.rocket().name() + "_side_view_3_stages.pdf"});
    }

    // File > Printer setup runs the print dialog on the program's printer, which File > Print then uses.
    void printerSetupChoosesThePrinterOfThePrintRun()
    {
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("three_stage_pod_ring_tail.rkt")));
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("setup.pdf"));
        f.prompts.answer(chosen);
        trigger(f.window(), "filePrinterSetupAction");
        QCOMPARE(f.prompts.calls().last().kind, QStringLiteral("printSetup"));
        QCOMPARE(f.controller->printer()->outputFileName(), chosen);
        choosePrintOptions(*f.global, {OrvexOption::PrintRocket, OrvexOption::PrintRocketPartsList});
        ModalDriver selection = acceptPrintSelection();
        f.prompts.answer(chosen);
        trigger(f.window(), "filePrintAction");
        QCOMPARE(f.prompts.calls().last().kind, QStringLiteral("printSetup"));
        QCOMPARE(pdfFiles(dir.path()), QStringList{QStringLiteral("setup.pdf")});
    }

    // Unsafe and repeated names stay inside the folder and apart.
    void namesAreSafeAndUnique()
    {
        QPrinter printer;
        QTemporaryDir dir;
        CPrintContext context;
        context.printer = &printer;
        context.toPdfFiles = true;
        context.pdfFolder = dir.path();
        // The printer writes the document's file through the file commit.
        QVERIFY(context.setOutput(QStringLiteral("../up/and away")));
        QCOMPARE(context.output->fileName(), dir.filePath(QStringLiteral("__up_and away.pdf")));
        QVERIFY(context.setOutput(QStringLiteral("nose")));
        QVERIFY(context.setOutput(QStringLiteral("nose")));
        QCOMPARE(context.output->fileName(), dir.filePath(QStringLiteral("nose-2.pdf")));
    }

    // A file of the run that is in the folder already is named in one question: replaced, kept with
    // the new document beside it under a numbered name, or the run cancelled.
    void anExistingFileIsNotReplacedWithoutAsking_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("beside");
        QTest::newRow("replace") << 0 << true << false << false;
        QTest::newRow("write beside it") << 1 << true << true << true;
        QTest::newRow("cancel") << 2 << false << true << false;
    }

    void anExistingFileIsNotReplacedWithoutAsking()
    {
        QFETCH(int, answer);
        QFETCH(bool, printed);
        QFETCH(bool, kept);
        QFETCH(bool, beside);
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("three_stage_pod_ring_tail.rkt")));
        choosePrintOptions(*f.global, {OrvexOption::PrintPDF});
        QTemporaryDir dir;
        const QString existing = dir.filePath(f.rocket().name() + "_parts_list.pdf");
        const QByteArray before("an earlier print");
        QVERIFY(orvextest::putFileBytes(existing, before));
        CPrintQueue queue(f.controller->printer());
        queue.setRocket(&f.rocket());
        queue.addJob(std::make_unique<CPrintJob_PartsList>());
        f.prompts.answer(dir.filePath(QStringLiteral("printer.pdf")));
        f.prompts.answer(dir.path());
        f.prompts.answer(answer);
        QCOMPARE(queue.print(&f.window()), printed);
        QCOMPARE(f.prompts.texts(QStringLiteral("choice")),
                 QStringList{"These files are there already:\n" + QDir::toNativeSeparators(existing)
                             + "\n\nReplace them, or write the new documents beside them under numbered names?"});
        QCOMPARE(orvextest::fileBytes(existing) == before, kept);
        const QString numbered = dir.filePath(f.rocket().name() + "_parts_list-2.pdf");
        QCOMPARE(QFileInfo::exists(numbered), beside);
        QCOMPARE(pdfFiles(dir.path()).size(), beside ? 2 : 1);
        if (!kept)
            QVERIFY(orvextest::fileBytes(existing).startsWith("%PDF"));
    }

    // Two designs printed into one folder write files of their own: the second asks nothing.
    void twoDesignsPrintIntoOneFolder()
    {
        SimulationFixture f;
        choosePrintOptions(*f.global, {OrvexOption::PrintPDF});
        QTemporaryDir dir;
        QStringList names;
        for (const char *design : {"three_stage_pod_ring_tail.rkt", "single_stage_three_fins.rkt"}) {
            f.controller->fileRead(ControllerFixture::design(QLatin1String(design)));
            CPrintQueue queue(f.controller->printer());
            queue.setRocket(&f.rocket());
            queue.addJob(std::make_unique<CPrintJob_PartsList>());
            queue.addJob(std::make_unique<CPrintJob_SimSummary>(f.window().simulation_list));
            f.prompts.answer(dir.filePath(QStringLiteral("printer.pdf")));
            f.prompts.answer(dir.path());
            QVERIFY(queue.print(&f.window()));
            names << f.rocket().name() + "_parts_list.pdf" << f.rocket().name() + "_simulations simulation_list.pdf";
        }
        names.sort();
        QCOMPARE(pdfFiles(dir.path()), names);
        QVERIFY(f.prompts.texts(QStringLiteral("choice")).isEmpty());
    }

    // A job whose file was not written is reported and the run goes on.
    void aFailedJobIsReportedAndTheRunGoesOn()
    {
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("three_stage_pod_ring_tail.rkt")));
        choosePrintOptions(*f.global, {OrvexOption::PrintPDF});
        QTemporaryDir dir;
        CPrintQueue queue(f.controller->printer());
        queue.setRocket(&f.rocket());
        queue.addJob(std::make_unique<CPrintJob_Template>(nullptr));
        queue.addJob(std::make_unique<CPrintJob_PartsList>());
        f.prompts.answer(dir.filePath(QStringLiteral("printer.pdf")));
        f.prompts.answer(dir.path());
        QVERIFY(queue.print(&f.window()));
        QCOMPARE(f.prompts.texts(QStringLiteral("message")),
                 QStringList{"Could not print " + f.rocket().name() + "_template."});
        QCOMPARE(pdfFiles(dir.path()), QStringList{f.rocket().name() + "_parts_list.pdf"});
    }
};

ORVEX_TEST(TestPrintRun)
#include "tst_PrintRun.moc"
