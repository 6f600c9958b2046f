#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "tests/sim6dof/FlightFixtures.h"

#include <QTest>

#include <cmath>

using namespace flightfixture;

namespace {

// The bottom stage's motor fails and the stack separates on the pad 2 s into the flight; the middle
// stage flies its motor D for 2 s and separates as it burns out; the sustainer then burns its own.
// The spent middle stage opens its canopy 1 s after its separation.
constexpr double kPadSeparationS = 2;
constexpr double kMiddleBurnS = 2;
constexpr double kMiddleCanopyS = 1;

FlightBinding threeStagesOnAFailedBooster(const ThrustCurve &curve, double stepS)
{
    FlightBinding binding = stillDayBinding();
    binding.settings.sampleIntervalS = stepS;
    binding.settings.outputAtMaxRes = true;
    binding.settings.calculationFlags = FlightCalculation::RecordSamples;
    binding.bodies[0] = pointMassBody(0.35, 0.5, nullptr, motorD(), 0);
    setTrigger(binding.bodies[0].stagingTrigger, "I++", ">  ", kPadSeparationS);
    binding.bodies[1] = pointMassBody(0.18, 0.5, &curve, motorD(), 1);
    setTrigger(binding.bodies[1].stagingTrigger, "I++", ">  ", kMiddleBurnS);
    addApogeeParachute(binding.bodies[1], 0, 0.3, 7);
    setTrigger(binding.bodies[1].recoveryDevices[0].trigger, "S++", ">  ", kMiddleCanopyS);
    binding.bodies[2] = pointMassBody(0.09, 0.5, &curve, motorD(), kSustainerStage);
    binding.bodyCount = 3;
    return binding;
}

} // namespace

class TestEventOnAStep : public QObject
{
    Q_OBJECT

private slots:
    void aSeparationDueOnAStepsTimeHappensAtThatStep_data()
    {
        QTest::addColumn<double>("samplesPerSecond");
        // Steps of a power of two sum to whole seconds exactly, others within the clock's rounding.
        for (const double rate : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 3.0, 5.0, 10.0, 20.0, 50.0, 100.0})
            QTest::addRow("%g samples/s", rate) << rate;
        QTest::newRow("adaptive step") << 0.0;
    }

    // Both separations and the canopy's opening fall on the times of the fixed steps: each happens at
    // the step that meets it, so the sustainer burns out 2 + 2 + 2 s into the flight at every step,
    // and the middle stage's canopy opens 1 s after that stage separated.
    void aSeparationDueOnAStepsTimeHappensAtThatStep()
    {
        QFETCH(double, samplesPerSecond);
        const ThrustCurve curve = motorD().curve();
        Flight flight(threeStagesOnAFailedBooster(curve, samplesPerSecond > 0 ? 1 / samplesPerSecond : 0));
        QCOMPARE(flight.engine.run(1), 0);
        // The pad separation takes the step that meets its moment, not one more a hair past it.
        QStringList nearTheMoment;
        for (const Step &step : qAsConst(flight.recorder->steps))
            if (std::fabs(step.timeS - kPadSeparationS) < 1e-6)
                nearTheMoment << QString::number(step.timeS, 'g', 17);
        QVERIFY2(nearTheMoment.size() == 1, qPrintable(nearTheMoment.join(QStringLiteral(", "))));
        const CSimulation &s = flight.simulation;
        QVERIFY(s.haveFinalBurnout());
        QVERIFY_ABSOLUTE(s.timeToBurnout(), kPadSeparationS + kMiddleBurnS + motorD().burnTimeS(), 1e-6);
        QVERIFY(s.offLaunchGuide());
        QVERIFY(s.timeToFreeFlight() > kPadSeparationS && s.timeToFreeFlight() < kPadSeparationS + 0.5);
        // The only canopy of the flight.
        QVERIFY_ABSOLUTE(s.timeToEject(), kPadSeparationS + kMiddleBurnS + kMiddleCanopyS, 1e-6);
    }
};

ORVEX_TEST(TestEventOnAStep)
#include "tst_EventOnAStep.moc"
