/*
 * Checks a material database kept as a comma-separated file: scanning with filters, reading
 * densities and fixed dimensions in chosen units, and adding or replacing records. materialsFile()
 * builds eight records in name order behind a header, and the expected record numbers and name
 * lists depend on that order. Scans and look-ups leave the found record current, and the unit and
 * dimension calls then read from it. Writing works the other way round: fields are set first and
 * insertSorted, WriteRecord or appendRecord puts them into the file.
 */
#include "DatabaseTestSupport.h"
#include "common/NumericCheck.h"
#include "foundation/UnitConversion.h"
#include "motors/CMaterialDatabase.h"

#include <QFileInfo>

namespace {

// A material record of 30 fields: name, density unit and value, rocketry flag, the part kinds it
// suits (by field number), and the fixed dimension.
QByteArray materialLine(const QString &name, const QString &unit, const QString &density, const QString &rocketry,
                        const QList<int> &suits, const QString &fixed = "None", const QString &fixedUnit = "mm",
                        const QString &fixedValue = "0")
{
    // The list is filled with 30 empty strings first, because the assignments by index below need
    // the entries to exist.
    QStringList fields;
    for (int i = 0; i < 30; ++i)
        fields << QString();
    fields[0] = name;
    fields[1] = unit;
    fields[2] = density;
    fields[6] = rocketry;
    // Relies on the part kinds being consecutive field numbers from body tube to tube coupler;
    // each gets an explicit Y or N.
    for (int field = CMaterialDatabase::BodyTubeField; field <= CMaterialDatabase::TubeCouplerField; ++field)
        fields[field] = suits.contains(field) ? "Y" : "N";
    fields[27] = fixed;
    fields[28] = fixedUnit;
    fields[29] = fixedValue;
    // Values are joined without quoting, so a comma within one would shift the fields after it.
    return fields.join(',').toUtf8() + '\n';
}

// The header is record 0, so Balsa is 1 and Weird is 8. Units differ on purpose, and the rocketry
// flag appears as Y, y and 1, which count as yes, and as N for Lead alone. Weird has a density
// unit the database does not know and a fixed diameter without a unit.
QByteArray materialsFile()
{
    using M = CMaterialDatabase;
    // The header's columns must line up with the indexes used in materialLine: Rocketry is column
    // 6, BT column 7 and Fixed column 27.
    return "Name,Units,Density,,,,Rocketry,BT,FS,LL,SC,NC,PC,ST,TR,RG,BH,EB,SL,TC,,,,,,,,Fixed,FixedUnits,FixedValue\n"
        + materialLine("Balsa", "g/cm3", "0.16", "Y", {M::FinSetField}, "Thickness", "in", "0.125")
        + materialLine("Cardboard", "kg/m3", "680", "Y", {M::BodyTubeField, M::RingField})
        + materialLine("Hemp cord", "oz/in", "1", "Y", {M::ShockCordField}, "Diameter", "mm", "3")
        + materialLine("Lead", "lb/ft3", "708", "N", {M::BodyTubeField})
        + materialLine("Nylon", "oz/in2", "1", "Y", {M::ParachuteField}, "thickness", "in", "0.01")
        + materialLine("Paper", "g/cm2", "0.008", "1", {M::BodyTubeField})
        + materialLine("Spiral", "g/cm", "0.5", "y", {M::BodyTubeField})
        + materialLine("Weird", "kg/l", "3", "Y", {M::BodyTubeField}, "Diameter", "", "2");
}

// Collects a whole scan: beginScan gives the first matching record, nextMatch the following ones,
// and a negative number ends it.
QList<int> scan(CMaterialDatabase &db, int filterField, bool linearOnly)
{
    QList<int> records;
    for (int n = db.beginScan(filterField, linearOnly); n >= 0; n = db.nextMatch())
        records << n;
    return records;
}

QStringList names(CMaterialDatabase &db)
{
    QStringList list;
    // Closing and reopening makes the names come from the file as written, not from what the
    // database held in memory. Callers lose their current record by this.
    db.close();
    db.open(true);
    // Starts at 1 to skip the header, which recordCount includes.
    for (int n = 1; n < db.recordCount(); ++n) {
        db.ReadRecord(n, true);
        QString name;
        db.fieldText(0, name);
        list << name;
    }
    return list;
}

} // namespace

class TestCMaterialDatabase : public QObject
{
    Q_OBJECT

