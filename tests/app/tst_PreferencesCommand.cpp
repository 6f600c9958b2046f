/*
 * Runs Edit > Preferences in a started controller and checks what the program does once the dialog
 * has ended. Every test hands choosePreferences a callback that presses the dialog's buttons, then
 * looks at the global settings, the drawing, the refresh signal or the fixture's records. Those
 * records hold messages, exit codes, restarted programs and opened pages, so a restart or a help
 * page can be checked while the test program goes on. Prompt answers and settings have to be in
 * place before the dialog is opened.
 */
#include "ControllerFixture.h"

#include "common/ModalDriver.h"
#include "mainwindow/applicationSettingsDlg.h"
#include "render2d/CRender.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <functional>

namespace {

// Chooses Edit > Preferences in the running controller; act works in the dialog and ends it (the
// dialog is cancelled when act leaves it open). The dialog that opened, or null.
applicationSettingsDlg *choosePreferences(ControllerFixture &f, const std::function<void(applicationSettingsDlg &)> &act)
{
    // The pointer tells whether a dialog opened. Callers compare it with null and read the
    // dialog's contents inside act, while it is open.
    applicationSettingsDlg *found = nullptr;
    ModalDriver driver = ModalDriver::on<applicationSettingsDlg>([&](applicationSettingsDlg &dialog) {
        found = &dialog;
        act(dialog);
    });
    // Without the action no dialog opens and the result stays null.
    if (auto *action = f.window().findChild<QAction *>(QStringLiteral("editPreferencesAction")))
        action->trigger();
    return found;
}

} // namespace

