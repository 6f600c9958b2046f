#include "SimulationFixture.h"

#include "common/EventWaits.h"
#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "drawing/CPrintSelectionDialog.h"
#include "simsetup/C6DOFPrepController.h"
#include "simsetup/C6DOFPrepDlg.h"
#include "simsetup/CEngineSetTable.h"
#include "simsetup/CSimulationRecDlg.h"
#include "simsetup/CSimulationProgressController.h"
#include "simsetup/csimulationprogressdlg.h"
#include "simsetup/CEngineTable.h"
#include "simsetup/engineSelectionDlg.h"
#include "simulation/CFlightEngine.h"
#include "foundation/UnitConversion.h"
#include "foundation/UnitNames.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// Every value a progress window shows, from the moment it is shown. The flights fly on a worker and
// a busy machine can keep the window's thread from running for a whole series, so a sample of the
// window can miss every value but the first and the last.
struct ShownValues : public QObject
{
    ShownValues() { qApp->installEventFilter(this); }
    ~ShownValues() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<csimulationprogressdlg *>(watched);
        if (!dialog || event->type() != QEvent::Show)
            return false;
        connect(dialog->timeEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (!text.isEmpty())
                times.insert(text);
        }, Qt::UniqueConnection);
        connect(dialog->altitudeEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (!text.isEmpty())
                highestAltitude = std::max(highestAltitude, text.toDouble());
        }, Qt::UniqueConnection);
        connect(dialog->statusEdit, &QTextEdit::textChanged, this, [this, dialog] {
            if (!dialog->statusEdit->toPlainText().isEmpty())
                statuses.insert(dialog->statusEdit->toPlainText());
        }, Qt::UniqueConnection);
        connect(dialog->timeRemainingEdit, &QLineEdit::textChanged, this,
                [this](const QString &text) { estimates.insert(text); }, Qt::UniqueConnection);
        return false;
    }

    QSet<QString> times;
    double highestAltitude = 0;
    QSet<QString> statuses;
    QSet<QString> estimates;
};

// What the progress window showed while a series ran: its values as they changed, and its state
// sampled whenever the run lets events through.
struct ProgressWatch
{
    explicit ProgressWatch(COrvexController &controller)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, &controller] {
            CSimulationProgressController *progress = controller.progressDialog();
            if (!progress)
                return;
            csimulationprogressdlg *dialog = progress->dialog();
            visible = visible || dialog->isVisible();
            simCountMax = dialog->simCountMax->text();
            units = QStringList{dialog->velocityUnits->text(), dialog->altitudeUnits->text(), dialog->rangeUnits->text()};
            if (onSample)
                onSample(*progress);
        });
        timer.start();
    }

    QTimer timer;
    bool visible = false;
    QString simCountMax;
    QStringList units;
    ShownValues shown;
    std::function<void(CSimulationProgressController &)> onSample;
};

void triggerSimulationAction(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QString::fromLatin1(action))->trigger();
}

// Prepare for launch, then the recommended-motor search of motors of the mount's size and smaller,
// in the recommended conditions.
void searchFromTheSetUp(SimulationFixture &f)
{
    ModalDriver setUp = ModalDriver::on<C6DOFPrepDlg>([&](C6DOFPrepDlg &dialog) {
        ModalDriver recommend = ModalDriver::on<CSimulationRecDlg>([&](CSimulationRecDlg &search) {
            search.smallDiaCheckBox->setChecked(true);
            search.useRecButton->click();
        });
        dialog.recommendMotorButton->click();
    });
    triggerSimulationAction(f.window(), "simulationPrepare_for_launchAction");
}

QList<CSimulation *> recommendedCandidates(SimulationFixture &f)
{
    QList<CSimulation *> candidates;
    for (CDesignSimulation *entry : f.controller->document()->simulations())
        if (auto *simulation = dynamic_cast<CSimulation *>(entry); simulation && simulation->recommendedMotor())
            candidates.append(simulation);
    return candidates;
}

const CEngine *motorOf(SimulationFixture &f, const CEngineSet &loadout)
{
    const CEngine *motor = nullptr;
    for (const CEngine *entry : f.global->engineDatabase()->engines())
        motor = entry->code() == loadout.engineCode() && entry->manufacturer() == loadout.engineManufacturer() ? entry : motor;
    return motor;
}

// Of the motor's delays, the longest not above the optimal delay, else the shortest.
double delayForOptimum(const CEngine &motor, double optimalS)
{
    double longest = -1;
    double shortest = -1;
    for (int32_t delay : motor.delays()) {
        if (delay <= optimalS)
            longest = std::max(longest, double(delay));
        shortest = shortest < 0 ? delay : std::min(shortest, double(delay));
    }
    return longest >= 0 ? longest : shortest;
}

// The cluster of three mounts, a copy in the scratch folder, OX-C5 in the first two mounts and OX-D6
// in the third (the one the tests empty); the copy's path.
QString openCluster(SimulationFixture &f)
{
    const QString path = orvextest::scratchDir(QStringLiteral("designs")) + QStringLiteral("/cluster.rkt");
    QFile::remove(path);
    if (!f.loadMotors() || !QFile::copy(SimulationFixture::design(QStringLiteral("cluster_mount.rkt")), path))
        return QString();
    f.controller->fileRead(path);
    if (f.controller->lastFileResult() != 0)
        return QString();
    const struct
    {
        const char *mount;
        const char *motor;
    } loads[] = {{"Motor mount 1", "OX-C5"}, {"Motor mount 2", "OX-C5"}, {"Motor mount 3", "OX-D6"}};
    for (const auto &load : loads) {
        CBodyTube *tube = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), QLatin1String(load.mount));
        const CEngine *motor = nullptr;
        for (const CEngine *entry : f.global->engineDatabase()->engines())
            motor = entry->code() == QLatin1String(load.motor) ? entry : motor;
        if (!tube || !motor)
            return QString();
        CEngineSet set;
        set.setEngineCode(motor->code());
        set.setEngineManufacturer(motor->manufacturer());
        set.setOverhang(tube->engineOverhang());
        set.setEjectionDelay(3);
        tube->applyLoadout(set);
    }
    f.rocket().setRecalculate(true);
    f.rocket().RecalculateData();
    return path;
}

