/*
 * Triggers the optimal mass menu action on a real design and works its dialogs from scripted
 * callbacks, as trigger() returns only once the dialog is closed. Each callback copies what it
 * sees into locals of the test, and the checks on them follow after the command has ended. One
 * test runs a fixed sweep, opens its plot and prints it; the other runs an automatic search twice,
 * first to its end and then stopped halfway. Drivers, prompt answers and event watchers have to be
 * in place before the click that needs them.
 */
#include "SimulationFixture.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "foundation/QzanConfigFile.h"
#include "model/CRocket.h"
#include "results/AmbrixPlot.h"
#include "results/OptimalMassSimulationController.h"
#include "results/OptimalMassSimulationDialog.h"
#include "results/OptimalMassSimulationPlotDialog.h"
#include "simulation/CSimulation.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>

#include <functional>

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Saves under results/screenshots next to the folder of the test program. The result of save() is
// not looked at, so a picture that can't be written doesn't fail a test.
void saveScreenshot(QWidget &widget, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../results/screenshots");
    // Saving a picture creates no folders, so the path has to exist first.
    QDir().mkpath(folder);
    widget.grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
}

// Asks the pdfinfo tool for the page count: a line "Pages:   1" gives 1, the text after the six
// characters of "Pages:". Without such a line, as when the tool can't be started and prints
// nothing, the result is -1, which no real page count equals.
int pdfPages(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished();
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Calls the action with each event of the type the watched object receives.
class EventWatch : public QObject
{
public:
    // The watched object has to live in the same thread as this one, or Qt doesn't run the filter.
    // Destroying the watch ends the filtering, so it can be a local of the code it serves.
    EventWatch(QObject &watched, QEvent::Type type, std::function<void()> action)
        : m_type(type)
        , m_action(std::move(action))
    {
        watched.installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The action runs before the watched object itself gets the event.
        if (event->type() == m_type)
            m_action();
        // False passes the event on, so the watched object still handles it as usual.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

} // namespace

// Simulation > Predict optimal mass ... on a reference design: a short sweep of real flights and its plot.
class TestOptimalMassCommand : public QObject
{
    Q_OBJECT
private slots:
    void aSweepOfRealFlightsIsPlotted()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        // The masses typed below are read in grams, and the metres appear in the expected curve
        // title "Altitude (m)".
        f.global->massUnit = MassUnit::Gram;
        f.global->altitudeUnit = LengthUnit::Meter;
        CSimulation *simulation = f.addSimulation(QStringLiteral("sweep"));
        f.table().selectSimulation(simulation);
        QVERIFY(f.controller->ensureSimulationData(simulation));
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("optmass.pdf"));
        QString title;
        QString curveTitle;
        int points = 0;
        QList<double> markers;
        QString count;
        ModalDriver driver = ModalDriver::on<OptimalMassSimulationDialog>([&](OptimalMassSimulationDialog &d) {
            title = d.windowTitle();
            // With the automatic mode off, the sweep follows the three masses typed next.
            d.autoCalcMode->setChecked(false);
            // From 20 to 60 in steps of 20 the checks below expect (60 - 20) / 20 = 2 flights and
            // 2 curve points, not one for each of 20, 40 and 60.
            d.startingMassEdit->setText(QStringLiteral("20"));
            d.endingMassEdit->setText(QStringLiteral("60"));
            d.massIncrementEdit->setText(QStringLiteral("20"));
            d.startSimulations->click();
            // The count is read straight after the click, so the click must not return before the
            // sweep is done.
            count = d.simulationCountEdit->text();
            saveScreenshot(d, QStringLiteral("OptimalMassSimulationDialogAfterRun"));
            // The plot window is modal too: its driver must exist before plotGraphBtn is clicked,
            // since that click returns only when the window has closed.
            ModalDriver inner([&](QDialog &window) {
                auto &plotWindow = static_cast<OptimalMassSimulationPlotDialog &>(window);
                AmbrixPlot *plot = plotWindow.qwtPlot;
                // Asking for items by their Rtti value is what makes the downcast to QwtPlotCurve
                // valid. With several curves, the last one's title and size would be kept.
                for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve)) {
                    curveTitle = item->title().text();
                    points = int(static_cast<QwtPlotCurve *>(item)->dataSize());
                }
                for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotMarker))
                    markers << static_cast<QwtPlotMarker *>(item)->xValue();
                // Brings the canvas up to date before it is grabbed.
                plot->replot();
                saveScreenshot(plotWindow, QStringLiteral("OptimalMassSimulationPlotDialog"));
                // The answer is queued before the click, because printing asks for its file name
                // while the click is still running.
                f.prompts.answer(pdf);
                plotWindow.printGraph->click();
                // The window gets a geometry of its own before OK, so the stored size checked
                // below, 700 by 450, can only come from this window.
                plotWindow.move(20, 30);
                plotWindow.resize(700, 450);
                plotWindow.buttonOk->click();
            });
            d.plotGraphBtn->click();
            // Closes the sweep's dialog, which lets trigger() return.
            d.buttonCancel->click();
        });
        f.window().findChild<QAction *>(QStringLiteral("simulationOptMass_Action"))->trigger();
        QCOMPARE(title, QStringLiteral("Orvex - optimal mass prediction"));
        QCOMPARE(count, QStringLiteral("2"));
        QCOMPARE(curveTitle, QStringLiteral("Altitude (m)\n"));
        QCOMPARE(points, 2);
        QCOMPARE(markers.size(), 2);
        QCOMPARE(pdfPages(pdf), 1);
        QPoint position;
        QSize size;
        // Reads back what was stored under the plot window's key; only the size is compared, not
        // the position.
        QVERIFY(f.global->settings()->getWindowGeometry(QStringLiteral("OptMassPlotDialog"), position, size));
        QCOMPARE(size, QSize(700, 450));
        QVERIFY(!f.prompts.texts(QStringLiteral("message"))
                     .contains(QStringLiteral("This command is not available in this version of Orvex.")));
    }

    // An automatic search flies on a worker while the main window answers: an event posted to the
    // main window once the flight count shows 3 is handled while the search still goes, and the
    // Stop it clicks ends the search with fewer flights than the whole search of the same
    // simulation flew.
    void aSearchLetsTheMainWindowAnswerAndStops()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation(QStringLiteral("search"));
        f.table().selectSimulation(simulation);
        QVERIFY(f.controller->ensureSimulationData(simulation));
        // A newly registered type is used by no other event, so the watch below reacts to nothing
        // but the event this test posts.
        const auto postEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
        // The start values are ones the checks reject: if the callback never ran, -1 flights and a
        // search still running would fail the test.
        int wholeCount = -1;
        int stoppedCount = -1;
        QString countWhenHandled;
        bool runningWhenHandled = false;
        bool posted = false;
        bool runningAfterStop = true;
        ModalDriver driver = ModalDriver::on<OptimalMassSimulationDialog>([&](OptimalMassSimulationDialog &d) {
            d.autoCalcMode->setChecked(true);
            d.optmassGenGraphData->setChecked(false);
            // The first search runs to its end and gives the flight count that the stopped one is
            // measured against.
            d.startSimulations->click();
            wholeCount = d.simulationCountEdit->text().toInt();

            // This runs on the main window's event delivery, inside the second click on
            // startSimulations, which is still waiting for its search.
            EventWatch watch(f.window(), postEvent, [&] {
                countWhenHandled = d.simulationCountEdit->text();
                runningWhenHandled = d.stopSimulations->isEnabled() && !d.startSimulations->isEnabled();
                saveScreenshot(d, QStringLiteral("OptimalMassSimulationDialogDuringSearch"));
                d.stopSimulations->click();
            });
            // A timer of 0 ms fires each time the event loop comes round, so it can only fire
            // during the search if the search lets the loop run.
            QTimer poster;
            QObject::connect(&poster, &QTimer::timeout, [&] {
                if (!posted && d.simulationCountEdit->text().toInt() >= 3) {
                    posted = true;
                    // The event queue takes ownership of the new event; the posted flag keeps it
                    // to one.
                    QCoreApplication::postEvent(&f.window(), new QEvent(postEvent));
                }
            });
            // Started before the click, as nothing after the click runs until the search is over.
            poster.start(0);
            d.startSimulations->click();
            poster.stop();
            stoppedCount = d.simulationCountEdit->text().toInt();
            // The reverse of the running state noted above: a finished search has Stop disabled
            // and Start enabled again.
            runningAfterStop = d.stopSimulations->isEnabled() || !d.startSimulations->isEnabled();
            d.buttonCancel->click();
        });
        f.window().findChild<QAction *>(QStringLiteral("simulationOptMass_Action"))->trigger();
        // A search that stops soon after its third flight can only be told from a whole one if the
        // whole one is clearly longer.
        QVERIFY2(wholeCount > 5, qPrintable(QString::number(wholeCount)));
        QVERIFY(posted);
        QVERIFY(runningWhenHandled);
        QVERIFY2(countWhenHandled.toInt() >= 3, qPrintable(countWhenHandled));
        QVERIFY(stoppedCount >= 3 && stoppedCount < wholeCount);
        QVERIFY(!runningAfterStop);
    }
};

ORVEX_TEST(TestOptimalMassCommand)
#include "tst_OptimalMassCommand.moc"
