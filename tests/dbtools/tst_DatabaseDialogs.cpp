/*
 * Drives the select, save and editor dialogs by clicks and keys on catalogues in a test folder,
 * then compares the records they return and the files they leave. Opening a dialog blocks the test
 * until it closes, so a ModalDriver is set up beforehand; its function acts while the dialog is up
 * and has to see that it closes. Three counts must be kept apart: grid rows start at 0, record
 * numbers and the rows named in messages start at 1, and a sort moves rows without renumbering
 * records. Questions are answered by ScriptedPrompts, or by further drivers where real boxes are
 * shown.
 */
#include "DatabaseFixture.h"
#include "common/ModalDriver.h"
#include "common/ScriptedPrompts.h"
#include "common/ShapedText.h"
#include "common/TestMain.h"
#include "common/UnprivilegedUser.h"
#include "common/WatchedPipe.h"
#include "common/WriteFailure.h"

#include "dbtools/COXDatabaseEditController.h"
#include "dbtools/COXDatabaseEditDlg.h"
#include "dbtools/COXDatabaseTable.h"
#include "dbtools/OXDatabaseSaveController.h"
#include "dbtools/OXDatabaseSelectController.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/widgets/QzanDialogPrompts.h"
#include "model/CBodyTube.h"
#include "motors/CPartsDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <random>

#include <sys/stat.h>

namespace {

// The makers stand out of alphabetical order, so that grid rows and record numbers differ after a
// sort. Records 1 to 4 are Bravo, Delta, Alpha and Charlie; sorted ascending the rows read Alpha,
// Bravo, Charlie, Delta. Only Delta Works is measured in inches. The header stops at the material,
// without the mass columns that a new catalogue gets.
const QByteArray kTubes = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material\n"
                          "Bravo Rockets,BR-2,Bravo body,mm,24.1,25.4,457,Kraft paper\n"
                          "Delta Works,DW-4,Delta body,in,0.95,1,18,Kraft paper\n"
                          "Alpha Hobby,AH-1,Alpha body,mm,18,19,300,Phenolic\n"
                          "Charlie Parts,CP-3,Charlie body,mm,40,41.6,600,Kraft paper\n";

// The position comes from column 0, which must hold an item in this row, and is in viewport
// coordinates, so the events go to the viewport and not to the table. A double click is sent after
// a plain click, as a user's second press follows a first one that has already selected the row.
void clickRow(QTableWidget &table, int row, bool twice = false)
{
    const QPoint centre = table.visualItemRect(table.item(row, 0)).center();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, centre);
    if (twice)
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, centre);
}

// Field 0 of a record of the database.
QString manufacturerOf(COXDatabase &database, int record)
{
    QString text;
    // Records are counted from 1, while the select controller's selection counts from 0, so
    // callers pass selection() + 1. The record has to be read before fieldText is asked for one of
    // its fields.
    database.ReadRecord(record, true);
    database.fieldText(0, text);
    return text;
}

// Whether Rocket > Edit database opens its dialog on the database (which is then closed at once);
// the edit answers 0 either way.
bool editorOpens(CPartsDatabase &parts)
{
    COXDatabaseEditController editor;
    bool opened = false;
    QTimer guard;
    // editPartsDatabase returns only after its dialog is closed, so a repeating timer, which goes
    // on firing in the dialog's event loop, looks for the dialog and rejects it. If none opens,
    // the call returns by itself and the timer ends with this function. Callers install
    // ScriptedPrompts first: a message shown as a real box would be a modal QDialog too and would
    // be counted as the editor.
    guard.setInterval(10);
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    guard.start();
    const int result = editor.editPartsDatabase(nullptr, &parts);
    return opened || result != 0;
}

// Fin sets whose fields beyond the grid's columns (the tab, fields 15 to 17) differ per record, with
// their choices stored as codes.
const QByteArray kFinHeader = "Mfg,PartNo,Description,Units,Root,Tip,Span,Sweep,Thickness,Shape,Edge,Material,"
                              "SweepMode,ConstThickness,MaxThickAt,TabOffset,TabLength,TabDepth\n";
// The last three numbers are the tab's offset, length and depth. FS-3 has 9, 60 and 10; a save
// that paired its row with the next record would write 11, 30 and 12 and so be found out.
const QByteArray kFin1 = "Bravo Rockets,FS-1,Clipped delta,mm,60,30,45,30,3,0,2,Spruce,1,0,0.5,5,40,6\n";
const QByteArray kFin2 = "Bravo Rockets,FS-2,Swept fin,mm,70,25,50,45,3,0,3,Spruce,1,0,0.5,7,50,8\n";
const QByteArray kFin3 = "Delta Works,FS-3,Oval fin,mm,80,0,55,0,2.5,1,1,Spruce,0,0,0.5,9,60,10\n";
const QByteArray kFin4 = "Delta Works,FS-4,Square fin,mm,50,50,40,0,2,0,0,Spruce,1,0,0.5,11,30,12\n";
// Stands after its parts because the constants of one source file are initialised in the order
// they are written; placed above them, it would be joined from strings not yet constructed.
const QByteArray kFins = kFinHeader + kFin1 + kFin2 + kFin3 + kFin4;

// The grid row that shows a part number.
int rowOfPart(const QTableWidget &table, const QString &partNumber)
{
    // Column 1 shows the part number. A sort moves the rows, so tests look a part up instead of
    // counting on a fixed row. The first match wins, and -1 means that no row shows the part.
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.item(row, 1) && table.item(row, 1)->text() == partNumber)
            return row;
    }
    return -1;
}

// Rocket > Edit database on a catalogue of the database folder (none for null bytes), beside the
// material catalogue, with scripted prompts.
struct EditorOnCatalogue
{
    // The fixture comes first because parts takes its path from it. That path is handed over
    // before the constructor's body writes the file, so these tests rely on the content being read
    // later, when the editor opens.
    DatabaseFixture f;
    CPartsDatabase parts;
    COXDatabaseEditController editor;
    ScriptedPrompts prompts;

    EditorOnCatalogue(const QString &name, const QByteArray &bytes) : parts(f.path(name))
    {
        f.write("MATERIAL.CSV", kMaterialFile);
        // Null and empty differ here: QByteArray() leaves the catalogue absent, while
        // QByteArray("") would create a file of no bytes.
        if (!bytes.isNull())
            f.write(name, bytes);
    }
    // Blocks until the editor closes, so the ModalDriver must exist before this call. It gives 1
    // when OK was carried out and 0 after Cancel.
    int edit() { return editor.editPartsDatabase(nullptr, &parts); }
};

// Fills a row's editors: "column=text" each, a check box checked by "1".
void fillRow(QTableWidget &table, int row, const QStringList &cells)
{
    // Later entries win, so a test can take a whole row and append the cells it wants otherwise:
    // "4=30" followed by "4=81" leaves 81 in column 4. The row must already have its editors, as
    // after Add or Edit; a column without one fails the test and ends the filling there.
    for (const QString &cell : cells) {
        const int column = cell.section('=', 0, 0).toInt();
        // Takes everything after the first equals sign, so the text may hold further ones.
        const QString text = cell.section('=', 1);
        QWidget *editor = table.cellWidget(row, column);
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(text);
        else if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentText(text);
        else if (auto *box = qobject_cast<QCheckBox *>(editor))
            box->setChecked(text == "1");
        else
            QFAIL(qPrintable(QStringLiteral("no editor in column %1").arg(column)));
    }
}

// The select dialog over a tube catalogue of four makers, its columns built.
struct TubeSelection
{
    // write returns the path of the file it wrote, which parts needs, so the fixture has to stand
    // before it. The controller comes last and is therefore destroyed first, before the database
    // that its grid was given.
    DatabaseFixture f;
    CPartsDatabase parts{f.write("BTDATA.CSV", kTubes)};
    OXDatabaseSelectController select;

    TubeSelection()
    {
        // The grid gets its database before its columns are built, as the kinds of catalogue
        // differ in their columns.
        select.dialog()->table->setPartsDatabase(&parts);
        select.dialog()->table->buildColumns();
    }
};

// Where a row of the grid begins as the text does; -1 for none.
int rowBeginning(const QTableWidget &table, const QString &text)
{
    // Only the beginning is compared, because a long text may stand in its cell cut short.
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.item(row, 0) && table.item(row, 0)->text().startsWith(text))
            return row;
    }
    return -1;
}

