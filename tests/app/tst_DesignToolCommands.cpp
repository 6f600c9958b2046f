/*
 * Runs design commands that open a modal dialog and checks that the right dialog appears and what
 * it leaves behind. Each test opens the single-stage design, sets up a ModalDriver whose callback
 * works the dialog, and only then triggers the command, because that call does not return until
 * the dialog is closed. A failed QVERIFY inside the callback leaves only the callback, so the flag
 * shown tells the test body whether the dialog was reached.
 */
#include "SimulationFixture.h"
#include "common/ModalDriver.h"
#include "common/TestMain.h"
#include "design/CGuideSettingsDlg.h"
#include "design/CMotorMountSelectorDlg.h"
#include "design/CMotorMountTable.h"
#include "design/CRocketPartTree.h"
#include "design/CScaleByBodyDlg.h"
#include "mainwindow/OrvexMainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QWizard>
#include <QtTest>

namespace {

// Compared with whole messages, not parts of them, so it must match the program's text exactly.
const QString kNotAvailable = QStringLiteral("This command is not available in this version of Orvex.");

// Finds the action by object name anywhere below the window. A disabled action ignores trigger(),
// which then shows up as a dialog that never opened.
void trigger(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

} // namespace

// The design tools reached from the running program with a reference design.
class TestDesignToolCommands : public QObject
{
    Q_OBJECT
private slots:
    // A cancelled selector puts the marks back and is followed by no message.
    void prepareForLaunchWithoutMountsOpensTheSelector()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CBodyTube *mount = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), QStringLiteral("Motor mount"));
        QVERIFY(mount);
        // Takes the mark off the tube so that the launch command has to ask about motor mounts.
        mount->setIsMotorMount(false);
        // The command asks one question before the selector; Yes leads on to the dialog.
        f.prompts.answer(QzanPromptService::Yes);
        bool shown = false;
        ModalDriver driver([&](QDialog &dialog) {
            auto *selector = qobject_cast<CMotorMountSelectorDlg *>(&dialog);
            QVERIFY(selector);
            shown = true;
            QVERIFY(selector->motorMountTable->rowCount() > 0);
            selector->buttonCancel->click();
        });
        trigger(f.window(), "simulationPrepare_for_launchAction");
        QVERIFY(shown);
        QCOMPARE(f.prompts.texts(QStringLiteral("question")).size(), 1);
        QCOMPARE(f.prompts.texts(QStringLiteral("message")), QStringList{});
        // The tube was unmarked when the selector opened, so it must be unmarked after the cancel.
        QVERIFY(!mount->isMotorMount());
    }

    void guideSettingsFromTheViewMenu()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        // Starts from 0, so the 1 found at the end can only come from accepting the dialog with
        // index 1.
        f.rocket().setShowGridTypeSide(0);
        bool shown = false;
        ModalDriver driver([&](QDialog &dialog) {
            auto *settings = qobject_cast<CGuideSettingsDlg *>(&dialog);
            QVERIFY(settings);
            shown = true;
            settings->guideTypeSideCombo->setCurrentIndex(1);
            settings->buttonBox->button(QDialogButtonBox::Ok)->click();
        });
        trigger(f.window(), "rocket_GuideSettings_Action");
        QVERIFY(shown);
        QCOMPARE(f.rocket().showGridTypeSide(), 1);
        QVERIFY(!f.prompts.texts(QStringLiteral("message")).contains(kNotAvailable));
    }

    void scaleByBodyTubesFromTheScaleMenu()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        bool shown = false;
        ModalDriver driver([&](QDialog &dialog) {
            auto *survey = qobject_cast<CScaleByBodyDlg *>(&dialog);
            QVERIFY(survey);
            shown = true;
            // The design has body tubes, so an empty list would mean that the survey did not read
            // it.
            QVERIFY(survey->tubeList->count() > 0);
            survey->buttonBox->button(QDialogButtonBox::Close)->click();
        });
        trigger(f.window(), "rocket_scale_ByBodyTubes_Action");
        QVERIFY(shown);
        QVERIFY(!f.prompts.texts(QStringLiteral("message")).contains(kNotAvailable));
    }

    void clusterButtonOnAnInsideTube()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        CBodyTube *mount = SimulationFixture::tubeNamed(f.rocket().stage3Parts(), QStringLiteral("Motor mount"));
        QVERIFY(mount && mount->isInsideTube());
        // The button acts on the tree's selection, so the inside tube is selected before the
        // button is checked and clicked.
        QVERIFY(f.window().rocket_comp_tree->selectNode(0, mount));
        auto *button = f.window().findChild<QAbstractButton *>(QStringLiteral("comp_clusterwizard"));
        QVERIFY(button && button->isEnabled());
        bool shown = false;
        ModalDriver driver([&](QDialog &dialog) {
            // The type is stored instead of verified here, so reject() runs for any dialog and the
            // blocked click below can return.
            shown = qobject_cast<QWizard *>(&dialog) != nullptr;
            dialog.reject();
        });
        button->click();
        QVERIFY(shown);
    }
};

ORVEX_TEST(TestDesignToolCommands)
#include "tst_DesignToolCommands.moc"
