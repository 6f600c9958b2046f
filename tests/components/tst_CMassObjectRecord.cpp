/*
 * Exercises how mass objects are stored in and read from a CSV parts database. The tests start
 * from a freshly written file with a fixed header, then write a record or look one up by maker and
 * part number. readDatabaseRecord() is used in two ways: with false it searches for the part's own
 * maker and number, with true it takes the record that findPart() has just located. Lengths and
 * masses are converted from the record's units to millimetres and grams.
 */
#include "model/CDesignSettings.h"
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CMassObject.h"
#include "model/CRocket.h"
#include "motors/CPartsDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The records in the tests list their fields in this column order, so a change here means changing
// them all.
const QByteArray kHeader = "Mfg,PartNo,Desc,Units,Name,Type,Length,Material,MassUnits,Mass\n";

// Creates a database with the given content and returns its path. The folder is named after the
// running test function and data row, so rows do not share a file. The local QFile closes when the
// function returns, which puts the content on disk before a database opens it.
QString freshMassDatabase(const QByteArray &content)
{
    // Row names contain spaces, which are replaced to suit a folder name. A test without data rows
    // has no tag and gets an empty string.
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
    const QString folder = orvextest::scratchDir(QStringLiteral("mass-object-records/%1/%2")
                                                     .arg(QLatin1String(QTest::currentTestFunction()), tag));
    const QString path = folder + "/MODATA.CSV";
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

} // namespace

class TestCMassObjectRecord : public QObject
{
    Q_OBJECT
private slots:
    void everyWrittenValueReadsBack_data()
    {
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<double>("lenMm");
        QTest::addColumn<double>("massG");
        QTest::addColumn<QByteArray>("line");

        // The type is stored as a word rather than its code, and numbers with six decimals: 914.4
        // becomes 914.400000.
        QTest::newRow("shock cord") << 1 << 914.4 << 12.3456
                                    << QByteArray("Sellwick,40712,Hemp shock cord,mm,Cord,shockcord,914.400000,"
                                                  "Hemp,g,12.345600\n");
        QTest::newRow("general mass") << 0 << 0.0 << 28.3495
                                      << QByteArray("Sellwick,40712,Hemp shock cord,mm,Cord,general,0.000000,"
                                                    "Hemp,g,28.349500\n");
    }
    void everyWrittenValueReadsBack()
    {
        QFETCH(int, typeCode);
        QFETCH(double, lenMm);
        QFETCH(double, massG);
        QFETCH(QByteArray, line);
        const QString path = freshMassDatabase(kHeader);
        CMassObject part;
        part.setPartMfg(QStringLiteral("Sellwick"));
        part.setPartNo(QStringLiteral("40712"));
        part.setPartDesc(QStringLiteral("Hemp shock cord"));
        part.setName(QStringLiteral("Cord"));
        part.setTypeCode(typeCode);
        part.setLen(lenMm);
        part.setMaterial(QStringLiteral("Hemp"));
        part.setKnownMass(massG);

        CPartsDatabase database(path);
        QVERIFY(part.writeDatabaseRecord(database));
        database.close();
        // The new record must follow the header directly, with nothing else in the file changed.
        QCOMPARE(orvextest::fileBytes(path), kHeader + line);

        CMassObject read;
        // The maker is given in another case than the file has. The record must still be found,
        // and the part keeps the spelling it was given, as checked below.
        read.setPartMfg(QStringLiteral("SELLWICK"));
        read.setPartNo(QStringLiteral("40712"));
        CPartsDatabase readBase(path);
        // The database has not been opened or positioned here; with false, the read does the
        // search itself.
        QVERIFY(read.readDatabaseRecord(readBase, false));
        QCOMPARE(read.partMfg(), QString("SELLWICK"));
        QCOMPARE(read.partDesc(), part.partDesc());
        QCOMPARE(read.name(), part.name());
        QCOMPARE(read.typeCode(), part.typeCode());
        QCOMPARE(read.len(), part.len());
        QCOMPARE(read.material(), part.material());
        QCOMPARE(read.knownMass(), part.knownMass());
    }

    void writingAnExistingPartNeedsConsent()
    {
        const QString path = freshMassDatabase(kHeader);
        CMassObject part;
        part.setPartMfg(QStringLiteral("Sellwick"));
        part.setPartNo(QStringLiteral("1"));
        CPartsDatabase database(path);
        QVERIFY(part.writeDatabaseRecord(database));
        const QByteArray once = orvextest::fileBytes(path);
        // Maker and number stay the same and only the mass differs, so the second write would
        // replace an existing record. It must return false and leave the file's bytes as they
        // were.
        part.setKnownMass(99);
        QVERIFY(!part.writeDatabaseRecord(database));
        QCOMPARE(orvextest::fileBytes(path), once);
    }

    void recordsInOtherUnits_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<double>("lenMm");
        QTest::addColumn<double>("massG");