    QString materialsPath()
    {
        const QString path = dbtest::freshDir("materials") + "/MATERIAL.CSV";
        dbtest::writeBytes(path, materialsFile());
        return path;
    }

private slots:
    void scansWithFilters_data()
    {
        QTest::addColumn<bool>("rocketryOnly");
        QTest::addColumn<int>("filterField");
        QTest::addColumn<bool>("linearOnly");
        QTest::addColumn<QList<int>>("records");
        QTest::addColumn<int>("messages");
        // Lead, record 4, is missing because its rocketry flag is N; the next row turns that
        // filter off and finds it.
        QTest::newRow("no filter") << true << -1 << false << QList<int>{1, 2, 3, 5, 6, 7, 8} << 0;
        QTest::newRow("every material") << false << -1 << false << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << 0;
        QTest::newRow("body tubes") << true << int(CMaterialDatabase::BodyTubeField) << false << QList<int>{2, 6, 7, 8}
                                    << 0;
        QTest::newRow("body tubes, any use") << false << int(CMaterialDatabase::BodyTubeField) << false
                                             << QList<int>{2, 4, 6, 7, 8} << 0;
        // Choosing linear densities means reading each unit, so Weird's kg/l brings up one
        // message; the rows above never look at units and stay silent.
        QTest::newRow("linear densities") << true << -1 << true << QList<int>{3, 7} << 1;
        // Weird is not marked for shock cords and still causes the message, so the unit is
        // examined even for a record that the part filter turns away.
        QTest::newRow("linear shock cords") << true << int(CMaterialDatabase::ShockCordField) << true
                                            << QList<int>{3} << 1;
        QTest::newRow("no material suits") << true << int(CMaterialDatabase::SleeveField) << false << QList<int>{}
                                           << 0;
    }
    void scansWithFilters()
    {
        QFETCH(bool, rocketryOnly);
        QFETCH(int, filterField);
        QFETCH(bool, linearOnly);
        QFETCH(QList<int>, records);
        QFETCH(int, messages);
        ScriptedPrompts prompt;
        CMaterialDatabase db;
        // A new database leaves out materials not meant for rocketry until told otherwise.
        QVERIFY(db.rocketryOnly());
        db.setFileName(materialsPath());
        db.setRocketryOnly(rocketryOnly);
        QVERIFY(db.open(true));
        QCOMPARE(scan(db, filterField, linearOnly), records);
        QCOMPARE(db.filterField(), filterField);
        QCOMPARE(prompt.texts("message").size(), messages);
        if (messages)
            QCOMPARE(prompt.texts("message").at(0), QString("Unknown database density units (kg/l)."));
        // Asking again after the end of a scan keeps giving -1 and does not start over.
        QCOMPARE(db.nextMatch(), -1);
    }

    void scanLeavesTheMatchCurrent()
    {
        CMaterialDatabase db;
        db.setFileName(materialsPath());
        QVERIFY(db.open(true));
        // The scan reads the match into the current record, so the name can be fetched below
        // without another read.
        QCOMPARE(db.beginScan(CMaterialDatabase::ShockCordField, false), 3);
        QCOMPARE(db.currentRecord(), 3);
        QVERIFY(db.passesFilter());
        QString name;
        QVERIFY(db.fieldText(0, name));
        QCOMPARE(name, QString("Hemp cord"));
    }

