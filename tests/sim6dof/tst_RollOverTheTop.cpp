#include "common/TestMain.h"
#include "tests/sim6dof/DesignFlight.h"
#include "tests/sim6dof/RollRecorder.h"

#include <QTest>

#include <cmath>

using namespace designflight;

// Canted fins spin a rocket up on its motor; over the top of its arc the air that damps the spin
// comes back within a fraction of a second, tail first. The roll rate the adaptive step writes at
// each of its samples, before, over and after the top, is the one the same flight has at 10,000
// steps a second.
namespace {

struct RollFlight
{
    int result = -1;
    QString resultText;
    double timeToApogeeS = 0;
    QVector<RollRecorder::Roll> rolls;
};

// The design on OX-D6 (delay 5 s) with its fins canted, a 600 mm canopy, still air at sea level,
// every step sampled until the canopy opens; 0 samples a second: the adaptive step.
RollFlight flyCanted(const QString &design, double cantDeg, double samplesPerSecond)
{
    RollFlight flown;
    DesignFlight flight(design, {{"Motor mount", "OX-D6", 5}});
    if (!flight.loaded)
        return flown;
    flyOwnAerodynamicsAtSeaLevel(flight, cantDeg, 600);
    SimulationDefinition &d = flight.simulation->definition();
    d.windTable.speedMs[0] = 0;
    d.outputAtMaxRes = true;
    d.calculationFlags |= FlightCalculation::EndAtSustainerDeployment;
    setSamplesPerSecond(d, samplesPerSecond);
    auto owned = std::make_unique<RollRecorder>();
    RollRecorder &recorder = *owned;
    flight.engine->setRecorder(std::move(owned));
    flown.result = flight.run();
    flown.resultText = flight.resultText(flown.result);
    flown.timeToApogeeS = flight.simulation->timeToApogee();
    flown.rolls = recorder.rolls;
    return flown;
}

// The roll of a flight sampled at every step, between its samples on a straight line.
double rollAt(const QVector<RollRecorder::Roll> &fine, double timeS)
{
    for (int i = 1; i < fine.size(); ++i) {
        if (fine[i].timeS >= timeS) {
            const double f = (timeS - fine[i - 1].timeS) / (fine[i].timeS - fine[i - 1].timeS);
            return fine[i - 1].rollDegS + f * (fine[i].rollDegS - fine[i - 1].rollDegS);
        }
    }
    return fine.isEmpty() ? 0 : fine.last().rollDegS;
}

} // namespace

class TestRollOverTheTop : public QObject
{
    Q_OBJECT

private slots:
    void theAdaptiveStepWritesTheRollOfTheFinestStep_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<double>("cantDeg");
        QTest::newRow("82 g rocket, fins canted 1 degree") << "single_stage_three_fins.rkt" << 1.0;
        QTest::newRow("starter, fins canted 45 degrees") << exampleDesign("starter_single_stage.rkt") << 45.0;
    }

    // Every sample within 1 % (or 1 deg/s) of the roll at 10,000 steps a second.
    void theAdaptiveStepWritesTheRollOfTheFinestStep()
    {
        QFETCH(QString, design);
        QFETCH(double, cantDeg);
        const RollFlight finest = flyCanted(design, cantDeg, 10000);
        QVERIFY2(finest.result == 0, qPrintable(finest.resultText));
        const RollFlight adaptive = flyCanted(design, cantDeg, 0);
        QVERIFY2(adaptive.result == 0, qPrintable(adaptive.resultText));
        QVERIFY(finest.timeToApogeeS > 4);
        QVERIFY(std::fabs(adaptive.timeToApogeeS - finest.timeToApogeeS) < 0.01);
        int afterTheTop = 0;
        double largestDegS = 0;
        for (const RollRecorder::Roll &sample : adaptive.rolls) {
            const double expectedDegS = rollAt(finest.rolls, sample.timeS);
            largestDegS = std::max(largestDegS, std::fabs(expectedDegS));
            afterTheTop += sample.timeS > finest.timeToApogeeS + 0.05 ? 1 : 0;
            QVERIFY2(std::fabs(sample.rollDegS - expectedDegS) <= std::max(0.01 * std::fabs(expectedDegS), 1.0),
                     qPrintable(QStringLiteral("%1 deg/s at %2 s, %3 deg/s at 10,000/s (the top at %4 s)")
                                    .arg(sample.rollDegS)
                                    .arg(sample.timeS)
                                    .arg(expectedDegS)
                                    .arg(finest.timeToApogeeS)));
        }
        // The fins spun it, and the flight went on past its top before the canopy opened.
        QVERIFY(largestDegS > 500);
        QVERIFY2(afterTheTop >= 2, qPrintable(QString::number(afterTheTop)));
    }
};

ORVEX_TEST(TestRollOverTheTop)
#include "tst_RollOverTheTop.moc"
