/*
 * Works the simulation set-up dialog through the main window's own menu actions and checks what
 * the document holds afterwards. Each test opens a single-stage design in a SimulationFixture,
 * installs a ModalDriver whose callback operates the dialog while it is shown, and then triggers
 * the action. Three tests launch from the dialog and look at the simulation it produced, or at the
 * refusal; the last cancels and looks for changes in the design. The driver has to exist before
 * the trigger, because the checks that follow count on the dialog being over.
 */
#include "SimulationFixture.h"

#include "common/EventWaits.h"
#include "common/ModalDriver.h"
#include "common/SampleFileBytes.h"
#include "simsetup/C6DOFPrepDlg.h"
#include "simsetup/CSimulationEventTable.h"
#include "simsetup/CWindTable.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Slots of a sample record: the wind's direction and speed at the rocket.
constexpr int kWindDirectionSlot = 39;
constexpr int kWindSpeedSlot = 40;

// The name must be the objectName of a QAction below the window; findChild() gives null for any
// other.
void trigger(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QString::fromLatin1(action))->trigger();
}

// Clicks into a cell of the set-up dialog's wind table and types, as a user does.
void typeIntoWindCell(C6DOFPrepDlg &dialog, int row, int col, const QString &text)
{
    auto *cell = qobject_cast<QLineEdit *>(dialog.windTable->cellWidget(row, col));
    QTest::mouseClick(cell, Qt::LeftButton);
    // Lets the events queued by the click be handled before the keys arrive, as they would be for
    // a user.
    QTest::qWait(0);
    QTest::keyClicks(cell, text);
}

CBodyTube *motorMount(SimulationFixture &f)
{
    return SimulationFixture::tubeNamed(f.rocket().stage3Parts(), QStringLiteral("Motor mount"));
}

} // namespace