// Edit > Preferences runs the preferences dialog from the main controller, and the program takes
// what was accepted.
class TestPreferencesCommand : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. A fixture of its own removes
    // the settings file, so the test's fixture starts without one left by an earlier test.
    void init()
    {
        ControllerFixture cleaner;
        cleaner.removeSettings();
    }

    void theMenuActionOpensTheDialogOverTheWindow()
    {
        ControllerFixture f;
        f.start();
        QWidget *parent = nullptr;
        QString title;
        const applicationSettingsDlg *dialog = choosePreferences(f, [&](applicationSettingsDlg &d) {
            // Parent and title are copied here, as the dialog is not to be used after the command
            // returns.
            parent = d.parentWidget();
            title = d.windowTitle();
        });
        QVERIFY(dialog);
        QCOMPARE(parent, static_cast<QWidget *>(&f.window()));
        QCOMPARE(title, QStringLiteral("Orvex - Application preferences"));
        QVERIFY(f.prompts.calls().isEmpty()); // no "not available" message
        // No modal window may be left once the command is over.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void okAppliesTheUnitsToTheDrawingAndRefreshesEveryView()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        // Starting from 0 for both units makes the metric values expected below a real change.
        f.global->lengthUnit = 0;
        f.global->massUnit = 0;
        // The spy is connected after start(), so refreshes made while starting are not counted.
        QSignalSpy refreshes(&controller, &COrvexController::refresh);
        choosePreferences(f, [](applicationSettingsDlg &d) {
            d.unitsDefaultMetric->click();
            // Turning this group off is expected to clear the TextBlock bit of the side view's
            // items.
            d.roSideViewHeadingGroup->setChecked(false);
            d.buttonOk->click();
        });
        // Metric: centimetres (6) and grams (2).
        QCOMPARE(f.global->lengthUnit, 6);
        QCOMPARE(f.global->massUnit, 2);
        // The drawing is asked for its units separately from the global settings, as both have to
        // follow the dialog.
        QCOMPARE(controller.render2D()->lengthUnit(), 6);
        QCOMPARE(controller.render2D()->massUnit(), 2);
        QCOMPARE(controller.render2D()->options().sideViewItems & CRenderOptions::TextBlock, 0u);
        // One refresh for the whole dialog, however many settings changed; its argument has the
        // lower 28 bits set.
        QCOMPARE(refreshes.size(), 1);
        QCOMPARE(refreshes.at(0).at(0).toInt(), 0x0FFFFFFF);
    }

    void cancelKeepsTheUnitsAndRefreshesNothing()
    {
        ControllerFixture f;
        COrvexController &controller = f.start();
        f.global->lengthUnit = 0;
        QSignalSpy refreshes(&controller, &COrvexController::refresh);
        choosePreferences(f, [](applicationSettingsDlg &d) {
            // The units are changed in the dialog first, so Cancel has something to drop.
            d.unitsDefaultMetric->click();
            d.buttonCancel->click();
        });
        QCOMPARE(f.global->lengthUnit, 0);
        QCOMPARE(controller.render2D()->lengthUnit(), 0);
        QVERIFY(refreshes.isEmpty());
    }

    // The simulation list's columns: "Launch mass" (short name "M0") is column 24 of the full list.
    void anAddedColumnGoesIntoTheSimulationListsDisplayList()
    {
        ControllerFixture f;
        f.start();
        // With short names on, the lists show "Sim." and "M0", the texts this test looks for.
        f.global->useLongColumnNames = false;
        // The list holds column numbers joined by "|": 0 and 4 are shown as "Sim." and "Alt.", and
        // adding column 24 at the end makes "0|4|24".
        f.global->simDisplayList = QStringLiteral("0|4");
        QStringList shown;
        choosePreferences(f, [&](applicationSettingsDlg &d) {
            for (int row = 0; row < d.summaryDisplayList->count(); ++row)
                shown << d.summaryDisplayList->item(row)->text();
            // An exact match leaves out longer names that merely contain "M0".
            const QList<QListWidgetItem *> items = d.summaryAvailableList->findItems("M0", Qt::MatchExactly);
            // A failed comparison returns from this callback only; the dialog is then still open
            // and is cancelled by the driver.
            QCOMPARE(items.size(), 1);
            items.first()->setSelected(true);
            d.summaryAddColumnsBtn->click();
            d.buttonOk->click();
        });
        QCOMPARE(shown, (QStringList{"Sim.", "Alt."}));
        QCOMPARE(f.global->simDisplayList, QStringLiteral("0|4|24"));
    }

    void factoryResetRestartsTheProgramWithItsArguments()
    {
        ControllerFixture f;
        f.start();
        // The reset needs a settings file to remove, otherwise the check that it is gone would
        // prove nothing.
        QFile settings(f.settingsPath());
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Simulation]\nSimDisplayList=0|4\n");
        // Closing writes the text out and frees the file before the reset deletes it.
        settings.close();
        // Queued before the dialog opens, as the reset asks for confirmation while its button
        // click is running.
        f.prompts.answer(QzanPromptService::Ok);
        choosePreferences(f, [](applicationSettingsDlg &d) { d.factoryReset->click(); });
        QVERIFY(!QFile::exists(f.settingsPath()));
        // The fixture's platform notes the exit code, so the test itself runs on.
        QCOMPARE(f.platform.exitCodes, QList<int>{0});
        // The restarted program gets the files it was given, not its own path, which it would read as a
        // design.
        const QStringList arguments = QCoreApplication::arguments();
        // The expected entry is the program followed by its arguments: a start as "tst a.rkt" has
        // to give exactly "tst" and "a.rkt", once.
        QCOMPARE(f.platform.started, QList<QStringList>{QStringList{arguments.first()} + arguments.mid(1)});
        // The program's path may stand in first place but not again among the arguments.
        QVERIFY(!f.platform.started.first().mid(1).contains(arguments.first()));
    }

    void aRestartThatCannotStartSaysSo()
    {
        ControllerFixture f;
        f.start();
        // Makes the platform report that the new program could not be started.
        f.platform.startResult = false;
        f.prompts.answer(QzanPromptService::Ok);
        choosePreferences(f, [](applicationSettingsDlg &d) { d.factoryReset->click(); });
        // The exit is still asked for, with code 0, although the restart failed.
        QCOMPARE(f.platform.exitCodes, QList<int>{0});
        const QStringList messages = f.prompts.texts("message");
        QCOMPARE(messages.size(), 2);
        // The last message has to name the program that could not be started.
        QVERIFY2(messages.last().contains(QCoreApplication::arguments().first()), qPrintable(messages.last()));
    }

    void theHelpButtonOpensTheSettingsPage_data()
    {
        // Each row puts the page in one of the two folders, so each is found without the other
        // being there.
        QTest::addColumn<QString>("folder");
        QTest::newRow("Doc") << "Doc/html-orvex/";
        QTest::newRow("doc-PROFESSIONAL") << "doc-PROFESSIONAL/html-orvex/";
    }

    void theHelpButtonOpensTheSettingsPage()
    {
        QFETCH(QString, folder);
        ControllerFixture f;
        f.start();
        QTemporaryDir root;
        // The root ends in a slash because paths are made by plain joining of texts.
        f.global->installRoot = root.path() + "/";
        const QString page = f.global->installRoot + folder + "SettingsOverview.htm";
        QDir().mkpath(QFileInfo(page).path());
        QFile file(page);
        // Opening for writing creates the file; an empty one will do, since only its presence
        // matters here.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        choosePreferences(f, [](applicationSettingsDlg &d) { d.buttonHelp->click(); });
        // Comparing the whole list also checks that the page is opened once only.
        QCOMPARE(f.platform.opened, QList<QUrl>{QUrl::fromLocalFile(page)});
    }

    // The installation beside the program brings the page, so the press opens it and says nothing.
    void theHelpButtonOpensTheShippedPage()
    {
        // The install root stays as the fixture sets it, unlike in the tests that use a temporary
        // folder.
        ControllerFixture f;
        f.start();
        choosePreferences(f, [](applicationSettingsDlg &d) { d.buttonHelp->click(); });
        QCOMPARE(f.platform.opened,
                 QList<QUrl>{QUrl::fromLocalFile(f.global->installRoot + "Doc/html-orvex/SettingsOverview.htm")});
        QCOMPARE(f.prompts.texts("message"), QStringList{});
    }

    void aMissingHelpPageOpensNothingAndIsNamed()
    {
        ControllerFixture f;
        f.start();
        QTemporaryDir root;
        // An empty folder as the root, so neither help folder exists.
        f.global->installRoot = root.path() + "/";
        choosePreferences(f, [](applicationSettingsDlg &d) { d.buttonHelp->click(); });
        QVERIFY(f.platform.opened.isEmpty());
        // With no page found, the message names the path under Doc, not the one under
        // doc-PROFESSIONAL.
        QCOMPARE(f.prompts.texts("message"),
                 QStringList{"This help page is not installed:\n" + f.global->installRoot
                             + "Doc/html-orvex/SettingsOverview.htm"});
    }
};

ORVEX_TEST(TestPreferencesCommand)
#include "tst_PreferencesCommand.moc"
