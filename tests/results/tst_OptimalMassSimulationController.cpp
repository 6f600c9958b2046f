/*
 * Drives the optimal-mass dialog through its controller without flying a rocket. ParabolaSearch
 * takes the place of the real search and computes each apogee from a formula, so the expected
 * optimum and the list of flown masses can be worked out by hand. TestController hands such a
 * search to the controller and owns the lists it writes to, because the search is gone once its
 * run is over. OptimalMassFixture wires design, simulation and controller together and opens the
 * modal dialog, while a ModalDriver created beforehand clicks and types in it. Hooks called after
 * a flight let a test act in the middle of a run.
 */
#include "common/ModalDriver.h"
#include "common/SampleFileBytes.h"
#include "common/NumberFields.h"
#include "common/TestMain.h"
#include "foundation/UnitConversion.h"
#include "model/CRocket.h"
#include "PlotFixture.h"
#include "PlotTestData.h"
#include "PlotTexts.h"
#include "results/OptimalMassSimulationController.h"
#include "results/OptimalMassSimulationDialog.h"
#include "results/OptimalMassSimulationPlotDialog.h"
#include "simulation/CSimulation.h"
#include "simulation/OptimalMassSimulation.h"
#include "simulation/SimulationRunContext.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// A search whose apogee is a parabola of the sustainer mass: 500 m at the peak mass, falling by
// (m - peak)² / 100 metres (m in grams). Flights are counted, not flown.
class ParabolaSearch : public OptimalMassSimulation
{
public:
    // Both lists are bound by reference and belong to the creator, so they must outlive the
    // search.
    ParabolaSearch(CSimulation &source, double peakG, QList<double> &flownG, QList<QList<double>> &sweeps)
        : OptimalMassSimulation(source)
        , flownG(flownG)
        , sweeps(sweeps)
        , m_peakG(peakG)
    {
    }
    // With the peak at 200 g, a mass of 100 g gives 500 - 100² / 100 = 400 m, and 125 g gives
    // 443.75 m. Unlike fly(), this can be asked without recording a flight.
    double apogeeM(double massG) const { return 500 - (massG - m_peakG) * (massG - m_peakG) / 100; }

    // The result is minimised, so the apogee is negated: the lowest value then belongs to the
    // highest flight. Masses arrive in kilograms and are recorded in grams.
    double evaluate(double massKg) override { return -fly(massKg * 1000); }
    int run(const SimulationRunContext &) override
    {
        emit simulationStarted();
        double ax = 0;
        double bx = 0.3;
        double cx = 0;
        double fa = 0;
        double fb = 0;
        double fc = 0;
        bracket(ax, bx, cx, fa, fb, fc);
        double bestKg = bx;
        minimize(ax, bx, cx, tolerance, bestKg);
        // 0 is a valid fixed result, hence the -1 default and the test for >= 0. The search has
        // flown its masses by this point; only the reported optimum is replaced.
        if (fixedResultKg >= 0)
            bestKg = fixedResultKg;
        // The apogee comes from the formula and not from one more flight, so reporting the result
        // adds nothing to the recorded flights.
        setBestResult(bestKg, apogeeM(bestKg * 1000));
        emit simulationTerminated();
        return 0;
    }
    // The end mass is exclusive and is tested after the flight, so one flight is made even when
    // the start is not below the end: 300 to 200 by 25 flies 300 alone. From 100 to 190 by 25 it
    // flies 100, 125, 150 and 175, because 200 is past the end. A stopped sweep also reports the
    // best of the flights it made and returns 0.
    int runMassSweep(const SimulationRunContext &, double startKg, double endKg, double stepKg) override
    {
        sweeps << QList<double>{startKg * 1000, endKg * 1000, stepKg * 1000};
        emit simulationStarted();
        // Cleared here so that an earlier stop cannot cut this sweep down to its first flight.
        m_stopped = false;
        double bestG = 0;
        // Far below the apogees of these tests, so the first flight becomes the best so far. The
        // strict comparison below keeps the earlier of two equal flights.
        double bestApogee = -1e300;
        double massKg = startKg;
        do {
            const double apogee = fly(massKg * 1000);
            if (apogee > bestApogee) {
                bestApogee = apogee;
                bestG = massKg * 1000;
            }
            massKg += stepKg;
        } while (massKg < endKg && !m_stopped);
        setBestResult(bestG / 1000, bestApogee);
        emit simulationTerminated();
        return 0;
    }
    // The flag is read only between flights of a sweep: a stop that arrives during fly() lets that
    // flight finish and count. run() does not look at it.
    void stopSearch() override
    {
        m_stopped = true;
        OptimalMassSimulation::stopSearch();
    }

