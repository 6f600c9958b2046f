/*
 * Opens the database editor from the window's menu actions on small files written for the test,
 * and checks both the dialog and the files it leaves. The fixture clears the settings, starts the
 * program and writes the files; its destructor removes them with their backups. Opening the editor
 * blocks inside the trigger, so a ModalDriver has to be set up beforehand, and its callback copies
 * what it sees into locals that are compared once the dialog has closed.
 */
#include "ControllerFixture.h"
#include "common/ModalDriver.h"

#include "dbtools/COXDatabaseEditDlg.h"
#include "dbtools/COXDatabaseTable.h"

#include <QAction>
#include <QHeaderView>
#include <QTest>

namespace {

// Eight columns, against the twenty that the editor shows, so a saved record grows: the Spruce
// line ends in N here and has a further comma after it once saved.
const QByteArray kMaterials = "Name,DensityUnits,Density,f3,f4,f5,Rocketry,BT\n"
                              "Kraft paper,g/cm3,0.7,,,,Y,Y\n"
                              "Spruce,g/cm3,0.45,,,,Y,N\n";
// ST-10 stands before PW-7, so an ascending sort by part number visibly swaps the two rows.
const QByteArray kBodyTubes = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material\n"
                              "Skyward,ST-10,Tube ten,mm,24.1,25.4,457,Kraft paper\n"
                              "Pebble Works,PW-7,Tube seven,in,0.95,1,18,Kraft paper\n";

// The program with material and body tube files in its data folder.
struct DatabaseCommandFixture : ControllerFixture
{
    // Old settings go first so that no stored geometry or sort order is picked up. The folder is
    // made before the files because QFile does not create missing folders.
    DatabaseCommandFixture()
    {
        removeSettings();
        start();
        QDir().mkpath(global->dataFilePath(QString()));
        put("MATERIAL.CSV", kMaterials);
        put("BTDATA.CSV", kBodyTubes);
    }
    // Saving in the editor leaves .BAK files, which have to go as well, or a later test could find
    // them.
    ~DatabaseCommandFixture()
    {
        for (const char *name : {"MATERIAL.CSV", "MATERIAL.BAK", "BTDATA.CSV", "BTDATA.BAK"})
            QFile::remove(global->dataFilePath(QLatin1String(name)));
        removeSettings();
    }