// The set-up dialog as the Simulation menu runs it.
class TestSetUpDialogCommands : public QObject
{
    Q_OBJECT
private slots:
    // Wind typed into the first row of a new simulation's empty wind table is flown.
    void windTypedIntoTheFirstRowIsFlown()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        // With metres and metres per second as the display units, the typed 1000 and 8 are also
        // the stored altitudeM and speedMs. In other units the comparisons below would need a
        // conversion.
        f.global->windSpeedUnit = VelocityUnit::MeterPerSecond;
        f.global->altitudeUnit = LengthUnit::Meter;
        QCOMPARE(f.global->launchConditions()->windTable.count(), 0);
        ModalDriver driver([](QDialog &shown) {
            auto &dialog = static_cast<C6DOFPrepDlg &>(shown);
            dialog.resize(1000, 720);
            dialog.show();
            dialog.tabWidget->setCurrentIndex(5);
            // Keyboard focus goes to widgets of the active window, so the dialog is made active
            // before its cells are clicked.
            QApplication::setActiveWindow(&dialog);
            typeIntoWindCell(dialog, 0, 0, QStringLiteral("1000"));
            typeIntoWindCell(dialog, 0, 1, QStringLiteral("270"));
            typeIntoWindCell(dialog, 0, 2, QStringLiteral("8"));
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
            // The folder must be there first, since saving a picture does not create it. The
            // picture is for people to look at; no check reads it.
            QDir().mkpath(folder);
            dialog.grab().save(folder + QStringLiteral("/setup-wind-typed-into-row-1.png"));
            dialog.launchButton->click();
        });
        trigger(f.window(), "simulationPrepare_for_launchAction");
        QCOMPARE(f.controller->document()->simulations().size(), 1);
        auto &flown = *dynamic_cast<CSimulation *>(f.controller->document()->simulations().first());
        const WindTable &wind = flown.definition().windTable;
        QCOMPARE(wind.count(), 1);
        QCOMPARE(wind.altitudeM[0], 1000.0);
        QCOMPARE(wind.directionDeg[0], 270.0);
        QCOMPARE(wind.speedMs[0], 8.0);
        QString size;
        flown.elementTextByName("LaunchWindTableSize", size);
        QCOMPARE(size, QStringLiteral("1"));
        // The rocket meets the wind and drifts with it.
        const samplefile::Contents samples = samplefile::readFile(flown.outputFiles().nominalSamples.fileName());
        QVERIFY(!samples.records.empty());
        // One wind row gives one direction, so each record must show 270 exactly. The speed only
        // has to lie above 0 and at most at the typed 8.
        for (const samplefile::Record &record : samples.records) {
            QCOMPARE(record[kWindDirectionSlot], 270.0);
            QVERIFY2(record[kWindSpeedSlot] > 0 && record[kWindSpeedSlot] <= 8, qPrintable(QString::number(record[kWindSpeedSlot])));
        }
        QVERIFY2(flown.rangeAtLanding() > 1, qPrintable(QString::number(flown.rangeAtLanding())));
    }

    // Launch from the set-up of a design with a part its editor refuses: the run is refused with its
    // message, and no simulation or table row is added.
    void aRefusedLaunchFromTheSetUpAddsNoSimulation()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CBodyTube *body = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), QStringLiteral("Body tube"));
        QVERIFY(body);
        // This is the fault the launch must stop at: a length of 0 breaks the rule quoted in the
        // expected message, while the rest of the design stays as opened.
        body->setLen(0);
        ModalDriver driver([](QDialog &shown) { static_cast<C6DOFPrepDlg &>(shown).launchButton->click(); });
        trigger(f.window(), "simulationPrepare_for_launchAction");
        // The refusal is shown from the event loop after the run has ended.
        QTRY_COMPARE_WITH_TIMEOUT(f.prompts.messageTexts(QzanPromptService::Critical).size(), 1,
                                  orvextest::kEventWaitMs);
        const QStringList refusals = f.prompts.messageTexts(QzanPromptService::Critical);
        QVERIFY2(refusals.first().contains(QStringLiteral("Body tube: The length must be greater than zero.")),
                 qPrintable(refusals.first()));
        QVERIFY(f.controller->document()->simulations().isEmpty());
        QCOMPARE(f.window().simulation_list->rowCount(), 0);
    }

    // A deployment chosen in the simplified event table, as the set-up shows it by default, is the
    // one that flies.
    void aDeploymentChosenInTheSimplifiedTableIsFlown_data()
    {
        // The kind is the data code stored with an entry of the event table's combo box, not its
        // position in the list. The value stays text because it is put into a line edit.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("time after ignition") << 2 << "1.5";
        QTest::newRow("time after apogee") << 3 << "2";
        QTest::newRow("altitude") << 5 << "100";
    }
    void aDeploymentChosenInTheSimplifiedTableIsFlown()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        f.global->altitudeUnit = LengthUnit::Meter;
        QVERIFY(f.global->useSimplifiedFlightEvents);
        ModalDriver driver([&](QDialog &dialog) {
            auto *events = dialog.findChild<CSimulationEventTable *>(QStringLiteral("simulationEventTable"));
            auto *box = qobject_cast<QComboBox *>(events->cellWidget(0, CSimulationEventTable::KindCol));
            box->setCurrentIndex(box->findData(kind));
            // setCurrentIndex() alone does not send activated(), which Qt keeps for a choice made
            // by the user, so it is emitted by hand. The value cell is fetched only afterwards, so
            // that a cell replaced by the choice would not be used.
            emit box->activated(box->currentIndex());
            qobject_cast<QLineEdit *>(events->cellWidget(0, CSimulationEventTable::ValueCol))->setText(value);
            dialog.findChild<QPushButton *>(QStringLiteral("launchButton"))->click();
        });
        trigger(f.window(), "simulationPrepare_for_launchAction");
        QCOMPARE(f.controller->document()->simulations().size(), 1);
        auto &flown = *dynamic_cast<CSimulation *>(f.controller->document()->simulations().first());
        const CSimulationEvent &event = *flown.simulationEvents().first();
        QVERIFY(event.hasDeployed());
        const double apogeeS = flown.timeToApogee();
        switch (kind) {
        case 2:
            QVERIFY2(qAbs(event.deployedAtTime() - 1.5) < 0.01, qPrintable(QString::number(event.deployedAtTime())));
            QVERIFY(apogeeS > 1.5);
            break;
        case 3:
            // The two seconds count from the apogee this flight reached: with an apogee at 6.2 s,
            // deployment must fall within 0.05 s of 8.2 s.
            QVERIFY2(qAbs(event.deployedAtTime() - (apogeeS + 2)) < 0.05,
                     qPrintable(QStringLiteral("%1 after an apogee at %2").arg(event.deployedAtTime()).arg(apogeeS)));
            break;
        default:
            // The rocket can pass 100 m on the way up too, so the time check makes sure that the
            // descent is meant. The altitude may then be off by less than 0.5 m.
            QVERIFY(event.deployedAtTime() > apogeeS);
            QVERIFY2(qAbs(event.deployedAtAltitude() - 100) < 0.5, qPrintable(QString::number(event.deployedAtAltitude())));
        }
    }

    // Cancelling the set-up leaves a saved design unchanged, also when editing a simulation loaded
    // other motors into its mounts.
    void cancelLeavesTheDesignUnchanged_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("prepare for launch") << "simulationPrepare_for_launchAction";
        QTest::newRow("edit selected") << "simulationEdit_selectedAction";
    }
    void cancelLeavesTheDesignUnchanged()
    {
        QFETCH(QString, command);
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CSimulation *simulation = f.addSimulation(QStringLiteral("Other motor"));
        QVERIFY(simulation);
        // The design's mount now holds another motor than the simulation's.
        CEngineSet other;
        other.setEngineCode(QStringLiteral("OX-C5"));
        other.setEngineManufacturer(simulation->definition().stage3Engines.first()->engineManufacturer());
        other.setEjectionDelay(3);
        motorMount(f)->applyLoadout(other);
        f.rocket().setRecalculate(true);
        f.rocket().RecalculateData();
        QTemporaryDir dir;
        f.prompts.answer(dir.filePath(QStringLiteral("saved.rkt")));
        trigger(f.window(), "fileSaveAsAction");
        // The starting point of the test: the last check tells something about the cancel only if
        // the document counts as unchanged here.
        QVERIFY(!f.controller->hasUnsavedChanges());
        f.table().selectSimulation(simulation);
        // Set by the callback. Without it, a command that showed no dialog would pass as well, as
        // the design would be just as unchanged.
        bool opened = false;
        ModalDriver driver([&opened](QDialog &dialog) {
            opened = true;
            dialog.reject();
        });
        trigger(f.window(), qPrintable(command));
        QVERIFY(opened);
        // Editing the simulation may put its own motor into the mount while the dialog is up, so
        // the mount must be back at the design's motor and not at the simulation's.
        QCOMPARE(motorMount(f)->engineSet()->engineCode(), QStringLiteral("OX-C5"));
        QVERIFY(!f.controller->hasUnsavedChanges());
    }
};

ORVEX_TEST(TestSetUpDialogCommands)
#include "tst_SetUpDialogCommands.moc"