    QList<double> &flownG;         // every flight of the test, kept after the search is gone
    QList<QList<double>> &sweeps; // start, end, step in grams
    // Empty unless a test sets it; flights are numbered only while it is set.
    std::function<void(int)> afterFlight; // with the number of flights so far
    double tolerance = 0.001;
    double fixedResultKg = -1;

private:
    // The order matters. The flight is recorded and announced before the hook runs, so the hook
    // finds the dialog with this flight already counted. Events are handled last, so that clicks
    // and paints get their turn between flights although the whole run happens inside one button
    // click.
    double fly(double massG)
    {
        flownG << massG;
        emit simulationCompleted();
        if (afterFlight)
            afterFlight(++m_flights);
        QCoreApplication::processEvents();
        return apogeeM(massG);
    }

    double m_peakG;
    bool m_stopped = false;
    int m_flights = 0;
};

class TestController : public OptimalMassSimulationController
{
public:
    double peakG = 200;
    // Called with each new search before the controller receives it, so hooks and fixed results
    // are in place before the first flight.
    std::function<void(ParabolaSearch &)> setUpSearch;
    // These lists live here because the search is destroyed after a run. They are not cleared
    // between runs, so a test with two runs sees the flights of both.
    QList<double> flownG;
    QList<QList<double>> sweeps;

protected:
    OptimalMassSimulation *createSearch(CSimulation &simulation) override
    {
        auto *search = new ParabolaSearch(simulation, peakG, flownG, sweeps);
        if (setUpSearch)
            setUpSearch(*search);
        return search;
    }
};

struct OptimalMassFixture : PlotFixture
{
    // The units are set before run() creates the dialog. With grams, the numbers typed and shown
    // match those ParabolaSearch records.
    explicit OptimalMassFixture(int altitudeUnit = LengthUnit::Meter)
    {
        global.massUnit = MassUnit::Gram;
        global.altitudeUnit = altitudeUnit;
        rocket.setName(QStringLiteral("Kestrel Nine"));
        simulation.setDesignRocket(&rocket);
        simulation.setSimulationName(QStringLiteral("calm day"));
        controller.setSimulation(&simulation);
    }
    // Runs the dialog; act drives it and leaves it open or closes it.
    void run(const std::function<void(OptimalMassSimulationDialog &)> &act)
    {
        controller.createDialog(nullptr);
        // The driver has to exist before exec(), which does not return until the dialog closes.
        // The cast is unchecked, so the dialog that exec() opens must be the optimal-mass one.
        ModalDriver driver([act](QDialog &dialog) { act(static_cast<OptimalMassSimulationDialog &>(dialog)); });
        controller.exec();
    }
    static void type(QLineEdit *edit, const QString &text)
    {
        // setText() does not emit editingFinished, which a user leaving the field would cause, so
        // the signal is sent by hand.
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Leaves automatic mode first, since these three masses describe a manual sweep. The texts are
    // read in the mass unit in force.
    void manual(OptimalMassSimulationDialog &d, const QString &start, const QString &end, const QString &step)
    {
        d.autoCalcMode->setChecked(false);
        type(d.startingMassEdit, start);
        type(d.endingMassEdit, end);
        type(d.massIncrementEdit, step);
    }
    QList<double> allFlown() const { return controller.flownG; }
    QList<QList<double>> allSweeps() const { return controller.sweeps; }

    // Declared in this order so that the controller is destroyed first, while the simulation and
    // rocket it works on still exist.
    CRocket rocket;
    CSimulation simulation;
    TestController controller;
};

// A failed check returns from this function only: the test is marked as failed, but its caller
// goes on. Comparing the sizes first keeps at(i) in range. The 1e-6 g allows for rounding when
// grams become kilograms and the step is added repeatedly.
void compareMasses(const QList<double> &actual, const QList<double> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        QVERIFY2(std::abs(actual.at(i) - expected.at(i)) < 1e-6,
                 qPrintable(QStringLiteral("%1: %2 instead of %3").arg(i).arg(actual.at(i)).arg(expected.at(i))));
}

} // namespace