int serialOf(SimulationFixture &f, const char *mount)
{
    const CBodyTube *tube = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), QLatin1String(mount));
    return tube ? tube->serialNo() : -1;
}

// Selects the row of the mount in the set-up's loadout table.
void selectMountInSetUp(C6DOFPrepDlg &dialog, int mountSerialNo)
{
    CEngineSetTable &table = *dialog.engineSetTable;
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.engineSetAtRow(row) && table.engineSetAtRow(row)->mountSerialNo() == mountSerialNo)
            table.setCurrentCell(row, CEngineSetTable::NameColumn,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Selects the row of the mount in the set-up's loadout table and clicks Clear selected.
void clearMountInSetUp(C6DOFPrepDlg &dialog, int mountSerialNo)
{
    selectMountInSetUp(dialog, mountSerialNo);
    dialog.engineClear->click();
}

// The figures a flown simulation shows and its design file stores.
struct ShownFigures
{
    double maxAltitudeM = 0;
    double maxVelocityMs = 0;
    QString storedAltitude;
};

ShownFigures figuresOf(const CSimulation &simulation)
{
    ShownFigures figures{simulation.maxAltitude(), simulation.maxVelocity(), QString()};
    simulation.elementTextByName("MaxAltitude", figures.storedAltitude);
    return figures;
}

// The cells of the simulation's row in the main window's table, by column heading.
QMap<QString, QString> rowOf(SimulationFixture &f, const CSimulation *simulation)
{
    QMap<QString, QString> cells;
    CSimulationTable &table = f.table();
    const int row = table.rowOfSimulation(simulation);
    for (int column = 0; row >= 0 && column < table.columnCount(); ++column) {
        const QTableWidgetItem *heading = table.horizontalHeaderItem(column);
        const QTableWidgetItem *cell = table.item(row, column);
        cells.insert(heading ? heading->text() : QString::number(column), cell ? cell->text() : QString());
    }
    return cells;
}

// File > Print of the simulation list and every simulation's details into PDF files in the folder;
// the text of each file by its name.
QMap<QString, QString> printedSimulations(SimulationFixture &f, const QString &folder, const QString &pdftotext)
{
    for (int option : {OrvexOption::PrintRocket, OrvexOption::PrintRecSims, OrvexOption::PrintSimGraphs})
        f.global->setOption(option, false);
    for (int option : {OrvexOption::PrintSimulations, OrvexOption::PrintSimAll, OrvexOption::PrintSimSummary,
                       OrvexOption::PrintSimDetails, OrvexOption::PrintPDF})
        f.global->setOption(option, true);
    ModalDriver selection = ModalDriver::on<CPrintSelectionDialog>(
        [](CPrintSelectionDialog &form) { form.buttonOk->click(); });
    f.prompts.answer(QDir(folder).filePath(QStringLiteral("printer.pdf")));
    f.prompts.answer(folder);
    triggerSimulationAction(f.window(), "filePrintAction");
    QMap<QString, QString> texts;
    for (const QString &file : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        QString text;
        orvextest::runTool(pdftotext, {QDir(folder).filePath(file), QStringLiteral("-")}, text);
        texts.insert(file, text);
    }
    return texts;
}

// The "Time to burnout" line of a printed simulation's details, its spaces made single.
QString burnoutLine(const QString &details)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Time to burnout[^\n]*")).match(details);
    return match.hasMatch() ? match.captured(0).simplified() : QString();
}

} // namespace