    // A failed open marks the test as failed but returns only from this method. The bytes are
    // written without newline translation, and the file is closed on return, before an editor
    // reads it.
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile file(global->dataFilePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker keeps a missing file apart from an empty one in a failed comparison.
    QByteArray bytes(const QString &name) const
    {
        QFile file(global->dataFilePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void trigger(const char *action) { window().findChild<QAction *>(QLatin1String(action))->trigger(); }
};

// Every column must have a header item, since horizontalHeaderItem gives null for one that was
// never set.
QStringList headerLabels(const QTableWidget &table)
{
    QStringList labels;
    for (int column = 0; column < table.columnCount(); ++column)
        labels << table.horizontalHeaderItem(column)->text();
    return labels;
}

} // namespace

// Rocket > Edit database: the material and parts databases in the database editor.
class TestDatabaseCommands : public QObject
{
    Q_OBJECT
private slots:
    void bodyTubesOpenTheEditorOnTheirFile()
    {
        DatabaseCommandFixture f;
        QStringList labels;
        int rows = 0;
        ModalDriver driver([&](QDialog &dialog) {
            auto *editor = qobject_cast<COXDatabaseEditDlg *>(&dialog);
            QVERIFY(editor);
            labels = headerLabels(*editor->databaseTable);
            rows = editor->databaseTable->rowCount();
            QTest::mouseClick(editor->buttonCancel, Qt::LeftButton);
        });
        f.trigger("rocketEditBody_tubesAction");
        // Skips the four columns Mfg, PartNo, Desc and Units, so the three taken are those at
        // index 4, 5 and 6.
        QCOMPARE(labels.mid(4, 3), (QStringList{"ID", "OD", "Length"}));
        QCOMPARE(rows, 2);
        QCOMPARE(f.bytes("BTDATA.CSV"), kBodyTubes);
        QCOMPARE(f.prompts.texts("message"), QStringList());
    }

    void materialsEditorModesAndSave()
    {
        DatabaseCommandFixture f;
        // Messages recorded before the editor opens are set aside, so the later comparison allows
        // exactly one new one.
        const QStringList messagesBefore = f.prompts.texts("message");
        QStringList modes;
        ModalDriver driver = ModalDriver::on<COXDatabaseEditDlg>([&](COXDatabaseEditDlg &editor) {
            QCOMPARE(editor.databaseTable->columnCount(), 20);
            QTest::mouseClick(editor.buttonEdit, Qt::LeftButton);
            // Each entry is two digits, Edit visible and then Done visible: "10" is browsing, "01"
            // is editing. This first click has no row selected, so the mode must stay "10".
            modes << QStringLiteral("%1%2").arg(editor.buttonEdit->isVisible()).arg(editor.buttonDone->isVisible());
            // Sorting by name puts Kraft paper in row 0 and Spruce in row 1, so the row selected
            // next is known to be Spruce.
            editor.databaseTable->sortItems(0, Qt::AscendingOrder);
            editor.databaseTable->selectRow(1);
            QTest::mouseClick(editor.buttonEdit, Qt::LeftButton);
            modes << QStringLiteral("%1%2").arg(editor.buttonEdit->isVisible()).arg(editor.buttonDone->isVisible());
            QTest::mouseClick(editor.buttonDone, Qt::LeftButton);
            modes << QStringLiteral("%1%2").arg(editor.buttonEdit->isVisible()).arg(editor.buttonDone->isVisible());
            QTest::mouseClick(editor.buttonOk, Qt::LeftButton);
        });
        f.trigger("rocketMaterialsAction");
        QCOMPARE(modes, (QStringList{"10", "01", "10"}));
        QCOMPARE(f.prompts.texts("message"), messagesBefore + QStringList{"Please select at least one row to edit"});
        // The edited record keeps the file's Y and N flags.
        QVERIFY(f.bytes("MATERIAL.CSV").contains("Spruce,g/cm3,0.45,,,,Y,N,"));
        // The backup holds the bytes from before the save, not the edited ones.
        QCOMPARE(f.bytes("MATERIAL.BAK"), kMaterials);
    }

    // Opens the editor twice: the first dialog is resized, moved, sorted and closed with OK, and
    // the second must come up in the same state.
    void geometryAndSortComeBack()
    {
        DatabaseCommandFixture f;
        ModalDriver closing = ModalDriver::on<COXDatabaseEditDlg>([&](COXDatabaseEditDlg &editor) {
            editor.resize(640, 430);
            editor.move(25, 35);
            editor.databaseTable->columnClicked(1);
            QTest::mouseClick(editor.buttonOk, Qt::LeftButton);
        });
        f.trigger("rocketEditBody_tubesAction");
        QString state;
        ModalDriver reopened = ModalDriver::on<COXDatabaseEditDlg>([&](COXDatabaseEditDlg &editor) {
            state = QStringLiteral("%1x%2 at %3,%4 sort %5 %6 first %7")
                        .arg(editor.width())
                        .arg(editor.height())
                        .arg(editor.x())
                        .arg(editor.y())
                        .arg(editor.databaseTable->sortColumn())
                        .arg(editor.databaseTable->isAscending())
                        .arg(editor.databaseTable->item(0, 1)->text());
            editor.reject();
        });
        f.trigger("rocketEditBody_tubesAction");
        // After "sort" come the column and the ascending flag: column 1 is the part number and 1
        // means ascending, so PW-7 is first although the file lists ST-10 first.
        QCOMPARE(state, QString("640x430 at 25,35 sort 1 1 first PW-7"));
    }
};

ORVEX_TEST(TestDatabaseCommands)
#include "tst_DatabaseCommands.moc"