// The optimal-mass search dialog over a search whose apogee is a parabola of the sustainer mass.
class TestOptimalMassSimulationController : public QObject
{
    Q_OBJECT
private slots:
    void automaticModeFindsTheOptimum()
    {
        OptimalMassFixture f(LengthUnit::Foot);
        f.run([&](OptimalMassSimulationDialog &d) {
            d.autoCalcMode->setChecked(true);
            d.optmassGenGraphData->setChecked(false);
            QVERIFY(!d.manualEntryGroup->isVisible());
            d.startSimulations->click();
            // The mass may be off by twice the search's tolerance, here 0.4 g. The altitude check
            // that follows is stricter: 0.4 g would cost 0.0016 m, so 1e-3 m holds the mass to
            // about 0.32 g.
            QVERIFY(std::abs(f.controller.optimalMass() - 200) < 200 * 0.001 * 2);
            QVERIFY(std::abs(f.controller.peakAltitude() - 500) < 1e-3);
            // Shown in feet, the unit chosen for altitudes.
            QVERIFY2(std::abs(d.peakAltitudeEdit->text().toDouble() - 500 / 0.3048) < 0.01,
                     qPrintable(d.peakAltitudeEdit->text()));
            QVERIFY2(std::abs(d.optimalMassEdit->text().toDouble() - 200) < 0.5, qPrintable(d.optimalMassEdit->text()));
            // Nothing to plot after a search without graph data.
            QVERIFY(!d.plotGraphBtn->isEnabled());
            QVERIFY(!f.controller.search());
        });
    }

