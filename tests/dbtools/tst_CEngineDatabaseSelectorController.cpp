/*
 * Runs the motor data selector dialog end to end against temporary folders, recorded prompts and a
 * local HTTP server, and checks what it shows, stores and sends. In each test the fixture and its
 * replies or answers are set up first, then the selector and a ModalDriver are created, and
 * execDialog() blocks while the driver's callback clicks through the dialog. The callback copies
 * widget state into locals, and most comparisons follow once execDialog() has returned. The
 * f.global settings and the request bodies kept by the server are the shared state that these
 * later checks read.
 */
#include "SelectorFixture.h"
#include "common/ModalDriver.h"
#include "common/NumberFields.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"

#include <QLineEdit>
#include <QTest>
#include <QTextLayout>

namespace {

// Each path both registers a canned reply and looks up the body that was sent, so it has to equal
// the path the selector requests.
const QString kSelectorSearchPath = QStringLiteral("/servlets/search");
const QString kSelectorDownloadPath = QStringLiteral("/servlets/download");

// List order matters: row 0 of the results is id 11 and row 1 is id 12, and the download rows
// below count on that.
const QList<ReplyMotor> kTwoMotors = {{11, "Acme", "F10N/4", "29", "Testing Board"},
                                      {12, "Zenith", "G5N", "24.5", "Testing Board"}};

// Replaces the current selection with the given rows. Each row must exist, because item() returns
// null for a row out of range and the result is dereferenced unchecked.
void selectRows(QListWidget &list, const QList<int> &rows)
{
    list.clearSelection();
    for (int row : rows)
        list.item(row)->setSelected(true);
}

} // namespace

// The motor data selector: its motor files page, the online search and download, and the saving of
// downloaded motor files.
class TestCEngineDatabaseSelectorController : public QObject
{
    Q_OBJECT
private slots:
    void theAvailableListHoldsTheMotorFiles()
    {
        SelectorFixture f;
        // The names are put out of order, with one upper-case extension and one foreign one. The
        // expected list a.eng, b.OXE, c.edx thus covers sorting, case-insensitive matching and the
        // omission of d.txt.
        for (const char *name : {"b.OXE", "a.eng", "c.edx", "d.txt"})
            f.put(name);
        CEngineDatabaseSelectorController selector;
        QStringList available;
        QStringList selected;
        QString folder;
        // A failing QCOMPARE or QVERIFY returns only from the function it stands in, here the
        // lambda. Values that decide the test are therefore copied out and compared in the test
        // body.
        ModalDriver driver([&](QDialog &dialog) {
            CEngineDatabaseSelectorDlg &form = *selector.dialog();
            QCOMPARE(dialog.windowTitle(), QString("Orvex engine data selection"));
            available = listTexts(*form.availableEngineFilesListbox);
            selected = listTexts(*form.engineFilesListListBox);
            folder = form.engineFilePathEdit->text();
            QCOMPARE(form.tabWidget->currentIndex(), 0);
            form.resize(760, 560);
            QVERIFY(saveScreenshot(dialog, "motor-selector-files"));
        });
        // The callback presses neither OK nor Cancel, and the run is still expected to end with 0,
        // the result that Cancel gives.
        QCOMPARE(selector.execDialog(nullptr), 0);
        // The parentheses are needed: the preprocessor would otherwise split the macro arguments
        // at the commas inside the braces.
        QCOMPARE(available, (QStringList{"a.eng", "b.OXE", "c.edx"}));
        QCOMPARE(selected, QStringList());
        QCOMPARE(folder, f.motors.path());
    }

