/*
 * Triggers the calculator's menu action on an opened design and checks the dialog's title, the
 * global ejection charge mode during and after the dialog, and that no message was shown.
 */
#include "ControllerFixture.h"

#include "common/ModalDriver.h"
#include "design/cEjectionChargeCalculatorDlg.h"

#include <QAction>
#include <QTest>

// Rocket > Ejection Charge Calculator opens the calculator on the open design.
class TestEjectionChargeCommand : public QObject
{
    Q_OBJECT
private slots:
    void theMenuCommandOpensTheCalculator()
    {
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design(QStringLiteral("single_stage_three_fins.rkt")));
        auto *action = f.window().findChild<QAction *>(QStringLiteral("actionEjection_Charge_Calculator"));
        QVERIFY(action);
        QString shown;
        bool modeWhileShown = false;
        // Set up before trigger(), because the lambda must be waiting when the dialog opens; it
        // copies out what the checks need, then clicks Close.
        ModalDriver calculator =
            ModalDriver::on<cEjectionChargeCalculatorDlg>([&](cEjectionChargeCalculatorDlg &dialog) {
                shown = dialog.windowTitle();
                modeWhileShown = theOrvexGlobal->ejectionChargeMode;
                dialog.buttonBox->button(QDialogButtonBox::Close)->click();
            });
        action->trigger();
        QCOMPARE(shown, QStringLiteral("Ejection Charge Calculator"));
        QVERIFY(modeWhileShown);
        QVERIFY(!theOrvexGlobal->ejectionChargeMode);
        QVERIFY(f.prompts.texts("message").isEmpty());
        // Given before fileExit(), so a question asked on the way out is answered with No.
        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        f.removeSettings();
    }
};

ORVEX_TEST(TestEjectionChargeCommand)
#include "tst_EjectionChargeCommand.moc"
