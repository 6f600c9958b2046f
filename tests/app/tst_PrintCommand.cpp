/*
 * Drives the print action of a main window through its modal selection dialog and checks what is
 * left behind. Each test loads a design, switches the rocket option on and installs a driver that
 * unchecks it in the dialog. The driver must exist before the action is triggered, because the
 * checks after the trigger rely on the dialog having been answered.
 */
#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "drawing/CPrintSelectionDialog.h"
#include "foundation/QzanConfigFile.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>

namespace {

// The action is looked up by object name among all descendants of the window, so the name must
// match exactly.
void triggerPrintAction(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

} // namespace

// File > Print runs the print selection dialog; OK stores the options and builds the queue.
class TestPrintCommand : public QObject
{
    Q_OBJECT
private slots:
    void okStoresTheOptionsAndBuildsTheQueue()
    {
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("single_stage_three_fins.rkt")));
        QCOMPARE(f.controller->lastFileResult(), 0);
        // Starts on, so that the false expected below can only come from the dialog.
        f.global->setOption(OrvexOption::PrintRocket, true);
        bool shown = false;
        ModalDriver driver([&shown](QDialog &dialog) {
            auto *form = qobject_cast<CPrintSelectionDialog *>(&dialog);
            if (!form)
                return;
            shown = true;
            // Nothing chosen: the queue is built empty.
            form->printRocketGroup->setChecked(false);
            form->printSimulationsGroup->setChecked(false);
            form->buttonOk->click();
        });
        // Counted after the design is loaded, so only prompts raised by printing make the
        // difference.
        const int calls = f.prompts.calls().size();
        triggerPrintAction(f.window(), "filePrintAction");
        QVERIFY(shown);
        QCOMPARE(f.prompts.calls().size(), calls + 1);
        QCOMPARE(f.prompts.calls().last().title, QStringLiteral("Orvex printing"));
        QCOMPARE(f.prompts.calls().last().text, QStringLiteral("There is nothing to print."));
        QVERIFY(!f.global->option(OrvexOption::PrintRocket));
        // Starts true, so a read that leaves it untouched fails the check below.
        bool stored = true;
        QVERIFY(f.global->settings()->getBool(QStringLiteral("Options"), QStringLiteral("PrintRocket"), true, stored));
        QVERIFY(!stored);
    }

    void cancelBuildsNothing()
    {
        SimulationFixture f;
        f.controller->fileRead(ControllerFixture::design(QStringLiteral("single_stage_three_fins.rkt")));
        f.global->setOption(OrvexOption::PrintRocket, true);
        ModalDriver driver([](QDialog &dialog) {
            auto *form = qobject_cast<CPrintSelectionDialog *>(&dialog);
            form->printRocketGroup->setChecked(false);
            form->buttonCancel->click();
        });
        const int calls = f.prompts.calls().size();
        triggerPrintAction(f.window(), "filePrintAction");
        // An empty queue would have added the "nothing to print" message, so an unchanged count
        // shows that none was run.
        QCOMPARE(f.prompts.calls().size(), calls);
        QVERIFY(f.global->option(OrvexOption::PrintRocket));
    }
};

ORVEX_TEST(TestPrintCommand)
#include "tst_PrintCommand.moc"
