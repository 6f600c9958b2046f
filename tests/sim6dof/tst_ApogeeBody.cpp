#include "common/NumericCheck.h"
#include "common/SampleFileBytes.h"
#include "common/TestMain.h"
#include "foundation/QzanRandom.h"
#include "sim6dof/FlightOutputRecorder.h"
#include "tests/sim6dof/DesignFlight.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace designflight;

// The flight's apogee is the top of the body that carries the sustainer: the stack until the
// sustainer leaves it, the sustainer after. In every stage layout the time to apogee is the time of
// that body's highest sample, the optimal delay runs from the sustainer's burnout to it, and each
// run's landing-site record holds both the time and the height of that top.
namespace {

// A motor of 2 N for 0.1 s: it lights a stage that separates but cannot lift it higher.
MotorCurve puff()
{
    return {{0.05, 0.1}, {2.0, 0.0}, 0.0005};
}

// The output every simulation's engine writes, and the rocket's sample at every step.
class RocketRecorder : public FlightOutputRecorder
{
public:
    explicit RocketRecorder(QzanRandom &random)
        : FlightOutputRecorder(random)
    {
    }
    int writeSamples(ox6dof_Controller &engine, const LaunchConditions &conditions, bool final, bool drop) override
    {
        Step step;
        if (!drop && rocketStep(engine, conditions, step))
            steps.append(step);
        return FlightOutputRecorder::writeSamples(engine, conditions, final, drop);
    }

    QVector<Step> steps;
};

// The rocket's highest sample of the nominal flight.
Step highestSample(const QVector<Step> &steps)
{
    Step top{};
    top.altitudeM = -1e9;
    for (const Step &step : steps)
        if (step.runIndex == 0 && step.altitudeM > top.altitudeM)
            top = step;
    return top;
}

enum class Staging { InTheClimb, Never, AfterTheTop };

// Each lower body is the stack above it too: longer, its centre of gravity further back.
void stackBodies(FlightBinding &binding)
{
    for (int i = 0; i < binding.bodyCount; ++i) {
        FlightBody &body = binding.bodies[i].body;
        body.bodyLengthCal = 10 * (binding.bodyCount - i) + 5;
        body.cgTable.clear();
        body.cgTable.appendPoint(0, body.bodyLengthCal / 2);
    }
}

// The hand-bound layouts, flown straight up in still air: the stack lifted by motor E, a middle stage
// on motor E and the sustainer on motor D; on the puff both, when they separate after the stack's
// top, so that they cannot climb above it.
struct Layout
{
    int stages = 1;
    Staging staging = Staging::InTheClimb;
    double airStartS = 0; // the sustainer's ignition after its separation
};

struct LayoutFlight
{
    explicit LayoutFlight(const Layout &layout)
        : random(7)
    {
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = 0; // the adaptive step
        binding.settings.outputAtMaxRes = true;
        binding.settings.calculationFlags = FlightCalculation::RecordSamples;
        const bool afterTop = layout.staging == Staging::AfterTheTop;
        const MotorCurve upperMotor = afterTop ? puff() : motorD();
        const MotorCurve middleMotor = afterTop ? puff() : motorE();
        sustainerCurve = upperMotor.curve();
        middleCurve = middleMotor.curve();
        StageBody *bodies = binding.bodies;
        int k = 0;
        if (layout.stages == 3) {
            bodies[k] = pointMassBody(liftOffMassKg(3), kCd, &boosterCurve, motorE(), 0);
            stagingAt(bodies[k++], afterTop ? kThreeStackSeparationAfterTopS : kSeparationS, layout.staging);
            bodies[k] = pointMassBody(kTwoStackKg, kCd, &middleCurve, middleMotor, 1);
            stagingAt(bodies[k++], (afterTop ? kThreeStackSeparationAfterTopS : kSeparationS) + kMiddleBurnS,
                      layout.staging);
        } else if (layout.stages == 2) {
            bodies[k] = pointMassBody(liftOffMassKg(2), kCd, &boosterCurve, motorE(), 1);
            stagingAt(bodies[k++], afterTop ? kTwoStackSeparationAfterTopS : kSeparationS, layout.staging);
        }
        bodies[k] = pointMassBody(layout.stages == 1 ? liftOffMassKg(1) : kSustainerKg, kCd,
                                  layout.stages == 1 ? &boosterCurve : &sustainerCurve,
                                  layout.stages == 1 ? motorE() : upperMotor, kSustainerStage);
        bodies[k].body.motors[0].ignitionDelayS = layout.airStartS;
        bodies[k].burnTimeS += layout.airStartS;
        binding.bodyCount = k + 1;
        stackBodies(binding);
        // One perturbed run without any spread: its site record is the nominal one's.
        simulation.definition().nsims = 1;
        simulation.outputFiles().buildNames(folder.path() + QLatin1Char('/'), QStringLiteral("Layout.rkt"),
                                            QStringLiteral("{t}"), false);
        recorder = new RocketRecorder(random);
        engine.setRecorder(std::unique_ptr<RocketRecorder>(recorder));
        engine.bind(&simulation, binding);
    }

