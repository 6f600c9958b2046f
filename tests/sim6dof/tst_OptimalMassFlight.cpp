#include "common/TestMain.h"
#include "simulation/OptimalMassSimulation.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QTest>

#include <cmath>

using namespace designflight;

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
        // A fixed step of 1 ms: with the adaptive step the apogee in the breeze jumps by several per
        // cent between neighbouring masses, more than any search can resolve.
        flight.simulation->definition().calcResolution = false;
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

        // The sweep over the same range as the search's bracket, in 120 steps.
        OptimalMassSimulation sweep(*flight.simulation);
        const double stepKg = 3 * startKg / 120;
        QCOMPARE(sweep.runMassSweep(context(sweep), 0, 3 * startKg + stepKg / 2, stepKg), 0);
        QCOMPARE(sweep.count(), 121);
        const double best = sweep.bestAltitude();
        QVERIFY2(best > 50, qPrintable(QString::number(best)));
        QVERIFY2(std::fabs(search.bestAltitude() - best) <= kTolerance * best,
                 qPrintable(QStringLiteral("search %1 m at %2 kg, sweep %3 m at %4 kg")
                                .arg(search.bestAltitude())
                                .arg(search.bestMass())
                                .arg(best)
                                .arg(sweep.bestMass())));

        // The apogee given with the mass found is that mass's own.
        OptimalMassSimulation again(*flight.simulation);
        QCOMPARE(again.runMassSweep(context(again), search.bestMass(), search.bestMass(), stepKg), 0);
        QCOMPARE(again.bestAltitude(), search.bestAltitude());
    }
};

ORVEX_TEST(TestOptimalMassFlight)
#include "tst_OptimalMassFlight.moc"
