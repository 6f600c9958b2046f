#include "SimulationFixture.h"

#include "common/EventWaits.h"
#include "common/ModalDriver.h"
#include "common/SampleFileBytes.h"
#include "design/CRocketPartTree.h"
#include "motors/CEngine.h"
#include "results/CTextReportController.h"
#include "simulation/SimulationOutputFiles.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Slots of a sample record and bits of its state mask.
constexpr int kTimeSlot = 0;
constexpr int kAltitudeAglSlot = 6;
constexpr int kRelativeVelocitySlot = 11;
constexpr int kMassSlot = 28;
constexpr int kStateSlot = 32;
constexpr int kStageBits = 0x07;
constexpr int kThrustingBit = 0x08;
// Samples are at most 0.2 s apart in the first ten seconds, and an event writes one at once.
constexpr double kSampleSpacingS = 0.2;

QString sourceData()
{
    return QStringLiteral(ORVEX_TEST_SOURCE "/../../data/");
}

void trigger(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QString::fromLatin1(action))->trigger();
}

int stateOf(const samplefile::Record &record)
{
    return int(record[kStateSlot]);
}

struct Interval
{
    double startS;
    double endS;
};

// The spans of a body's records in which its motors push.
QList<Interval> burnsOf(const samplefile::Contents &samples)
{
    QList<Interval> burns;
    bool burning = false;
    for (const samplefile::Record &record : samples.records) {
        const bool thrust = stateOf(record) & kThrustingBit;
        if (thrust && !burning)
            burns.append({record[kTimeSlot], record[kTimeSlot]});
        if (thrust)
            burns.last().endS = record[kTimeSlot];
        burning = thrust;
    }
    return burns;
}

// The times at which the stack lost a stage, and the stage bits it kept.
QList<QPair<double, int>> separationsOf(const samplefile::Contents &samples)
{
    QList<QPair<double, int>> separations;
    int stages = samples.records.empty() ? 0 : stateOf(samples.records.front()) & kStageBits;
    for (const samplefile::Record &record : samples.records) {
        const int now = stateOf(record) & kStageBits;
        if (now != stages)
            separations.append({record[kTimeSlot], now});
        stages = now;
    }
    return separations;
}

double largest(const samplefile::Contents &samples, int slot)
{
    double value = -1e300;
    for (const samplefile::Record &record : samples.records)
        value = std::max(value, record[slot]);
    return value;
}

// The last time of a motor's thrust curve, read from its points.
double burnTimeOf(const CEngine &motor)
{
    double t = 0;
    double f = 0;
    double last = 0;
    for (int i = 0; motor.pointTimeThrust(i, t, f); ++i)
        last = t;
    return last;
}

const CEngine *motorCoded(const QString &code)
{
    for (const CEngine *motor : theOrvexGlobal->engineDatabase()->engines())
        if (motor->code() == code)
            return motor;
    return nullptr;
}

// The shipped motors and an example design.
struct ExampleFixture : ControllerFixture
{
    ExampleFixture()
    {
        registerFlightEngine();
        QDir().mkpath(global->userDataFolder + QStringLiteral("sim_output"));
        start();
        auto motors = std::make_unique<CEngineDatabase>();
        motors->loadFolder(sourceData(), nullptr);
        global->setEngineDatabase(std::move(motors));
    }

    CSimulation *open(const QString &fileName)
    {
        controller->fileRead(sourceData() + "examples/" + fileName);
        if (controller->lastFileResult() != 0 || controller->document()->simulations().isEmpty())
            return nullptr;
        return dynamic_cast<CSimulation *>(controller->document()->simulations().first());
    }

    CSimulation *simulation(int i) { return dynamic_cast<CSimulation *>(controller->document()->simulations().at(i)); }

    // Opens the example and loads the motors of its simulation into the design (Load engines).
    bool loadExampleMotors(const QString &fileName)
    {
        CSimulation *example = open(fileName);
        if (!example)
            return false;
        window().simulation_list->selectSimulation(example);
        trigger(window(), "simulationLoad_enginesAction");
        return true;
    }
};

samplefile::Contents mainSamples(CSimulation &simulation)
{
    return samplefile::readFile(simulation.outputFiles().nominalSamples.fileName());
}