// A material of a name of many characters, for body tubes.
QByteArray longMaterial(const QString &name)
{
    // The second Y is field 7, which the material editor shows as the body tube check box in
    // column 7. The name must hold no comma, or the fields behind it would shift.
    return name.toUtf8() + ",g/cm3,0.6,,,,Y,Y,N,N,N,N,N,N,N,N,N,N,N,N,,,,,,,,None,In.,0\n";
}

} // namespace

// The select, save and editor dialogs of the databases.
class TestDatabaseDialogs : public QObject
{
    Q_OBJECT
private slots:
    void selectTakesTheRecordOfTheClickedRow_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("manufacturer");
        // Rows are counted in descending order: 0 is Delta, 1 Charlie, 2 Bravo and 3 Alpha. Row 2
        // is thus record 1; a dialog that returned the row instead of the record would give record
        // 3, Alpha.
        QTest::newRow("third row, reverse sort, OK") << QList<int>{2} << false << "Bravo Rockets";
        QTest::newRow("second click wins") << QList<int>{0, 3} << false << "Alpha Hobby";
        QTest::newRow("double click accepts") << QList<int>{1} << true << "Charlie Parts";
    }

    void selectTakesTheRecordOfTheClickedRow()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, doubleClick);
        QFETCH(QString, manufacturer);
        TubeSelection tubes;
        CPartsDatabase &parts = tubes.parts;
        OXDatabaseSelectController &select = tubes.select;
        // Starts as true, so the check below also fails if the driver never ran. The dialog has to
        // open with OK disabled, as no row is chosen yet.
        bool okEnabledAtStart = true;
        ModalDriver driver([&](QDialog &) {
            COXDatabaseTable &table = *select.dialog()->table;
            okEnabledAtStart = select.dialog()->okButton->isEnabled();
            table.sortItems(0, Qt::DescendingOrder);
            for (int row : clicks)
                clickRow(table, row, doubleClick);
            // A double click accepts and closes the dialog by itself, so OK is pressed only after
            // single clicks.
            if (!doubleClick) {
                QVERIFY(select.dialog()->okButton->isEnabled());
                QTest::mouseClick(select.dialog()->okButton, Qt::LeftButton);
            }
        });
        QCOMPARE(select.execDialog(), 1);
        QVERIFY(!okEnabledAtStart);
        QCOMPARE(manufacturerOf(parts, select.selection() + 1), manufacturer);
    }

    // A row reached by the arrow keys is chosen as a click chooses it: OK is enabled, and Return in
    // the list takes the record. Without a choice, Return takes nothing.
    void selectTakesTheRecordOfTheRowReachedByTheKeys()
    {
        TubeSelection tubes;
        CPartsDatabase &parts = tubes.parts;
        OXDatabaseSelectController &select = tubes.select;
        QString secondRow;
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseTable &table = *select.dialog()->table;
            table.sortItems(0, Qt::DescendingOrder);
            // Keys reach the grid only while its window is active and the grid has the focus.
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            table.setFocus();
            // Return before a choice: the dialog must neither close nor enable OK.
            QTest::keyClick(&table, Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QVERIFY(!select.dialog()->okButton->isEnabled());
            // Control with Home goes to the first cell and Down to row 1, which is Charlie in
            // descending order. The maker is read off the grid here and compared later with the
            // record that the dialog returned, which ties the row to the record.
            QTest::keyClick(&table, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(&table, Qt::Key_Down);
            QCOMPARE(table.currentRow(), 1);
            secondRow = table.item(1, 0)->text();
            QVERIFY(select.dialog()->okButton->isEnabled());
            QTest::keyClick(&table, Qt::Key_Return);
        });
        QCOMPARE(select.execDialog(), 1);
        QCOMPARE(manufacturerOf(parts, select.selection() + 1), secondRow);
        QCOMPARE(secondRow, QStringLiteral("Charlie Parts"));
    }

    // A row is chosen first, to show that Cancel gives 0 even when there is a record that OK would
    // have taken.
    void cancelGivesZero()
    {
        TubeSelection tubes;
        OXDatabaseSelectController &select = tubes.select;
        ModalDriver driver([&](QDialog &) {
            clickRow(*select.dialog()->table, 1);
            QTest::mouseClick(select.dialog()->cancelButton, Qt::LeftButton);
        });
        QCOMPARE(select.execDialog(), 0);
    }

    // The check box is set before the dialog runs and read after it was rejected, so its state has
    // to outlast a cancelled run. hideOption then takes the box away without a new dialog.
    void selectDialogScreenshot()
    {
        TubeSelection tubes;
        OXDatabaseSelectController &select = tubes.select;
        QCOMPARE(select.dialog()->windowTitle(), QString("Orvex - Select from database"));
        select.dialog()->DBSelectOnNewCheck->setChecked(true);
        ModalDriver driver([&](QDialog &dialog) {
            select.dialog()->table->sortItems(0, Qt::AscendingOrder);
            clickRow(*select.dialog()->table, 1);
            QVERIFY(saveScreenshot(dialog, "select-dialog"));
            dialog.reject();
        });
        select.execDialog();
        QVERIFY(select.dialog()->DBSelectOnNewCheck->isChecked());
        select.hideOption();
        QVERIFY(select.dialog()->DBSelectOnNewCheck->isHidden());
    }

    // The fields start with the part's own texts, and a copy button replaces its own field and no
    // other. After the sort Alpha is row 0 and Delta row 3; Alpha is clicked first, so that the
    // copy has to follow the last click and give DW-4, not AH-1. Until a row is clicked the copy
    // buttons are disabled, as there is nothing to copy from.
    void saveDialogCopiesFromTheClickedRecord()
    {
        DatabaseFixture f;
        f.write("BTDATA.CSV", kTubes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        CBodyTube tube;
        tube.setPartMfg("Own make");
        tube.setPartNo("OM-1");
        tube.setPartDesc("My tube");
        OXDatabaseSaveController save;
        QCOMPARE(save.dialog()->windowTitle(), QString("Orvex - Save to database"));
        save.dialog()->table->setPartsDatabase(&parts);
        save.dialog()->table->buildColumns();
        bool copiesDisabled = false;
        ModalDriver driver([&](QDialog &dialog) {
            OXDatabaseSave &form = *save.dialog();
            copiesDisabled = !form.copyPartMfg->isEnabled() && !form.copyPartNo->isEnabled()
                && !form.copyPartDesc->isEnabled();
            QCOMPARE(form.compPartMfgEdit->text(), QString("Own make"));
            form.table->sortItems(0, Qt::AscendingOrder);
            clickRow(*form.table, 0); // Alpha
            clickRow(*form.table, 3); // Delta
            QVERIFY(form.copyPartNo->isEnabled());
            QTest::mouseClick(form.copyPartNo, Qt::LeftButton);
            // Only the number has been copied so far, so the maker must still be the part's own.
            QCOMPARE(form.compPartMfgEdit->text(), QString("Own make"));
            QCOMPARE(form.compPartNoEdit->text(), QString("DW-4"));
            QVERIFY(saveScreenshot(dialog, "save-dialog"));
            QTest::mouseClick(form.copyPartMfg, Qt::LeftButton);
            QTest::mouseClick(form.copyPartDesc, Qt::LeftButton);
            QTest::mouseClick(form.okButton, Qt::LeftButton);
        });
        QCOMPARE(save.execDialog(&tube), 1);
        QVERIFY(copiesDisabled);
        QCOMPARE(save.manufacturer(), QString("Delta Works"));
        QCOMPARE(save.partNumber(), QString("DW-4"));
        QCOMPARE(save.description(), QString("Delta body"));
    }

    // A catalogue's maker longer than a line, copied from its row, and the part's own description of
    // marks are shown cut in their fields, saying so; OK gives them whole.
    void saveDialogKeepsLongTextsWhole()
    {
        DatabaseFixture f;
        // 8 characters and 20000 more make 20008, the number that the note in the cut field has to
        // name.
        const QString maker = QStringLiteral("Kestrel ") + QString(20000, QLatin1Char('K'));
        // 20001 characters that are drawn as one: U+0301 is an accent that joins the letter before
        // it. A limit counted in visible letters would not shorten this text at all.
        const QString description = QLatin1Char('a') + QString(20000, QChar(0x0301));
        f.write("BTDATA.CSV", kTubes + maker.toUtf8() + ",KT-9,Kestrel body,mm,24.1,25.4,458,Phenolic\n");
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        CBodyTube tube;
        tube.setPartMfg("Own make");
        tube.setPartNo("OM-1");
        tube.setPartDesc(description);
        OXDatabaseSaveController save;
        save.dialog()->table->setPartsDatabase(&parts);
        save.dialog()->table->buildColumns();
        // Counting starts before the dialog runs, so the texts laid out in it are included. The
        // check afterwards allows none above 1100 characters, where the whole maker would be
        // 20008.
        const shaped::Count shaped(400000);
        QStringList fields;
        ModalDriver driver([&](QDialog &) {
            OXDatabaseSave &form = *save.dialog();
            const int row = rowBeginning(*form.table, QStringLiteral("Kestrel"));
            QVERIFY(row >= 0);
            clickRow(*form.table, row);
            QTest::mouseClick(form.copyPartMfg, Qt::LeftButton);
            // What the fields show is noted while the dialog is open; the whole texts are asked of
            // the controller after OK. Since the fields hold the shortened text, a save that
            // simply read them back would store the cut and its note.
            fields << form.compPartMfgEdit->text() << form.compPartDescEdit->text();
            QTest::mouseClick(form.okButton, Qt::LeftButton);
        });
        QCOMPARE(save.execDialog(&tube), 1);
        QVERIFY2(shaped.longest() <= 1100, qPrintable(QString::number(shaped.longest())));
        QCOMPARE(fields.size(), 2);
        QVERIFY2(fields.at(0).endsWith(QStringLiteral("(cut: the whole text holds %1 characters)").arg(maker.size())),
                 qPrintable(fields.at(0).right(60)));
        QVERIFY2(fields.at(1).endsWith(QStringLiteral("(cut: the whole text holds %1 characters)").arg(description.size())),
                 qPrintable(fields.at(1).right(60)));
        QVERIFY(save.manufacturer() == maker);
        QVERIFY(save.description() == description);
        QCOMPARE(save.partNumber(), QString("OM-1"));
    }

    // OK needs no clicked row here, unlike in the select dialog, because the part's own texts
    // already fill the fields. The same dialog is then run again and gives 0 for Cancel, so the 1
    // of the first run must not linger.
    void saveDialogOkAtOnceAndCancel()
    {
        DatabaseFixture f;
        f.write("BTDATA.CSV", kTubes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        CBodyTube tube;
        tube.setPartMfg("Own make");
        tube.setPartNo("OM-1");
        tube.setPartDesc("My tube");
        OXDatabaseSaveController save;
        save.dialog()->table->setPartsDatabase(&parts);
        save.dialog()->table->buildColumns();
        ModalDriver accepted([&](QDialog &) { QTest::mouseClick(save.dialog()->okButton, Qt::LeftButton); });
        QCOMPARE(save.execDialog(&tube), 1);
        QCOMPARE(save.manufacturer() + "|" + save.partNumber() + "|" + save.description(),
                 QString("Own make|OM-1|My tube"));
        ModalDriver cancelled([&](QDialog &) { QTest::mouseClick(save.dialog()->cancelButton, Qt::LeftButton); });
        QCOMPARE(save.execDialog(&tube), 0);
    }

    // Steps through the editor's modes and notes the state of five buttons after each step. Edit
    // without a selected row gives a message and changes nothing. With row 1 selected, Done takes
    // the place of Edit, and Add, Delete and OK are disabled until Done is pressed; a test that
    // presses Edit therefore has to press Done before OK.
    void editorModes()
    {
        DatabaseFixture f;
        f.write("BTDATA.CSV", kTubes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseEditController editor;
        ScriptedPrompts prompts;
        QStringList states;
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseEditDlg &form = *editor.dialog();
            const auto state = [&] {
                return QStringLiteral("edit %1 done %2 add %3 delete %4 ok %5")
                    .arg(form.buttonEdit->isVisible())
                    .arg(form.buttonDone->isVisible())
                    .arg(form.buttonAdd->isEnabled())
                    .arg(form.buttonDelete->isEnabled())
                    .arg(form.buttonOk->isEnabled());
            };
            states << state();
            QTest::mouseClick(form.buttonEdit, Qt::LeftButton);
            states << state();
            form.databaseTable->selectRow(1);
            QTest::mouseClick(form.buttonEdit, Qt::LeftButton);
            states << state();
            QTest::mouseClick(form.buttonDone, Qt::LeftButton);
            states << state();
            dialog.reject();
        });
        QCOMPARE(editor.editPartsDatabase(nullptr, &parts), 0);
        QCOMPARE(states, (QStringList{"edit 1 done 0 add 1 delete 1 ok 1", "edit 1 done 0 add 1 delete 1 ok 1",
                                      "edit 0 done 1 add 0 delete 0 ok 0", "edit 1 done 0 add 1 delete 1 ok 1"}));
        QCOMPARE(prompts.texts("message"), QStringList{"Please select at least one row to edit"});
        QCOMPARE(prompts.titles(), QStringList{"Orvex"});
    }

    // Both runs sort Alpha to row 0 and delete it. That the second run finds Alpha there again
    // shows that Cancel dropped the first deletion and that the editor fills its table anew when
    // it opens.
    void editorOkSavesAndCancelLeavesTheFile()
    {
        DatabaseFixture f;
        f.write("BTDATA.CSV", kTubes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseEditController editor;
        ScriptedPrompts prompts;
        // Answers the question that Delete asks. It has to be queued now, since the test is
        // blocked once the editor is open.
        prompts.answer(QzanPromptService::Yes);
        ModalDriver cancelled([&](QDialog &) {
            COXDatabaseEditDlg &form = *editor.dialog();
            QCOMPARE(form.windowTitle(), QString("Database editor"));
            form.databaseTable->sortItems(0, Qt::AscendingOrder);
            form.databaseTable->selectRow(0);
            QTest::mouseClick(form.buttonDelete, Qt::LeftButton);
            QTest::mouseClick(form.buttonCancel, Qt::LeftButton);
        });
        QCOMPARE(editor.editPartsDatabase(nullptr, &parts), 0);
        QCOMPARE(f.read("BTDATA.CSV"), kTubes);
        QVERIFY(!QFile::exists(f.path("BTDATA.BAK")));

        prompts.answer(QzanPromptService::Yes);
        ModalDriver accepted([&](QDialog &) {
            COXDatabaseEditDlg &form = *editor.dialog();
            form.databaseTable->sortItems(0, Qt::AscendingOrder);
            form.databaseTable->selectRow(0);
            QTest::mouseClick(form.buttonDelete, Qt::LeftButton);
            QTest::mouseClick(form.buttonOk, Qt::LeftButton);
        });
        QCOMPARE(editor.editPartsDatabase(nullptr, &parts), 1);
        const QByteArray saved = f.read("BTDATA.CSV");
        QVERIFY2(!saved.contains("Alpha"), saved.constData());
        // Four lines are left: the header and three of the four records.
        QCOMPARE(saved.count('\n'), 4);
    }

    // OK after a sort and an edit that changed nothing leaves the file as it was: no rewrite, no backup.
    void editorOkWithoutAnEditWritesNothing()
    {
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        f.write("BTDATA.CSV", kTubes);
        // A time in the past, so that a rewrite, even with the same bytes, would show in the time
        // of last change.
        const QDateTime written(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
        QVERIFY(f.setModified("BTDATA.CSV", written));
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseEditController editor;
        ModalDriver driver([&](QDialog &) {
            COXDatabaseEditDlg &form = *editor.dialog();
            // Sorts by part number. A new order of the rows alone is no reason to write, so the
            // file must keep the order it had.
            form.databaseTable->columnClicked(1);
            form.databaseTable->selectRow(2);
            QTest::mouseClick(form.buttonEdit, Qt::LeftButton);
            QTest::mouseClick(form.buttonDone, Qt::LeftButton);
            QTest::mouseClick(form.buttonOk, Qt::LeftButton);
        });
        QCOMPARE(editor.editPartsDatabase(nullptr, &parts), 1);
        QCOMPARE(f.read("BTDATA.CSV"), kTubes);
        QCOMPARE(QFileInfo(f.path("BTDATA.CSV")).lastModified(), written);
        // A backup would show up here as BTDATA.BAK.
        QCOMPARE(QDir(f.home.path() + "/Data").entryList({"BTDATA.*"}, QDir::Files), QStringList{"BTDATA.CSV"});
    }

    // A database of random bytes is named in a message with the line that cannot be shown; the editor
    // does not open and the file stays as it was.
    void anUnreadableDatabaseIsNamedAndNotOpened()
    {
        DatabaseFixture f;
        QByteArray garbage(3000, '\0');
        // The fixed seed gives the same bytes on each run. Of 3000 bytes spread evenly over 256
        // values about 12 are NUL, and these are what the message has to complain of. The
        // distribution is over int because the standard does not provide it for char.
        std::mt19937 generator(112);
        std::uniform_int_distribution<int> byte(0, 255);
        for (char &c : garbage)
            c = char(byte(generator));
        f.write("BTDATA.CSV", garbage);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        ScriptedPrompts prompts;
        QVERIFY(!editorOpens(parts));
        QCOMPARE(f.read("BTDATA.CSV"), garbage);
        QCOMPARE(QDir(f.home.path() + "/Data").entryList({"BTDATA.*"}, QDir::Files), QStringList{"BTDATA.CSV"});
        const QStringList messages = prompts.texts("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith("The database file:\n\"" + f.path("BTDATA.CSV") + "\"\ncannot be read: line "),
                 qPrintable(messages.first()));
        QVERIFY2(messages.first().endsWith(" holds NUL characters, as UTF-16 text does: only UTF-8 and Latin-1 text "
                                           "is read.\nIt is not shown and stays as it is."),
                 qPrintable(messages.first()));
        // The scripted prompts put nothing on the screen, so the box for the picture is built from
        // the title and the text they recorded.
        QMessageBox box(QMessageBox::Warning, prompts.titles().first(), messages.first());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(saveScreenshot(box, "database-unreadable"));
    }

    // A database that cannot be read as a file of lines (a named pipe, a folder, a link to an endless
    // device, lines that end in carriage returns alone, a file without read permission) is named in a
    // message; the editor does not open, so nothing invites entering again what is still on the disk.
    void aDatabaseThatCannotBeReadIsNamedAndTheEditorStaysClosed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a named pipe") << "pipe" << "It is not a regular file";
        QTest::newRow("a folder") << "folder" << "It is not a regular file";
        QTest::newRow("a link to an endless device") << "zero" << "It is not a regular file";
        QTest::newRow("carriage returns alone")
            << "returns" << "line 1 holds a carriage return before its end (its lines do not end in line feeds)";
        QTest::newRow("no permissions") << "no permissions" << "Permission denied";
        QTest::newRow("write-only") << "write-only" << "Permission denied";
    }
    void aDatabaseThatCannotBeReadIsNamedAndTheEditorStaysClosed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // This table also marks the rows that are about permissions: only a kind found in it needs
        // the unprivileged user and the check of mode and size at the end.
        const QHash<QString, mode_t> modes{{"no permissions", 0}, {"write-only", S_IWUSR}};
        // Root reads a file whatever its permissions.
        if (modes.contains(kind)) {
            RUN_AS_UNPRIVILEGED_USER_WHEN_ROOT();
        }
        DatabaseFixture f;
        const QString path = f.path("BTDATA.CSV");
        // A pipe is never opened; one that the editor opened for reading would be found empty at once.
        std::unique_ptr<orvextest::WatchedPipe> pipe;
        if (kind == "pipe") {
            pipe = std::make_unique<orvextest::WatchedPipe>(path);
            QVERIFY(pipe->isReady());
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "zero") {
            // /dev/zero gives NUL bytes without end, so reading to the end of the file would never
            // finish. The refusal has to come from what kind of file it is, not from its content.
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "returns") {
            f.write("BTDATA.CSV", QByteArray(kTubes).replace('\n', '\r'));
        } else {
            f.write("BTDATA.CSV", kTubes);
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), modes.value(kind)), 0);
        }
        CPartsDatabase parts(path);
        ScriptedPrompts prompts;
        QVERIFY(!editorOpens(parts));
        const QStringList messages = prompts.texts("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(path) && messages.first().contains(reason), qPrintable(messages.first()));
        // QDir::System is needed for the list to include a named pipe or a device. A backup or a
        // temporary file of the same base name would make the list longer.
        QCOMPARE(QDir(f.home.path() + "/Data").entryList({"BTDATA.*"}, QDir::Files | QDir::Dirs | QDir::System),
                 QStringList{"BTDATA.CSV"});
        if (kind == "returns")
            QCOMPARE(f.read("BTDATA.CSV"), QByteArray(kTubes).replace('\n', '\r'));
        if (pipe)
            QVERIFY(!pipe->wasOpened());
        if (modes.contains(kind)) {
            struct stat status;
            // A file without read permission cannot be read back for a comparison, so its mode and
            // size are checked instead. The mask 07777 leaves out the bits that give the file's
            // type.
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
            QCOMPARE(status.st_mode & 07777, modes.value(kind));
            QCOMPARE(qint64(status.st_size), qint64(kTubes.size()));
        }
    }

    // Records whose numbers or units the grid cannot read are named with their record numbers and
    // shown, but cannot be edited; a save writes them as they were.
    void recordsTheGridCannotReadAreNamedAndKeptAsTheyAre()
    {
        DatabaseFixture f;
        const QByteArray garbled = "Bravo Rockets,BR-2,Bravo body,mm,abc,25.4,abc,Kraft paper\n";
        const QByteArray furlongs = "Alpha Hobby,AH-1,Alpha body,furlong,18,19,300,Phenolic\n";
        const QByteArray good = "Delta Works,DW-4,Delta body,in,0.95,1,18,Kraft paper\n";
        f.write("MATERIAL.CSV", kMaterialFile);
        f.write("BTDATA.CSV", "Mfg,PartNo,Desc,Units,ID,OD,Length,Material\n" + garbled + good + furlongs);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseEditController editor;
        ScriptedPrompts prompts;
        QStringList editable;
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseTable &table = *editor.dialog()->databaseTable;
            dialog.resize(900, 300);
            QVERIFY(saveScreenshot(dialog, "database-editor-unreadable-records"));
            // Each row is selected alone and put into editing; a row that cannot be edited gets no
            // editor in column 1. Row 1 is the only one that opens, and its editors are still
            // there for the change after the loop.
            for (int row = 0; row < table.rowCount(); ++row) {
                table.clearSelection();
                table.selectRow(row);
                table.editSelectedRows();
                if (table.cellWidget(row, 1))
                    editable << table.item(row, 0)->text();
            }
            // The good record, edited, is saved; the others stay as they were.
            auto *length = qobject_cast<QLineEdit *>(table.cellWidget(1, 6));
            QVERIFY(length);
            length->setText("24");
            // Puts the editors' texts into the cells, as no Done button is pressed here. The
            // length goes from 18 to 24, and that field is the only difference in the saved file:
            // abc and furlong are written back as they were read.
            table.commitEdits();
            QTest::mouseClick(editor.dialog()->buttonOk, Qt::LeftButton);
        });
        QCOMPARE(editor.editPartsDatabase(nullptr, &parts), 1);
        QCOMPARE(editable, QStringList{"Delta Works"});
        const QStringList messages = prompts.texts("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains("record 1: line 2, column \"ID\": \"abc\" is no number (numbers are written as "
                                                    "25.4 or 1e-3)"),
                 qPrintable(messages.first()));
        QVERIFY2(messages.first().contains("record 3: line 4, column \"Units\": \"furlong\" names no unit the program knows"),
                 qPrintable(messages.first()));
        QMessageBox box(QMessageBox::Warning, prompts.titles().first(), messages.first());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(saveScreenshot(box, "database-unreadable-records"));
        QCOMPARE(f.read("BTDATA.CSV"), "Mfg,PartNo,Desc,Units,ID,OD,Length,Material\n" + garbled
                                          + "Delta Works,DW-4,Delta body,in,0.95,1,24,Kraft paper\n" + furlongs);
    }

    // A catalogue that another window or program changed while the editor was open is not written
    // over without a word: OK names the change and offers to reload the file (the edits are dropped),
    // to overwrite it with the table (each row with the fields of the record it was filled from) or
    // to go on editing. Rows are never paired with records of the file's other version.
    void aCatalogueChangedSinceTheEditorOpenedIsNotWrittenOverSilently_data()
    {
        QTest::addColumn<QByteArray>("changed"); // the file as the other program left it
        QTest::addColumn<int>("answer");         // 0 reload, 1 overwrite, 2 cancel
        // FS-2 moves from record 2 to record 1 here, and FS-3 from record 3 to record 2, so a save
        // that went by record numbers would mix the fields of different fins.
        const QByteArray withoutFirst = kFinHeader + kFin2 + kFin3 + kFin4;
        const QByteArray appended = kFins + "Echo Kits,FS-5,Tiny fin,mm,20,10,15,5,1,0,0,Spruce,1,0,0.5,0,0,0\n"
            + "Echo Kits,FS-6,Small fin,mm,30,15,20,5,1,0,0,Spruce,1,0,0.5,0,0,0\n";
        // The tab length of FS-3 goes from 60 to 65. The grid has no cell for it, so comparing the
        // shown cells would miss this change.
        const QByteArray tabChanged = QByteArray(kFins).replace(",0.5,9,60,10", ",0.5,9,65,10");
        const struct
        {
            const char *name;
            QByteArray changed;
        } changes[] = {{"a record deleted before the edited one", withoutFirst},
                       {"records appended, as a merge appends them", appended},
                       {"a field the grid does not show changed", tabChanged}};
        const char *answers[] = {"reload", "overwrite", "cancel"};
        // Three changes with three answers each make nine rows.
        for (const auto &change : changes) {
            for (int answer = 0; answer < 3; ++answer)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(change.name, answers[answer])))
                    << change.changed << answer;
        }
    }
    void aCatalogueChangedSinceTheEditorOpenedIsNotWrittenOverSilently()
    {
        QFETCH(QByteArray, changed);
        QFETCH(int, answer);
        EditorOnCatalogue e("FSDATA.CSV", kFins);
        DatabaseFixture &f = e.f;
        COXDatabaseEditController &editor = e.editor;
        ScriptedPrompts &prompts = e.prompts;
        prompts.answer(answer);
        QString afterOk;
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseTable &table = *editor.dialog()->databaseTable;
            // The rows now read FS-4, FS-3, FS-2, FS-1, so FS-3 stands in row 1 while it is record
            // 3 of the file. An overwrite saves the records in this shown order.
            table.sortItems(1, Qt::DescendingOrder);
            const int row = rowOfPart(table, "FS-3");
            table.selectRow(row);
            QTest::mouseClick(editor.dialog()->buttonEdit, Qt::LeftButton);
            qobject_cast<QLineEdit *>(table.cellWidget(row, 2))->setText("Oval fin, long tab");
            QTest::mouseClick(editor.dialog()->buttonDone, Qt::LeftButton);
            // Plays the other program, after the edit is done and before OK. The editor has read
            // the file by now, so what it holds is the older version.
            f.write("FSDATA.CSV", changed);
            QTest::mouseClick(editor.dialog()->buttonOk, Qt::LeftButton);
            // Noted directly after OK, because Cancel below closes the editor. The part is looked
            // up first, so that a table without FS-3 gives 0 instead of reaching for an item that
            // is not there.
            afterOk = QStringLiteral("open %1 rows %2 edited %3")
                          .arg(dialog.isVisible())
                          .arg(table.rowCount())
                          .arg(rowOfPart(table, "FS-3") >= 0
                               && table.item(rowOfPart(table, "FS-3"), 2)->text() == "Oval fin, long tab");
            // Reload and Cancel leave the editor open, and without this click edit() would not
            // return. Overwrite has already closed it.
            if (dialog.isVisible())
                QTest::mouseClick(editor.dialog()->buttonCancel, Qt::LeftButton);
        });
        const int result = e.edit();
        QCOMPARE(prompts.texts("choice"),
                 QStringList{"The database file:\n\"" + f.path("FSDATA.CSV")
                             + "\"\nwas changed since this editor opened it, by another window or program.\n\n"
                               "Reload: show the file as it is now; the edits made here are dropped.\n"
                               "Overwrite: write this table over it; the other changes are lost.\n"
                               "Cancel: go on editing; nothing is written."});
        QCOMPARE(prompts.calls().last().initial.toStringList(), (QStringList{"Reload", "Overwrite", "Cancel"}));
        // The header line does not count: 3 rows after the deletion, 6 after the appending and 4
        // after the changed tab.
        const int changedRows = changed.count('\n') - 1;
        if (answer == 1) {
            // The table as filled, the edit in its own record: sorted as shown, the tab fields its own.
            QCOMPARE(result, 1);
            // FS-3 keeps the tab of 9, 60 and 10 that its row was filled from, also where the
            // other program had set 65. The comma typed in the description is saved as a blank,
            // which gives two blanks before "long". The backup holds the other program's version,
            // so what was written over can still be found.
            QCOMPARE(f.read("FSDATA.CSV"),
                     kFinHeader + kFin4 + QByteArray(kFin3).replace("Oval fin", "Oval fin  long tab") + kFin2 + kFin1);
            QCOMPARE(f.read("FSDATA.BAK"), changed);
        } else {
            QCOMPARE(result, 0);
            QCOMPARE(f.read("FSDATA.CSV"), changed);
            QVERIFY(!QFile::exists(f.path("FSDATA.BAK")));
            QCOMPARE(afterOk, answer == 0 ? QStringLiteral("open 1 rows %1 edited 0").arg(changedRows)
                                          : QStringLiteral("open 1 rows 4 edited 1"));
        }
    }

    // The question, as the program asks it.
    void theChangedCatalogueQuestionScreenshot()
    {
        EditorOnCatalogue e("FSDATA.CSV", kFins);
        DatabaseFixture &f = e.f;
        COXDatabaseEditController &editor = e.editor;
        QzanDialogPrompts dialogs;
        // Takes the place of the scripted prompts in e. It is put back before the checks, because
        // a failing check returns at once and would leave the destroyed local dialogs installed.
        QzanPromptService *previous = QzanPromptService::install(&dialogs);
        QString buttons;
        ModalDriver editing([&](QDialog &) {
            COXDatabaseTable &table = *editor.dialog()->databaseTable;
            table.selectRow(0);
            QTest::mouseClick(editor.dialog()->buttonEdit, Qt::LeftButton);
            qobject_cast<QLineEdit *>(table.cellWidget(0, 2))->setText("Renamed fin");
            QTest::mouseClick(editor.dialog()->buttonDone, Qt::LeftButton);
            // Leaves FS-1 alone in the file. The click on OK then does not return until the next
            // driver has closed the question, so Cancel is pressed on an editor that went on after
            // it.
            f.write("FSDATA.CSV", kFinHeader + kFin1);
            QTest::mouseClick(editor.dialog()->buttonOk, Qt::LeftButton);
            QTest::mouseClick(editor.dialog()->buttonCancel, Qt::LeftButton);
        });
        ModalDriver question([&](QDialog &box) {
            QVERIFY(saveScreenshot(box, "database-editor-file-changed"));
            for (QPushButton *button : box.findChildren<QPushButton *>())
                buttons += button->text() + " ";
            // Rejecting the box counts as Cancel: nothing is written, and the file keeps the
            // single record the other program left.
            box.reject();
        });
        QCOMPARE(e.edit(), 0);
        QzanPromptService::install(previous);
        QCOMPARE(buttons, QString("Reload Overwrite Cancel "));
        QCOMPARE(f.read("FSDATA.CSV"), kFinHeader + kFin1);
    }

    // A catalogue that is not there (none ships for sleeves, ring tails and tube fins) opens empty; OK
    // creates it with the header of its kind and the records added.
    void okCreatesACatalogueThatIsNotThere_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QByteArray>("written");
        const QStringList head{"0=Echo Kits", "3=mm"};
        // The numbers before the equals signs are grid columns, not fields of the file. The mass
        // unit is typed in grid column 8 and written as field 9, behind CG. CG and Mass are not
        // filled in and are written as 0.
        QTest::newRow("sleeves")
            << "SLDATA.CSV"
            << head + QStringList{"1=SL-1", "2=Sleeve", "4=24.1", "5=25.4", "6=50", "7=Kraft paper", "8=g", "11=1"}
            << QByteArray("Mfg,PartNo,Description,Units,ID,OD,Length,Material,CG,MassUnits,Mass,AutoSize\n"
                          "Echo Kits,SL-1,Sleeve,mm,24.1,25.4,50,Kraft paper,0,g,0,1\n");
        QTest::newRow("ring tails")
            << "RTDATA.CSV"
            << head + QStringList{"1=RT-1", "2=Ring tail", "4=40", "5=41.6", "6=30", "7=Kraft paper", "8=3",
                                  "9=Kraft paper", "10=4", "11=g"}
            << QByteArray("Mfg,PartNo,Description,Units,ID,OD,Length,TubeMaterial,PylonThickness,Material,PylonCount,"
                          "CG,MassUnits,Mass\n"
                          "Echo Kits,RT-1,Ring tail,mm,40,41.6,30,Kraft paper,3,Kraft paper,4,0,g,0\n");
        // The grid has the outer diameter in column 4 and the inner one in column 5, while the
        // file has them the other way round: 19.2 and 18 are typed, and 18,19.2 is written.
        QTest::newRow("tube fins")
            << "TFDATA.CSV"
            << head + QStringList{"1=TF-1", "2=Tube fins", "4=19.2", "5=18", "6=60",
                                  "7=Kraft paper", "8=6", "9=g"}
            << QByteArray("Mfg,PartNo,Description,Units,ID,OD,Length,Material,Count,CG,MassUnits,Mass\n"
                          "Echo Kits,TF-1,Tube fins,mm,18,19.2,60,Kraft paper,6,0,g,0\n");
        // A catalogue that was there once and is gone is created in the same way. Reserved, which
        // nobody filled, is written as an empty field, where Mass is written as 0.
        QTest::newRow("body tubes, the file removed")
            << "BTDATA.CSV"
            << head + QStringList{"1=BT-1", "2=Tube", "4=24.1", "5=25.4", "6=457", "7=Kraft paper", "8=g"}
            << QByteArray("Mfg,PartNo,Description,Units,ID,OD,Length,Material,Reserved,MassUnits,Mass\n"
                          "Echo Kits,BT-1,Tube,mm,24.1,25.4,457,Kraft paper,,g,0\n");
    }
    void okCreatesACatalogueThatIsNotThere()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, cells);
        QFETCH(QByteArray, written);
        EditorOnCatalogue e(file, QByteArray());
        COXDatabaseEditController &editor = e.editor;
        // Starts as -1, so that the 0 expected below means that an empty table was really seen.
        int rowsAtStart = -1;
        ModalDriver driver([&](QDialog &) {
            COXDatabaseTable &table = *editor.dialog()->databaseTable;
            rowsAtStart = table.rowCount();
            // Add puts the new row into editing but, unlike Edit, leaves OK enabled, so OK takes
            // the texts straight from the open editors.
            QTest::mouseClick(editor.dialog()->buttonAdd, Qt::LeftButton);
            fillRow(table, 0, cells);
            QTest::mouseClick(editor.dialog()->buttonOk, Qt::LeftButton);
        });
        QCOMPARE(e.edit(), 1);
        QCOMPARE(rowsAtStart, 0);
        QCOMPARE(e.f.read(file), written);
        // No question and no message: an absent catalogue is no error. The folder list below shows
        // that no backup is made either, as there was no older file to keep.
        QCOMPARE(e.prompts.calls().size(), 0);
        QCOMPARE(QDir(e.f.home.path() + "/Data").entryList({QFileInfo(file).baseName() + ".*"}, QDir::Files),
                 QStringList{file});
    }

    // OK checks the rows added or changed before it writes: a number cell takes only a number with a
    // decimal point (a decimal comma is refused, not read), and the record must describe a part, as a
    // delivered one must. The first fault is named with its row, column and text, and nothing is
    // written.
    void okChecksTheRowsBeforeItWrites_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("problem"); // empty: written
        QTest::addColumn<QByteArray>("written");
        // Messages count rows from 1. The edited row 1 of the grid, Delta Works, is row 2 in them,
        // and a row added below the four tubes is row 5.
        const QString noNumber = "row 2, column \"OD\": \"%1\" is no number (numbers are written as 25.4 or 1e-3)";
        // A comma is taken neither for a decimal point nor for a separator of thousands: 1,250
        // could mean 1.25 or 1250, so it is refused and the file stays as it was.
        for (const char *text : {"25,4", "1,250", "1.250,5", "12,5", "wide"})
            QTest::newRow(qPrintable(QStringLiteral("OD typed %1").arg(text)))
                << false << QStringList{QStringLiteral("5=%1").arg(text)} << noNumber.arg(text) << kTubes;
        // The ID of this tube is 0.95, so all three are allowed outer diameters. The number is
        // saved as it was typed, and the rest of the file keeps its bytes.
        for (const char *text : {"2.5", "9.5", "12"})
            QTest::newRow(qPrintable(QStringLiteral("OD typed %1").arg(text)))
                << false << QStringList{QStringLiteral("5=%1").arg(text)} << QString()
                << QByteArray(kTubes).replace("in,0.95,1,18", "in,0.95," + QByteArray(text) + ",18");
        // The value is 1, as before, but the file gets the form that was typed.
        QTest::newRow("OD typed 1e0") << false << QStringList{"5=1e0"} << QString()
                                      << QByteArray(kTubes).replace("in,0.95,1,18", "in,0.95,1e0,18");
        // A double can hold this number, so it does not count as "no number"; the column refuses
        // it by its size, with a message of its own.
        QTest::newRow("OD typed 1e308") << false << QStringList{"5=1e308"}
                                        << "row 2, column \"OD\": \"1e308\" is not a number the column takes" << kTubes;
        QTest::newRow("OD below the ID") << false << QStringList{"5=0.9"}
                                         << "row 2, column \"OD\" is not above column \"ID\"" << kTubes;
        const QStringList whole{"0=Echo Kits", "1=EK-1", "2=Echo tube", "3=mm", "4=30", "5=31", "6=200",
                                "7=Kraft paper", "8=g"};
        // Other cells of this row are faulty too, the length among them, but a single fault is
        // named, and the maker comes first.
        QTest::newRow("a new row left as it came") << true << QStringList()
                                                   << "row 5, column \"Manufacturer name\" is empty: records are matched by it"
                                                   << kTubes;
        // Length, ID and OD are all left at 0. The OD is not above the ID either, but the message
        // names the length, so that check comes before the comparison of the diameters.
        QTest::newRow("a new row of zeros") << true << QStringList{"0=Echo Kits", "1=EK-1", "3=mm", "8=g"}
                                            << "row 5, column \"Length\" is not above 0" << kTubes;
        // The two appended cells override the 30 and 31 that the whole row brings, because fillRow
        // sets them later.
        QTest::newRow("a new row, ID 81 in an OD of 56.4") << true << whole + QStringList{"4=81", "5=56.4"}
                                                            << "row 5, column \"OD\" is not above column \"ID\"" << kTubes;
        QTest::newRow("a new row without length") << true << whole + QStringList{"6=0"}
                                                  << "row 5, column \"Length\" is not above 0" << kTubes;
        // mid(0, 8) drops the ninth entry, the mass unit. The unit is asked for even though no
        // mass was typed.
        QTest::newRow("a new row without its mass unit") << true << QStringList(whole.mid(0, 8))
                                                         << "row 5, column \"Mass units\" gives no unit" << kTubes;
        QTest::newRow("a new row with a decimal comma") << true << whole + QStringList{"9=2,5"}
                                                        << "row 5, column \"Mass\": \"2,5\" is no number (numbers are "
                                                           "written as 25.4 or 1e-3)"
                                                        << kTubes;
        // The mass was not typed and is saved as 0, so a mass of 0 passes where a length of 0 does
        // not.
        QTest::newRow("a whole new row") << true << whole << QString()
                                         << kTubes + "Echo Kits,EK-1,Echo tube,mm,30,31,200,Kraft paper,,g,0\n";
    }
    void okChecksTheRowsBeforeItWrites()
    {
        QFETCH(bool, add);
        QFETCH(QStringList, cells);
        QFETCH(QString, problem);
        QFETCH(QByteArray, written);
        EditorOnCatalogue e("BTDATA.CSV", kTubes);
        COXDatabaseEditController &editor = e.editor;
        ScriptedPrompts &prompts = e.prompts;
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseTable &table = *editor.dialog()->databaseTable;
            // A new row goes to the end of the table, so its index is the row count from before
            // the click on Add.
            const int row = add ? table.rowCount() : 1;
            if (add) {
                QTest::mouseClick(editor.dialog()->buttonAdd, Qt::LeftButton);
            } else {
                table.selectRow(row);
                QTest::mouseClick(editor.dialog()->buttonEdit, Qt::LeftButton);
            }
            fillRow(table, row, cells);
            if (!add)
                QTest::mouseClick(editor.dialog()->buttonDone, Qt::LeftButton);
            QTest::mouseClick(editor.dialog()->buttonOk, Qt::LeftButton);
            // A refused text stays in its cell, to be corrected.
            if (!add && dialog.isVisible())
                QCOMPARE(table.item(row, 5)->text(), cells.first().section('=', 1));
            // A refusal leaves the editor open, and it has to be cancelled for edit() to return.
            // That is why the refused rows expect 0 below.
            if (dialog.isVisible()) {
                if (QTest::currentDataTag() == QByteArray("a new row, ID 81 in an OD of 56.4")) {
                    QMessageBox box(QMessageBox::Warning, prompts.titles().value(0), prompts.texts("message").value(0));
                    box.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&box));
                    QVERIFY(saveScreenshot(box, "database-editor-row-refused"));
                }
                QTest::mouseClick(editor.dialog()->buttonCancel, Qt::LeftButton);
            }
        });
        QCOMPARE(e.edit(), problem.isEmpty() ? 1 : 0);
        QCOMPARE(prompts.texts("message"),
                 problem.isEmpty() ? QStringList()
                                   : QStringList{"The table is not saved: " + problem
                                                 + ".\nCorrect the row, or delete it, and press OK again."});
        QCOMPARE(e.f.read("BTDATA.CSV"), written);
    }

    // The first editor is closed by OK and destroyed at the end of its block, so what the second
    // one shows has to come from the stored settings. The first click on a column sorts ascending
    // and the next one descending, so DW-4, the highest part number, stands in the first row.
    void editorKeepsGeometryAndSort()
    {
        DatabaseFixture f;
        f.write("BTDATA.CSV", kTubes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        {
            COXDatabaseEditController editor;
            ModalDriver closing([&](QDialog &dialog) {
                dialog.resize(700, 520);
                dialog.move(40, 50);
                editor.dialog()->databaseTable->columnClicked(1);
                editor.dialog()->databaseTable->columnClicked(1); // descending
                editor.dialog()->databaseTable->setColumnWidth(2, 133);
                QTest::mouseClick(editor.dialog()->buttonOk, Qt::LeftButton);
            });
            QCOMPARE(editor.editPartsDatabase(nullptr, &parts), 1);
        }
        QPoint position;
        QSize size;
        // The settings are kept per catalogue, under its file name with an underscore in place of
        // the dot.
        QVERIFY(f.global.settings()->getWindowGeometry("BTDATA_CSV", position, size));
        QCOMPARE(size, QSize(700, 520));
        COXDatabaseEditController editor;
        QString state;
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseTable &table = *editor.dialog()->databaseTable;
            state = QStringLiteral("%1x%2 at %3,%4 sort %5 %6 width %7 first %8")
                        .arg(dialog.width())
                        .arg(dialog.height())
                        .arg(dialog.x())
                        .arg(dialog.y())
                        .arg(table.sortColumn())
                        .arg(table.isAscending())
                        .arg(table.columnWidth(2))
                        .arg(table.item(0, 1)->text());
            dialog.reject();
        });
        editor.editPartsDatabase(nullptr, &parts);
        QCOMPARE(state, QString("700x520 at 40,50 sort 1 0 width 133 first DW-4"));
    }

    void editorScreenshot()
    {
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        f.write("BTDATA.CSV", kTubes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseEditController editor;
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseTable &table = *editor.dialog()->databaseTable;
            table.sortItems(0, Qt::AscendingOrder);
            table.selectRow(1);
            QTest::mouseClick(editor.dialog()->buttonEdit, Qt::LeftButton);
            QTest::mouseClick(editor.dialog()->buttonAdd, Qt::LeftButton);
            QVERIFY(saveScreenshot(dialog, "database-editor"));
            dialog.reject();
        });
        editor.editPartsDatabase(nullptr, &parts);
    }

    // A double click on a row of the material editor starts editing that row; the saved file keeps
    // the Y and N flags of its records.
    void aDoubleClickEditsARowAndTheFlagsKeepTheirForm()
    {
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        COXDatabaseEditController editor;
        QString state;
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseEditDlg &form = *editor.dialog();
            COXDatabaseTable &table = *form.databaseTable;
            table.sortItems(0, Qt::AscendingOrder);
            QCOMPARE(table.item(2, 0)->text(), QString("Spruce"));
            // The press and release of a double click's first half, then its second.
            const QPoint spruce = table.visualItemRect(table.item(2, 0)).center();
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, spruce);
            QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, spruce);
            // Column 7 is the body tube flag, which is N for Spruce. The other two rows must have
            // no editor there, as the double click may open only the row it hits.
            auto *bodyTube = qobject_cast<QCheckBox *>(table.cellWidget(2, 7));
            state = QStringLiteral("done %1 editors %2 others %3")
                        .arg(form.buttonDone->isVisible())
                        .arg(bodyTube != nullptr)
                        .arg(table.cellWidget(0, 7) != nullptr || table.cellWidget(1, 7) != nullptr);
            // A missing check box is already noted in state. Without this test for null the run
            // would crash before the comparison could report it.
            if (bodyTube)
                bodyTube->setChecked(true);
            table.scrollToItem(table.item(0, 12));
            QVERIFY(saveScreenshot(dialog, "material-editor-editing"));
            QTest::mouseClick(form.buttonDone, Qt::LeftButton);
            QTest::mouseClick(form.buttonOk, Qt::LeftButton);
        });
        QCOMPARE(editor.editMaterialDatabase(nullptr, &f.global.materialDatabase), 1);
        QCOMPARE(state, QString("done 1 editors 1 others 0"));
        // The box in column 7 belongs to field 7 of the record. Checking it turns that N into Y,
        // and the rest of the file has to stay the same; a flag written as 1 or 0 would show here.
        QByteArray expected = kMaterialFile;
        expected.replace("Spruce,g/cm3,0.45,e3,e4,e5,Y,N,Y", "Spruce,g/cm3,0.45,e3,e4,e5,Y,Y,Y");
        QCOMPARE(f.read("MATERIAL.CSV"), expected);
    }

    // A catalogue made read-only is not replaced by Edit database's OK, also where the system would let
    // the program replace it (as root): the message says why and the editor stays open with the edits.
    void aReadOnlyCatalogueIsNotReplaced()
    {
        DatabaseFixture f;
        const QString path = f.write("BTDATA.CSV", kTubes);
        // Mode 0444 still lets the file be read, so the editor opens as usual and the refusal
        // comes only at OK. Replacing a file by renaming another over it needs write permission on
        // the folder, not on the file, so the system alone would not prevent it.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        CPartsDatabase parts(path);
        COXDatabaseEditController editor;
        QzanDialogPrompts dialogs;
        QzanPromptService *previous = QzanPromptService::install(&dialogs);
        QString shown;
        QString afterOk;
        // Three dialogs appear, and the drivers are declared in the order they open: the editor,
        // the question that Delete asks, and the message about the failed save. The last two open
        // inside clicks of this first driver, which goes on when they are closed.
        ModalDriver deleting([&](QDialog &dialog) {
            COXDatabaseEditDlg &form = *editor.dialog();
            form.databaseTable->selectRow(0);
            QTest::mouseClick(form.buttonDelete, Qt::LeftButton);
            QTest::mouseClick(form.buttonOk, Qt::LeftButton);
            // "1 3" is expected: the editor is still open, and three of the four rows are left, so
            // the deletion was not undone by the failed save.
            afterOk = QStringLiteral("%1 %2").arg(dialog.isVisible()).arg(form.databaseTable->rowCount());
            QTest::mouseClick(form.buttonCancel, Qt::LeftButton);
        });
        ModalDriver confirming([](QDialog &box) {
            auto *question = qobject_cast<QMessageBox *>(&box);
            QVERIFY(question);
            question->button(QMessageBox::Yes)->click();
        });
        ModalDriver refusal([&](QDialog &box) {
            auto *message = qobject_cast<QMessageBox *>(&box);
            QVERIFY(message);
            shown = message->text();
            QVERIFY(saveScreenshot(box, "database-read-only"));
            box.accept();
        });
        const int result = editor.editPartsDatabase(nullptr, &parts);
        // The dialogs object is local, so the earlier service goes back in before a check can
        // leave the test.
        QzanPromptService::install(previous);
        QCOMPARE(result, 0);
        QCOMPARE(afterOk, QStringLiteral("1 3"));
        QCOMPARE(shown, QStringLiteral("Database write failure on: %1\nPermission denied: the file is read-only").arg(path));
        QCOMPARE(f.read("BTDATA.CSV"), kTubes);
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0444));
        QCOMPARE(QDir(f.home.path() + "/Data").entryList({"BTDATA.*"}, QDir::Files), QStringList{"BTDATA.CSV"});
    }

    void editorStaysOpenWhenTheSaveFails_data()
    {
        // Adds one row for each way of failing; the test fetches it from the column named failure.
        orvextest::addWriteFailureRows();
    }

    // A text of a catalogue longer than a line shows, in a field the grid shows or in its material
    // list, is shown cut where it is laid out, saying so, and kept whole: a row edited and saved
    // writes it back byte for byte. The grid lays out no more than the cut texts.
    void aLongTextIsShownCutAndSavedWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tube"); // the tube's material, or the material's own name
        // The letters make 20008 characters. The marks below make 20007, of which 20000 are
        // accents on a single letter with a word after them. The note in the cut text has to name
        // these numbers.
        const QString letters = QStringLiteral("Kestrel ") + QString(20000, QLatin1Char('K'));
        const QString marks = QLatin1Char('a') + QString(20000, QChar(0x0301)) + QStringLiteral(" weave");
        QTest::newRow("material's name of letters") << letters << false;
        QTest::newRow("material's name of marks") << marks << false;
        QTest::newRow("tube's material of letters") << letters << true;
        QTest::newRow("tube's material of marks") << marks << true;
    }
    void aLongTextIsShownCutAndSavedWhole()
    {
        QFETCH(QString, text);
        QFETCH(bool, tube);
        DatabaseFixture f;
        // The long text is in both files: as the material's own name and as the material of the
        // tube KT-9. Each run edits one of the two, and the other file must come out unchanged.
        const QByteArray materials = kMaterialFile + longMaterial(text);
        f.write("MATERIAL.CSV", materials);
        const QByteArray tubes = kTubes + "Kestrel Tubes,KT-9,Long material tube,mm,24.1,25.4,458," + text.toUtf8() + "\n";
        f.write("BTDATA.CSV", tubes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseEditController editor;
        const shaped::Count shaped(400000);
        QString field;   // the text field, or the material list's entry, of the long text
        QString toolTip; // the cell's tool tip
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseEditDlg &form = *editor.dialog();
            COXDatabaseTable &table = *form.databaseTable;
            // A tube is found by its maker, which is short. The material is found by the first
            // four characters of its name, as its cell does not show the whole.
            const int row = rowBeginning(table, tube ? QStringLiteral("Kestrel Tubes") : text.left(4));
            QVERIFY(row >= 0);
            const int column = tube ? 7 : 0;
            toolTip = table.item(row, column)->toolTip();
            const QString picture = QStringLiteral("database-editor-cut-%1-%2")
                                        .arg(tube ? "material" : "name", text.startsWith('K') ? "letters" : "marks");
            table.scrollToItem(table.item(row, column));
            QVERIFY(saveScreenshot(dialog, picture));
            table.selectRow(row);
            QTest::mouseClick(form.buttonEdit, Qt::LeftButton);
            QWidget *editorOfText = table.cellWidget(row, column);
            // A name is edited in a text field, while a tube's material is picked from a list.
            // Both have to show the cut text with its note.
            if (auto *edit = qobject_cast<QLineEdit *>(editorOfText))
                field = edit->text();
            else if (auto *combo = qobject_cast<QComboBox *>(editorOfText))
                field = combo->currentText();
            // The row gets another density, or length.
            auto *number = qobject_cast<QLineEdit *>(table.cellWidget(row, tube ? 6 : 2));
            QVERIFY(number);
            // A different field is changed, so the record is written anew while its long text was
            // only shown. The text must not be replaced by the shortened one in the cell or the
            // editor.
            number->setText(tube ? "500" : "0.65");
            QVERIFY(saveScreenshot(dialog, picture + "-editing"));
            QTest::mouseClick(form.buttonDone, Qt::LeftButton);
            QTest::mouseClick(form.buttonOk, Qt::LeftButton);
        });
        QCOMPARE(tube ? editor.editPartsDatabase(nullptr, &parts) : editor.editMaterialDatabase(nullptr, &f.global.materialDatabase),
                 1);
        // The first limit is for a single text, the second for the sum of all that were laid out.
        // Laying out the long text whole even once, at 20007 characters or more, would break the
        // first.
        QVERIFY2(shaped.longest() <= 1100, qPrintable(QString::number(shaped.longest())));
        QVERIFY2(shaped.characters() < 200000, qPrintable(QString::number(shaped.characters())));
        const QString note = QStringLiteral("(cut: the whole text holds %1 characters)").arg(text.size());
        QVERIFY2(field.endsWith(note), qPrintable(field.right(60)));
        QVERIFY2(toolTip.contains(note), qPrintable(toolTip));
        // The replacement is made in the added record alone, so the other materials have to come
        // back with the same bytes. In the tube's case the length 458 of KT-9 becomes 500.
        QCOMPARE(f.read("MATERIAL.CSV"), tube ? materials : kMaterialFile + longMaterial(text).replace(",0.6,", ",0.65,"));
        QCOMPARE(f.read("BTDATA.CSV"), tube ? QByteArray(tubes).replace(",458,", ",500,") : tubes);
    }

    void editorStaysOpenWhenTheSaveFails()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        // A way of failing that this machine cannot produce fails the test and says why, so it is
        // not mistaken for one that was tried.
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        QByteArray original = kTubes;
        while (original.size() < 4096)
            original += "Echo Kits,EK-5,Echo body,mm,30,31,200,Kraft paper\n";
        CPartsDatabase parts(folder.fileHolding("BTDATA.CSV", original));
        DatabaseFixture f;
        COXDatabaseEditController editor;
        ScriptedPrompts prompts;
        QString afterFailure;
        ModalDriver driver([&](QDialog &dialog) {
            COXDatabaseEditDlg &form = *editor.dialog();
            QTest::mouseClick(form.buttonAdd, Qt::LeftButton);
            // The failure is switched on only around the click on OK, so opening the editor and
            // cancelling it meet an ordinary folder.
            folder.arm();
            QTest::mouseClick(form.buttonOk, Qt::LeftButton);
            folder.disarm();
            afterFailure = QStringLiteral("%1 %2").arg(dialog.isVisible()).arg(form.databaseTable->rowCount());
            QTest::mouseClick(form.buttonCancel, Qt::LeftButton);
        });
        QCOMPARE(editor.editPartsDatabase(nullptr, &parts), 0);
        // One line less for the header and one row more for the one that Add put in: the editor
        // must still show it after OK.
        const int rows = original.count('\n') - 1 + 1;
        QCOMPARE(afterFailure, QStringLiteral("1 %1").arg(rows));
        // An empty text means that the file in the folder is as it was before.
        QCOMPARE(folder.changesToTheFile(), QString());
        QCOMPARE(prompts.texts("message").size(), 1);
    }
};

ORVEX_TEST(TestDatabaseDialogs)
#include "tst_DatabaseDialogs.moc"
