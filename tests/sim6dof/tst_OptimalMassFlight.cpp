#include "common/TestMain.h"
#include "sim6dof/FlightOutputRecorder.h"
#include "sim6dof/RegisterFlightEngine.h"
#include "sim6dof/ox6dof_Controller.h"
#include "simulation/OptimalMassSimulation.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cmath>

using namespace designflight;

namespace {

// The engine flying every flight on the caller's thread, whatever its caller asks.
class EngineOnThisThread : public ox6dof_Controller
{
public:
    void setEventsFlowWhileFlying(bool) override {}
};

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each search flown in its own simulation of the reference design with the adaptive step.
struct SearchFlight
{
    SearchFlight()
        : flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}})
    {
        flight.defaults.settings.optmassTolerance = 0.001;
    }
    int run(OptimalMassSimulation &search)
    {
        return search.run({&search, &flight.document.rocket(), flight.design.engineDatabase()});
    }
    DesignFlight flight;
};

} // namespace

class TestOptimalMassFlight : public QObject
{
    Q_OBJECT
private slots:
    void theSearchFindsTheApogeeOfAFineSweep()
    {
        DesignFlight flight(QStringLiteral("single_stage_three_fins.rkt"), {{"Motor mount", "OX-D6", 5}});
        QVERIFY(flight.loaded);
        constexpr double kTolerance = 0.001;
        flight.defaults.settings.optmassTolerance = kTolerance;
        // A fixed step of 2.5 ms: with the adaptive step the apogee in the breeze jumps by several per
        // cent between neighbouring masses, more than any search can resolve. The fixed step's apogees
        // lie within a millimetre of those of a 1 ms step, at less than half the cost.
        flight.simulation->definition().calcResolution = false;
        flight.simulation->definition().samplesPerSecond = 400;
        const auto context = [&flight](CSimulation &simulation) {
            return SimulationRunContext{&simulation, &flight.document.rocket(), flight.design.engineDatabase()};
        };

        OptimalMassSimulation search(*flight.simulation);
        QCOMPARE(search.run(context(search)), 0);
        const double startKg = search.startMass();
        QVERIFY(startKg > 0);
        QVERIFY(search.count() > 5);
        // This design flies highest with a sustainer lighter than its own, but not with none.
        QVERIFY(search.bestMass() > 0 && search.bestMass() < startKg);

        // The sweep over the same range as the search's bracket in steps of a 120th of it: over the
        // whole range in steps four times as long, then in the fine steps between the neighbours of
        // the best coarse mass. The apogee has one peak over the range, so the best of all 121 fine
        // steps lies between those neighbours.
        const double stepKg = 3 * startKg / 120;
        OptimalMassSimulation coarse(*flight.simulation);
        QCOMPARE(coarse.runMassSweep(context(coarse), 0, 3 * startKg + 2 * stepKg, 4 * stepKg), 0);
        QCOMPARE(coarse.count(), 31);
        OptimalMassSimulation fine(*flight.simulation);
        const double coarseBestKg = coarse.bestMass();
        QCOMPARE(fine.runMassSweep(context(fine), coarseBestKg - 3 * stepKg, coarseBestKg + 3.5 * stepKg, stepKg), 0);
        const bool fineBest = fine.bestAltitude() > coarse.bestAltitude();
        const double best = fineBest ? fine.bestAltitude() : coarse.bestAltitude();
        QVERIFY2(best > 50, qPrintable(QString::number(best)));
        QVERIFY2(std::fabs(search.bestAltitude() - best) <= kTolerance * best,
                 qPrintable(QStringLiteral("search %1 m at %2 kg, sweep %3 m at %4 kg")
                                .arg(search.bestAltitude())
                                .arg(search.bestMass())
                                .arg(best)
                                .arg(fineBest ? fine.bestMass() : coarseBestKg)));

        // The apogee given with the mass found is that mass's own.
        OptimalMassSimulation again(*flight.simulation);
        QCOMPARE(again.runMassSweep(context(again), search.bestMass(), search.bestMass(), stepKg), 0);
        QCOMPARE(again.bestAltitude(), search.bestAltitude());
    }

    // Each flight of the search flies on a worker while this thread's events flow: a timer of this
    // thread fires while the search goes on and sees its flight count grow, the engine's signals
    // come from another thread, and the results and file equal those of the same search flown
    // wholly on this thread. A stop from this thread's event loop cuts the flight in the air short
    // and ends the search with fewer flights, each of them recorded.
    void theSearchFliesOnAWorkerAsOnThisThreadAndStops()
    {
        SearchFlight setUp;
        QVERIFY(setUp.flight.loaded);

        CFlightEngine::setFactory([] {
            auto *engine = new EngineOnThisThread;
            engine->setRecorder(std::make_unique<FlightOutputRecorder>());
            return engine;
        });
        OptimalMassSimulation direct(*setUp.flight.simulation);
        int directTicks = 0;
        QTimer directTicker;
        QObject::connect(&directTicker, &QTimer::timeout, [&] { ++directTicks; });
        directTicker.start(0);
        QCOMPARE(setUp.run(direct), 0);
        directTicker.stop();
        registerFlightEngine();
        QCOMPARE(directTicks, 0);
        QVERIFY(direct.count() > 5);

        OptimalMassSimulation search(*setUp.flight.simulation);
        QThread *const here = QThread::currentThread();
        int signalledElsewhere = 0;
        QObject::connect(search.ensureSixDofController(), &CFlightEngine::simProgress, &search,
                         [&](int) { signalledElsewhere += QThread::currentThread() != here; }, Qt::DirectConnection);
        int ticksWhileRunning = 0;
        int largestCountSeen = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            ticksWhileRunning += search.isRunning();
            largestCountSeen = std::max(largestCountSeen, search.count());
        });
        ticker.start(0);
        QCOMPARE(setUp.run(search), 0);
        ticker.stop();
        QVERIFY(ticksWhileRunning > 0);
        QVERIFY(largestCountSeen > 0 && largestCountSeen < search.count());
        QVERIFY(signalledElsewhere >= search.count());
        QCOMPARE(search.count(), direct.count());
        QCOMPARE(search.bestMass(), direct.bestMass());
        QCOMPARE(search.bestAltitude(), direct.bestAltitude());
        const QByteArray results = fileBytes(search.outputFiles().nominalSamples.fileName());
        QVERIFY(!results.isEmpty());
        QCOMPARE(results, fileBytes(direct.outputFiles().nominalSamples.fileName()));

        OptimalMassSimulation stopped(*setUp.flight.simulation);
        int countAtStop = -1;
        QTimer stopper;
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (countAtStop < 0 && stopped.count() >= 3) {
                countAtStop = stopped.count();
                stopped.stopSearch();
            }
        });
        stopper.start(0);
        QCOMPARE(setUp.run(stopped), 0);
        stopper.stop();
        QVERIFY(!stopped.isRunning());
        QCOMPARE(stopped.count(), countAtStop);
        QVERIFY(stopped.count() < search.count());
        QVERIFY(stopped.bestAltitude() > 0 && stopped.bestAltitude() <= search.bestAltitude());
        // The records of the whole flights, and they are the first of the full search's.
        const QByteArray stoppedResults = fileBytes(stopped.outputFiles().nominalSamples.fileName());
        constexpr int kRecordBytes = 68 * 8;
        QCOMPARE(stoppedResults.size(), 4 + countAtStop * kRecordBytes);
        QCOMPARE(stoppedResults.mid(4), results.mid(4, countAtStop * kRecordBytes));
    }
};

ORVEX_TEST(TestOptimalMassFlight)
#include "tst_OptimalMassFlight.moc"