samplefile::Contents stageSamples(CSimulation &simulation, int k)
{
    return samplefile::readFile(simulation.outputFiles().stageSamples[k].fileName());
}

// Loads a motor into the mount of that name; the mount is made one when it is not.
bool loadMotor(SimulationFixture &f, const QString &mountName, const QString &code, int delayS)
{
    CBodyTube *tube = nullptr;
    for (const CRocketPartList *list : {&f.rocket().stage3Parts(), &f.rocket().stage2Parts(), &f.rocket().stage1Parts()})
        tube = tube ? tube : SimulationFixture::tubeNamed(*list, mountName);
    const CEngine *motor = motorCoded(code);
    if (!tube || !motor)
        return false;
    tube->setIsMotorMount(true);
    CEngineSet set;
    set.setEngineCode(motor->code());
    set.setEngineManufacturer(motor->manufacturer());
    set.setEjectionDelay(delayS);
    return tube->applyLoadout(set);
}

} // namespace

// Multi-stage simulations made and flown from the Simulation menu: every stage burns, separates
// and drops its pods, and the table's figures are those of the flight's samples.
class TestStagedFlightCommands : public QObject
{
    Q_OBJECT
private slots:
    // Load engines, then Launch: the new simulation flies the booster, stages at its ejection
    // delay and flies the sustainer.
    void loadEnginesAndLaunchFlyBothStages()
    {
        ExampleFixture f;
        QVERIFY(f.loadExampleMotors(QStringLiteral("two_stage.rkt")));
        trigger(f.window(), "simulationLaunchAction");
        QCOMPARE(f.controller->document()->simulations().size(), 2);
        CSimulation &launched = *f.simulation(1);
        QCOMPARE(launched.definition().stage2Engines.size(), 1);
        QCOMPARE(launched.definition().stage3Engines.size(), 1);
        const CEngine *booster = motorCoded(launched.definition().stage2Engines.first()->engineCode());
        const CEngine *sustainer = motorCoded(launched.definition().stage3Engines.first()->engineCode());
        QVERIFY(booster && sustainer);
        const double boosterDelayS = launched.definition().stage2Engines.first()->ejectionDelay();
        QCOMPARE(boosterDelayS, 0.0);

        const samplefile::Contents samples = mainSamples(launched);
        QVERIFY(samples.readable && !samples.records.empty());
        // The whole stack leaves the pad: the design's total with both motors loaded, as its page
        // shows it (the sustainer alone weighs less).
        const double liftOffKg = f.rocket().calculatedMass(2, MassUnit::Kilogram);
        QVERIFY(f.rocket().calculatedMass(1, MassUnit::Kilogram) < liftOffKg - booster->initialMassIn(MassUnit::Kilogram));
        QVERIFY2(std::fabs(samples.records.front()[kMassSlot] - liftOffKg) < 1e-9,
                 qPrintable(QString("%1 kg, the design %2 kg").arg(samples.records.front()[kMassSlot]).arg(liftOffKg)));

        const double boosterBurnS = burnTimeOf(*booster);
        const QList<Interval> burns = burnsOf(samples);
        QCOMPARE(burns.size(), 2);
        QVERIFY(burns[0].startS <= kSampleSpacingS);
        QVERIFY2(std::fabs(burns[0].endS - boosterBurnS) <= kSampleSpacingS, qPrintable(QString::number(burns[0].endS)));
        const QList<QPair<double, int>> separations = separationsOf(samples);
        QCOMPARE(separations.size(), 1);
        const double separationS = separations[0].first;
        QCOMPARE(separations[0].second, 0x01);
        QVERIFY(std::fabs(separationS - (boosterBurnS + boosterDelayS)) <= kSampleSpacingS);
        // The sustainer lights at the separation and burns its whole curve.
        QVERIFY(burns[1].startS >= separationS && burns[1].startS - separationS <= kSampleSpacingS);
        QVERIFY2(std::fabs(burns[1].endS - burns[1].startS - burnTimeOf(*sustainer)) <= 2 * kSampleSpacingS,
                 qPrintable(QString("%1 to %2").arg(burns[1].startS).arg(burns[1].endS)));
        // The spent booster flies on in the first stage file from the separation.
        const samplefile::Contents booster1 = stageSamples(launched, 0);
        QVERIFY(!booster1.records.empty());
        QCOMPARE(booster1.records.front()[kTimeSlot], separationS);
    }