// The Simulation menu's runs: the real flight engine, the progress window, the table rows, Cancel
// and failures.
class TestSimulationCommands : public QObject
{
    Q_OBJECT
private slots:
    // Prepare for launch opens the set-up dialog; its Launch flies a new simulation and lists it.
    void prepareForLaunchOpensTheSetUpAndLaunchFlies()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        QCOMPARE(f.table().rowCount(), 0);
        bool opened = false;
        ModalDriver setUp = ModalDriver::on<C6DOFPrepDlg>([&](C6DOFPrepDlg &dialog) {
            opened = dialog.objectName() == QLatin1String("simPrepDlg");
            dialog.launchButton->click();
        });
        triggerSimulationAction(f.window(), "simulationPrepare_for_launchAction");
        QVERIFY(opened);
        QVERIFY(!f.prompts.texts("message").contains("This command is not available in this version of Orvex."));
        QVERIFY(f.prompts.messageTexts(QzanPromptService::Critical).isEmpty());
        QCOMPARE(f.table().rowCount(), 1);
        QCOMPARE(f.controller->document()->simulations().size(), 1);
        auto *flown = dynamic_cast<CSimulation *>(f.controller->document()->simulations().first());
        QVERIFY(flown);
        QVERIFY(flown->finalState() != CSimulation::NotFlown);
        QVERIFY(flown->maxAltitude() > 10);
    }

    // Edit selected opens the set-up with OK disabled; Launch renames the simulation from its
    // loadout and flies it.
    void editSelectedOpensTheSetUpAndLaunchFlies()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation(QStringLiteral("Old name"));
        QVERIFY(simulation);
        f.table().selectSimulation(simulation);
        bool okEnabled = true;
        ModalDriver setUp = ModalDriver::on<C6DOFPrepDlg>([&](C6DOFPrepDlg &dialog) {
            okEnabled = dialog.okButton->isEnabled();
            dialog.launchButton->click();
        });
        triggerSimulationAction(f.window(), "simulationEdit_selectedAction");
        QVERIFY(!okEnabled);
        QVERIFY(!f.controller->prepController()->editingExisting);
        QVERIFY(f.prompts.messageTexts(QzanPromptService::Critical).isEmpty());
        QVERIFY(simulation->simulationName().contains(QStringLiteral("D6")));
        QVERIFY(simulation->finalState() != CSimulation::NotFlown);
        QCOMPARE(f.table().rowCount(), 1);
    }

    // Recommend Motors in the set-up flies both passes with the real engine and lists the candidates.
    void recommendMotorsFliesTheCandidates()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        QStringList titles;
        bool progressShot = false;
        bool recommendShot = false;
        int setUpResult = -1;
        ModalDriver setUp = ModalDriver::on<C6DOFPrepDlg>([&](C6DOFPrepDlg &dialog) {
            QObject::connect(&dialog, &QDialog::finished, [&setUpResult](int result) { setUpResult = result; });
            QVERIFY(dialog.recommendMotorButton->isEnabled());
            ModalDriver recommend = ModalDriver::on<CSimulationRecDlg>([&](CSimulationRecDlg &search) {
                // The 18.7 mm mount takes the two 18 mm motors, not the 24 mm one.
                search.smallDiaCheckBox->setChecked(true);
                recommendShot = search.grab().save(QCoreApplication::applicationDirPath()
                                                   + QStringLiteral("/CSimulationRecDlg-search.png"));
                search.useRecButton->click();
            });
            dialog.recommendMotorButton->click();
        });
        ProgressWatch watch(*f.controller);
        watch.onSample = [&](CSimulationProgressController &progress) {
            const QString title = progress.dialog()->windowTitle();
            if (!titles.contains(title))
                titles.append(title);
            if (!progressShot && progress.dialog()->isVisible())
                progressShot = progress.dialog()->grab().save(QCoreApplication::applicationDirPath()
                                                              + QStringLiteral("/csimulationprogressdlg-search.png"));
        };
        triggerSimulationAction(f.window(), "simulationPrepare_for_launchAction");
        QCOMPARE(setUpResult, 1);
        QVERIFY(recommendShot);
        QVERIFY2(progressShot, qPrintable(titles.join('|') + (watch.visible ? " shown" : " never shown")));
        QCOMPARE(titles.first(), QString("(1/2) Recommended Intial Run"));
        QVERIFY(f.prompts.messageTexts(QzanPromptService::Critical).isEmpty());
        QList<CSimulation *> candidates;
        for (CDesignSimulation *entry : f.controller->document()->simulations())
            if (auto *simulation = dynamic_cast<CSimulation *>(entry); simulation && simulation->recommendedMotor())
                candidates.append(simulation);
        QCOMPARE(candidates.size(), 2);
        for (const CSimulation *candidate : qAsConst(candidates)) {
            QVERIFY(candidate->finalState() != CSimulation::NotFlown);
            QVERIFY(candidate->maxAltitude() > 10);
        }
        QCOMPARE(f.window().recommended_motors_list->rowCount(), 2);
        QCOMPARE(f.table().rowCount(), 0);
    }

    // The second pass flies each safe candidate with the delay the page then shows: one of the
    // motor's delays, the longest not above the optimal delay, else the shortest.
    void theSearchChecksTheDelayItShows()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        searchFromTheSetUp(f);
        int checked = 0;
        for (CSimulation *candidate : recommendedCandidates(f)) {
            const CEngineSet &loadout = *candidate->definition().engineSetsOfStage(2).first();
            if (loadout.ejectionDelay() < 0)
                continue; // not safe enough for the second pass: flown plugged only
            ++checked;
            const CEngine *motor = motorOf(f, loadout);
            QVERIFY(motor);
            const double expected = delayForOptimum(*motor, candidate->optimalDelay());
            QCOMPARE(loadout.ejectionDelay(), expected);
            QCOMPARE(candidate->recommendedDelay(), expected);
        }
        QVERIFY(checked > 0);
    }

    // The starter example's search among the shipped motors, smaller ones too: every candidate's
    // recommended delay, as the page shows it and as the deploy-velocity check flies it, is one of
    // its motor's delays; motors of one delay (0 for a booster) are checked with it.
    void theStartersSearchShowsAndFliesTheMotorsDelays()
    {
        SimulationFixture f;
        auto motors = std::make_unique<CEngineDatabase>();
        QVERIFY(motors->loadFolder(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/")));
        f.global->setEngineDatabase(std::move(motors));
        f.controller->fileRead(QStringLiteral(ORVEX_TEST_SOURCE "/../../data/examples/starter_single_stage.rkt"));
        QCOMPARE(f.controller->lastFileResult(), 0);
        searchFromTheSetUp(f);
        CSimulationTable &page = *f.window().recommended_motors_list;
        int delayColumn = -1;
        for (int column = 0; column < page.columnCount(); ++column) {
            const QString header = page.horizontalHeaderItem(column)->text();
            if (header == QLatin1String("Rec. delay") || header == QLatin1String("Recommended delay"))
                delayColumn = column;
        }
        QVERIFY(delayColumn >= 0);
        QStringList seen;
        for (CSimulation *candidate : recommendedCandidates(f)) {
            const CEngineSet &loadout = *candidate->definition().engineSetsOfStage(2).first();
            const CEngine *motor = motorOf(f, loadout);
            QVERIFY(motor);
            seen << motor->code();
            const int row = page.rowOfSimulation(candidate);
            QVERIFY2(row >= 0, qPrintable(motor->code()));
            const QString shown = page.item(row, delayColumn)->text().trimmed();
            const double expected = delayForOptimum(*motor, candidate->optimalDelay());
            QVERIFY2(shown == QString::number(expected, 'f', 2), qPrintable(motor->code() + ": " + shown));
            QVERIFY2(motor->delays().contains(int32_t(expected)), qPrintable(motor->code() + " " + shown));
            // Flown again with it unless the first flight was unsafe.
            const bool safe = candidate->weatherCocking() == 1 && candidate->velocityAtLaunchGuideEnd() >= 13.4112
                              && !candidate->trueIndex() && candidate->sm0() >= 0;
            QCOMPARE(loadout.ejectionDelay(), safe ? expected : -2.0);
        }
        for (const char *code : {"TW-C10R", "TW-B8R", "TW-A1N", "TW-C3N", "TW-1/4A2R"})
            QVERIFY2(seen.contains(QLatin1String(code)), qPrintable(seen.join(' ')));
        f.window().resize(1600, 900);
        f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        QVERIFY(f.window().grab().save(QCoreApplication::applicationDirPath()
                                       + QStringLiteral("/RecommendedMotors-starter.png")));
    }

    // View > 3-D and back to View > Side keep the simulation selected: Display details shows it.
    void switchingViewsKeepsTheSelectedSimulation()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation(QStringLiteral("Kept"));
        QVERIFY(simulation);
        f.table().selectSimulation(simulation);
        for (const char *view : {"view3Daction", "view2DsideAction", "view2DtopAction", "view2DbaseAction"}) {
            triggerSimulationAction(f.window(), view);
            QList<CSimulation *> selected;
            f.table().selectedSimulations(selected);
            QVERIFY2(selected == QList<CSimulation *>{simulation}, view);
        }
    }

    void aRunFromTheMenuFliesShowsProgressAndFillsTheRow()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation(QStringLiteral("D6 on a calm day"), 12);
        QVERIFY(simulation);
        QCOMPARE(f.table().rowCount(), 1);
        const auto rowText = [&f] {
            QStringList cells;
            // The final state is a picture, not an item.
            for (int column = 0; column < f.table().columnCount(); ++column) {
                const QTableWidgetItem *cell = f.table().item(0, column);
                cells.append(cell ? cell->text() : QString());
            }
            return cells;
        };
        const QStringList before = rowText();
        f.table().selectSimulation(simulation);
        // Heights and distances in the altitude unit, not in the unit of the design's lengths.
        f.global->velocityUnit = VelocityUnit::MeterPerSecond;
        f.global->lengthUnit = LengthUnit::Inch;
        f.global->altitudeUnit = LengthUnit::Meter;
        ProgressWatch watch(*f.controller);
        bool shot = false;
        bool estimateShot = false;
        watch.onSample = [&shot, &estimateShot](CSimulationProgressController &progress) {
            const QString folder = QCoreApplication::applicationDirPath();
            if (!shot && !progress.dialog()->altitudeEdit->text().isEmpty())
                shot = progress.dialog()->grab().save(folder + QStringLiteral("/csimulationprogressdlg-run.png"));
            const QString estimate = progress.dialog()->timeRemainingEdit->text();
            if (!estimateShot && !estimate.isEmpty() && estimate != QLatin1String("..."))
                estimateShot = progress.dialog()->grab().save(folder
                                                              + QStringLiteral("/csimulationprogressdlg-estimate.png"));
        };

        triggerSimulationAction(f.window(), "simulationRerun_selected_simulationsAction");

        QVERIFY(watch.visible);
        QCOMPARE(watch.simCountMax, QString("1"));
        QString velocityName;
        QString lengthName;
        velocityUnitName(velocityName, VelocityUnit::MeterPerSecond, true);
        lengthUnitName(lengthName, LengthUnit::Meter, true);
        QCOMPARE(watch.units, (QStringList{velocityName, lengthName, lengthName}));
        // Every flight flies on the worker, whose counters and states reach the window at most
        // about 30 times a second: how many the window shows depends on the machine's speed.
        QVERIFY(!watch.shown.times.isEmpty());
        QVERIFY(!watch.shown.statuses.isEmpty());
        QVERIFY(watch.shown.estimates.contains("..."));
        bool estimated = false;
        for (const QString &text : qAsConst(watch.shown.estimates))
            estimated = estimated || QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(text).hasMatch();
        QVERIFY(estimated);
        QVERIFY(!f.controller->progressDialog());
        QVERIFY(f.prompts.messageTexts(QzanPromptService::Critical).isEmpty());
        QVERIFY(simulation->finalState() != CSimulation::NotFlown);
        QVERIFY(simulation->maxAltitude() > 10);
        QVERIFY(watch.shown.highestAltitude > 0);
        QVERIFY2(watch.shown.highestAltitude <= 1.01 * simulation->maxAltitude(),
                 qPrintable(QStringLiteral("%1 m shown, %2 m flown").arg(watch.shown.highestAltitude).arg(simulation->maxAltitude())));
        QCOMPARE(f.table().rowCount(), 1);
        QVERIFY(rowText() != before);
    }

    void cancelStopsTheSeriesAfterTheCurrentFlight()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        // A series far longer than the window takes to show its first counters: Cancel is pressed
        // while the first simulation flies, however fast the engine or busy the machine.
        CSimulation *first = f.addSimulation(QStringLiteral("first"), 400);
        CSimulation *second = f.addSimulation(QStringLiteral("second"));
        ProgressWatch watch(*f.controller);
        bool pressed = false;
        watch.onSample = [&pressed](CSimulationProgressController &progress) {
            if (!pressed && !progress.dialog()->timeEdit->text().isEmpty()
                && progress.dialog()->simCountEdit->text() == QLatin1String("1")) {
                pressed = true;
                QTest::mouseClick(progress.dialog()->cancelSimulation, Qt::LeftButton);
            }
        };

        triggerSimulationAction(f.window(), "simulationRerun_all_simulationsAction");

        QVERIFY(pressed);
        QCOMPARE(second->finalState(), int(CSimulation::NotFlown));
        // The first simulation flew until Cancel, which may cut its flight within the first
        // millisecond (an execution time of 0 ms and no final state): its engine was stopped.
        QVERIFY(first->flightEngine() && first->flightEngine()->isCancelled());
        QVERIFY(first->userAbort());
        QVERIFY(!f.controller->progressDialog());
        QString stopped;
        QVERIFY(first->errorText(CSimulation::StoppedByUser, stopped));
        // Reported once the run has ended, however long that takes, as news rather than an error.
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.texts("message"), QStringList{stopped}, orvextest::kEventWaitMs);
        QCOMPARE(f.prompts.calls().last().initial.toInt(), int(QzanPromptService::Information));
        QVERIFY(f.prompts.messageTexts(QzanPromptService::Critical).isEmpty());
    }

    void aFailedSimulationIsReportedLaterAndTheNextStillFlies()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *broken = f.addSimulation(QStringLiteral("lost motor"));
        broken->stage3Engines().first()->setEngineCode(QStringLiteral("Z-missing"));
        CSimulation *good = f.addSimulation(QStringLiteral("good"));

        const int result = f.controller->runSimulations({broken, good}, nullptr, QStringLiteral("Two runs"));

        QCOMPARE(result, 0);
        QVERIFY(good->maxAltitude() > 10);
        QString expected;
        QVERIFY(broken->errorText(CSimulation::MotorNotFound, expected));
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.messageTexts(QzanPromptService::Critical), QStringList{expected},
                                  orvextest::kEventWaitMs);
    }

    // The run lets events through: commands chosen meanwhile are refused, and the flown
    // simulation is neither deleted nor flown a second time inside the first run.
    void commandsChosenDuringARunAreRefused()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation(QStringLiteral("busy"));
        f.table().selectSimulation(simulation);
        ProgressWatch watch(*f.controller);
        const char *const chosenDuringTheRun[] = {"simulationDeleteSelectedAction",
                                                  "simulationRerun_all_simulationsAction", "simulationLaunchAction",
                                                  "rocket_scale_ByScaleFactor_Action"};
        bool chosen = false;
        watch.onSample = [&](CSimulationProgressController &) {
            if (chosen)
                return;
            chosen = true;
            for (const char *action : chosenDuringTheRun)
                triggerSimulationAction(f.window(), action);
        };

        triggerSimulationAction(f.window(), "simulationRerun_selected_simulationsAction");

        QVERIFY(chosen);
        const QString refusal("Orvex is busy with a simulation run.\n"
                              "Please wait until it has finished and try again.");
        QCOMPARE(f.prompts.texts("message"), QVector<QString>(int(std::size(chosenDuringTheRun)), refusal).toList());
        QCOMPARE(f.controller->document()->simulations().size(), 1);
        QVERIFY(simulation->maxAltitude() > 10);
        QVERIFY(!f.controller->isBusy());
    }

    void runningNothingShowsNoWindow()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        ProgressWatch watch(*f.controller);
        triggerSimulationAction(f.window(), "simulationRerun_all_simulationsAction");
        QCoreApplication::processEvents();
        QVERIFY(!watch.visible);
        QVERIFY(f.prompts.calls().isEmpty());
    }

    // A missing motor collection is offered the remedies of an empty one; Cancel runs nothing.
    void withoutAMotorCollectionNothingFlies()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation(QStringLiteral("no motors"));
        f.global->setEngineDatabase(nullptr);
        f.prompts.cancel();

        QCOMPARE(f.controller->runSimulations({simulation}, nullptr, QString()), int(CSimulation::MotorNotFound));

        QCOMPARE(f.prompts.calls().size(), 1);
        const ScriptedPrompts::Call &call = f.prompts.calls().first();
        QCOMPARE(call.kind, QString("choice"));
        QCOMPARE(call.title, QString("Orvex"));
        QVERIFY(call.text.startsWith("Warning: No engine data was loaded from disk.\n"));
        // The question is plain text: no markup shows literally.
        QVERIFY2(!call.text.contains('<') && !call.text.contains('>'), qPrintable(call.text));
        QVERIFY(call.text.contains("Click Restore defaults to restore the default engines.\n"));
        QCOMPARE(call.initial.toStringList(), (QStringList{"Restore defaults", "Manual selection", "Cancel"}));
        QCOMPARE(simulation->finalState(), int(CSimulation::NotFlown));
    }

    void partsWithoutMaterialAreListedOnce()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation(QStringLiteral("bare"));
        CRocketPartList parts;
        f.rocket().collectStagePartsToList(1, parts, PartSelection::All, true);
        QString expected = "Attention! The following parts do not have materials listed. This can return unexpected "
                           "results. \n\n";
        for (CRocketPart *part : parts) {
            if (part->name() == QLatin1String("Nose cone") || part->name() == QLatin1String("Fins")) {
                part->setMaterial(QString());
                expected += part->name() + "\n";
            }
        }
        for (CRocketPart *part : parts)
            QVERIFY(part->name() == QLatin1String("Nose cone") || part->name() == QLatin1String("Fins")
                    || !part->material().isEmpty() || part->partType() == PartType::MassObject);
        f.controller->runSimulations({simulation}, nullptr, QString());
        QCOMPARE(f.prompts.texts("message").filter("Attention!"), QStringList{expected});
    }

    void theEstimatedTimeText_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // Ten uncertainty runs, one flown of 2 s: nine left. An estimate shows whole seconds.
        QTest::newRow("nine flights of 2 s") << 9 * 2.0 << "00:00:18";
        QTest::newRow("hours") << 3600.0 + 2 * 60 + 5.4 << "01:02:05";
        QTest::newRow("rounds to the nearer second") << 9.775 << "00:00:10";
        QTest::newRow("rounds to the next minute") << 59.5 << "00:01:00";
        QTest::newRow("nothing left") << 0.0 << "00:00:00";
    }
    void theEstimatedTimeText()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(COrvexController::durationText(seconds), text);
    }

    // The flight's values in the user's units with two decimals, whatever the unit; the time as
    // the flight engine counts it.
    void theProgressCountersText_data()
    {
        QTest::addColumn<int>("velocityUnit");
        QTest::addColumn<int>("distanceUnit");
        QTest::addColumn<QStringList>("texts");
        // 132.0868 m is 433.3556 ft; 45 m/s is 100.66 MPH; 1609.344 m is a mile.
        QTest::newRow("feet and miles per hour")
            << int(VelocityUnit::MilePerHour) << int(LengthUnit::Foot)
            << QStringList{"9.7750", QString::number(45 / 0.44704, 'f', 2), QString::number(132.0868 / 0.3048, 'f', 2),
                           QString::number(1609.344 / 0.3048, 'f', 2)};
        QTest::newRow("metres") << int(VelocityUnit::MeterPerSecond) << int(LengthUnit::Meter)
                                << QStringList{"9.7750", "45.00", "132.09", "1609.34"};
        QTest::newRow("miles") << int(VelocityUnit::FootPerSecond) << int(LengthUnit::Mile)
                               << QStringList{"9.7750", QString::number(45 / 0.3048, 'f', 2), "0.08", "1.00"};
    }
    void theProgressCountersText()
    {
        QFETCH(int, velocityUnit);
        QFETCH(int, distanceUnit);
        QFETCH(QStringList, texts);
        QCOMPARE(COrvexController::counterTexts(9.775, 45, 132.0868, 1609.344, velocityUnit, distanceUnit), texts);
    }

    // A rocket on the pad can sit a hair below it: the window shows 0.00 there, not -0.00.
    void valuesThatRoundToZeroHaveNoSign()
    {
        QCOMPARE(COrvexController::counterTexts(0, -1e-9, -1e-12, -0.004, VelocityUnit::MeterPerSecond,
                                                LengthUnit::Meter),
                 (QStringList{"0.0000", "0.00", "0.00", "0.00"}));
        QCOMPARE(COrvexController::counterTexts(0, 0, -0.006, 0, VelocityUnit::MeterPerSecond, LengthUnit::Meter)[2],
                 QString("-0.01"));
    }

    void theProgressWindowShowsWhatItIsGiven()
    {
        QWidget parent;
        CSimulationProgressController progress(&parent, "simprogress");
        QSignalSpy aborts(&progress, &CSimulationProgressController::abortRequested);
        progress.setSimCountMax(10);
        progress.setSimCount(3);
        progress.setUncertaintyRunMax(0);
        progress.setValues("1.2500", "30.5", "120", "4");
        progress.setStatus("Liftoff");
        progress.setVelocityUnits("Meters per second");
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(progress.dialog()));
        csimulationprogressdlg &dialog = *progress.dialog();
        QCOMPARE(dialog.simCountEdit->text(), QString("3"));
        QCOMPARE(dialog.simCountMax->text(), QString("10"));
        QCOMPARE(dialog.uncertaintyRunMax->text(), QString("0"));
        QCOMPARE(dialog.timeEdit->text(), QString("1.2500"));
        QCOMPARE(dialog.windowTitle(), QString("Orvex - simulation progress"));
        QTest::mouseClick(dialog.cancelSimulation, Qt::LeftButton);
        QTest::mouseClick(dialog.cancelSimulation, Qt::LeftButton);
        QCOMPARE(aborts.count(), 2);
        QVERIFY(dialog.isVisible());
        const QString shot = QStringLiteral("%1/csimulationprogressdlg-%2.png")
                                 .arg(QCoreApplication::applicationDirPath(), QGuiApplication::platformName());
        QVERIFY(dialog.grab().save(shot));
    }

    // A cluster flown on its three motors, then edited: Clear selected on the third mount and Launch
    // fly the two motors left (as a simulation of the design with that mount empty flies): its row,
    // the saved design and the print hold none of the first flight's figures. Clear all is refused as
    // the set-up refuses a run without motors, and Cancel keeps the loadout that was flown.
    void aMountClearedInTheSetUpFliesNoMotor()
    {
        SimulationFixture f;
        const QString path = openCluster(f);
        QVERIFY(!path.isEmpty());
        CSimulation *simulation = f.addSimulation(QStringLiteral("Cluster"));
        QVERIFY(simulation);
        f.table().selectSimulation(simulation);
        triggerSimulationAction(f.window(), "simulationRerun_selected_simulationsAction");
        const ShownFigures three = figuresOf(*simulation);
        QVERIFY(three.maxAltitudeM > 10);
        const QMap<QString, QString> rowOfThree = rowOf(f, simulation);

        {
            ModalDriver setUp = ModalDriver::on<C6DOFPrepDlg>([&](C6DOFPrepDlg &dialog) {
                dialog.engineClearAll->click();
                dialog.launchButton->click();
                dialog.cancelButton->click();
            });
            triggerSimulationAction(f.window(), "simulationEdit_selectedAction");
        }
        QVERIFY(f.prompts.texts("message").contains(
            QStringLiteral("You must select one or more engines before a simulation can be run.")));
        QCOMPARE(simulation->definition().engineSetsOfStage(2).size(), 3);
        for (const CEngineSet *loadout : simulation->definition().engineSetsOfStage(2))
            QVERIFY(loadout->hasEngine());
        QCOMPARE(figuresOf(*simulation).storedAltitude, three.storedAltitude);

        const int third = serialOf(f, "Motor mount 3");
        {
            ModalDriver setUp = ModalDriver::on<C6DOFPrepDlg>([&](C6DOFPrepDlg &dialog) {
                clearMountInSetUp(dialog, third);
                dialog.launchButton->click();
            });
            triggerSimulationAction(f.window(), "simulationEdit_selectedAction");
        }
        QVERIFY(simulation->simulationName().contains(QStringLiteral("empty")));
        const ShownFigures cleared = figuresOf(*simulation);

        // The design's third mount is empty now: a new simulation flies the two motors alone.
        CSimulation *two = f.addSimulation(QStringLiteral("Two motors"));
        QVERIFY(two);
        QCOMPARE(two->definition().engineSetsOfStage(2).size(), 2);
        f.table().selectSimulation(two);
        triggerSimulationAction(f.window(), "simulationRerun_selected_simulationsAction");
        const ShownFigures expected = figuresOf(*two);
        QVERIFY(expected.maxAltitudeM > 1);
        QVERIFY2(std::fabs(cleared.maxAltitudeM - expected.maxAltitudeM) < 1e-9 * expected.maxAltitudeM,
                 qPrintable(QStringLiteral("%1 m, %2 m on the two motors, %3 m on three")
                                .arg(cleared.maxAltitudeM)
                                .arg(expected.maxAltitudeM)
                                .arg(three.maxAltitudeM)));
        QCOMPARE(cleared.storedAltitude, expected.storedAltitude);

        f.controller->fileSave();
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        QVERIFY(text.contains("<MaxAltitude>" + expected.storedAltitude.toUtf8() + "</MaxAltitude>"));
        QVERIFY2(!text.contains("<MaxAltitude>" + three.storedAltitude.toUtf8() + "</MaxAltitude>"),
                 qPrintable(three.storedAltitude));

        // The row shows the flight of the two motors in every cell but the simulation's number, its
        // motors and their diameters, and none of the three motors' figures.
        const QMap<QString, QString> rowCleared = rowOf(f, simulation);
        const QMap<QString, QString> rowOfTwo = rowOf(f, two);
        const QString motors = QStringLiteral("Engines loaded");
        QVERIFY(rowCleared.value(motors).contains(QStringLiteral("empty")));
        QStringList figures;
        for (const QString &heading : rowCleared.keys())
            if (heading != QLatin1String("CSimulation index") && heading != QLatin1String("Simulation")
                && heading != motors && !heading.startsWith(QLatin1String("Engine diameter")))
                figures.append(heading);
        QVERIFY(figures.size() >= 5 && figures.contains(QStringLiteral("Max. altitude\nFeet")));
        int changed = 0;
        for (const QString &heading : qAsConst(figures)) {
            QVERIFY2(rowCleared.value(heading) == rowOfTwo.value(heading),
                     qPrintable(QStringLiteral("%1: %2, %3 on the two motors")
                                    .arg(heading, rowCleared.value(heading), rowOfTwo.value(heading))));
            changed += rowOfThree.value(heading) != rowOfTwo.value(heading);
        }
        QVERIFY(changed >= 4);
        const auto diameters = [](const QMap<QString, QString> &row) {
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                if (it.key().startsWith(QLatin1String("Engine diameter")))
                    return it.value();
            return QString();
        };
        QVERIFY(!diameters(rowOfThree).isEmpty());
        QVERIFY2(diameters(rowCleared) != diameters(rowOfThree), qPrintable(diameters(rowCleared)));

        // The print: the list shows no figure of the three motors' row that the two motors' row does
        // not show, and the details of the cleared flight burn out as the two motors do.
        REQUIRE_TOOL(pdftotext, "pdftotext");
        QTemporaryDir folder;
        const QMap<QString, QString> printed = printedSimulations(f, folder.path(), pdftotext);
        QString list;
        QString clearedDetails;
        QString twoDetails;
        for (auto it = printed.cbegin(); it != printed.cend(); ++it) {
            if (it.key().endsWith(QStringLiteral("simulation_list.pdf")))
                list = it.value();
            else if (it.key().endsWith(QStringLiteral("_simulation_0_details.pdf")))
                clearedDetails = it.value();
            else if (it.key().endsWith(QStringLiteral("_simulation_1_details.pdf")))
                twoDetails = it.value();
        }
        QVERIFY2(!list.isEmpty() && !clearedDetails.isEmpty() && !twoDetails.isEmpty(),
                 qPrintable(printed.keys().join(QStringLiteral(", "))));
        for (const QString &heading : qAsConst(figures)) {
            const QString old = rowOfThree.value(heading).trimmed();
            QVERIFY(list.contains(rowOfTwo.value(heading).trimmed()));
            if (old.size() > 2 && old != rowOfTwo.value(heading).trimmed())
                QVERIFY2(!list.contains(old), qPrintable(heading + QStringLiteral(": ") + old));
        }
        QVERIFY(!burnoutLine(twoDetails).isEmpty());
        QCOMPARE(burnoutLine(clearedDetails), burnoutLine(twoDetails));
    }

    // The cluster with the third mount's OX-D6 on a 6 s delay, the two OX-C5 on 3 s: the third mount
    // cleared in the set-up and Launch deploy at the OX-C5's burnout and their 3 s, and the saved
    // design holds neither the cleared motor's delay nor an ejection 6 s after burnout.
    void aMountClearedInTheSetUpSetsNoEjection()
    {
        SimulationFixture f;
        const QString path = openCluster(f);
        QVERIFY(!path.isEmpty());
        CBodyTube *third = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), QStringLiteral("Motor mount 3"));
        QVERIFY(third);
        CEngineSet longer(*third->engineSet());
        longer.setEjectionDelay(6);
        third->applyLoadout(longer);
        f.rocket().setRecalculate(true);
        f.rocket().RecalculateData();
        // The OX-C5's burn: the time of its curve's last point.
        double burnS = -1;
        for (const CEngine *motor : f.global->engineDatabase()->engines()) {
            if (motor->code() != QLatin1String("OX-C5"))
                continue;
            for (int i = 0; i < motor->points().size(); ++i) {
                double t = 0;
                double thrust = 0;
                if (motor->pointTimeThrust(i, t, thrust))
                    burnS = std::max(burnS, t);
            }
        }
        QVERIFY(burnS > 0);
        CSimulation *simulation = f.addSimulation(QStringLiteral("Cluster"));
        QVERIFY(simulation);
        f.table().selectSimulation(simulation);
        {
            ModalDriver setUp = ModalDriver::on<C6DOFPrepDlg>([&](C6DOFPrepDlg &dialog) {
                clearMountInSetUp(dialog, third->serialNo());
                dialog.launchButton->click();
            });
            triggerSimulationAction(f.window(), "simulationEdit_selectedAction");
        }
        QVERIFY(simulation->simulationName().contains(QStringLiteral("empty")));
        const double expectedS = burnS + 3;
        QVERIFY2(std::fabs(simulation->timeToEject() - expectedS) < 1e-3,
                 qPrintable(QStringLiteral("deployed at %1 s, %2 s expected").arg(simulation->timeToEject()).arg(expectedS)));

        f.controller->fileSave();
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        QVERIFY(!text.contains(QStringLiteral("<EjectionDelay>6.</EjectionDelay>")));
        const QRegularExpressionMatch stored =
            QRegularExpression(QStringLiteral("<TimeToEject>([^<]*)</TimeToEject>")).match(text);
        QVERIFY(stored.hasMatch());
        QVERIFY2(std::fabs(stored.captured(1).toDouble() - expectedS) < 1e-3, qPrintable(stored.captured(1)));
    }

    // Clear all, then OX-C5 chosen for the first mount alone, and Launch: the simulation flies that
    // motor alone, as a simulation of the design with the other two mounts empty flies it, and stores
    // and shows none of the three motors' figures.
    void aMotorChosenAfterClearAllFliesAlone()
    {
        SimulationFixture f;
        const QString path = openCluster(f);
        QVERIFY(!path.isEmpty());
        CSimulation *simulation = f.addSimulation(QStringLiteral("Cluster"));
        QVERIFY(simulation);
        f.table().selectSimulation(simulation);
        triggerSimulationAction(f.window(), "simulationRerun_selected_simulationsAction");
        const ShownFigures three = figuresOf(*simulation);
        QVERIFY(three.maxAltitudeM > 10);

        const int first = serialOf(f, "Motor mount 1");
        const CEngine *motor = nullptr;
        for (const CEngine *entry : f.global->engineDatabase()->engines())
            motor = entry->code() == QLatin1String("OX-C5") ? entry : motor;
        QVERIFY(motor);
        bool chosen = false;
        {
            ModalDriver setUp = ModalDriver::on<C6DOFPrepDlg>([&](C6DOFPrepDlg &dialog) {
                dialog.engineClearAll->click();
                selectMountInSetUp(dialog, first);
                ModalDriver chooser = ModalDriver::on<engineSelectionDlg>([&](engineSelectionDlg &choice) {
                    CEngineTable &motors = *choice.table;
                    for (int row = 0; row < motors.rowCount() && !chosen; ++row) {
                        QTableWidgetItem *cell = motors.item(row, CEngineTable::CodeColumn);
                        chosen = cell && motors.codeAt(row) == motor->code()
                                 && motors.manufacturerAt(row) == motor->manufacturer();
                        if (chosen) {
                            motors.scrollToItem(cell);
                            QTest::mouseClick(motors.viewport(), Qt::LeftButton, {},
                                              motors.visualItemRect(cell).center());
                        }
                    }
                    choice.okButton->click();
                });
                dialog.engineChoose->click();
                dialog.launchButton->click();
            });
            triggerSimulationAction(f.window(), "simulationEdit_selectedAction");
        }
        QVERIFY(chosen);
        int loaded = 0;
        for (const CEngineSet *loadout : simulation->definition().engineSetsOfStage(2))
            loaded += loadout->hasEngine();
        QCOMPARE(loaded, 1);
        const ShownFigures alone = figuresOf(*simulation);

        CSimulation *one = f.addSimulation(QStringLiteral("One motor"));
        QVERIFY(one);
        QCOMPARE(one->definition().engineSetsOfStage(2).size(), 1);
        f.table().selectSimulation(one);
        triggerSimulationAction(f.window(), "simulationRerun_selected_simulationsAction");
        const ShownFigures expected = figuresOf(*one);
        QVERIFY(expected.maxAltitudeM > 1);
        QVERIFY2(std::fabs(alone.maxAltitudeM - expected.maxAltitudeM) < 1e-9 * expected.maxAltitudeM,
                 qPrintable(QStringLiteral("%1 m, %2 m on one motor, %3 m on three")
                                .arg(alone.maxAltitudeM)
                                .arg(expected.maxAltitudeM)
                                .arg(three.maxAltitudeM)));
        QCOMPARE(alone.storedAltitude, expected.storedAltitude);
        const QString shown = QStringLiteral("Max. altitude\nFeet");
        QCOMPARE(rowOf(f, simulation).value(shown), rowOf(f, one).value(shown));
    }

    // Prepare for launch with the third mount cleared flies a new simulation on the two motors left,
    // as a simulation made of the design flies them.
    void aNewSimulationFromAClearedSetUpFliesNoMotorThere()
    {
        SimulationFixture f;
        QVERIFY(!openCluster(f).isEmpty());
        const int third = serialOf(f, "Motor mount 3");
        {
            ModalDriver setUp = ModalDriver::on<C6DOFPrepDlg>([&](C6DOFPrepDlg &dialog) {
                clearMountInSetUp(dialog, third);
                dialog.launchButton->click();
            });
            triggerSimulationAction(f.window(), "simulationPrepare_for_launchAction");
        }
        QCOMPARE(f.controller->document()->simulations().size(), 1);
        auto *launched = dynamic_cast<CSimulation *>(f.controller->document()->simulations().first());
        QVERIFY(launched);
        const ShownFigures figures = figuresOf(*launched);

        CSimulation *two = f.addSimulation(QStringLiteral("Two motors"));
        QVERIFY(two);
        f.table().selectSimulation(two);
        triggerSimulationAction(f.window(), "simulationRerun_selected_simulationsAction");
        const ShownFigures expected = figuresOf(*two);
        QVERIFY(expected.maxAltitudeM > 1);
        QVERIFY2(std::fabs(figures.maxAltitudeM - expected.maxAltitudeM) < 1e-9 * expected.maxAltitudeM,
                 qPrintable(QStringLiteral("%1 m, %2 m on the two motors").arg(figures.maxAltitudeM).arg(expected.maxAltitudeM)));
        QCOMPARE(figures.storedAltitude, expected.storedAltitude);
    }
};

ORVEX_TEST(TestSimulationCommands)
#include "tst_SimulationCommands.moc"
