/*
 * Checks the catalogue grid from the file up: a test writes a catalogue's bytes into a folder,
 * binds a database object to it, lets the grid build its columns, works on the rows and compares
 * the cells or the saved bytes. The order matters: the database is set before the columns are
 * built, rows are selected before their editors open, and an answer is scripted before the call
 * that asks. Rows are counted as they stand in the grid, so tests that edit by number sort first
 * or rely on the file's order. Helpers build catalogues of a wanted count or size for the bounds.
 */
#include "DatabaseFixture.h"
#include "common/HeapPeak.h"
#include "common/MarkupTexts.h"
#include "common/HeldLock.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"

#include "motors/CatalogueLock.h"
#include "dbtools/COXDatabaseTable.h"
#include "motors/CGraphDatabase.h"
#include "motors/CMaterialDatabase.h"
#include "motors/COXDatabaseColumn.h"
#include "motors/CPartsDatabase.h"
#include "motors/CPresetsDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <map>
#include <memory>

namespace {

enum Attach { Parts, Graph, Presets };

// The header labels of the grid.
QStringList headerLabels(const QTableWidget &table)
{
    QStringList labels;
    for (int column = 0; column < table.columnCount(); ++column)
        labels << table.horizontalHeaderItem(column)->text();
    return labels;
}

// The rows' cell texts joined with "|", in record order.
QStringList rowsByRecord(const COXDatabaseTable &table)
{
    // Keyed by record number, so the map hands the rows back in file order however the grid is
    // sorted. It suits committed rows only: an added row has no cell items before its commit, and
    // its record number is -1.
    std::map<int, QString> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << table.item(row, column)->text();
        rows[table.rowRecord(row)] = cells.join('|');
    }
    QStringList ordered;
    for (const auto &entry : rows)
        ordered << entry.second;
    return ordered;
}

// Three records, three cases: millimetres with a field past the mass, inches with an outer
// diameter that is no number, and a unit the grid does not know. Their field counts differ too,
// 12, 11 and 11, and the spaces round "spaced note" must outlast a save.
const QByteArray kBodyTubes = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,Note,MassUnits,Mass,Extra\n"
                              "Skyward,ST-10,Tube ten,mm,24.1,25.4,457,Kraft paper,keep me,g,12.5,tail\n"
                              "Pebble Works,PW-7,Tube seven,in,0.95,abc,18,Kraft paper,x,oz,0.4\n"
                              "Zephyr Hobby,ZH-3,Tube three,furlong,1,1.1,12,Phenolic, spaced note ,g,3\n";

// The unit is written once as the code 1 and once as a name. Counting from 0, the shape is field
// 10 and the construction field 11, so the first cone has 1 and 1 and the second 0 and 2.
const QByteArray kNoseCones = "Mfg,PartNo,Desc,Units,Len,Dia,ShapeParam,ShLen,ShDia,Wall,Shape,Constr,Material,"
                              "MassC,MassU,Mass,BaseExt\n"
                              "Skyward,NC-1,Ogive nose,1,100,25.4,0,20,24,1,1,1,Spruce,50,g,4,0\n"
                              "Skyward,NC-2,Cone nose,Inches,4,1,0,1,0.9,0.05,0,2,Spruce,2,oz,0.2,0\n";

// A material catalogue of the given number of records, each description padded to the given size.
QByteArray materials(int records, int description)
{
    QByteArray bytes = kMaterialFile.left(kMaterialFile.indexOf('\n') + 1);
    const QByteArray note = QByteArray(description, 'n');
    // A record with a short description is about 100 bytes long, so 10,001 of them come to about 1
    // MB and meet the bound on records without meeting the one on size.
    for (int n = 0; n < records; ++n)
        bytes += "Material " + QByteArray::number(n) + ",g/cm3,0.7," + note
            + ",a4,a5,Y,Y,N,Y,N,N,N,N,N,Y,N,N,N,N,b20,b21,b22,b23,b24,b25,b26,None,In.,0\n";
    return bytes;
}

// A body tube catalogue of the given number of records; with a size, the unshown note field of its
// records is padded so that the file has that many bytes. Every description is "Tube".
QByteArray bodyTubes(int records, qint64 size = 0)
{
    const QByteArray header = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,Note,MassUnits,Mass\n";
    QList<QByteArray> lines;
    // The first pass adds up the file without padding, the tail ",g,12.5" and its line break
    // included, to learn how much is missing.
    qint64 bytes = header.size();
    for (int n = 0; n < records; ++n) {
        lines << "Skyward,ST-" + QByteArray::number(n) + ",Tube,mm,24.1,25.4,457,Kraft paper,";
        bytes += lines.last().size() + QByteArray(",g,12.5\n").size();
    }
    // Stays 0 when no size is asked for or the bare records already reach it; the file then keeps
    // its natural length.
    const qint64 padding = size > bytes ? size - bytes : 0;
    QByteArray file = header;
    for (int n = 0; n < records; ++n) {
        // The share is whole bytes and the first record takes the remainder. For 1,000 records and
        // 4,194,075 bytes the bare file has 56,954, which leaves 4,137,121: 4,137 letters a record
        // and 121 more in the first. With no records the loop does not run, so nothing is divided
        // by zero.
        const qint64 note = padding / records + (n == 0 ? padding % records : 0);
        file += lines.at(n) + QByteArray(int(note), 'n') + ",g,12.5\n";
    }
    return file;
}

// Fills the new row's editors with a tube of the description.
void fillNewTube(COXDatabaseTable &table, int row, const QString &description)
{
    // One text for a grid column; the empty one at 3 keeps the later texts in place, since that
    // cell holds a choice box and the cast below skips it.
    const QStringList texts{"Aero Nimbus", "AN-1", description, "", "18", "19.2", "300"};
    for (int column = 0; column < texts.size(); ++column) {
        if (auto *edit = qobject_cast<QLineEdit *>(table.cellWidget(row, column)))
            edit->setText(texts.at(column));
    }
    // The choices are picked by name, so the boxes must offer them: "Phenolic" needs a material
    // catalogue that was written before the columns were built. The mass in column 9 is left at
    // the value a new row starts with.
    qobject_cast<QComboBox *>(table.cellWidget(row, 3))->setCurrentText("mm");
    qobject_cast<QComboBox *>(table.cellWidget(row, 7))->setCurrentText("Phenolic");
    qobject_cast<QComboBox *>(table.cellWidget(row, 8))->setCurrentText("g");
}

} // namespace

// Needed for QTest to carry an Attach as a data column; the macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Attach)

// The database grid: read-only summaries, editable layouts, choice cells, editing and saving.
class TestCOXDatabaseTable : public QObject
{
    Q_OBJECT
private slots:
    void readOnlyLayouts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Attach>("attach");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("rows");