    static void stagingAt(StageBody &stage, double timeS, Staging staging)
    {
        if (staging == Staging::Never)
            setTrigger(stage.stagingTrigger, "-++", "   ", 0);
        else
            setTrigger(stage.stagingTrigger, "T++", ">  ", timeS);
    }

    static double liftOffMassKg(int stages)
    {
        return stages == 3 ? kThreeStackKg : stages == 2 ? kTwoStackKg : kOneStageKg;
    }

    static constexpr double kCd = 0.5;
    static constexpr double kOneStageKg = 0.116;
    static constexpr double kThreeStackKg = 0.35;
    static constexpr double kTwoStackKg = 0.2;
    static constexpr double kSustainerKg = 0.09;
    static constexpr double kSeparationS = 1.8; // just after motor E has burnt
    static constexpr double kMiddleBurnS = 1.8;
    static constexpr double kTwoStackSeparationAfterTopS = 12;
    static constexpr double kThreeStackSeparationAfterTopS = 8;

    QTemporaryDir folder;
    QzanRandom random;
    const ThrustCurve boosterCurve = motorE().curve();
    ThrustCurve middleCurve;
    ThrustCurve sustainerCurve;
    CSimulation simulation;
    ox6dof_Controller engine;
    RocketRecorder *recorder = nullptr; // owned by the engine
};

// The samples of a sample file: the time and the altitude above the landing site of each record.
QVector<Step> fileSteps(const QString &fileName)
{
    const samplefile::Contents contents = samplefile::readFile(fileName);
    constexpr int timeSlot = 0;
    constexpr int aboveGroundSlot = 6;
    QVector<Step> steps;
    for (int i = 0; i < contents.count; ++i) {
        Step step{};
        step.timeS = contents.records[size_t(i)][timeSlot];
        step.altitudeM = contents.records[size_t(i)][aboveGroundSlot];
        steps.append(step);
    }
    return steps;
}

// A canopy in the booster of the shipped two-stage design.
void addBoosterCanopy(CRocket &rocket)
{
    CBodyTube *booster = tubeNamed(rocket.stage2Parts(), QStringLiteral("Booster tube"));
    if (!booster)
        return;
    auto *canopy = static_cast<CParachute *>(rocket.createPart(PartType::Parachute, true));
    canopy->setName(QStringLiteral("Booster canopy"));
    booster->attachedParts().append(canopy);
    rocket.assignSerialNumbers(canopy);
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
}

const CEngine *motorNamed(const DesignFlight &flight, const char *code)
{
    for (const CEngine *motor : flight.design.engineDatabase()->engines())
        if (motor->code() == QLatin1String(code))
            return motor;
    return nullptr;
}

} // namespace

class TestApogeeBody : public QObject
{
    Q_OBJECT