    // Load engines and Edit bring the simulation's loadouts in line with the design first: a mount the
    // design gained is added to the simulation, which the box tells with the information icon; a motor
    // the collection lacks is a fault, told with the critical icon.
    void theLoadoutFindingsShowWithTheirIcon_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("mountAdded");
        QTest::addColumn<int>("severity");
        const int information = QzanPromptService::Information;
        const int critical = QzanPromptService::Critical;
        for (const bool added : {true, false}) {
            const char *finding = added ? "a mount added" : "a motor missing";
            const int severity = added ? information : critical;
            QTest::addRow("load engines, %s", finding) << "simulationLoad_enginesAction"
                                                     << "Orvex - load simulation engines" << added << severity;
            QTest::addRow("edit, %s", finding) << "simulationEdit_selectedAction" << "Orvex - simulation preparation"
                                               << added << severity;
        }
    }
    void theLoadoutFindingsShowWithTheirIcon()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(bool, mountAdded);
        QFETCH(int, severity);
        ExampleFixture f;
        CSimulation *example = f.open(QStringLiteral("two_stage.rkt"));
        QVERIFY(example);
        if (mountAdded) {
            // A copy of the sustainer's mount pasted into its tube.
            CRocketPartTree &tree = *f.window().rocket_comp_tree;
            QVERIFY(tree.selectNode(0, SimulationFixture::tubeNamed(f.rocket().stage3Parts(), "Sustainer mount")));
            tree.copy();
            QVERIFY(tree.selectNode(0, SimulationFixture::tubeNamed(f.rocket().stage3Parts(), "Sustainer tube")));
            tree.paste();
        } else {
            example->definition().stage3Engines.first()->setEngineCode(QStringLiteral("TW-Z99"));
        }
        f.window().simulation_list->selectSimulation(example);
        trigger(f.window(), action.toLatin1().constData());
        const QString expected = mountAdded ? QStringLiteral("1 new motor mount(s) were found in the current design.")
                                            : QStringLiteral("The following engine could not be located in the database:");
        const auto box = std::find_if(f.prompts.calls().cbegin(), f.prompts.calls().cend(),
                                      [&title](const ScriptedPrompts::Call &call) { return call.title == title; });
        QVERIFY(box != f.prompts.calls().cend());
        QVERIFY2(box->text.startsWith(expected), qPrintable(box->text));
        QVERIFY(f.prompts.messageTexts(QzanPromptService::Severity(severity)).contains(box->text));
    }

    // With a motor only in the sustainer of the two-stage example, the sustainer lifts off alone and
    // the booster stays on the pad, as the run's details say.
    void theDetailsNameAStageLeftOnThePad()
    {
        ExampleFixture f;
        QVERIFY(f.loadExampleMotors(QStringLiteral("two_stage.rkt")));
        CBodyTube *booster = SimulationFixture::tubeNamed(f.rocket().stage2Parts(), QStringLiteral("Booster mount"));
        QVERIFY(booster && booster->hasMotor());
        booster->unloadMotor(true);
        f.rocket().setRecalculate(true);
        f.rocket().RecalculateData();
        trigger(f.window(), "simulationLaunchAction");
        QCOMPARE(f.controller->document()->simulations().size(), 2);
        CSimulation &launched = *f.simulation(1);
        QVERIFY(launched.definition().stage2Engines.isEmpty());
        const samplefile::Contents samples = mainSamples(launched);
        QVERIFY(samples.readable && !samples.records.empty());
        const double sustainerKg = f.rocket().calculatedMass(1, MassUnit::Kilogram);
        QVERIFY(sustainerKg < f.rocket().calculatedMass(2, MassUnit::Kilogram));
        const double liftOffKg = samples.records.front()[kMassSlot];
        QVERIFY2(std::fabs(liftOffKg - sustainerKg) < 1e-9,
                 qPrintable(QString("%1 kg, the sustainer %2 kg").arg(liftOffKg).arg(sustainerKg)));

        f.window().simulation_list->selectSimulation(&launched);
        QString shown;
        ModalDriver driver([&shown](QDialog &dialog) {
            auto *viewer = qobject_cast<CTextReport *>(&dialog);
            if (!viewer)
                return;
            shown = viewer->reportText->toPlainText();
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
            QDir().mkpath(folder);
            viewer->grab().save(
                QStringLiteral("%1/DetailsStageOnThePad-%2.png").arg(folder, QGuiApplication::platformName()));
            viewer->accept();
        });
        trigger(f.window(), "simulationDisplay_detailsAction");
        QVERIFY2(shown.contains("Stages that fly: Sustainer. Stages that stay on the pad (no motor): Booster."),
                 qPrintable(shown.left(400)));
    }

    // The table's maxima of a two-stage flight are those of the rocket's own samples, not of the
    // spent booster's.
    void twoStageMaximaAreTheSamples()
    {
        ExampleFixture f;
        CSimulation *example = f.open(QStringLiteral("two_stage.rkt"));
        QVERIFY(example);
        trigger(f.window(), "simulationRerun_all_simulationsAction");
        QVERIFY(f.prompts.messageTexts(QzanPromptService::Critical).isEmpty());
        const samplefile::Contents samples = mainSamples(*example);
        QCOMPARE(separationsOf(samples).size(), 1);
        const double peakM = largest(samples, kAltitudeAglSlot);
        // Between two samples 0.5 s apart the apogee lies at most g (0.25 s)² / 2 above them.
        QVERIFY2(example->maxAltitude() >= peakM && example->maxAltitude() - peakM <= 9.81 * 0.25 * 0.25 / 2,
                 qPrintable(QString("table %1 m, samples %2 m").arg(example->maxAltitude()).arg(peakM)));
        const double fastestMs = largest(samples, kRelativeVelocitySlot);
        QVERIFY2(example->maxVelocity() >= fastestMs && example->maxVelocity() <= 1.01 * fastestMs,
                 qPrintable(QString("table %1 m/s, samples %2 m/s").arg(example->maxVelocity()).arg(fastestMs)));
        QCOMPARE(example->altitudeAtApogee(), example->maxAltitude());
    }

    // Three stages, the middle one with a detachable pod: three burns, two separations, the pod
    // released when its motor has burnt out and flown to the ground.
    void threeStagesAndAPodFlyEveryStage()
    {
        SimulationFixture f;
        QVERIFY(f.openDesign(QStringLiteral("three_stage_pod_ring_tail.rkt"), QStringLiteral("Sustainer mount"),
                             QStringLiteral("OX-C5")));
        QVERIFY(loadMotor(f, QStringLiteral("Bottom mount"), QStringLiteral("OX-C5"), 0));
        QVERIFY(loadMotor(f, QStringLiteral("Middle tube"), QStringLiteral("OX-D6"), 0));
        QVERIFY(loadMotor(f, QStringLiteral("Pod tube"), QStringLiteral("OX-E11"), 0));
        trigger(f.window(), "simulationLaunchAction");
        QCOMPARE(f.controller->document()->simulations().size(), 1);
        auto &launched = *dynamic_cast<CSimulation *>(f.controller->document()->simulations().first());
        // A flown run shows no failure, now or later.
        QVERIFY(launched.haveLiftoff());
        QCOMPARE(f.prompts.messageTexts(QzanPromptService::Critical), QStringList());

        const samplefile::Contents samples = mainSamples(launched);
        QVERIFY(!samples.records.empty());
        QCOMPARE(stateOf(samples.records.front()) & kStageBits, kStageBits);
        QCOMPARE(burnsOf(samples).size(), 3);
        const QList<QPair<double, int>> separations = separationsOf(samples);
        QCOMPARE(separations.size(), 2);
        QCOMPARE(separations[0].second, 0x03);
        QCOMPARE(separations[1].second, 0x01);
        // Each booster leaves when its motor has burnt out (delay 0); the middle stage lit at the
        // first separation.
        const double firstS = separations[0].first;
        QVERIFY(std::fabs(firstS - burnTimeOf(*motorCoded(QStringLiteral("OX-C5")))) <= kSampleSpacingS);
        QVERIFY2(std::fabs(separations[1].first - firstS - burnTimeOf(*motorCoded(QStringLiteral("OX-D6"))))
                     <= 2 * kSampleSpacingS,
                 qPrintable(QString::number(separations[1].first)));
        // Each spent booster has its own file from its separation.
        QCOMPARE(stageSamples(launched, 0).records.front()[kTimeSlot], firstS);
        QCOMPARE(stageSamples(launched, 1).records.front()[kTimeSlot], separations[1].first);

        // The pod leaves when its motor has burnt out and lands on its own.
        QCOMPARE(int(launched.podSimulations().size()), 1);
        const samplefile::Contents pod = mainSamples(*launched.podSimulations().front());
        QVERIFY(!pod.records.empty());
        QVERIFY(pod.records.back()[kAltitudeAglSlot] < 0.01);
        const double releaseS = firstS + burnTimeOf(*motorCoded(QStringLiteral("OX-E11")));
        const auto own = std::find_if(pod.records.begin(), pod.records.end(), [&](const samplefile::Record &record) {
            return record[kTimeSlot] >= releaseS - kSampleSpacingS;
        });
        QVERIFY(own != pod.records.end());
        QVERIFY2(std::fabs((*own)[kTimeSlot] - releaseS) <= kSampleSpacingS, qPrintable(QString::number((*own)[kTimeSlot])));
    }

    // A booster that nothing separates would carry the motors of the stages above it unlit: the run
    // is refused with a message naming the stage, and nothing is flown or added. With no motor above
    // it the stack flies whole.
    void aBoosterThatCannotSeparateIsRefused_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QStringList>("loads"); // mount, motor, delay
        QTest::addColumn<QString>("stage");
        QTest::newRow("middle stage with its motor in a pod")
            << "three_stage_pod_ring_tail.rkt"
            << QStringList{"Sustainer mount", "OX-C5", "5", "Bottom mount", "OX-D6", "0", "Pod tube", "OX-E11", "0"}
            << "Booster 2";
        QTest::newRow("plugged booster")
            << "two_stage_boattail.rkt"
            << QStringList{"Sustainer mount", "OX-C5", "5", "Booster mount", "OX-D6", "-2"} << "Booster";
        QTest::newRow("plugged booster, nothing above") << "two_stage_boattail.rkt"
                                                        << QStringList{"Booster mount", "OX-D6", "-2"} << QString();
    }
    void aBoosterThatCannotSeparateIsRefused()
    {
        QFETCH(QString, design);
        QFETCH(QStringList, loads);
        QFETCH(QString, stage);
        SimulationFixture f;
        QVERIFY(f.loadMotors());
        f.controller->fileRead(ControllerFixture::design(design));
        QCOMPARE(f.controller->lastFileResult(), 0);
        for (int i = 0; i + 2 < loads.size(); i += 3)
            QVERIFY(loadMotor(f, loads[i], loads[i + 1], loads[i + 2].toInt()));
        trigger(f.window(), "simulationLaunchAction");
        if (stage.isEmpty()) {
            auto &launched = *dynamic_cast<CSimulation *>(f.controller->document()->simulations().first());
            QVERIFY(launched.haveLiftoff());
            QCOMPARE(f.prompts.messageTexts(QzanPromptService::Critical), QStringList());
            QCOMPARE(separationsOf(mainSamples(launched)).size(), 0);
            return;
        }
        // Launch returns when the run has ended; its refusal is shown from the event loop after it.
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.messageTexts(QzanPromptService::Critical).size(), 1,
                                  orvextest::kEventWaitMs);
        const QStringList texts = f.prompts.messageTexts(QzanPromptService::Critical);
        QVERIFY2(texts.first().contains(QStringLiteral("nothing separates %1 from the stage above it").arg(stage)),
                 qPrintable(texts.first()));
        QVERIFY(f.controller->document()->simulations().isEmpty());
    }
};

ORVEX_TEST(TestStagedFlightCommands)
#include "tst_StagedFlightCommands.moc"