    // Densities come out in kg/m3, g/cm2 or g/mm, checked against the definitions of the units:
    // 1 in = 25.4 mm, 1 ft = 0.3048 m, 1 oz = 28.349523125 g, 1 lb = 0.45359237 kg.
    void readsDensitiesInStoredUnits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("value");
        const double ounceG = 28.349523125;
        const double poundPerCubicFoot = 0.45359237 / (0.3048 * 0.3048 * 0.3048);
        // Kind 0 is a bulk density, 1 a surface and 2 a linear one. Several names differ in case
        // from the file, so the look-up has to ignore case.
        QTest::newRow("g/cm3 to kg/m3") << "balsa" << 0 << 0.16 * 1000;
        QTest::newRow("kg/m3") << "CARDBOARD" << 0 << 680.0;
        QTest::newRow("lb/ft3 to kg/m3") << "Lead" << 0 << 708 * poundPerCubicFoot;
        QTest::newRow("oz/in2 to g/cm2") << "Nylon" << 1 << ounceG / (2.54 * 2.54);
        QTest::newRow("g/cm2") << "paper" << 1 << 0.008;
        QTest::newRow("oz/in to g/mm") << "Hemp Cord" << 2 << ounceG / 25.4;
        // 0.5 g/cm / 10 mm per cm = 0.05 g/mm.
        QTest::newRow("g/cm to g/mm") << "Spiral" << 2 << 0.05;
    }
    void readsDensitiesInStoredUnits()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(double, value);
        ScriptedPrompts prompt;
        CMaterialDatabase db;
        db.setFileName(materialsPath());
        // Both outputs start at -1, which no row expects, so a value that was not filled in would
        // show.
        int gotKind = -1;
        double got = -1;
        QVERIFY(db.densityOf(name, gotKind, got));
        QCOMPARE(gotKind, kind);
        QCOMPARE(db.densityKind(), kind);
        QVERIFY_RELATIVE(got, value, 1e-6);
        QVERIFY(prompt.texts("message").isEmpty());
    }

    void refusesDensitiesInUnknownUnits()
    {
        ScriptedPrompts prompt;
        CMaterialDatabase db;
        db.setFileName(materialsPath());
        int kind = -1;
        double value = -1;
        // A density in an unknown unit is refused without a message, and both outputs keep what
        // the caller put in them.
        QVERIFY(!db.densityOf("Weird", kind, value));
        QCOMPARE(kind, -1);
        QCOMPARE(value, -1.0);
        QVERIFY(prompt.texts("message").isEmpty());
        // densityKind reads the record on which the failed call stopped. It answers an unknown
        // unit with kind 24 and, unlike densityOf, tells the user.
        QCOMPARE(db.densityKind(), 24);
        QCOMPARE(prompt.texts("message"), QStringList{"Unknown database density units (kg/l)."});
        QVERIFY(!db.densityOf("Oak", kind, value));
    }

    void readsFixedDimensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("known");
        QTest::addColumn<double>("inches");
        QTest::newRow("thickness") << "Balsa" << 1 << true << 0.125;
        QTest::newRow("diameter") << "Hemp cord" << 2 << true << 3 / 25.4;
        QTest::newRow("none") << "Cardboard" << 0 << false << 0.0;
        // The dimension's name is matched with its case: thickness is not Thickness, so the 0.01
        // in of Nylon is ignored.
        QTest::newRow("lower case is none") << "Nylon" << 0 << false << 0.0;
        // False has two meanings: with no fixed dimension the kind is 0 and the value is set to 0,
        // while with a missing unit the kind is still 2 and the value stays at the caller's -1.
        QTest::newRow("diameter without its unit") << "Weird" << 2 << false << -1.0;
    }
    void readsFixedDimensions()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(bool, known);
        QFETCH(double, inches);
        CMaterialDatabase db;
        db.setFileName(materialsPath());
        // Finding the name makes that record current, which the dimension calls below depend on.
        QVERIFY(db.containsValue(0, name));
        QCOMPARE(db.fixedDimensionKind(), kind);
        int gotKind = -7;
        double value = -1;
        QCOMPARE(db.fixedDimension(gotKind, value, LengthUnit::Inch), known);
        QCOMPARE(gotKind, kind);
        QVERIFY_ABSOLUTE(value, inches, 1e-6);
    }

    void insertsInNameOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("names");
        const QStringList all{"Balsa", "Cardboard", "Hemp cord", "Lead", "Nylon", "Paper", "Spiral", "Weird"};
        QTest::newRow("first") << "Aluminium" << QStringList{"Aluminium"} + all;
        QTest::newRow("between") << "Basswood"
                                 << QStringList{"Balsa", "Basswood", "Cardboard", "Hemp cord", "Lead", "Nylon",
                                                "Paper", "Spiral", "Weird"};
        QTest::newRow("last") << "Zinc" << all + QStringList{"Zinc"};
        // Order goes by character code, where lower-case letters follow the capitals, so aluminium
        // lands behind Weird.
        QTest::newRow("case-sensitive order puts lower case last") << "aluminium" << all + QStringList{"aluminium"};
        // Names differing only in case count as the same material, so BALSA takes the place of
        // Balsa and the number of records stays 8.
        QTest::newRow("name differing in case replaces") << "BALSA" << QStringList{"BALSA"} + all.mid(1);
        QTest::newRow("same name replaces") << "Paper"
                                            << QStringList{"Balsa", "Cardboard", "Hemp cord", "Lead", "Nylon",
                                                           "Paper", "Spiral", "Weird"};
    }
    void insertsInNameOrder()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, names);
        ScriptedPrompts prompt;
        CMaterialDatabase db;
        db.setFileName(materialsPath());
        QVERIFY(db.open(true));
        // The fields are set after open() and before insertSorted(), which takes the new record
        // from them and finds its place by name.
        db.setFieldText(CMaterialDatabase::NameField, name);
        db.setDensityKindUnits(0);
        db.setFieldDouble(CMaterialDatabase::DensityField, 2700, -1);
        QVERIFY(db.insertSorted());
        QVERIFY(prompt.texts("message").isEmpty());
        // The :: is needed because the fetched list named names hides the function of that name.
        QCOMPARE(::names(db), names);
        QVERIFY(db.containsValue(0, name));
        QString text;
        QVERIFY(db.fieldText(CMaterialDatabase::DensityUnitsField, text));
        QCOMPARE(text, QString("kg/m3"));
        QVERIFY(db.fieldText(CMaterialDatabase::DensityField, text));
        // The 2700 set above with -1 as the last argument is stored with six decimals.
        QCOMPARE(text, QString("2700.000000"));
    }

    void insertsIntoAFileWithOnlyItsHeader()
    {
        const QString path = dbtest::freshDir("materials") + "/MATERIAL.CSV";
        dbtest::writeBytes(path, "Name,Units,Density\n");
        CMaterialDatabase db;
        db.setFileName(path);
        // No call to open() comes first: the file name and the fields are enough for insertSorted.
        db.setFieldText(0, "Balsa");
        db.setDensityKindUnits(1);
        QVERIFY(db.insertSorted());
        // Only the two fields that were set are written; the record is not padded to the header's
        // three columns.
        QCOMPARE(dbtest::readBytes(path), QByteArray("Name,Units,Density\nBalsa,g/cm2\n"));
    }

    void refusesDuplicateNames_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("written");
        // Record 1 is Balsa and record 2 is Cardboard, the name being written. Only replacing
        // record 2 leaves the name unique, so the other two rows are refused.
        QTest::newRow("insert a name that exists") << 1 << false << false;
        QTest::newRow("replace another record with it") << 1 << true << false;
        QTest::newRow("replace the record itself") << 2 << true << true;
    }
    void refusesDuplicateNames()
    {
        QFETCH(int, record);
        QFETCH(bool, replace);
        QFETCH(bool, written);
        ScriptedPrompts prompt;
        const QString path = materialsPath();
        CMaterialDatabase db;
        db.setFileName(path);
        QVERIFY(db.open(true));
        db.setFieldText(0, "Cardboard");
        db.setDensityKindUnits(2);
        QCOMPARE(db.WriteRecord(record, replace), written);
        if (written) {
            QVERIFY(prompt.texts("message").isEmpty());
            // The record is replaced in place, between its old neighbours, and as a whole: the
            // fields that were not set, such as density and part kinds, are gone from the line.
            QVERIFY(dbtest::readBytes(path).contains("\nCardboard,g/mm\nHemp cord,"));
        } else {
            QCOMPARE(prompt.texts("message"),
                     QStringList{"There is already a material in the database with the same name. \n Duplicate "
                                 "material records are not allowed.\nPlease select a new  material name."});
            // A refused write must leave the file unchanged byte for byte.
            QCOMPARE(dbtest::readBytes(path), materialsFile());
        }
    }

    void namesTheStoredUnitOfEachKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("bulk") << 0 << QByteArray(",kg/m3\n");
        QTest::newRow("surface") << 1 << QByteArray(",g/cm2\n");
        QTest::newRow("linear") << 2 << QByteArray(",g/mm\n");
        // Kind 24, which densityKind gives for an unknown unit, has no unit name, so the field is
        // left empty.
        QTest::newRow("unknown") << 24 << QByteArray(",\n");
    }
    void namesTheStoredUnitOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, line);
        const QString path = dbtest::freshDir("materials") + "/M.CSV";
        dbtest::writeBytes(path, "H\n");
        CMaterialDatabase db;
        db.setFileName(path);
        // Setting the unit alone also creates the name field before it as an empty one, hence the
        // comma at the start of each expected line.
        db.setDensityKindUnits(kind);
        QVERIFY(db.appendRecord());
        db.close();
        QCOMPARE(dbtest::readBytes(path), "H\n" + line);
    }
};

ORVEX_TEST(TestCMaterialDatabase)
#include "tst_CMaterialDatabase.moc"