    // The simulation's apogee is the rocket's highest sample, the optimal delay runs to it from the
    // sustainer's burnout (burnoutS, or none), and each run's site record holds the same top.
    static void verifyApogee(const CSimulation &s, const QVector<Step> &steps, const QString &siteFile, int runs,
                             double burnoutS)
    {
        const Step top = highestSample(steps);
        const QString told = QStringLiteral("top of %1 m at %2 s; %3 m at %4 s told")
                                 .arg(top.altitudeM, 0, 'f', 4)
                                 .arg(top.timeS, 0, 'f', 9)
                                 .arg(s.altitudeAtApogee(), 0, 'f', 4)
                                 .arg(s.timeToApogee(), 0, 'f', 9);
        QVERIFY2(s.reachedApogee(), qPrintable(told));
        QVERIFY2(std::fabs(s.timeToApogee() - top.timeS) < 1e-6, qPrintable(told));
        QVERIFY2(std::fabs(s.altitudeAtApogee() - top.altitudeM) < 1e-6 * top.altitudeM, qPrintable(told));
        QVERIFY(s.weatherCocking() != 0);
        QCOMPARE(s.haveFinalBurnout(), burnoutS >= 0);
        if (burnoutS >= 0)
            QVERIFY_ABSOLUTE(s.timeToBurnout(), burnoutS, 1e-6);
        QVERIFY_ABSOLUTE(s.optimalDelay(), std::fabs(top.timeS - std::max(burnoutS, 0.0)), 1e-6);

        const QVector<QStringList> site = databaseLines(siteFile);
        QCOMPARE(site.size(), runs + 1);
        for (int run = 1; run <= runs; ++run) {
            const QString record = site[run].join(QLatin1Char(','));
            QVERIFY2(std::fabs(site[run][0].toDouble() - top.altitudeM) < 1e-6 * top.altitudeM, qPrintable(record));
            QVERIFY2(std::fabs(site[run][1].toDouble() - top.timeS) < 1e-6, qPrintable(record));
        }
    }

private slots:
    void theApogeeIsThatOfTheBodyCarryingTheSustainer_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<int>("staging");
        QTest::addColumn<double>("airStartS");
        const int climb = int(Staging::InTheClimb);
        const int never = int(Staging::Never);
        const int afterTop = int(Staging::AfterTheTop);
        QTest::newRow("one stage") << 1 << climb << 0.0;
        QTest::newRow("two stages separating in the climb") << 2 << climb << 0.0;
        QTest::newRow("two stages never separating") << 2 << never << 0.0;
        QTest::newRow("two stages separating after the stack's top") << 2 << afterTop << 0.0;
        QTest::newRow("three stages separating in the climb") << 3 << climb << 0.0;
        QTest::newRow("three stages never separating") << 3 << never << 0.0;
        QTest::newRow("three stages separating after the stack's top") << 3 << afterTop << 0.0;
        // The sustainer tops out, falls, lights and climbs higher.
        QTest::newRow("an air start that climbs higher") << 2 << climb << 9.0;
        QTest::newRow("an air start above two stages") << 3 << climb << 9.0;
    }
    void theApogeeIsThatOfTheBodyCarryingTheSustainer()
    {
        QFETCH(int, stages);
        QFETCH(int, staging);
        QFETCH(double, airStartS);
        const Layout layout{stages, Staging(staging), airStartS};
        LayoutFlight flight(layout);
        QCOMPARE(flight.engine.run(2), 0);
        const CSimulation &s = flight.simulation;

        // The sustainer burns out once its motor, lit at the last separation (or the launch) and
        // after its air-start delay, has burnt.
        double burnoutS = -1;
        if (stages == 1)
            burnoutS = motorE().burnTimeS();
        else if (layout.staging != Staging::Never) {
            const double lastSeparationS =
                layout.staging == Staging::AfterTheTop
                    ? (stages == 3 ? LayoutFlight::kThreeStackSeparationAfterTopS + LayoutFlight::kMiddleBurnS
                                   : LayoutFlight::kTwoStackSeparationAfterTopS)
                    : LayoutFlight::kSeparationS + (stages == 3 ? LayoutFlight::kMiddleBurnS : 0);
            burnoutS = lastSeparationS + airStartS
                       + (layout.staging == Staging::AfterTheTop ? puff() : motorD()).burnTimeS();
        }
        verifyApogee(s, flight.recorder->steps, flight.simulation.outputFiles().splashSite.fileName(), 2, burnoutS);
        if (QTest::currentTestFailed())
            return;
        // Straight up in still air: the top lies over the site.
        QCOMPARE(s.weatherCocking(), 1);

        // Where the stack tops out before any separation, its top is that of a point mass on motor E.
        if (stages == 1 || layout.staging != Staging::InTheClimb) {
            const Top stack = straightUpTop(motorE(), LayoutFlight::liftOffMassKg(stages), LayoutFlight::kCd);
            // The guide's weight is the standard one, a thousandth more than the attraction there.
            QVERIFY_ABSOLUTE(s.timeToApogee(), stack.timeS, 0.001);
            QVERIFY_RELATIVE(s.altitudeAtApogee(), stack.heightM, 5e-4);
        }
    }

    // The shipped two-stage design whose stages never separate tops out as one stack; a pod released
    // in the climb tops out on its own, and its parent too.
    void theApogeeOfADesignIsThatOfTheBodyCarryingTheSustainer_data()
    {
        QTest::addColumn<bool>("pod");
        QTest::newRow("the shipped two-stage design, never separating") << false;
        QTest::newRow("a pod released in the climb") << true;
    }
    void theApogeeOfADesignIsThatOfTheBodyCarryingTheSustainer()
    {
        QFETCH(bool, pod);
        const QList<MountLoadout> loadouts =
            pod ? QList<MountLoadout>{{"Motor mount", "OX-D6", 5}, {"Pod tube", "OX-C5", 3}}
                : QList<MountLoadout>{{"Booster mount", "OX-D6", 0}, {"Sustainer mount", "OX-C5", 5}};
        QzanRandom random(3);
        DesignFlight flight(pod ? QStringLiteral("single_stage_three_fins.rkt") : exampleDesign("two_stage.rkt"),
                            loadouts, pod ? std::function<void(CRocket &)>(addPod) : nullptr);
        QVERIFY(flight.loaded);
        auto *recorder = new RocketRecorder(random);
        flight.engine->setRecorder(std::unique_ptr<RocketRecorder>(recorder));
        CSimulation &s = *flight.simulation;
        s.definition().outputAtMaxRes = true;
        // A pod flies with the application's default definition: it samples every step too.
        flight.defaults.defaultLaunchDefinition().outputAtMaxRes = true;
        if (!pod) {
            for (CSimulationEvent *staging : {&s.booster1Staging(), &s.booster2Staging()}) {
                staging->clearTests();
                staging->setTestType(0, EventTest::NeverDeploy);
            }
        }
        QCOMPARE(flight.run(), 0);
        const CEngine *main = motorNamed(flight, "OX-D6");
        QVERIFY(main);
        // The stack's sustainer never lights.
        verifyApogee(s, recorder->steps, s.outputFiles().splashSite.fileName(), 1, pod ? main->burnTime() : -1);
        if (!pod || QTest::currentTestFailed())
            return;

        QCOMPARE(s.podSimulations().size(), size_t(1));
        CSimulation &podSimulation = *s.podSimulations().front();
        const QVector<Step> parent = fileSteps(s.outputFiles().nominalSamples.fileName());
        const QVector<Step> merged = fileSteps(podSimulation.outputFiles().nominalSamples.fileName());
        // The pod's own records follow its carrier's up to the release.
        int released = 0;
        while (released < merged.size() && released < parent.size()
               && merged[released].timeS == parent[released].timeS
               && merged[released].altitudeM == parent[released].altitudeM)
            ++released;
        QVERIFY(released > 10 && released < merged.size());
        const QVector<Step> podSteps = merged.mid(released);
        // It leaves in the climb and tops out above its carrier's records.
        QVERIFY(highestSample(podSteps).altitudeM > highestSample(merged.mid(0, released)).altitudeM);
        const CEngine *podMotor = motorNamed(flight, "OX-C5");
        QVERIFY(podMotor);
        verifyApogee(podSimulation, podSteps, podSimulation.outputFiles().splashSite.fileName(), 1,
                     podMotor->burnTime());
    }

    // A pod let go as its carrier falls from its top tops out where it lets go: its apogee is its first
    // sample, at the height the carrier's own records hold at that moment, whichever body lets it go
    // (the shipped two-stage design's stack, which never separates, carries the sustainer).
    void aPodLetGoAfterItsCarriersTopTopsOutAtTheRelease_data()
    {
        QTest::addColumn<bool>("twoStages");
        QTest::newRow("a one-stage rocket") << false;
        QTest::newRow("a two-stage stack that never separates") << true;
    }
    void aPodLetGoAfterItsCarriersTopTopsOutAtTheRelease()
    {
        QFETCH(bool, twoStages);
        // The pod's motor burns from lift-off and the pod leaves 9 s after its burnout.
        const QList<MountLoadout> loadouts =
            twoStages ? QList<MountLoadout>{{"Booster mount", "OX-D6", 0}, {"Sustainer mount", "OX-C5", 5},
                                            {"Pod tube", "OX-C5", 9}}
                      : QList<MountLoadout>{{"Motor mount", "OX-D6", 5}, {"Pod tube", "OX-C5", 9}};
        DesignFlight flight(twoStages ? exampleDesign("two_stage.rkt") : QStringLiteral("single_stage_three_fins.rkt"),
                            loadouts, [twoStages](CRocket &rocket) {
                                addPodTo(rocket, twoStages ? QStringLiteral("Booster tube") : QStringLiteral("Body tube"));
                            });
        QVERIFY(flight.loaded);
        flight.engine->setRecorder(std::make_unique<FlightOutputRecorder>());
        CSimulation &s = *flight.simulation;
        s.definition().outputAtMaxRes = true;
        if (twoStages) {
            for (CSimulationEvent *staging : {&s.booster1Staging(), &s.booster2Staging()}) {
                staging->clearTests();
                staging->setTestType(0, EventTest::NeverDeploy);
            }
        }
        QCOMPARE(flight.run(), 0);
        QVERIFY(s.reachedApogee());
        QCOMPARE(s.podSimulations().size(), size_t(1));
        CSimulation &podSimulation = *s.podSimulations().front();
        // It leaves on schedule, its motor's burn time and the ejection delay after lift-off, as the
        // carrier falls from the flight's top.
        const CEngine *podMotor = motorNamed(flight, "OX-C5");
        QVERIFY(podMotor);
        const double releaseS = podMotor->burnTime() + 9;
        QVERIFY2(releaseS > s.timeToApogee(), qPrintable(QString::number(s.timeToApogee())));
        // The carrier's record of that moment, in its own file.
        const QVector<Step> parent = fileSteps(s.outputFiles().nominalSamples.fileName());
        const auto carrier = std::find_if(parent.cbegin(), parent.cend(), [releaseS](const Step &step) {
            return std::fabs(step.timeS - releaseS) < 1e-6;
        });
        QVERIFY2(carrier != parent.cend(), qPrintable(QString::number(releaseS)));
        // The pod's own records, from the release on: it falls from there.
        QVector<Step> podSteps;
        for (const Step &step : fileSteps(podSimulation.outputFiles().nominalSamples.fileName())) {
            if (step.timeS >= carrier->timeS)
                podSteps.append(step);
        }
        QVERIFY(podSteps.size() > 10);
        QCOMPARE(podSteps.first().timeS, carrier->timeS);
        QCOMPARE(podSteps.first().altitudeM, carrier->altitudeM);
        QCOMPARE(highestSample(podSteps).timeS, carrier->timeS);
        QVERIFY(podSteps.last().altitudeM < carrier->altitudeM - 10);

        const QString told = QStringLiteral("let go at %1 m at %2 s; %3 m at %4 s told")
                                 .arg(carrier->altitudeM, 0, 'f', 4)
                                 .arg(carrier->timeS, 0, 'f', 9)
                                 .arg(podSimulation.altitudeAtApogee(), 0, 'f', 4)
                                 .arg(podSimulation.timeToApogee(), 0, 'f', 9);
        QVERIFY2(podSimulation.reachedApogee(), qPrintable(told));
        QVERIFY2(std::fabs(podSimulation.timeToApogee() - carrier->timeS) < 1e-6, qPrintable(told));
        QVERIFY2(std::fabs(podSimulation.altitudeAtApogee() - carrier->altitudeM) < 1e-6 * carrier->altitudeM,
                 qPrintable(told));
    }

    // A canopy in the booster of the shipped two-stage design, set to open at the apogee, on a stack
    // that never separates: staged never, or at the apogee of the sustainer, which no body reaches
    // while the sustainer stays aboard. The stack is the rocket to the ground: the canopy opens at its
    // top, the flight's highest sample, and the stack comes down at the canopy's terminal speed
    // √(2·m·g/(ρ·Cd·A)), m the stack with its booster's OX-D6 spent, in the site's dry air (680 mmHg,
    // 15 °C), within 0.5 % (the engine's gravity is the site's). The canopy had never opened: the stack
    // came down at 44 m/s.
    void aStackThatNeverSeparatesOpensItsApogeeCanopyAtItsTop_data()
    {
        QTest::addColumn<int>("staging");
        QTest::newRow("staged never") << int(EventTest::NeverDeploy);
        QTest::newRow("staged at the sustainer's apogee") << int(EventTest::Apogee);
    }
    void aStackThatNeverSeparatesOpensItsApogeeCanopyAtItsTop()
    {
        QFETCH(int, staging);
        QzanRandom random(3);
        DesignFlight flight(exampleDesign("two_stage.rkt"),
                            {{"Booster mount", "OX-D6", 0}, {"Sustainer mount", "OX-C5", 5}}, addBoosterCanopy);
        QVERIFY(flight.loaded);
        auto *recorder = new RocketRecorder(random);
        flight.engine->setRecorder(std::unique_ptr<RocketRecorder>(recorder));
        CSimulation &s = *flight.simulation;
        s.definition().outputAtMaxRes = true;
        s.definition().windTable.speedMs[0] = 0;
        for (CSimulationEvent *stagingEvent : {&s.booster1Staging(), &s.booster2Staging()}) {
            stagingEvent->clearTests();
            stagingEvent->setTestType(0, uint32_t(staging));
        }
        CRocket &rocket = flight.document.rocket();
        const auto *canopy = parttree::findNamed<CParachute>(rocket.stage2Parts(), QStringLiteral("Booster canopy"));
        QVERIFY(canopy);
        // The run matches the simulation's events to the design anew: each is looked up by its part.
        const auto eventOfCanopy = [&s, canopy]() -> CSimulationEvent * {
            for (CSimulationEvent *event : s.simulationEvents())
                if (event->partSerialNo() == canopy->serialNo())
                    return event;
            return nullptr;
        };
        CSimulationEvent *setting = eventOfCanopy();
        QVERIFY(setting);
        setting->clearTests();
        setting->setProEvent(true);
        setting->setType(EventType::AtApogee);
        setting->setTestType(0, EventTest::Apogee);
        QCOMPARE(flight.run(), 0);
        const CSimulationEvent *opening = eventOfCanopy();
        QVERIFY(opening);

        const Step top = highestSample(recorder->steps);
        QVERIFY(opening->hasDeployed());
        QVERIFY2(std::fabs(opening->deployedAtTime() - top.timeS) < 1e-6,
                 qPrintable(QStringLiteral("opened at %1 s, the top at %2 s")
                                .arg(opening->deployedAtTime())
                                .arg(top.timeS)));
        QVERIFY_RELATIVE(opening->deployedAtAltitude(), top.altitudeM, 1e-6);
        QVERIFY(s.timeToLanding() > opening->deployedAtTime());

        const CEngine *boosterMotor = motorNamed(flight, "OX-D6");
        QVERIFY(boosterMotor);
        const double massKg = s.mass0(MassUnit::Kilogram) - boosterMotor->propellantMassIn(MassUnit::Kilogram);
        const double airKgM3 = 680 * 133.322387 / (287.05287 * 288.15);
        // The canopy of 0.45 m across its corners: a regular polygon of its sides (a circle without).
        const int sides = canopy->sideCount();
        const double areaM2 =
            sides > 0 ? sides / 8.0 * 0.45 * 0.45 * std::sin(2 * M_PI / sides) : M_PI * 0.45 * 0.45 / 4;
        const double terminalMs =
            std::sqrt(2 * massKg * kStandardGravity / (airKgM3 * canopy->dragCoefficient() * areaM2));
        QVERIFY_RELATIVE(s.velocityAtLanding(), terminalMs, 0.005);
    }

    // A stack that tops out before its sustainer leaves it has reached the flight's apogee there: a
    // flight set to end at the apogee ends at that top, and a canopy that the sustainer opens later
    // opened after the apogee. Two stages flown straight up in still air, the stack on motor E and
    // the sustainer on the puff, which cannot lift it as high.
    void aStackThatTopsOutHasReachedTheApogee_data()
    {
        QTest::addColumn<int>("staging");
        QTest::addColumn<int>("flags");
        const int never = int(Staging::Never);
        const int afterTop = int(Staging::AfterTheTop);
        QTest::newRow("never separating, ending at the apogee") << never << int(FlightCalculation::EndAtApogee);
        QTest::newRow("separating after the top, ending at the apogee")
            << afterTop << int(FlightCalculation::EndAtApogee);
        QTest::newRow("separating after the top, ending at the sustainer's deployment")
            << afterTop << int(FlightCalculation::EndAtSustainerDeployment);
    }
    void aStackThatTopsOutHasReachedTheApogee()
    {
        QFETCH(int, staging);
        QFETCH(int, flags);
        const ThrustCurve booster = motorE().curve();
        const ThrustCurve sustainer = puff().curve();
        FlightBinding binding = stillDayBinding();
        binding.settings.sampleIntervalS = 0; // the adaptive step
        binding.settings.calculationFlags = flags;
        binding.bodies[0] = pointMassBody(LayoutFlight::kTwoStackKg, LayoutFlight::kCd, &booster, motorE(), 1);
        const double separationS = LayoutFlight::kTwoStackSeparationAfterTopS;
        LayoutFlight::stagingAt(binding.bodies[0], separationS, Staging(staging));
        binding.bodies[1] = pointMassBody(LayoutFlight::kSustainerKg, LayoutFlight::kCd, &sustainer, puff());
        // The sustainer's canopy opens as soon as it flies on its own.
        addApogeeParachute(binding.bodies[1], 0, 0.6, 5);
        setTrigger(binding.bodies[1].recoveryDevices[0].trigger, "+++", "   ", 0);
        binding.bodyCount = 2;
        stackBodies(binding);
        Flight flight(binding);
        QCOMPARE(flight.engine.run(1), 0);

        const Top stack = straightUpTop(motorE(), LayoutFlight::kTwoStackKg, LayoutFlight::kCd);
        QVERIFY(separationS > stack.timeS + 1);
        const CSimulation &s = flight.simulation;
        const double endS = flight.recorder->flights[0].endTimeS;
        QVERIFY(s.reachedApogee());
        QVERIFY_ABSOLUTE(s.timeToApogee(), stack.timeS, 0.001);
        QVERIFY_RELATIVE(s.altitudeAtApogee(), stack.heightM, 5e-4);
        if (flags == FlightCalculation::EndAtApogee) {
            QVERIFY_ABSOLUTE(endS, stack.timeS, 0.001);
            QVERIFY(!flight.recorder->flights[0].landings[0].landed);
        } else {
            // The sustainer leaves, falling, and opens its canopy at once; the flight ends with that step.
            QVERIFY_ABSOLUTE(s.timeToEject(), separationS, 1e-6);
            QVERIFY2(endS >= s.timeToEject() && endS - s.timeToEject() < 0.0025, qPrintable(QString::number(endS)));
            QCOMPARE(s.finalState(), int(FlightFinalState::DeployedAfterApogee));
        }
    }
};

ORVEX_TEST(TestApogeeBody)
#include "tst_ApogeeBody.moc"