        // Lengths are shown in inches with three decimals in a width of eight: 24.1 mm / 25.4
        // gives "   0.949". A value that is no number or has an unknown unit shows as "?", though
        // the other cells of the record are still filled.
        QTest::newRow("body tubes in inches")
            << "BTDATA.CSV" << kBodyTubes << Parts
            << QStringList{"Mfg.", "Part No.", "Description", "ID\nIn.", "OD\nIn.", "Material"}
            << QStringList{"Skyward|ST-10|Tube ten|   0.949|   1.000|Kraft paper",
                           "Pebble Works|PW-7|Tube seven|   0.950|?|Kraft paper",
                           "Zephyr Hobby|ZH-3|Tube three|?|?|Phenolic"};
        // 100 mm / 25.4 = 3.937, while the cone already in inches keeps its 4; the shape column
        // repeats the stored code, unlike the editable grid, which names it.
        QTest::newRow("nose cones show the shape as stored")
            << "NCDATA.CSV" << kNoseCones << Parts
            << QStringList{"Mfg.", "Part No.", "Description", "Len\nIn.", "Dia\nIn.", "Shape", "Material"}
            << QStringList{"Skyward|NC-1|Ogive nose|   3.937|   1.000|1|Spruce",
                           "Skyward|NC-2|Cone nose|   4.000|   1.000|0|Spruce"};
        QTest::newRow("transitions")
            << "TRDATA.CSV"
            << QByteArray("Mfg,PartNo,Desc,Units,a,b,Front,Length,Rear,c,d,e,f,g,Material\n"
                          "Zephyr Hobby,TR-1,Reducer,mm,0,0,50.8,76.2,25.4,0,0,0,0,0,Balsa\n")
            << Parts
            << QStringList{"Mfg.", "Part No.", "Description", "Front Dia.\nIn.", "Length\nIn.", "Rear Dia.\nIn.",
                           "Material"}
            << QStringList{"Zephyr Hobby|TR-1|Reducer|   2.000|   3.000|   1.000|Balsa"};
        // Centimetres: 0.4 / 2.54 = 0.157 and 0.5 / 2.54 = 0.197. The length of 5 has no column in
        // this layout.
        QTest::newRow("launch lugs")
            << "LLDATA.CSV"
            << QByteArray("Mfg,PartNo,Desc,Units,ID,OD,Length,Material\nSkyward,LL-2,Lug,cm,0.4,0.5,5,Paper\n")
            << Parts << QStringList{"Mfg.", "Part No.", "Description", "Innder Dia.\nIn.", "Outer Dia.\nIn.", "Material"}
            << QStringList{"Skyward|LL-2|Lug|   0.157|   0.197|Paper"};
        QTest::newRow("other parts: the three common columns")
            << "MMDATA.CSV" << QByteArray("Mfg,PartNo,Desc,Units\nSkyward,MM-18,Mount,mm\n") << Parts
            << QStringList{"Mfg.", "Part No.", "Description"} << QStringList{"Skyward|MM-18|Mount"};
        QTest::newRow("header only") << "BTDATA.CSV" << QByteArray("Mfg,PartNo,Desc,Units,ID,OD\n") << Parts
                                     << QStringList{"Mfg.", "Part No.", "Description", "ID\nIn.", "OD\nIn.", "Material"}
                                     << QStringList{};
        // The axis codes are fields 1, 3, 6, 9 and 12. In "Climb" 0, 4 and 10 have names, while -1
        // and 44 give an empty cell; in "Spin" the letter y gives Longitude, and N and x give
        // Time.
        QTest::newRow("graphs name their variables")
            << "GRAPHS.CSV"
            << QByteArray("Name,X,a,Y1,b,c,Y2,d,e,Y3,f,g,Y4\nClimb,0,0,4,0,0,10,0,0,-1,0,0,44\n"
                          "Spin,y,0,N,0,0,x,0,0,3,0,0,2\n")
            << Graph << QStringList{"Graph name", "X axis", "Y 1", "Y 2", "Y 3", "Y 4"}
            << QStringList{"Climb|Time|Distance|Absolute velocity||", "Spin|Longitude|Time|Time|Alt ASL|Latitude"};
        // The title of the single column depends on the file's name; the last preset row shows
        // that a name without a title of its own leaves it empty.
        QTest::newRow("wind presets") << "WINDDATA.CSV" << QByteArray("Name,Data\nCalm,0\nBreezy,1|0|3|90\n")
                                      << Presets << QStringList{"Wind preset name"} << QStringList{"Calm", "Breezy"};
        QTest::newRow("launch site presets") << "SITEDATA.CSV" << QByteArray("Name,Data\nHome field,0|0\n") << Presets
                                             << QStringList{"Launch site name"} << QStringList{"Home field"};
        QTest::newRow("uncertainty presets") << "UNCDATA.CSV" << QByteArray("Name,Data\nGusty,0.1\n") << Presets
                                             << QStringList{"Uncertainty name"} << QStringList{"Gusty"};
        QTest::newRow("presets of another file") << "OTHER.CSV" << QByteArray("Name,Data\nOdd,1\n") << Presets
                                                 << QStringList{""} << QStringList{"Odd"};
    }

    void readOnlyLayouts()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(Attach, attach);
        QFETCH(QStringList, header);
        QFETCH(QStringList, rows);
        DatabaseFixture f;
        f.write(file, bytes);
        // The three database objects are given the same file, and just the one that the data row
        // names is handed to the grid. They are declared before the table and so outlive it.
        CPartsDatabase parts(f.path(file));
        CGraphDatabase graphs;
        graphs.setFileName(f.path(file));
        CPresetsDatabase presets;
        presets.setFileName(f.path(file));
        COXDatabaseTable table;
        if (attach == Parts)
            table.setPartsDatabase(&parts);
        else if (attach == Graph)
            table.setGraphDatabase(&graphs);
        else
            table.setPresetsDatabase(&presets);
        table.buildColumns();
        QVERIFY(!table.isEditable());
        QCOMPARE(headerLabels(table), header);
        QCOMPARE(rowsByRecord(table), rows);
        // A single column also takes the room the list leaves beside it.
        if (table.columnCount() > 1)
            QCOMPARE(table.columnWidth(0), 250);
        else
            QVERIFY(table.columnWidth(0) >= qMax(250, table.viewport()->width()));
        for (int row = 0; row < table.rowCount(); ++row)
            QVERIFY(!(table.item(row, 0)->flags() & Qt::ItemIsEditable));
    }

    void millimetresShownInMillimetres()
    {
        DatabaseFixture f;
        // Set before the columns are built; with it the 24.1 mm that read 0.949 above stay 24.100,
        // and the header says mm instead of In.
        f.global.lengthUnit = 1;
        f.write("BTDATA.CSV", kBodyTubes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        table.buildColumns();
        QCOMPARE(table.horizontalHeaderItem(4)->text(), QString("OD\nmm"));
        QCOMPARE(rowsByRecord(table).first(), QString("Skyward|ST-10|Tube ten|  24.100|  25.400|Kraft paper"));
    }

    void settingsNameOfTheFile()
    {
        DatabaseFixture f;
        // No file is written and no column built: the name comes from the path alone, with the dot
        // turned into an underscore.
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        QString name;
        table.settingsName(name);
        QCOMPARE(name, QString("BTDATA_CSV"));
        QCOMPARE(table.settingsSection(), name);
    }

    void editableLayoutsPerKind_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("last");
        // Counts the fields of a material record from 0: 6 is its Rocketry flag and 7 its BT flag,
        // and body tubes are the one kind below that goes by 7.
        QTest::addColumn<int>("useField");
        QTest::newRow("materials") << "MATERIAL.CSV" << 20 << "Tube\ncoupler" << 6;
        QTest::newRow("body tubes") << "BTDATA.CSV" << 10 << "Mass" << 7;
        QTest::newRow("nose cones") << "NCDATA.CSV" << 17 << "CG" << 6;
        QTest::newRow("transitions") << "TRDATA.CSV" << 20 << "CG" << 6;
        QTest::newRow("launch lugs") << "LLDATA.CSV" << 11 << "CG" << 6;
        QTest::newRow("fin sets") << "FSDATA.CSV" << 13 << "Sweep\nmode" << 6;
        QTest::newRow("custom fin sets") << "CFDATA.CSV" << 4 << "Dimension\nunits" << 6;
        QTest::newRow("bulkheads") << "BHDATA.CSV" << 12 << "Auto\nsize" << 6;
        QTest::newRow("centering rings") << "CRDATA.CSV" << 12 << "Auto\nsize" << 6;
        QTest::newRow("engine blocks") << "EBDATA.CSV" << 12 << "Auto\nsize" << 6;
        QTest::newRow("mass objects") << "MODATA.CSV" << 10 << "Mass" << 6;
        QTest::newRow("parachutes") << "PCDATA.CSV" << 16 << "CG" << 6;
        QTest::newRow("streamers") << "STDATA.CSV" << 12 << "CG" << 6;
        QTest::newRow("sleeves") << "SLDATA.CSV" << 12 << "Auto\nsize" << 6;
        QTest::newRow("tube fins") << "TFDATA.CSV" << 12 << "CG" << 6;
        QTest::newRow("ring tails") << "RTDATA.CSV" << 14 << "CG" << 6;
        QTest::newRow("tube couplers") << "TCDATA.CSV" << 12 << "Auto\nsize" << 6;
        QTest::newRow("motor mounts") << "MMDATA.CSV" << 4 << "Dimension\nunits" << 6;
    }

    void editableLayoutsPerKind()
    {
        QFETCH(QString, file);
        QFETCH(int, columns);
        QFETCH(QString, last);
        QFETCH(int, useField);
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        // The header names nothing that belongs to a layout, so the columns can only come from the
        // kind of file. For the materials this write replaces the one above, and that grid has no
        // records either.
        f.write(file, "a,b,c,d\n");
        CPartsDatabase parts(f.path(file));
        COXDatabaseTable table;
        if (file == "MATERIAL.CSV")
            table.setMaterialDatabase(&f.global.materialDatabase);
        else
            table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        QVERIFY(table.isEditable());
        QCOMPARE(table.columnCount(), columns);
        QCOMPARE(table.horizontalHeaderItem(columns - 1)->text(), last);
        QCOMPARE(table.materialUseField(), useField);
        // In this mode selecting a further row adds it to the selection, which the tests rely on
        // when they call selectRow twice in a row.
        QCOMPARE(table.selectionMode(), QAbstractItemView::MultiSelection);
    }

    void materialChoicesFollowTheUseField_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("materials");
        // Spruce has Y in its Rocketry field but N in its BT field, so it is missing from the
        // first list and present in the second.
        QTest::newRow("body tubes: body tube flag") << "BTDATA.CSV" << QStringList{"Kraft paper", "Phenolic"};
        QTest::newRow("launch lugs: rocketry flag") << "LLDATA.CSV"
                                                    << QStringList{"Kraft paper", "Phenolic", "Spruce"};
    }

    void materialChoicesFollowTheUseField()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, materials);
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        f.write(file, "a,b,c,d\n");
        CPartsDatabase parts(f.path(file));
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        QCOMPARE(table.columns().at(7)->choices, materials);
    }

    void choiceCells_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("selected");

        const QByteArray body = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,Note,MassUnits,Mass\n";
        QTest::newRow("unit code 1 is mm") << "BTDATA.CSV" << body + "S,1,d,1,1,2,3,m,,2,5\n" << 3 << "mm" << "mm";
        QTest::newRow("unit name kept, In. selected")
            << "BTDATA.CSV" << body + "S,1,d,Inches,1,2,3,m,,g,5\n" << 3 << "Inches" << "In.";
        // The mass unit is field 9 of the file but column 8 of the grid, because the note before
        // it has no column.
        QTest::newRow("mass code 2 is g") << "BTDATA.CSV" << body + "S,1,d,1,1,2,3,m,,2,5\n" << 8 << "g" << "g";
        // A unit the grid cannot read: the record is shown but gets no editors.
        QTest::newRow("unknown unit, not editable")
            << "BTDATA.CSV" << body + "S,1,d,furlong,1,2,3,m,,2,5\n" << 3 << "furlong" << "<none>";
        const QByteArray nose = "Mfg,PartNo,Desc,Units,Len,Dia,ShapeParam,ShLen,ShDia,Wall,Shape,Constr\n";
        // Code 1 has a name here and code 2 has none, so the cell of the next row keeps the figure
        // and its box opens with nothing chosen.
        QTest::newRow("construction 1 is Hollow")
            << "NCDATA.CSV" << nose + "S,1,d,mm,1,2,0,1,1,1,1,1\n" << 11 << "Hollow" << "Hollow";
        QTest::newRow("construction 2 stays 2")
            << "NCDATA.CSV" << nose + "S,1,d,mm,1,2,0,1,1,1,1,2\n" << 11 << "2" << "";
        // Shape is column 9 of the grid though it is field 10 of the header, so the column numbers
        // here cannot be read off the file.
        QTest::newRow("shape code 1 is Ogive")
            << "NCDATA.CSV" << nose + "S,1,d,mm,1,2,0,1,1,1,1,0\n" << 9 << "Ogive" << "Ogive";
        // The match ignores case: "solid" selects the entry "Solid", while the cell keeps the
        // stored spelling.
        QTest::newRow("construction by name")
            << "NCDATA.CSV" << nose + "S,1,d,mm,1,2,0,1,1,1,1,solid\n" << 11 << "solid" << "Solid";
        const QByteArray chute = "Mfg,PartNo,Desc,Units,Sides\n";
        QTest::newRow("eight sides") << "PCDATA.CSV" << chute + "S,1,d,mm,8\n" << 4 << "8" << "8";
        // A number of sides is an entry by itself and not a code: 8 finds the entry 8, whereas 1
        // finds none and is left as it stands.
        QTest::newRow("sides code 1 is not a name") << "PCDATA.CSV" << chute + "S,1,d,mm,1\n" << 4 << "1" << "";
    }

    void choiceCells()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(int, column);
        QFETCH(QString, shown);
        QFETCH(QString, selected);
        DatabaseFixture f;
        f.write(file, bytes);
        CPartsDatabase parts(f.path(file));
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        QCOMPARE(table.item(0, column)->text(), shown);
        table.selectRow(0);
        // Succeeds even for the record with the unknown unit, which is selected but gets no
        // editors; so the missing box has to be looked for below.
        QVERIFY(table.editSelectedRows());
        auto *combo = qobject_cast<QComboBox *>(table.cellWidget(0, column));
        if (selected == "<none>") {
            QVERIFY(!combo);
            return;
        }
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), selected);
    }

    void newRowEditors()
    {
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        // The catalogue has a header and no records, so the added row is row 0 and its editors
        // show their starting values: empty text, 0 for a number, no unit chosen, the box
        // unchecked.
        f.write("BHDATA.CSV", "Mfg,PartNo,Desc,Units\n");
        CPartsDatabase parts(f.path("BHDATA.CSV"));
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        QCOMPARE(table.rowCount(), 0);
        QVERIFY(table.addRow());
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(qobject_cast<QLineEdit *>(table.cellWidget(0, 0))->text(), QString());
        QCOMPARE(qobject_cast<QLineEdit *>(table.cellWidget(0, 4))->text(), QString("0"));
        QCOMPARE(qobject_cast<QComboBox *>(table.cellWidget(0, 3))->currentIndex(), -1);
        QVERIFY(!qobject_cast<QCheckBox *>(table.cellWidget(0, 11))->isChecked());
        // Until a commit the row lives in its editors alone: it has no cell items, and -1 instead
        // of a record number, as no record of the file stands behind it.
        QVERIFY(!table.item(0, 0));
        QCOMPARE(table.rowRecord(0), -1);
        QCOMPARE(table.selectionModel()->selectedRows().size(), 1);
    }

    // A check box commits the flag in the form its cell had: Kraft paper's Y and N stay letters,
    // Phenolic's 1 and 0 stay digits, and a new row takes the form of the column's first row.
    void checkBoxesKeepTheFlagFormOfTheirCell()
    {
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        COXDatabaseTable table;
        table.setMaterialDatabase(&f.global.materialDatabase);
        table.buildEditableColumns();
        // Puts Kraft paper in row 0 and Phenolic in row 1, so the row numbers below are fixed.
        table.sortItems(0, Qt::AscendingOrder);
        QCOMPARE(table.item(0, 6)->text(), QString("Y"));
        QCOMPARE(table.item(0, 8)->text(), QString("N"));
        QCOMPARE(table.item(1, 6)->text(), QString("1"));
        table.selectRow(0);
        table.selectRow(1);
        QVERIFY(table.editSelectedRows());
        // One box is set and one cleared, in rows of different flag forms: N must become Y in the
        // first, and 1 must become 0 in the second.
        qobject_cast<QCheckBox *>(table.cellWidget(0, 8))->setChecked(true);
        qobject_cast<QCheckBox *>(table.cellWidget(1, 6))->setChecked(false);
        QVERIFY(table.commitEdits());
        QCOMPARE(table.item(0, 0)->text(), QString("Kraft paper"));
        QCOMPARE(table.item(0, 6)->text(), QString("Y"));
        QCOMPARE(table.item(0, 7)->text(), QString("Y"));
        QCOMPARE(table.item(0, 8)->text(), QString("Y"));
        QCOMPARE(table.item(0, 9)->text(), QString("Y"));
        QCOMPARE(table.item(0, 10)->text(), QString("N"));
        QCOMPARE(table.item(1, 6)->text(), QString("0"));
        QCOMPARE(table.item(1, 7)->text(), QString("1"));
        QCOMPARE(table.item(0, 1)->text(), QString("g/cm3"));
        QCOMPARE(table.rowRecord(0), 0);
        QVERIFY(!table.cellWidget(0, 6));
        QVERIFY(table.addRow());
        const int added = table.rowCount() - 1;
        // Row 0 has letters, so the new row gives Y and N; cellValue reads them from the open
        // boxes, as no commit has happened yet.
        qobject_cast<QCheckBox *>(table.cellWidget(added, 6))->setChecked(true);
        QCOMPARE(table.cellValue(added, 6), QString("Y"));
        QCOMPARE(table.cellValue(added, 7), QString("N"));
    }

    void editWithNothingSelected()
    {
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        COXDatabaseTable table;
        table.setMaterialDatabase(&f.global.materialDatabase);
        table.buildEditableColumns();
        QVERIFY(!table.editSelectedRows());
    }

    void deleteAsksFirst_data()
    {
        // No and Cancel have the same effect, and just Yes takes two of the three rows away.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("yes") << int(QzanPromptService::Yes) << 1;
        QTest::newRow("no") << int(QzanPromptService::No) << 3;
        QTest::newRow("cancel") << int(QzanPromptService::Cancel) << 3;
    }

    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, rowsLeft);
        DatabaseFixture f;
        f.write("BTDATA.CSV", kBodyTubes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        // Gives Pebble Works, Skyward, Zephyr Hobby. Selecting rows 2 and 0 leaves the middle one,
        // and the gap between them would show a deletion that goes wrong once the first removal
        // shifts the row numbers.
        table.sortItems(0, Qt::AscendingOrder);
        ScriptedPrompts prompts;
        prompts.answer(answer);
        table.selectRow(2);
        table.selectRow(0);
        // Returns true for a refused deletion as well; the row count below tells the answers
        // apart.
        QVERIFY(table.deleteSelectedRows());
        QCOMPARE(prompts.titles(), QStringList{"Orvex database"});
        QCOMPARE(prompts.texts("question"), QStringList{"Do you wish to delete the 2 selected rows?"});
        QCOMPARE(table.rowCount(), rowsLeft);
        if (rowsLeft == 1)
            QCOMPARE(table.item(0, 0)->text(), QString("Skyward"));
        QCOMPARE(f.read("BTDATA.CSV"), kBodyTubes);
    }

    void editableRoundTrip()
    {
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        f.write("BTDATA.CSV", kBodyTubes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        table.sortItems(0, Qt::DescendingOrder); // Zephyr, Skyward, Pebble

        ScriptedPrompts prompts;
        prompts.answer(QzanPromptService::Yes);
        table.selectRow(2);
        QVERIFY(table.deleteSelectedRows());
        // Selections add up in this grid, so clearing first makes sure that row 1 is the only one
        // opened for editing.
        table.clearSelection();
        table.selectRow(1);
        QVERIFY(table.editSelectedRows());
        // A comma would split the field and outer spaces are not kept: the saved text is "Tube ten
        // long", trimmed and with the comma turned into a space beside the one already there.
        qobject_cast<QLineEdit *>(table.cellWidget(1, 2))->setText(" Tube ten, long ");
        QVERIFY(table.commitEdits());

        QVERIFY(table.addRow());
        const int added = table.rowCount() - 1;
        qobject_cast<QLineEdit *>(table.cellWidget(added, 0))->setText("Aero Nimbus");
        qobject_cast<QLineEdit *>(table.cellWidget(added, 1))->setText("AN-1");
        qobject_cast<QLineEdit *>(table.cellWidget(added, 2))->setText("New tube");
        qobject_cast<QComboBox *>(table.cellWidget(added, 3))->setCurrentText("mm");
        qobject_cast<QLineEdit *>(table.cellWidget(added, 4))->setText("18");
        qobject_cast<QLineEdit *>(table.cellWidget(added, 5))->setText("19.2");
        qobject_cast<QLineEdit *>(table.cellWidget(added, 6))->setText("300");
        qobject_cast<QComboBox *>(table.cellWidget(added, 7))->setCurrentText("Phenolic");
        qobject_cast<QComboBox *>(table.cellWidget(added, 8))->setCurrentText("g");

        QVERIFY(table.saveAll());
        // The records follow the order of the grid. Zephyr Hobby is written with its spaces and
        // its 11 fields, Skyward keeps its note and its last field, and the new record is filled
        // up to the 12 fields of the header, with the note and Extra empty and the mass at its
        // starting 0.
        QCOMPARE(f.read("BTDATA.CSV"),
                 QByteArray("Mfg,PartNo,Desc,Units,ID,OD,Length,Material,Note,MassUnits,Mass,Extra\n"
                            "Zephyr Hobby,ZH-3,Tube three,furlong,1,1.1,12,Phenolic, spaced note ,g,3\n"
                            "Skyward,ST-10,Tube ten  long,mm,24.1,25.4,457,Kraft paper,keep me,g,12.5,tail\n"
                            "Aero Nimbus,AN-1,New tube,mm,18,19.2,300,Phenolic,,g,0,\n"));
        // The backup holds the bytes from before the save, and no temporary file is left behind.
        QCOMPARE(f.read("BTDATA.BAK"), kBodyTubes);
        QVERIFY(!QFile::exists(f.path("BTDATA.TMP")));
    }

    void hiddenFieldsSurviveASave_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("saved");

        // The grid shows 4 columns of this kind, so the count, the outline, the thickness and the
        // surplus field can reach the new file only from the stored record. The spaces in the
        // second outline show that they are copied and not rewritten.
        QTest::newRow("custom fin set outlines")
            << "CFDATA.CSV"
            << QByteArray("Mfg,PartNo,Desc,Units,Count,Points,Thickness\n"
                          "Skyward,CF-1,Swept fin,mm,3,0|0;40|60;70|60;90|0,3.2\n"
                          "Skyward,CF-2,Clipped fin,in,4, 0|0;2|3 ,0.125,extra\n")
            << 2 << "Swept fin" << "Swept fin set"
            << QByteArray("Mfg,PartNo,Desc,Units,Count,Points,Thickness\n"
                          "Skyward,CF-1,Swept fin set,mm,3,0|0;40|60;70|60;90|0,3.2\n"
                          "Skyward,CF-2,Clipped fin,in,4, 0|0;2|3 ,0.125,extra\n");
        // 20 of the 30 fields have a column. The ten after them hold empty and padded values that
        // the grid does not show, and changing 0.7 to 0.75 must leave them alone.
        QTest::newRow("materials")
            << "MATERIAL.CSV" << kMaterialFile << 2 << "0.7" << "0.75"
            << QByteArray("Name,DensityUnits,Density,f3,f4,f5,Rocketry,BT,Fin,LL,SC,NC,Chute,Str,Tr,Ring,BH,EB,Sl,TC,"
                          "f20,f21,f22,f23,f24,f25,f26,FixedType,FixedUnits,FixedValue\n"
                          "Kraft paper,g/cm3,0.75,a3,a4,a5,Y,Y,N,Y,N,N,N,N,N,Y,N,N,N,N,b20,b21, b22 ,b23,b24,b25,b26,"
                          "None,In.,0\n"
                          "Phenolic,g/cm3,1.3,c3,,c5,1,1,0,0,0,0,0,0,0,0,0,0,0,0,d20,,d22,,,,d26,Thickness,mm,1.5\n"
                          "Spruce,g/cm3,0.45,e3,e4,e5,Y,N,Y,N,N,N,N,N,N,N,N,N,N,N,,,,,,,,None,In.,0\n");
    }

    void hiddenFieldsSurviveASave()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(int, column);
        QFETCH(QString, before);
        QFETCH(QString, value);
        QFETCH(QByteArray, saved);
        DatabaseFixture f;
        if (file != "MATERIAL.CSV")
            f.write("MATERIAL.CSV", kMaterialFile);
        f.write(file, bytes);
        CPartsDatabase parts(f.path(file));
        COXDatabaseTable table;
        if (file == "MATERIAL.CSV")
            table.setMaterialDatabase(&f.global.materialDatabase);
        else
            table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        // Finds the row by its text, so the test does not lean on the order in which the grid
        // shows the records; if the text is missing, the loop ends at the row count and the check
        // below fails.
        int row = 0;
        while (row < table.rowCount() && table.item(row, column)->text() != before)
            ++row;
        QVERIFY(row < table.rowCount());
        table.selectRow(row);
        QVERIFY(table.editSelectedRows());
        qobject_cast<QLineEdit *>(table.cellWidget(row, column))->setText(value);
        QVERIFY(table.commitEdits());
        // The save writes in grid order, so this sets the order of the expected bytes. Both fin
        // sets have Skyward in column 0 and stay in their former order.
        table.sortItems(0, Qt::AscendingOrder);
        QVERIFY(table.saveAll());
        QCOMPARE(f.read(file), saved);
    }

    // An edited row keeps what it did not change: in a catalogue read as Latin-1 the records not
    // edited, the one shown in grey too, keep their bytes and the edited one is written in Latin-1; a
    // record's material that the grid's list does not offer (a material not meant for the kind, or in
    // no catalogue) stays the record's.
    void anEditedRowKeepsWhatItDidNotChange_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column"); // whose editor shows
        QTest::addColumn<QString>("shown");
        // The byte \xE9 before a plain letter is no valid UTF-8, which is why the file is read as
        // Latin-1. The furlong keeps this record from being edited, so the odd bytes of its
        // description must come back untouched.
        const QByteArray grey = "Soci\xE9t\xE9 Nord,SN-1,Tube \xFF\xFE\xC3,furlong,1,2,3,Kraft paper,,g,1\n";
        const QByteArray edited = "Soci\xE9t\xE9 Nord,SN-2,Tube \xE0 fentes,mm,20,21,457,Kraft paper,,g,1\n";
        const QByteArray plain = "Skyward,ST-10,Tube ten,mm,24.1,25.4,457,Kraft paper,,g,12.5\n";
        QTest::newRow("Latin-1") << grey + edited + plain << 1 << 2 << QString::fromUtf8("Tube \xC3\xA0 fentes");
        // Spruce is the material not flagged for body tubes and Unobtainium the one in no
        // catalogue; column 7 opens a choice box, where the first data row looks at a line edit.
        for (const char *material : {"Spruce", "Unobtainium"})
            QTest::newRow(material) << QByteArray(plain).replace("Kraft paper", material) << 0 << 7 << material;
    }
    void anEditedRowKeepsWhatItDidNotChange()
    {
        QFETCH(QByteArray, records);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, shown);
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        const QByteArray header = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,Note,MassUnits,Mass\n";
        f.write("BTDATA.CSV", header + records);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseTable table;
        ScriptedPrompts prompts;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        table.selectRow(row);
        QVERIFY(table.editSelectedRows());
        QWidget *editor = table.cellWidget(row, column);
        const auto *edit = qobject_cast<QLineEdit *>(editor);
        QCOMPARE(edit ? edit->text() : qobject_cast<QComboBox *>(editor)->currentText(), shown);
        // Changes the length and nothing else, so whatever differs in the saved file apart from
        // 457 to 610 is a loss.
        qobject_cast<QLineEdit *>(table.cellWidget(row, 6))->setText("610");
        QVERIFY(table.commitEdits());
        QVERIFY(table.saveAll());
        QList<QByteArray> lines = records.split('\n');
        // Edits the one line by row number, which works because the grid is not sorted and shows
        // the records in file order. Splitting and joining keeps the last line break, as it leaves
        // an empty last piece.
        lines[row].replace(",457,", ",610,");
        QCOMPARE(f.read("BTDATA.CSV"), header + lines.join('\n'));
    }

    // OK reads the material catalogue as it is when the table is written: a row given a material that
    // another window removed from it meanwhile is refused, naming the row and the material, and
    // nothing is written.
    void aRowGivenAMaterialNoCatalogueHoldsIsRefused_data()
    {
        QTest::addColumn<QByteArray>("materialsAtOk");
        QTest::addColumn<QString>("problem"); // empty: written
        QTest::newRow("the material still there") << kMaterialFile << QString();
        const QByteArray phenolic = kMaterialFile.split('\n').at(2) + '\n';
        QTest::newRow("the material removed meanwhile")
            << QByteArray(kMaterialFile).replace(phenolic, "")
            << "row 1, column \"Material name\" names the material \"Phenolic\", which no material catalogue holds";
    }
    void aRowGivenAMaterialNoCatalogueHoldsIsRefused()
    {
        QFETCH(QByteArray, materialsAtOk);
        QFETCH(QString, problem);
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        const QByteArray header = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,Note,MassUnits,Mass\n";
        const QByteArray tube = "Skyward,ST-10,Tube ten,mm,24.1,25.4,457,Kraft paper,,g,12.5\n";
        f.write("BTDATA.CSV", header + tube);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseTable table;
        ScriptedPrompts prompts;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        table.selectRow(0);
        QVERIFY(table.editSelectedRows());
        auto *material = qobject_cast<QComboBox *>(table.cellWidget(0, 7));
        QVERIFY(material);
        material->setCurrentText("Phenolic");
        QCOMPARE(material->currentText(), QString("Phenolic"));
        QVERIFY(table.commitEdits());
        // Placed after the commit and before the save: the row already names Phenolic when the
        // catalogue loses it. In the first data row the same bytes are written again and the save
        // goes through.
        f.write("MATERIAL.CSV", materialsAtOk);
        QCOMPARE(table.saveAll(), problem.isEmpty());
        QCOMPARE(prompts.texts("message"),
                 problem.isEmpty() ? QStringList()
                                   : QStringList{"The table is not saved: " + problem
                                                 + ".\nCorrect the row, or delete it, and press OK again."});
        QCOMPARE(f.read("BTDATA.CSV"),
                 header + (problem.isEmpty() ? QByteArray(tube).replace("Kraft paper", "Phenolic") : tube));
    }

    // Another writer of the catalogue (a merge, or OK in another window) holds its lock while it
    // checks the file's version and replaces it: OK waits for it, then finds the file changed and asks
    // before it writes, so neither change is lost.
    void okWaitsForAWriterHoldingTheCatalogue()
    {
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        const QByteArray tubes = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,Note,MassUnits,Mass\n"
                                 "Skyward,ST-10,Tube ten,mm,24.1,25.4,457,Kraft paper,,g,12.5\n";
        const QByteArray merged = tubes + "Zephyr Hobby,ZH-3,Tube three,mm,40,41.6,600,Kraft paper,,g,30\n";
        const QString path = f.write("BTDATA.CSV", tubes);
        CPartsDatabase parts(path);
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        table.selectRow(0);
        QVERIFY(table.editSelectedRows());
        qobject_cast<QLineEdit *>(table.cellWidget(0, 6))->setText("610");
        QVERIFY(table.commitEdits());
        ScriptedPrompts prompts;
        prompts.answer(2); // go on editing

        // Starts as true, so the check below fails unless saveAll ran and returned false.
        bool saved = true;
        // The first function replaces the file while the lock is held, the second presses OK
        // meanwhile; sawWaiting tells that OK met the lock and did not pass it by.
        const orvextest::HeldLockRun run = orvextest::whileAnotherWriterHoldsTheLock<CatalogueLock>(
            path, [&] { return orvextest::replaceFile(path, merged); }, [&] { saved = table.saveAll(); });
        QVERIFY(run.changed);
        QVERIFY2(run.sawWaiting, "OK did not wait for the catalogue's lock");
        QVERIFY(!saved);
        QCOMPARE(prompts.texts("choice").size(), 1);
        QVERIFY2(prompts.texts("choice").first().contains("changed"), qPrintable(prompts.texts("choice").first()));
        // The other writer's record is in the file and the new length 610 is not: going on editing
        // writes nothing.
        QCOMPARE(f.read("BTDATA.CSV"), merged);
    }

    void aRewriteOfTheSameSizeReadsAfresh()
    {
        DatabaseFixture f;
        // The two records are 12 and 10 bytes long after a header of 8. Written in the other order
        // the file keeps its 30 bytes, but the second record starts at byte 18 instead of 20, so
        // line positions remembered from the first reading and trusted by size alone would cut the
        // lines wrongly.
        f.write("MMDATA.CSV", "H,P,D,U\nAAAA,1,d,mm\nBB,2,d,mm\n");
        CPartsDatabase parts(f.path("MMDATA.CSV"));
        COXDatabaseTable first;
        first.setPartsDatabase(&parts);
        first.buildEditableColumns();
        first.sortItems(0, Qt::DescendingOrder); // BB first: the same bytes, lines of other lengths
        first.selectRow(0);
        QVERIFY(first.editSelectedRows());
        qobject_cast<QLineEdit *>(first.cellWidget(0, 0))->setText("CC");
        // No commit comes first; the save takes the text from the open editor itself.
        QVERIFY(first.saveAll());
        QCOMPARE(f.read("MMDATA.CSV"), QByteArray("H,P,D,U\nCC,2,d,mm\nAAAA,1,d,mm\n"));
        COXDatabaseTable second;
        second.setPartsDatabase(&parts);
        second.buildEditableColumns();
        QCOMPARE(rowsByRecord(second), (QStringList{"CC|2|d|mm", "AAAA|1|d|mm"}));
    }

    // Sorting, opening editors and committing them unchanged are no edits: the save writes nothing.
    // Any edit writes the whole grid.
    void aSaveWithoutEditsWritesNothing_data()
    {
        // The words are looked up one by one, so "change commit" does both steps, while "commit"
        // and "change" open the editors by themselves.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("written");
        QTest::newRow("sorted") << "sort" << false;
        QTest::newRow("editors opened") << "open" << false;
        QTest::newRow("editors committed") << "commit" << false;
        QTest::newRow("a value changed") << "change" << true;
        QTest::newRow("a value changed and committed") << "change commit" << true;
        QTest::newRow("a row added") << "add" << true;
        QTest::newRow("a row deleted") << "delete" << true;
        QTest::newRow("a deletion refused") << "refuse" << false;
    }
    void aSaveWithoutEditsWritesNothing()
    {
        QFETCH(QString, edit);
        QFETCH(bool, written);
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        f.write("BTDATA.CSV", kBodyTubes);
        // A time far in the past, so that a rewrite shows in the file's date even when it leaves
        // the same bytes.
        const QDateTime before(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
        QVERIFY(f.setModified("BTDATA.CSV", before));
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        // Orders the rows ZH-3, ST-10, PW-7, which puts the Skyward tube in row 1; the record in
        // furlongs would get no editors.
        table.sortItems(1, Qt::DescendingOrder);
        ScriptedPrompts prompts;
        prompts.answer(edit == "refuse" ? QzanPromptService::No : QzanPromptService::Yes);
        table.selectRow(1);
        if (edit.contains("open") || edit.contains("commit") || edit.contains("change"))
            QVERIFY(table.editSelectedRows());
        if (edit.contains("change"))
            qobject_cast<QLineEdit *>(table.cellWidget(1, 4))->setText("24.2");
        if (edit.contains("commit"))
            QVERIFY(table.commitEdits());
        if (edit == "add") {
            QVERIFY(table.addRow());
            const int added = table.rowCount() - 1;
            const QStringList texts{"Aero Nimbus", "AN-1", "New tube", "", "18", "19.2", "300"};
            for (int column = 0; column < texts.size(); ++column) {
                if (auto *edit = qobject_cast<QLineEdit *>(table.cellWidget(added, column)))
                    edit->setText(texts.at(column));
            }
            qobject_cast<QComboBox *>(table.cellWidget(added, 3))->setCurrentText("mm");
            qobject_cast<QComboBox *>(table.cellWidget(added, 7))->setCurrentText("Phenolic");
            qobject_cast<QComboBox *>(table.cellWidget(added, 8))->setCurrentText("g");
        }
        if (edit == "delete" || edit == "refuse")
            QVERIFY(table.deleteSelectedRows());
        QCOMPARE(table.hasEdits(), written);
        // A save with nothing to write still reports success.
        QVERIFY(table.saveAll());
        // Three witnesses for the same answer: the bytes, the date of the file and the backup that
        // a real write leaves. The date catches a rewrite with equal bytes.
        QCOMPARE(f.read("BTDATA.CSV") != kBodyTubes, written);
        QCOMPARE(QFileInfo(f.path("BTDATA.CSV")).lastModified() != before, written);
        QCOMPARE(QFile::exists(f.path("BTDATA.BAK")), written);
    }

    // A database holding a control character is named with its line and shows no rows; a save writes
    // nothing.
    void anUnreadableDatabaseShowsNoRows_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("read-only") << false;
    }
    void anUnreadableDatabaseShowsNoRows()
    {
        QFETCH(bool, editable);
        DatabaseFixture f;
        const QByteArray bytes = "Mfg,PartNo,Desc,Units,ID,OD\nSkyward,ST-10,Tube,mm,24.1,25.4\nSky\x02ward,ST-11,Tube,mm,1,2\n";
        f.write("BTDATA.CSV", bytes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        // Set up before the columns are built, because the build itself reports the file.
        ScriptedPrompts prompts;
        if (editable)
            table.buildEditableColumns();
        else
            table.buildColumns();
        QVERIFY(table.isUnreadable());
        QCOMPARE(table.rowCount(), 0);
        QCOMPARE(prompts.texts("message"), QStringList{"The database file:\n\"" + f.path("BTDATA.CSV")
                                                       + "\"\ncannot be read: line 3 holds a control character.\n"
                                                         "It is not shown and stays as it is."});
        // Returns false, unlike a save without edits: a grid that could not read its file must not
        // replace it with its empty list.
        QVERIFY(!table.saveAll());
        QCOMPARE(f.read("BTDATA.CSV"), bytes);
        QVERIFY(!QFile::exists(f.path("BTDATA.BAK")));
    }

    // A catalogue of more than 10,000 records or 4 MB is named with its bound and not shown, editable
    // or as a list to choose from: its grid would take hundreds of times its size. One at the bound is
    // shown, and its grid of the widest layout takes less than 100 MB.
    void aCatalogueBeyondItsBoundsIsNamedAndNotShown_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("description");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("problem"); // empty: shown
        const QString tooMany = "it holds 10001 records, more than the 10000 a catalogue may hold";
        const QString tooLarge = "it is larger than 4 MB, the most a catalogue may be";
        QTest::newRow("10,000 records") << 10000 << 2 << true << QString();
        QTest::newRow("10,001 records") << 10001 << 2 << true << tooMany;
        QTest::newRow("10,001 records to choose from") << 10001 << 2 << false << tooMany;
        // 1,000 records of 4,200 letters are 4,200,000 bytes before the other fields, over the
        // 4,194,304 of the bound, while the count stays far below its own.
        QTest::newRow("over 4 MB") << 1000 << 4200 << true << tooLarge;
    }
    void aCatalogueBeyondItsBoundsIsNamedAndNotShown()
    {
        QFETCH(int, records);
        QFETCH(int, description);
        QFETCH(bool, editable);
        QFETCH(QString, problem);
        DatabaseFixture f;
        const QByteArray bytes = materials(records, description);
        f.write("MATERIAL.CSV", bytes);
        CPartsDatabase parts(f.path("MATERIAL.CSV"));
        ScriptedPrompts prompts;
        // Counting starts before the table exists and stops once the columns are built, so the
        // peak covers the grid and not the comparisons that follow.
        orvextest::heap::startCounting();
        {
            COXDatabaseTable table;
            if (editable) {
                table.setMaterialDatabase(&f.global.materialDatabase);
                table.buildEditableColumns();
            } else {
                table.setPartsDatabase(&parts);
                table.buildColumns();
            }
            orvextest::heap::stopCounting();
            const qint64 gridBytes = orvextest::heap::peakBytes();
            QCOMPARE(table.rowCount(), problem.isEmpty() ? records : 0);
            QCOMPARE(table.isUnreadable(), !problem.isEmpty());
            QVERIFY2(gridBytes < 100 * 1024 * 1024, qPrintable(QString::number(gridBytes)));
            // A refused catalogue must not be saved; for one that is shown either result passes.
            QVERIFY(!table.saveAll() || problem.isEmpty());
        }
        QCOMPARE(prompts.texts("message"),
                 problem.isEmpty() ? QStringList()
                                   : QStringList{"The database file:\n\"" + f.path("MATERIAL.CSV") + "\"\nis not shown: "
                                                 + problem + ".\nIt stays as it is."});
        QCOMPARE(f.read("MATERIAL.CSV"), bytes);
        if (QTest::currentDataTag() == QByteArray("10,001 records")) {
            QMessageBox box(QMessageBox::Warning, prompts.titles().first(), prompts.texts("message").first());
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QVERIFY(saveScreenshot(box, "database-too-large"));
        }
    }

    // OK writes no catalogue that the grid would then refuse: the file as it would be written, its
    // records and its bytes, is held to the bounds it is read by. A save past one names it and leaves
    // the file as it was; one at the bound is written. A function for each group of rows keeps each
    // short: adds at the record count, edits at it, and the size.
    void okWritesNoCatalogueBeyondItsRecordCountByAnAdd_data() { addBoundRows(BoundRows::RecordsByAdding); }
    // QTest runs slots by name and finds the rows in the slot of the same name with _data; the two
    // shared functions stand below under plain private, so they are not run as tests.
    void okWritesNoCatalogueBeyondItsRecordCountByAnAdd() { checkTheBoundRow(); }
    void okWritesACatalogueAtItsRecordCountAfterAnEdit_data() { addBoundRows(BoundRows::RecordsByEditing); }
    void okWritesACatalogueAtItsRecordCountAfterAnEdit() { checkTheBoundRow(); }
    void okWritesNoCatalogueBeyondItsSize_data() { addBoundRows(BoundRows::Bytes); }
    void okWritesNoCatalogueBeyondItsSize() { checkTheBoundRow(); }

    void failingSaveKeepsTheFile_data()
    {
        orvextest::addWriteFailureRows();
    }

    void failingSaveKeepsTheFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        QByteArray original = "Mfg,PartNo,Desc,Units\n";
        while (original.size() < 4096)
            original += "Skyward,P,Tube,mm\n";
        CPartsDatabase parts(folder.fileHolding("BTDATA.CSV", original));
        DatabaseFixture f;
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        // Without an edit the save would have nothing to write and could not fail.
        table.addRow();
        ScriptedPrompts prompts;
        // The save runs inside the staged failure and has to report it by returning false and by
        // one message that holds the system's reason.
        QVERIFY(!folder.whileFailing([&table] { return table.saveAll(); }));
        QCOMPARE(folder.changesToTheFile(), QString());
        QCOMPARE(prompts.texts("message").size(), 1);
        QVERIFY2(prompts.texts("message").first().contains(orvextest::systemReason(failure)),
                 qPrintable(prompts.texts("message").first()));
        // With the failure over the same grid saves, so the edit was not lost by the failed
        // attempt.
        QVERIFY(table.saveAll());
    }

    // A record that cannot be edited is shown in grey with the reason as its tool tip; resting the mouse
    // on it shows the record's text as written, as the message naming it does, whatever markup the text
    // begins with.
    void aGreyRowsToolTipShowsTheRecordAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");
        for (const markuptexts::MarkupText &markup : markuptexts::markupTexts()) {
            // Either field makes the record uneditable: the text is no unit in field 3 and no
            // number in field 4.
            QTest::addRow("%s in Units", markup.name) << markup.text << 3;
            QTest::addRow("%s in ID", markup.name) << markup.text << 4;
        }
    }
    void aGreyRowsToolTipShowsTheRecordAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(int, field);
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        const QByteArray header = "Mfg,PartNo,Desc,Units,ID,OD,Length,Material,Note,MassUnits,Mass\n";
        QList<QByteArray> fields = QByteArray("Skyward,ST-10,Tube ten,mm,24.1,25.4,457,Kraft paper,,g,12.5").split(',');
        fields[field] = text.toUtf8();
        f.write("BTDATA.CSV", header + fields.join(',') + '\n');
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseTable table;
        ScriptedPrompts prompts;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        const QStringList messages = prompts.messageTexts(QzanPromptService::Warning);
        QCOMPARE(messages.size(), 1);
        table.resize(900, 300);
        table.show();
        // The mouse position is worked out from the visible cell, so the window has to be on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        markuptexts::watchedPictureOpened();
        QLabel *tip = markuptexts::restingToolTip(*table.viewport(), table.visualItemRect(table.item(0, 0)).center());
        QVERIFY(tip);
        const QString shown = markuptexts::shownAs(tip->text());
        // Ties the two places together: the message must end with what the tool tip displays, so
        // neither may lose or interpret a part of the text.
        QVERIFY2(messages.first().endsWith("record 1: " + shown), qPrintable(shown));
        QString why;
        QVERIFY2(markuptexts::showsAsWritten(*tip, shown, why), qPrintable(why));
        orvextest::saveScreenshot(tip->grab().toImage(),
                                  QStringLiteral("grey-row-tip-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
        QToolTip::hideText();
    }

private:
    enum class BoundRows { RecordsByAdding, RecordsByEditing, Bytes };

    static void addBoundRows(BoundRows rows)
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("size");        // of the file; 0: as its records make it
        QTest::addColumn<QString>("edit");    // a row added, the first row's description edited
        QTest::addColumn<int>("description"); // letters of the description added or edited
        // A third value, -1, stands for a save that succeeds with a length not compared: the test
        // looks at the size only when this is above 0.
        QTest::addColumn<int>("written");     // bytes of the file written; 0: refused
        QTest::addColumn<QString>("problem");
        const QString tooMany = "it holds 10001 records, more than the 10000 a catalogue may hold";
        const QString tooLarge = "it is larger than 4 MB, the most a catalogue may be";
        // 4 MB, and the size of the catalogue as it was reported: a description edited by 229 more
        // letters than "Tube" has makes the file 4 MB exactly.
        const int bound = 4 * 1024 * 1024;
        const int nearBound = 4194075;
        switch (rows) {
        case BoundRows::RecordsByAdding:
            // 9,999 and the added one make 10,000, which is still allowed; the next row starts at
            // 10,000 and would end at 10,001.
            QTest::newRow("add to 10,000 records") << 9999 << 0 << "add" << 8 << -1 << QString();
            QTest::newRow("add past 10,000 records") << 10000 << 0 << "add" << 8 << 0 << tooMany;
            break;
        case BoundRows::RecordsByEditing:
            // Eight letters in place of the four of "Tube" make the file 4 bytes longer.
            QTest::newRow("edit at 10,000 records")
                << 10000 << 0 << "edit" << 8 << bodyTubes(10000).size() + 4 << QString();
            // One record goes and one comes, so the file to be written stays at 10,000 and the add
            // is no reason to refuse it.
            QTest::newRow("delete and add at 10,000 records") << 10000 << 0 << "delete add" << 8 << -1 << QString();
            break;
        case BoundRows::Bytes:
            // 4 + 229 = 233 letters in place of 4 fill the file to 4,194,304 bytes; the next row
            // has 234 and is one byte over.
            QTest::newRow("edit to 4 MB") << 1000 << nearBound << "edit" << 4 + bound - nearBound << bound << QString();
            QTest::newRow("edit past 4 MB by a byte") << 1000 << nearBound << "edit" << 5 + bound - nearBound << 0
                                                      << tooLarge;
            QTest::newRow("edit to 60,000 letters") << 1000 << nearBound << "edit" << 60000 << 0 << tooLarge;
            // A new record of more than 300 bytes does not fit in the 229 that are left.
            QTest::newRow("add past 4 MB") << 1000 << nearBound << "add" << 300 << 0 << tooLarge;
            break;
        }
    }

    // A row of the bound functions.
    void checkTheBoundRow()
    {
        QFETCH(int, records);
        QFETCH(int, size);
        QFETCH(QString, edit);
        QFETCH(int, description);
        QFETCH(int, written);
        QFETCH(QString, problem);
        DatabaseFixture f;
        f.write("MATERIAL.CSV", kMaterialFile);
        const QByteArray bytes = bodyTubes(records, size);
        // Makes sure that the padding reached the wanted size, since the rows count on it to the
        // byte.
        QCOMPARE(size == 0 || bytes.size() == size, true);
        f.write("BTDATA.CSV", bytes);
        CPartsDatabase parts(f.path("BTDATA.CSV"));
        COXDatabaseTable table;
        table.setPartsDatabase(&parts);
        table.buildEditableColumns();
        // The catalogue as read is within the bounds, so a refusal further down comes from the
        // edit.
        QCOMPARE(table.rowCount(), records);
        ScriptedPrompts prompts;
        const QString text(description, 'd');
        // "delete add" meets both this condition and the next, one at each end of the text; "add"
        // meets the second alone, and "edit" falls to the else branch.
        if (edit.startsWith("delete")) {
            prompts.answer(QzanPromptService::Yes);
            table.selectRow(0);
            QVERIFY(table.deleteSelectedRows());
        }
        if (edit.endsWith("add")) {
            QVERIFY(table.addRow());
            fillNewTube(table, table.rowCount() - 1, text);
        } else {
            table.selectRow(0);
            QVERIFY(table.editSelectedRows());
            qobject_cast<QLineEdit *>(table.cellWidget(0, 2))->setText(text);
        }
        QCOMPARE(table.saveAll(), problem.isEmpty());
        if (problem.isEmpty()) {
            QVERIFY(f.read("BTDATA.CSV") != bytes);
            if (written > 0)
                QCOMPARE(f.read("BTDATA.CSV").size(), written);
            QCOMPARE(f.read("BTDATA.CSV").count('\n'), table.rowCount() + 1);
            QCOMPARE(prompts.texts("message"), QStringList());
            return;
        }
        QCOMPARE(prompts.texts("message"),
                 QStringList{"The table is not saved: written, the database file would be too large: " + problem
                             + ".\nDelete rows, or shorten their texts, and press OK again."});
        // Refused before anything is replaced: the file has its old bytes and there is no backup.
        QCOMPARE(f.read("BTDATA.CSV"), bytes);
        QVERIFY(!QFile::exists(f.path("BTDATA.BAK")));
        // The edits stay for the user to correct.
        QVERIFY(table.hasEdits());
        if (QTest::currentDataTag() == QByteArray("add past 10,000 records")) {
            QMessageBox box(QMessageBox::Warning, prompts.titles().last(), prompts.texts("message").first());
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            QVERIFY(saveScreenshot(box, "database-too-large-to-save"));
        }
    }
};

ORVEX_TEST(TestCOXDatabaseTable)
#include "tst_COXDatabaseTable.moc"