    void manualSweeps_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QList<double>>("flown");
        QTest::newRow("100 to 190 by 25") << "100" << "190" << "25" << QList<double>{100, 125, 150, 175};
        QTest::newRow("start above end") << "300" << "200" << "25" << QList<double>{300};
        QTest::newRow("start at end") << "200" << "200" << "25" << QList<double>{200};
    }
    // The count is copied while the dialog is still open and is later compared with the number of
    // recorded flights, so the field and the search must agree.
    void manualSweeps()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, step);
        QFETCH(QList<double>, flown);
        OptimalMassFixture f;
        QString count;
        f.run([&](OptimalMassSimulationDialog &d) {
            f.manual(d, start, end, step);
            d.startSimulations->click();
            count = d.simulationCountEdit->text();
            QVERIFY(d.plotGraphBtn->isEnabled());
        });
        compareMasses(f.allFlown(), flown);
        QCOMPARE(count, QString::number(flown.size()));
    }

    // The expected range runs from three quarters of the smaller mass to five quarters of the
    // larger one, in 20 steps. For an optimum of 200 and a current mass of 100 that is 75 to 250,
    // and 175 / 20 = 8.75; for 200 and 300 it is 150 to 375 by 11.25.
    void graphSweepAroundTheOptimum_data()
    {
        QTest::addColumn<double>("peak");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QList<double>>("sweep");
        QTest::newRow("current inside") << 200.0 << "180" << QList<double>{150, 250, 5};
        QTest::newRow("current below") << 200.0 << "100" << QList<double>{75, 250, 8.75};
        QTest::newRow("current above") << 200.0 << "300" << QList<double>{150, 375, 11.25};
        // With both masses at 0 the range has no width and so no usable step; the empty list
        // stands for no sweep at all.
        QTest::newRow("both 0") << 0.0 << "0" << QList<double>();
    }
    void graphSweepAroundTheOptimum()
    {
        QFETCH(double, peak);
        QFETCH(QString, current);
        QFETCH(QList<double>, sweep);
        OptimalMassFixture f;
        f.controller.peakG = peak;
        // The search's result exactly at the peak.
        f.controller.setUpSearch = [peak](ParabolaSearch &search) { search.fixedResultKg = peak / 1000; };
        f.run([&](OptimalMassSimulationDialog &d) {
            d.autoCalcMode->setChecked(true);
            d.optmassGenGraphData->setChecked(true);
            // A current mass typed in is read back at the start.
            d.currentMassEdit->setText(current);
            d.startSimulations->click();
        });
        const QList<QList<double>> sweeps = f.allSweeps();
        if (sweep.isEmpty()) {
            QVERIFY(sweeps.isEmpty());
            QCOMPARE(f.controller.optimalMass(), 0.0);
            return;
        }
        // The sweep need not hit the peak. Starting at 75 by 8.75, its nearest point is 197.5 g,
        // so the final check allows half a step, here 4.375 g, and a trace for rounding.
        QCOMPARE(sweeps.size(), 1);
        compareMasses(sweeps.first(), sweep);
        // The sweep's best point replaces the golden-section result.
        QVERIFY(std::abs(f.controller.optimalMass() - 200) < sweep.at(2) / 2 + 1e-9);
    }

    void statesBeforeDuringAndAfterARun()
    {
        OptimalMassFixture f;
        f.controller.setUpSearch = [&](ParabolaSearch &search) {
            search.afterFlight = [&](int flights) {
                OptimalMassSimulationDialog &d = *f.controller.dialog();
                QVERIFY(!d.startSimulations->isEnabled());
                QVERIFY(d.stopSimulations->isEnabled());
                QVERIFY(d.simulationCountEdit->isVisible());
                QCOMPARE(d.simulationCountEdit->text(), QString::number(flights));
                // click() acts at once, so the stop flag is set while the second flight is still
                // in progress and the sweep ends before 150 g.
                if (flights == 2)
                    d.stopSimulations->click();
            };
        };
        f.run([&](OptimalMassSimulationDialog &d) {
            QCOMPARE(d.optimalMassEdit->text().toDouble(), 0.0);
            QCOMPARE(d.peakAltitudeEdit->text().toDouble(), 0.0);
            QVERIFY(!d.plotGraphBtn->isEnabled());
            QVERIFY(!d.simulationCountEdit->isVisible());
            QVERIFY(!d.simulationCountLabel->isVisible());
            QVERIFY(d.startSimulations->isEnabled());
            QVERIFY(!d.stopSimulations->isEnabled());
            QVERIFY(!d.rgbCoastTime->isVisible());
            f.manual(d, "100", "400", "25");
            d.startSimulations->click();
            QVERIFY(d.startSimulations->isEnabled());
            QVERIFY(!d.simulationCountEdit->isVisible());
            d.grab().save(plotScreenshotPath(QStringLiteral("OptimalMassSimulationDialog")));
        });
        // Stop ends the sweep after the flight in progress.
        compareMasses(f.allFlown(), {100, 125});
        // The best of the two flights made: 125 g reaches 443.75 m, 100 g only 400 m. The true
        // peak at 200 g was not reached.
        QCOMPARE(f.controller.optimalMass(), 125.0);
    }

    // Ticking "Automatically calculate optimal mass" hides the graphing parameters but leaves the
    // buttons where they were, under the pointer; so does the flight count of a run.
    void theButtonsStayWhereTheyAre()
    {
        OptimalMassFixture f;
        QRect startBefore;
        QRect startAfterTick;
        QRect startDuringRun;
        bool groupHidden = false;
        f.controller.setUpSearch = [&](ParabolaSearch &search) {
            search.afterFlight = [&](int) {
                OptimalMassSimulationDialog &d = *f.controller.dialog();
                // Measured in the dialog's own coordinates, so a move of the window does not count
                // as a move of the button.
                startDuringRun = QRect(d.startSimulations->mapTo(&d, QPoint(0, 0)), d.startSimulations->size());
                d.stopSimulations->click();
            };
        };
        f.run([&](OptimalMassSimulationDialog &d) {
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            d.autoCalcMode->setChecked(false);
            // A changed layout takes effect when events are handled; measuring sooner could read
            // the old position.
            QCoreApplication::processEvents();
            startBefore = QRect(d.startSimulations->mapTo(&d, QPoint(0, 0)), d.startSimulations->size());
            QTest::mouseClick(d.autoCalcMode, Qt::LeftButton);
            QCoreApplication::processEvents();
            groupHidden = !d.manualEntryGroup->isVisible();
            startAfterTick = QRect(d.startSimulations->mapTo(&d, QPoint(0, 0)), d.startSimulations->size());
            d.grab().save(plotScreenshotPath(QStringLiteral("OptimalMassSimulationDialog-automatic")));
            QTest::mouseClick(d.autoCalcMode, Qt::LeftButton);
            f.manual(d, "100", "400", "25");
            d.startSimulations->click();
            QTest::mouseClick(d.buttonCancel, Qt::LeftButton);
        });
        // Without this, equal positions would also result if the click had missed the box and
        // nothing had been hidden.
        QVERIFY(groupHidden);
        QCOMPARE(startAfterTick, startBefore);
        QCOMPARE(startDuringRun, startBefore);
    }

    void closingDuringARunWaitsForItsEnd_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("title bar") << 2;
    }
    // The close request comes during the first flight. The dialog must still be visible
    // afterwards, the sweep must go on to its fourth flight, unlike after Stop, and only then may
    // the dialog close.
    void closingDuringARunWaitsForItsEnd()
    {
        QFETCH(int, way);
        OptimalMassFixture f;
        bool openAfterClose = false;
        f.controller.setUpSearch = [&](ParabolaSearch &search) {
            search.afterFlight = [&](int flights) {
                OptimalMassSimulationDialog *d = f.controller.dialog();
                if (flights != 1)
                    return;
                if (way == 0)
                    d->buttonCancel->click();
                else if (way == 1)
                    QTest::keyClick(d, Qt::Key_Escape);
                else
                    d->close();
                QCoreApplication::processEvents();
                openAfterClose = d->isVisible();
            };
        };
        // A QPointer becomes null when its object is deleted, so the check after the run can show
        // that the dialog is gone without touching a dangling pointer.
        QPointer<OptimalMassSimulationDialog> dialog;
        bool closedAfterRun = false;
        f.run([&](OptimalMassSimulationDialog &d) {
            dialog = &d;
            f.manual(d, "100", "190", "25");
            d.startSimulations->click();
            // click() returns only when the sweep has ended, so this is the state directly after
            // the run.
            closedAfterRun = !d.isVisible();
        });
        QVERIFY(openAfterClose);
        QVERIFY(closedAfterRun);
        QVERIFY(!dialog);
        compareMasses(f.allFlown(), {100, 125, 150, 175});
    }

    // An increment that is not more than 0, or that makes a sweep of more than a thousand flights, stays
    // as typed, marked, at Tab, and Start refuses it naming the field: nothing is flown, the dialog stays
    // open with the field shown, and the increment before it is kept (0 became 25 at Tab, and 1e-9 g
    // swept on until Stop). An increment of a thousand flights is swept.
    void anIncrementTheSweepRefusesIsNamed_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named"); // empty: swept
        QTest::addColumn<int>("flights");
        // The first message quotes the typed text alone, the second quotes masses with their unit;
        // the rows fill them in accordingly.
        const QString notMore = QStringLiteral("Mass increment: %1 is not more than 0.");
        const QString tooMany = QStringLiteral("Mass increment: %1 makes a sweep of more than 1000 flights, from %2 to "
                                               "%3; the increment must be %4 or more.");
        // From 0 to 500 g: 500 g / 1000 flights.
        QTest::newRow("0 g") << int(MassUnit::Gram) << "0" << notMore.arg("0") << 0;
        QTest::newRow("-0 g") << int(MassUnit::Gram) << "-0" << notMore.arg("-0") << 0;
        QTest::newRow("-3 g") << int(MassUnit::Gram) << "-3" << notMore.arg("-3") << 0;
        QTest::newRow("0 kg") << int(MassUnit::Kilogram) << "0" << notMore.arg("0") << 0;
        QTest::newRow("1e-9 g") << int(MassUnit::Gram) << "1e-9" << tooMany.arg("1e-9 g", "0 g", "500 g", "0.5 g") << 0;
        // 500 / 0.4 would be 1250 flights.
        QTest::newRow("0.4 g") << int(MassUnit::Gram) << "0.4" << tooMany.arg("0.4 g", "0 g", "500 g", "0.5 g") << 0;
        QTest::newRow("0.0001 kg") << int(MassUnit::Kilogram) << "0.0001"
                                   << tooMany.arg("0.0001 kg", "0 kg", "0.5 kg", "0.0005 kg") << 0;
        // The masses 0, 0.5 and so on up to 499.5 make exactly 1000 flights, the largest sweep
        // accepted.
        QTest::newRow("0.5 g") << int(MassUnit::Gram) << "0.5" << QString() << 1000;
        // The masses 0, 12 and so on up to 492 make 42 flights; 504 is past the end.
        QTest::newRow("12 g") << int(MassUnit::Gram) << "12" << QString() << 42;
    }
    void anIncrementTheSweepRefusesIsNamed()
    {
        QFETCH(int, unit);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        QFETCH(int, flights);
        OptimalMassFixture f;
        f.global.massUnit = unit;
        // A known earlier increment, which the last check expects to find untouched after a
        // refusal.
        f.global.optmassStep_mass = 25;
        // Converts the range of 0 to 500 g into the row's unit, so that 500 g is entered as 0.5
        // for kilograms.
        const double kilo = unit == int(MassUnit::Kilogram) ? 0.001 : 1;
        f.run([&](OptimalMassSimulationDialog &d) {
            // Key presses and the focus check need an active window, so the dialog is activated
            // before anything is typed.
            d.show();
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            f.manual(d, QString::number(0 * kilo), QString::number(500 * kilo), QStringLiteral("25"));
            // Typed and left with Tab.
            typeKeys(d.massIncrementEdit, typed);
            QTest::keyClick(d.massIncrementEdit, Qt::Key_Tab);
            QCOMPARE(d.massIncrementEdit->text(), typed);
            QCOMPARE(isMarkedRefused(d.massIncrementEdit), !named.isEmpty());
            QTest::mouseClick(d.startSimulations, Qt::LeftButton);
            if (named.isEmpty()) {
                QCOMPARE(f.prompts.texts("message"), QStringList());
                return;
            }
            QCOMPARE(f.prompts.texts("message"), QStringList{"Errors detected:\n" + named});
            QVERIFY(d.isVisible());
            QVERIFY(d.massIncrementEdit->hasFocus());
            QVERIFY(isMarkedRefused(d.massIncrementEdit));
            QCOMPARE(d.massIncrementEdit->text(), typed);
            if (QTest::currentDataTag() == QLatin1String("1e-9 g")) {
                QVERIFY(d.grab().save(plotScreenshotPath(QStringLiteral("OptimalMassSimulationDialog-increment-refused"))));
                // Built from the recorded title and text just to take a picture of the message;
                // show() does not block, so the test goes on.
                QMessageBox box(QMessageBox::Critical, f.prompts.titles().last(), f.prompts.texts("message").last());
                box.show();
                QVERIFY(QTest::qWaitForWindowExposed(&box));
                QVERIFY(box.grab().save(plotScreenshotPath(QStringLiteral("OptimalMassSimulationDialog-increment-message"))));
            }
            d.buttonCancel->click();
        });
        QCOMPARE(f.allFlown().size(), flights);
        if (named.isEmpty())
            return;
        QCOMPARE(f.global.optmassStep_mass, 25.0);
    }

    // An increment refused after a run is not kept when the dialog closes: the run's stays.
    void aRefusedIncrementIsNotKept()
    {
        OptimalMassFixture f;
        f.run([&](OptimalMassSimulationDialog &d) {
            f.manual(d, "100", "190", "12");
            d.startSimulations->click();
            OptimalMassFixture::type(d.massIncrementEdit, "0");
            d.startSimulations->click();
            QCOMPARE(f.prompts.texts("message"), QStringList{"Errors detected:\nMass increment: 0 is not more than 0."});
            d.buttonCancel->click();
        });
        // From 100 by 12 the last mass below 190 is 184, the eighth flight. The refused second
        // start must add none.
        QCOMPARE(f.allFlown().size(), 8);
        QCOMPARE(f.global.optmassStep_mass, 12.0);
    }

    // Start refuses a mass that is no number in any field, naming it: nothing is flown and the
    // settings keep their values. A mass typed as a user may type it is swept from.
    void startRefusesTextsThatAreNoNumbers_data() { addDialogTextRows({"optimal-mass search"}); }
    void startRefusesTextsThatAreNoNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(double, number);
        OptimalMassFixture f;
        // One snapshot of the flight count and the three settings, so that a single comparison
        // shows whether a refused start changed something.
        const auto stored = [&f] {
            return QByteArray::number(f.allFlown().size()) + ' ' + QByteArray::number(f.global.optmassStart_mass)
                + ' ' + QByteArray::number(f.global.optmassEnd_mass) + ' '
                + QByteArray::number(f.global.optmassStep_mass);
        };
        int checked = 0;
        f.run([&](OptimalMassSimulationDialog &d) {
            f.manual(d, "100", "190", "25");
            // NaN marks a row whose text is no number. It needs qIsNaN, since NaN does not compare
            // equal even to itself.
            if (qIsNaN(number)) {
                checkEveryNumberFieldRefuses({&d, d.startSimulations, stored, d.startingMassEdit}, typed, f.prompts,
                                             checked);
            } else {
                typeKeys(d.startingMassEdit, typed);
                QTest::mouseClick(d.startSimulations, Qt::LeftButton);
                QVERIFY2(f.prompts.texts("message").isEmpty(), qPrintable(f.prompts.texts("message").join(" | ")));
            }
            d.buttonCancel->click();
        });
        if (qIsNaN(number)) {
            // Guards against a pass in which hardly a field was tried: the start, end and
            // increment fields alone make three.
            QVERIFY2(checked >= 3, qPrintable(QString::number(checked)));
            QVERIFY(f.allFlown().isEmpty());
            return;
        }
        QCOMPARE(f.allSweeps().size(), 1);
        compareMasses(f.allSweeps().first(), {number, 190, 25});
    }

    // Cancel has to undo even what was written while the dialog was open: the box changes the
    // setting at once, yet the old value is back after closing.
    void cancelWithoutARunKeepsTheSettings()
    {
        OptimalMassFixture f;
        f.global.optmassAutoCalc = false;
        f.global.optmassStart_mass = 40;
        f.run([&](OptimalMassSimulationDialog &d) {
            d.autoCalcMode->setChecked(true);
            QVERIFY(f.global.optmassAutoCalc); // the box writes at once
            d.optmassGenGraphData->setChecked(true);
            d.buttonCancel->click();
        });
        QVERIFY(!f.global.optmassAutoCalc);
        QVERIFY(!f.global.optmassGenGraphData);
        QCOMPARE(f.global.optmassStart_mass, 40.0);
    }

    // The counterpart of the test above: once a run has started, Cancel only closes the dialog and
    // the masses typed for the run stay.
    void aStartedRunKeepsItsSettings()
    {
        OptimalMassFixture f;
        f.run([&](OptimalMassSimulationDialog &d) {
            f.manual(d, "100", "190", "25");
            d.startSimulations->click();
            d.buttonCancel->click();
        });
        QCOMPARE(f.global.optmassStart_mass, 100.0);
        QCOMPARE(f.global.optmassEnd_mass, 190.0);
    }

    // From 0 to 500 g by 25 g the sweep flies 0 to 475 g, which is 20 flights. No dialog is
    // needed, so the plain fixture is enough.
    void newSettingsSweepTwentyFlights()
    {
        PlotFixture f;
        QCOMPARE(f.global.optmassEnd_mass, 500.0);
        QCOMPARE(f.global.optmassStep_mass, 25.0);
    }

    // The design's and the simulation's names are shown in the plot's title as written, whatever markup
    // they begin with.
    void theNamesAreShownAsWritten_data() { plottexts::addNameRows(); }
    void theNamesAreShownAsWritten()
    {
        QFETCH(QString, name);
        OptimalMassFixture f;
        f.rocket.setName(name);
        f.simulation.setSimulationName(name);
        // The sweep's samples, which the search's flights would write.
        const QString samples = f.folder.path() + QStringLiteral("/sweep.tmp");
        QVERIFY(samplefile::writeNumberedFile(samples, 4, 4));
        // ParabolaSearch writes no samples, so its output names are pointed at the prepared file
        // for the plot window to read.
        f.controller.setUpSearch = [&](ParabolaSearch &search) {
            search.outputFiles().nominalSamples.setNames(samples, f.folder.path() + QStringLiteral("/sweep.txt"));
        };
        markuptexts::watchedPictureOpened();
        bool plotted = false;
        f.run([&](OptimalMassSimulationDialog &d) {
            f.manual(d, "100", "190", "25");
            d.startSimulations->click();
            // This second driver must exist before the plot button is clicked, because that click
            // does not return until the plot window has been closed.
            ModalDriver window([&](QDialog &dialog) {
                auto &plotWindow = static_cast<OptimalMassSimulationPlotDialog &>(dialog);
                plotted = true;
                plottexts::checkShownAsWritten(plotWindow, *plotWindow.qwtPlot, name + " ( " + name + " )",
                                               plottexts::screenshotName("OptimalMassSimulationPlotDialog-name"));
                plotWindow.buttonOk->click();
            });
            d.plotGraphBtn->click();
        });
        // The checks inside the driver would be skipped silently if no plot window opened; the
        // flag turns that into a failure.
        QVERIFY(plotted);
    }
};

// Q_OBJECT in a .cpp file needs its generated moc code included after the class, hence the include
// that follows.
ORVEX_TEST(TestOptimalMassSimulationController)
#include "tst_OptimalMassSimulationController.moc"