    // QtTest runs theButtonsMoveTheFiles() once per row. Steps are separated by commas: "all" and
    // "none" press the two buttons for whole lists, while "add NAME" and "remove NAME" move one
    // file.
    void theButtonsMoveTheFiles_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("add one") << "add b.OXE" << QStringList{"a.eng", "c.edx"} << QStringList{"b.OXE"};
        QTest::newRow("add all") << "all" << QStringList() << QStringList{"a.eng", "b.OXE", "c.edx"};
        QTest::newRow("add all, remove one") << "all,remove a.eng" << QStringList{"a.eng"}
                                             << QStringList{"b.OXE", "c.edx"};
        // Removed files are expected back in their sorted places in the available list, not merely
        // somewhere in it.
        QTest::newRow("add all, remove all") << "all,none" << QStringList{"a.eng", "b.OXE", "c.edx"}
                                             << QStringList();
    }
    void theButtonsMoveTheFiles()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, available);
        QFETCH(QStringList, selected);
        SelectorFixture f;
        for (const char *name : {"a.eng", "b.OXE", "c.edx"})
            f.put(name);
        CEngineDatabaseSelectorController selector;
        QStringList shownAvailable;
        QStringList shownSelected;
        ModalDriver driver([&](QDialog &) {
            CEngineDatabaseSelectorDlg &form = *selector.dialog();
            for (const QString &step : steps.split(',')) {
                if (step == "all") {
                    form.addAllBtn->click();
                } else if (step == "none") {
                    form.removeAllBtn->click();
                } else {
                    // For "add b.OXE" the prefix picks the available list, and section(' ', 1)
                    // gives everything after the first blank, "b.OXE". A step that is not "all",
                    // "none" or an "add " step is handled as a removal.
                    const bool adding = step.startsWith("add ");
                    QListWidget &list = adding ? *form.availableEngineFilesListbox : *form.engineFilesListListBox;
                    // first() needs a match, so a step may only name a file that is in its list by
                    // then: "remove a.eng" works because "all" ran before it.
                    list.findItems(step.section(' ', 1), Qt::MatchExactly).first()->setSelected(true);
                    (adding ? form.addSelectedBtn : form.removeSelectedBtn)->click();
                }
            }
            shownAvailable = listTexts(*form.availableEngineFilesListbox);
            shownSelected = listTexts(*form.engineFilesListListBox);
            form.buttonOk->click();
        });
        QCOMPARE(selector.execDialog(nullptr), 1);
        QCOMPARE(shownAvailable, available);
        QCOMPARE(shownSelected, selected);
        // The setting holds absolute paths joined by '|' in the order shown. One file gives a path
        // without a separator, and an empty selection gives an empty string.
        QStringList paths;
        for (const QString &name : selected)
            paths << QFileInfo(f.motor(name)).absoluteFilePath();
        QCOMPARE(f.global.engineFileList, paths.join('|'));
        QCOMPARE(f.global.engineFilePath, f.motors.path());
    }

    void cancelStoresNothing()
    {
        SelectorFixture f;
        f.put("a.eng");
        QTemporaryDir other;
        // The answer is queued before the dialog runs, ready for the click on the browse button
        // inside the callback.
        f.prompts.answer(other.path());
        // A marker value that no file selection would produce, so any write to the setting on
        // Cancel shows up.
        f.global.engineFileList = "kept";
        CEngineDatabaseSelectorController selector;
        ModalDriver driver([&](QDialog &) {
            selector.dialog()->addAllBtn->click();
            selector.dialog()->engineFilePathBrowseBtn->click();
            selector.dialog()->buttonCancel->click();
        });
        QCOMPARE(selector.execDialog(nullptr), 0);
        QCOMPARE(f.global.engineFileList, QString("kept"));
        // The dialog had already browsed to the other folder, so this shows that the choice stays
        // in the dialog until OK.
        QCOMPARE(f.global.engineFilePath, f.motors.path());
    }

    void anEmptyMotorFolderSettingShowsTheDatabaseFolder()
    {
        SelectorFixture f;
        f.global.engineFilePath.clear();
        CEngineDatabaseSelectorController selector;
        QString folder;
        ModalDriver driver([&](QDialog &) { folder = selector.dialog()->engineFilePathEdit->text(); });
        selector.execDialog(nullptr);
        // The fallback is the Data folder below the home folder, and the trailing slash is part of
        // the expected text.
        QCOMPARE(folder, f.home.path() + "/Data/");
    }

    // Browsing: a cancelled choice changes nothing; a chosen folder is shown, scanned and stored on OK.
    void browsingChangesTheFolder_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("cancelled") << false;
        QTest::newRow("chosen") << true;
    }
    void browsingChangesTheFolder()
    {
        QFETCH(bool, chosen);
        SelectorFixture f;
        f.put("a.eng");
        QTemporaryDir other;
        // Opening for writing creates an empty z.oxe, and the temporary QFile closes it at the end
        // of the statement. The scan has to find it in the new folder.
        QFile(other.filePath("z.oxe")).open(QIODevice::WriteOnly);
        if (chosen)
            f.prompts.answer(other.path());
        else
            f.prompts.cancel();
        CEngineDatabaseSelectorController selector;
        QStringList available;
        ModalDriver driver([&](QDialog &) {
            selector.dialog()->engineFilePathBrowseBtn->click();
            // The list has to be read before "add all" is clicked, since that moves its entries to
            // the other list.
            available = listTexts(*selector.dialog()->availableEngineFilesListbox);
            selector.dialog()->addAllBtn->click();
            selector.dialog()->buttonOk->click();
        });
        QCOMPARE(selector.execDialog(nullptr), 1);
        QCOMPARE(f.prompts.titles(), QStringList{"Choose a folder"});
        // In both rows the folder prompt is expected to receive the current motor folder, whether
        // or not the user then picks another.
        QCOMPARE(f.prompts.texts("existingDirectory"), QStringList{f.motors.path()});
        const QString folder = chosen ? other.path() : f.motors.path();
        QCOMPARE(available, QStringList{chosen ? "z.oxe" : "a.eng"});
        QCOMPARE(f.global.engineFilePath, folder);
        // The client's copy folder has to follow the chosen folder too, so that it and the stored
        // setting name the same place.
        QCOMPARE(selector.client().copyFolder(), folder);
        QCOMPARE(f.global.engineFileList, QFileInfo(folder + (chosen ? "/z.oxe" : "/a.eng")).absoluteFilePath());
    }

    // Import files runs the program's import; only copied files rescan, showing the stored selection.
    void importFilesRescansWhenFilesWereCopied_data()
    {
        QTest::addColumn<int>("copied");
        QTest::newRow("none copied") << 0;
        QTest::newRow("one copied") << 1;
    }
    void importFilesRescansWhenFilesWereCopied()
    {
        QFETCH(int, copied);
        SelectorFixture f;
        f.put("a.eng");
        int imports = 0;
        // The import function is static and outlives the selector, while this lambda refers to
        // locals of the test. It must be reset before they go out of scope.
        CEngineDatabaseSelectorController::setImportFunction([&](QWidget *parent) {
            ++imports;
            // The file is written in both rows. With a count of 0 it is on disk but must not be
            // listed, which shows that the returned count triggers the rescan and not the folder's
            // content.
            f.put("n.eng");
            // The row's count is returned only if a parent widget was passed; a null parent gives
            // -1 instead.
            return parent ? copied : -1;
        });
        CEngineDatabaseSelectorController selector;
        QStringList available;
        ModalDriver driver([&](QDialog &) {
            selector.dialog()->importFilesBtn->click();
            available = listTexts(*selector.dialog()->availableEngineFilesListbox);
        });
        selector.execDialog(nullptr);
        // The reset comes before the comparisons because a failing QCOMPARE returns at once and
        // would leave a function with dangling references installed for later tests.
        CEngineDatabaseSelectorController::setImportFunction(nullptr);
        QCOMPARE(imports, 1);
        QCOMPARE(available, copied ? QStringList({"a.eng", "n.eng"}) : QStringList{"a.eng"});
    }

    // Items: manufacturer, blank, designation, blank, then " - Diameter <mm> mm"; each name isolated
    // (U+2068 ... U+2069).
    void searchListsTheMotorsFound()
    {
        SelectorFixture f;
        f.server.serve(kSelectorSearchPath, searchReply(kTwoMotors));
        CEngineDatabaseSelectorController selector;
        QStringList items;
        QStringList tips;
        // Both flags start with the opposite of the expected value, so the test fails if the
        // callback never reaches the lines that set them.
        bool downloadEnabledBefore = true;
        bool downloadEnabledAfter = false;
        ModalDriver driver([&](QDialog &dialog) {
            CEngineDatabaseSelectorDlg &form = *selector.dialog();
            form.tabWidget->setCurrentIndex(1);
            form.tcoManufacturerEdit->setText("Acme");
            form.tcoTypeCombo->setCurrentIndex(2);
            // The results are read on the next line, so this test relies on click() returning only
            // after the whole exchange has ended and the list is filled.
            form.tcoStartSearchButton->click();
            items = listTexts(*form.searchResultsList);
            for (int row = 0; row < form.searchResultsList->count(); ++row)
                tips << form.searchResultsList->item(row)->statusTip();
            // Read while no row is selected; the same button is read again after row 1 is
            // selected, so only the selection differs between the two readings.
            downloadEnabledBefore = form.tcoDownloadEnginesButton->isEnabled();
            selectRows(*form.searchResultsList, {1});
            downloadEnabledAfter = form.tcoDownloadEnginesButton->isEnabled();
            form.resize(760, 620);
            QVERIFY(saveScreenshot(dialog, "motor-selector-download"));
        });
        selector.execDialog(nullptr);
        QCOMPARE(items, (QStringList{QString::fromUtf8("\u2068Acme\u2069 \u2068F10N/4\u2069  - Diameter 29 mm"),
                                     QString::fromUtf8("\u2068Zenith\u2069 \u2068G5N\u2069  - Diameter 24.5 mm")}));
        // The motor id travels in the item's status tip, in row order.
        QCOMPARE(tips, (QStringList{"11", "12"}));
        QVERIFY(!downloadEnabledBefore);
        QVERIFY(downloadEnabledAfter);
        const QByteArray sent = f.body(kSelectorSearchPath);
        QVERIFY2(sent.contains("<manufacturer>Acme</manufacturer>"), sent);
        QVERIFY2(sent.contains("<type>reload</type>"), sent);
        // The maximum was not touched in this test, so 50 is the field's initial value; clearing
        // the search is expected to bring it back as well.
        QVERIFY2(sent.contains("<max-results>50</max-results>"), sent);
        QCOMPARE(f.prompts.titles(), QStringList{"127.0.0.1 - Search statistics"});
    }

    // A direction override in a maker's name turns nothing of its row around but its own name: the
    // designation follows the maker and the diameter the designation, read from left to right.
    void aNameCannotReorderItsRow_data()
    {
        // The three names attack the isolate around the name in different ways. U+202E alone stays
        // inside it; an unclosed U+2067 would use up the closing U+2069 meant for the outer
        // isolate; and a U+2069 in the name closes the outer isolate early, leaving the override
        // outside.
        QTest::addColumn<QString>("manufacturer");
        QTest::newRow("a right-to-left override") << QString::fromUtf8("Evil\u202Egnp.exe");
        QTest::newRow("an override in an isolate left open") << QString::fromUtf8("Evil\u2067\u202Egnp");
        QTest::newRow("a pop of an isolate it did not open") << QString::fromUtf8("Evil\u2069\u202Egnp");
    }
    void aNameCannotReorderItsRow()
    {
        QFETCH(QString, manufacturer);
        SelectorFixture f;
        // The pointer from constData() is valid only until this statement ends, when the temporary
        // byte array is destroyed, so the reply has to be built within it.
        f.server.serve(kSelectorSearchPath,
                       searchReply({{7, manufacturer.toUtf8().constData(), "F10", "18", "Testing Board"}}));
        CEngineDatabaseSelectorController selector;
        QString item;
        QFont font;
        ModalDriver driver([&](QDialog &) {
            CEngineDatabaseSelectorDlg &form = *selector.dialog();
            form.tcoStartSearchButton->click();
            // value(0) gives an empty string for an empty list. Every part is then missing, left()
            // returns -1 for each, and the strict comparison below fails instead of the test
            // crashing.
            item = listTexts(*form.searchResultsList).value(0);
            font = form.searchResultsList->font();
        });
        selector.execDialog(nullptr);
        // Where each part of the row starts on its line, as the list lays it out.
        QTextLayout layout(item, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // Returns the left edge of a part in the laid out line. In a right-to-left run the first
        // character lies to the right of the last, so both ends are measured and the smaller x
        // counts: ends at 40 and 10 give 10.
        const auto left = [&](const QString &part) {
            const int at = item.indexOf(part);
            return at < 0 ? -1.0 : qMin(line.cursorToX(at), line.cursorToX(at + int(part.size())));
        };
        QVERIFY2(left("Evil") < left("F10") && left("F10") < left("Diameter") && left("Diameter") < left("18 mm"),
                 qPrintable(QString("%1: Evil at %2, F10 at %3, Diameter at %4, 18 mm at %5")
                                .arg(item).arg(left("Evil")).arg(left("F10")).arg(left("Diameter")).arg(left("18 mm"))));
    }

    // The number fields of the search refuse a text that is not a number: the search names the field
    // and sends nothing; an empty diameter is no criterion.
    void numberCriteriaRefuseText_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        // Each text is tried on both fields, except the empty one: it gets a row for the maximum
        // only, because an empty diameter is allowed.
        for (const QString &text : kTextsThatAreNoNumbers) {
            if (!text.isEmpty())
                QTest::addRow("diameter \"%s\"", qPrintable(text)) << "tcoDiameterEdit" << text;
            QTest::addRow("maximum \"%s\"", qPrintable(text)) << "tcoMaxresultsEdit" << text;
        }
        QTest::addRow("maximum \"1,5\"") << "tcoMaxresultsEdit" << "1,5";
    }
    void numberCriteriaRefuseText()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        SelectorFixture f;
        // A good reply is ready, so the empty request list checked at the end means that the
        // search was held back, not that the server had nothing to give.
        f.server.serve(kSelectorSearchPath, searchReply(kTwoMotors));
        CEngineDatabaseSelectorController selector;
        bool marked = false;
        QString kept;
        ModalDriver driver([&](QDialog &dialog) {
            CEngineDatabaseSelectorDlg &form = *selector.dialog();
            form.tabWidget->setCurrentIndex(1);
            auto *field = dialog.findChild<QLineEdit *>(edit);
            QVERIFY(field);
            QVERIFY(numberFields(&dialog).contains(field));
            field->setText(typed);
            // setText() does not emit editingFinished(), so the signal is sent by hand to imitate
            // a user leaving the field.
            emit field->editingFinished();
            form.tcoStartSearchButton->click();
            // Read after the search click, so the mark and the typed text must both survive the
            // refused search.
            marked = isMarkedRefused(field);
            kept = field->text();
        });
        selector.execDialog(nullptr);
        QVERIFY(marked);
        QCOMPARE(kept, typed);
        const QStringList messages = f.prompts.texts("message");
        // The size is checked first because first() needs a list that is not empty; it also rules
        // out a second message for the same refusal.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(refusesText(messages.first(), typed), qPrintable(messages.first()));
        QVERIFY(f.server.requests().isEmpty());
    }

    void theDateCriteriaReachTheRequest()
    {
        SelectorFixture f;
        f.server.serve(kSelectorSearchPath, searchReply({}));
        CEngineDatabaseSelectorController selector;
        bool clearedBoxes = true;
        QString clearedMaximum;
        ModalDriver driver([&](QDialog &) {
            CEngineDatabaseSelectorDlg &form = *selector.dialog();
            form.tcoInfoupdatedsinceCheck->setChecked(true);
            form.tcoInfoupdatedsinceDate->setDate(QDate(2024, 3, 9));
            form.tcoHasdatafilesCheck->setChecked(true);
            form.tcoMaxresultsEdit->setText("7");
            form.tcoStartSearchButton->click();
            // Clearing comes after the search, so the request already holds the criteria and the
            // reset of the fields can be checked in the same run.
            form.tcoClearSearchButton->click();
            clearedBoxes = form.tcoInfoupdatedsinceCheck->isChecked() || form.tcoDataupdatedsinceCheck->isChecked();
            clearedMaximum = form.tcoMaxresultsEdit->text();
        });
        selector.execDialog(nullptr);
        const QByteArray sent = f.body(kSelectorSearchPath);
        // Month 3 and day 9 have to go out padded to two digits, year first.
        QVERIFY2(sent.contains("<info-updated-since>2024-03-09</info-updated-since>"), sent);
        // The box for this criterion was left unchecked, so its element must be missing altogether
        // rather than sent empty.
        QVERIFY2(!sent.contains("data-updated-since"), sent);
        QVERIFY2(sent.contains("<has-data-files>true</has-data-files>"), sent);
        QVERIFY2(sent.contains("<max-results>7</max-results>"), sent);
        QVERIFY(!clearedBoxes);
        QCOMPARE(clearedMaximum, QString("50"));
    }

    // One selected result goes out as the single motor id, two as the id list.
    void theDownloadSendsTheSelectedIds_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QByteArray>("ids");
        QTest::newRow("one") << QList<int>{1} << QByteArray("<motor-id>12</motor-id>");
        // The line breaks are part of the comparison: the ids stand one to a line, in row order.
        QTest::newRow("two") << QList<int>{0, 1} << QByteArray("<motor-ids>\n<id>11</id>\n<id>12</id>\n</motor-ids>");
    }
    void theDownloadSendsTheSelectedIds()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QByteArray, ids);
        SelectorFixture f;
        f.server.serve(kSelectorSearchPath, searchReply(kTwoMotors));
        // An empty download reply is enough, since only the request is examined.
        f.server.serve(kSelectorDownloadPath, downloadReply({}));
        CEngineDatabaseSelectorController selector;
        ModalDriver driver([&](QDialog &) {
            CEngineDatabaseSelectorDlg &form = *selector.dialog();
            form.tcoStartSearchButton->click();
            selectRows(*form.searchResultsList, rows);
            form.tcoDownloadEnginesButton->click();
        });
        selector.execDialog(nullptr);
        const QByteArray sent = f.body(kSelectorDownloadPath);
        QVERIFY2(sent.contains(ids), sent);
        // Checks the other direction too: with one row, 1 > 1 is false and the list element must
        // not appear.
        QCOMPARE(sent.contains("<motor-ids>"), rows.size() > 1);
    }

    // Cancel during a slow search: the abort line, the old results kept, the controls disabled while
    // the exchange ran, one line per message.
    void cancelDuringASlowSearch()
    {
        SelectorFixture f;
        // The order of the two replies matters: the first search gets the two motors at once, the
        // second gets the slow reply. Motor 13 showing up in the list would mean that the
        // cancelled search replaced the old results.
        f.server.serve(kSelectorSearchPath, searchReply(kTwoMotors));
        f.server.serve(kSelectorSearchPath, searchReply({{13, "Other", "H1N", "38", ""}}), 200,
                       LoopbackHttpServer::Slow);
        CEngineDatabaseSelectorController selector;
        QStringList before;
        QStringList after;
        QString enabledDuring;
        QStringList lines;
        ModalDriver driver([&](QDialog &) {
            CEngineDatabaseSelectorDlg &form = *selector.dialog();
            form.tcoStartSearchButton->click();
            before = listTexts(*form.searchResultsList);
            // With a row selected the download button would normally be enabled, so its 0 below
            // comes from the running exchange and not from a missing selection.
            selectRows(*form.searchResultsList, {0});
            // This has to be registered before the second click, which does not return until the
            // exchange is over.
            whenProgressShown(selector, [&] {
                QTest::qWait(150);
                // One digit per button in the order search, download, OK, Cancel; "0000" means
                // that all four were disabled.
                enabledDuring = QStringLiteral("%1%2%3%4")
                                    .arg(form.tcoStartSearchButton->isEnabled())
                                    .arg(form.tcoDownloadEnginesButton->isEnabled())
                                    .arg(form.buttonOk->isEnabled())
                                    .arg(form.buttonCancel->isEnabled());
                QVERIFY(selector.progressController()->dialog()->isModal());
                QVERIFY(saveScreenshot(*selector.progressController()->dialog(), "motor-download-progress"));
                selector.progressController()->dialog()->cancelButton->click();
            });
            form.tcoStartSearchButton->click();
            after = listTexts(*form.searchResultsList);
            // The progress dialog is hidden by now but still exists, so its text can be read after
            // the exchange.
            lines = selector.progressController()->dialog()->progressEdit->toPlainText().split('\n');
            QVERIFY(form.buttonOk->isEnabled());
            QVERIFY(!selector.progressController()->dialog()->isVisible());
        });
        selector.execDialog(nullptr);
        QCOMPARE(enabledDuring, QString("0000"));
        QCOMPARE(after, before);
        QVERIFY2(lines.contains("Attempting to abort the download..."), qPrintable(lines.join(" | ")));
        QCOMPARE(lines.first(), QString("Searching for engine data..."));
        QVERIFY2(lines.contains("Download complete"), qPrintable(lines.join(" | ")));
        QVERIFY2(lines.contains("Error Code:5"), qPrintable(lines.join(" | ")));
        // The request is named in words; its XML document is not shown.
        QVERIFY2(lines.contains("Asking the online motor database for the motors that match the search"),
                 qPrintable(lines.join(" | ")));
        for (const QString &line : lines)
            QVERIFY2(!line.contains('<'), qPrintable(line));
    }

    // Closing the selector while an exchange runs aborts it; the dialog closes after its end.
    void closingDuringAnExchangeAbortsIt()
    {
        SelectorFixture f;
        f.server.serve(kSelectorSearchPath, searchReply(kTwoMotors), 200, LoopbackHttpServer::Slow);
        CEngineDatabaseSelectorController selector;
        bool openDuring = false;
        ModalDriver driver([&](QDialog &dialog) {
            whenProgressShown(selector, [&] {
                dialog.reject();
                // Read straight after reject(): the dialog must still be visible, because closing
                // waits for the aborted exchange to end.
                openDuring = dialog.isVisible();
            });
            selector.dialog()->tcoStartSearchButton->click();
        });
        QCOMPARE(selector.execDialog(nullptr), 0);
        QVERIFY(openDuring);
        QVERIFY(!selector.client().isExchangeRunning());
        // No response may be left behind by the aborted search, although the server had a complete
        // one to send.
        QVERIFY(!selector.client().searchResponse());
    }
};

// The test class is declared with Q_OBJECT in a source file, so the moc output for it has to be
// included below.
ORVEX_TEST(TestCEngineDatabaseSelectorController)
#include "tst_CEngineDatabaseSelectorController.moc"