        // 2.5 in = 63.5 mm; 1 oz = 28.349523125 g, kept to four decimals.
        QTest::newRow("inches and ounces") << QByteArray("Tarnby,M1,Clay,in,Clay,general,2.5,,oz.,1") << 0 << 63.5
                                           << 28.3495;
        // The type column is accepted in several forms, covered by this and the next rows: the
        // displayed name, the code, a single letter and the keyword in upper case. Here 30 cm also
        // becomes 300 mm.
        QTest::newRow("translated type name") << QByteArray("Tarnby,M1,Cord,cm,Cord,Shock cord,30,,g,4") << 1
                                              << 300.0 << 4.0;
        QTest::newRow("type code") << QByteArray("Tarnby,M1,Cord,mm,Cord,1,30,,g,4") << 1 << 30.0 << 4.0;
        QTest::newRow("short type word") << QByteArray("Tarnby,M1,Cord,mm,Cord,s,30,,g,4") << 1 << 30.0 << 4.0;
        QTest::newRow("upper-case keyword") << QByteArray("Tarnby,M1,Cord,mm,Cord,SHOCKCORD,30,,g,4") << 1 << 30.0
                                            << 4.0;
        // A word that matches no known type does not fail the read; the part becomes a general
        // mass, code 0.
        QTest::newRow("unknown type is general") << QByteArray("Tarnby,M1,Cord,mm,Cord,rope,30,,g,4") << 0 << 30.0
                                                 << 4.0;
        // The length keeps the 7 set before the read, since 30 cannot be converted, but the type
        // and the mass of 4 g are still taken over.
        QTest::newRow("unknown length unit keeps the length")
            << QByteArray("Tarnby,M1,Cord,furlong,Cord,1,30,,g,4") << 1 << 7.0 << 4.0;
    }
    void recordsInOtherUnits()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, typeCode);
        QFETCH(double, lenMm);
        QFETCH(double, massG);
        const QString path = freshMassDatabase(kHeader + record + "\n");
        CPartsDatabase database(path);
        QVERIFY(database.open(true));
        // The number is searched as "m1" and found as "M1", so case does not matter. This call
        // selects the record that the read with true uses below.
        QVERIFY(database.findPart(QStringLiteral("Tarnby"), QStringLiteral("m1")));
        CMassObject part;
        // A recognisable length that only survives in the row with the unknown unit.
        part.setLen(7);
        QVERIFY(part.readDatabaseRecord(database, true));
        QCOMPARE(part.partMfg(), QString("Tarnby"));
        QCOMPARE(part.partNo(), QString("M1"));
        QCOMPARE(part.typeCode(), typeCode);
        QCOMPARE(part.len(), lenMm);
        QCOMPARE(part.knownMass(), massG);
        // A mass read from the database counts as an entered one, so the override must be on
        // afterwards.
        QVERIFY(part.useKnownCG());
    }

    void missingPartChangesNothing()
    {
        const QString path = freshMassDatabase(kHeader + "Tarnby,M1,Clay,in,Clay,general,2.5,,oz.,1\n");
        CPartsDatabase database(path);
        CMassObject part;
        part.setPartMfg(QStringLiteral("Tarnby"));
        part.setPartNo(QStringLiteral("M2"));
        // A snapshot taken before the failing read; comparing with it shows that no field covered
        // by isEqual() was touched.
        CMassObject before;
        part.clone(&before);
        QVERIFY(!part.readDatabaseRecord(database, false));
        QVERIFY(part.isEqual(before));
    }

    void readingLooksTheMaterialUp()
    {
        // Must exist during the read below, because the material database that supplies the
        // density belongs to it.
        CDesignSettings global;
        const QString materials = orvextest::scratchDir("mass-object-records") + "/MATERIAL.CSV";
        QFile file(materials);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Name,Units,Density\nHemp,g/mm,0.03\n");
        // Closing flushes the material file, so its contents are on disk when the lookup opens it
        // by name.
        file.close();
        global.materialDatabase.setFileName(materials);

        const QString path = freshMassDatabase(kHeader + "Sellwick,1,Cord,mm,Cord,shockcord,500,hemp,g,0\n");
        CPartsDatabase database(path);
        QVERIFY(database.open(true));
        QVERIFY(database.findPart(QStringLiteral("Sellwick"), QStringLiteral("1")));
        CRocket rocket;
        CMassObject part(&rocket);
        // Set explicitly, as passing the rocket to the constructor does not establish the link.
        part.setRocket(&rocket);
        QVERIFY(part.readDatabaseRecord(database, true));
        // The record's "hemp" matches the material "Hemp" regardless of case, and the part keeps
        // the record's spelling. Type and density come from the material file: g/mm makes it
        // linear, with 0.03 unchanged.
        QCOMPARE(part.material(), QString("hemp"));
        QCOMPARE(part.densityType(), int(DensityType::Linear));
        QCOMPARE(part.density(), 0.03);
    }
};

ORVEX_TEST(TestCMassObjectRecord)
#include "tst_CMassObjectRecord.moc"
