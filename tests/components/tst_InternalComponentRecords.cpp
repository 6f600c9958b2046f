/*
 * Checks how launch lugs and rings are written to and read from a parts database in CSV form.
 * roundTrip() writes a part into a database holding only a header, reads it back into a second
 * part by manufacturer and part number, and returns the line for comparison with the expected
 * text. The last test reads a handwritten record in inches and ounces.
 */
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CLaunchLug.h"
#include "components/CRing.h"
#include "motors/CPartsDatabase.h"

#include <QFile>
#include <QTest>

namespace {

// The header ends with a newline so that the first record starts on its own line. The ring's
// header adds AutoSize as its last column.
const QByteArray kLugHeader = "Mfg,PartNo,Desc,Units,ID,OD,Len,Material,CG,MassUnits,Mass\n";
const QByteArray kRingHeader = "Mfg,PartNo,Desc,Units,ID,OD,Len,Material,CG,MassUnits,Mass,AutoSize\n";

// The folder is named after the test function and its data row, so rows do not meet each other's
// file. A test without rows has a null tag, which gives an empty last part.
QString freshDatabase(const QByteArray &content)
{
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
    const QString folder = orvextest::scratchDir(
        QStringLiteral("internal-records/%1/%2").arg(QLatin1String(QTest::currentTestFunction()), tag));
    const QString path = folder + "/DATA.CSV";
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

// Writes the part as the record of a new database and reads it back into a part of the same
// manufacturer and part number; returns the line written.
template <class Part> QByteArray roundTrip(const QByteArray &header, const Part &part, Part &read)
{
    // An empty result stands for a failed write or read; it can't match an expected line, so the
    // caller's comparison fails.
    const QString path = freshDatabase(header);
    CPartsDatabase database(path);
    if (!part.writeDatabaseRecord(database))
        return QByteArray();
    // Closed before a second database opens the same file, so that the reading relies on what was
    // written to disk and not on anything held in memory.
    database.close();
    // Manufacturer and part number are the key of the lookup and have to be set before the read.
    read.setPartMfg(part.partMfg());
    read.setPartNo(part.partNo());
    CPartsDatabase readBase(path);
    if (!read.readDatabaseRecord(readBase, false))
        return QByteArray();
    // The rest of the file after the header is returned, so a second or stray line would also
    // spoil the comparison.
    return orvextest::fileBytes(path).mid(header.size());
}

template <class Part> void identify(Part &part, const char *partNo, const char *description, const char *material)
{
    part.setPartMfg(QStringLiteral("Tarnby"));
    part.setPartNo(QLatin1String(partNo));
    part.setPartDesc(QLatin1String(description));
    part.setMaterial(QLatin1String(material));
}

} // namespace

class TestInternalComponentRecords : public QObject
{
    Q_OBJECT
private slots:
    void launchLugRecord_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("known mass and CG")
            << true << QByteArray("Tarnby,LG-48,Paper lug,mm,4.800000,5.500000,50.000000,Paper,25.000000,g,1.234500\n");
        // The lug still holds a CG of 25 and a mass of 1.2345, but both are written as zero when
        // they are not in use. Zeros read back leave useKnownCG() off.
        QTest::newRow("computed mass")
            << false << QByteArray("Tarnby,LG-48,Paper lug,mm,4.800000,5.500000,50.000000,Paper,0.000000,g,0.000000\n");
    }
    void launchLugRecord()
    {
        QFETCH(bool, known);
        QFETCH(QByteArray, line);
        CLaunchLug lug;
        identify(lug, "LG-48", "Paper lug", "Paper");
        lug.setOD(5.5);
        lug.setID(4.8);
        lug.setLen(50);
        lug.setKnownCG(25);
        lug.setKnownMass(1.2345);
        lug.setUseKnownCG(known);
        CLaunchLug read;
        QCOMPARE(roundTrip(kLugHeader, lug, read), line);
        QCOMPARE(read.partDesc(), QString("Paper lug"));
        QCOMPARE(read.material(), QString("Paper"));
        QCOMPARE(read.od(), 5.5);
        QCOMPARE(read.id(), 4.8);
        QCOMPARE(read.len(), 50.0);
        QCOMPARE(read.useKnownCG(), known);
        QCOMPARE(read.knownCG(), known ? 25.0 : 0.0);
        // The file keeps 1.234500; the reader rounds to three decimals, which gives 1.235.
        QCOMPARE(read.knownMass(), known ? 1.235 : 0.0);
    }

    void ringRecord_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("centering ring with known mass")
            << 0 << true << true
            << QByteArray("Tarnby,CR-1841,Plywood ring,mm,18.000000,40.500000,3.000000,Plywood,1.500000,g,2.500000,1\n");
        QTest::newRow("coupler sized by hand")
            << 4 << false << false
            << QByteArray("Tarnby,CR-1841,Plywood ring,mm,18.000000,40.500000,3.000000,Plywood,0.000000,g,0.000000,0\n");
    }
    void ringRecord()
    {
        QFETCH(int, usage);
        QFETCH(bool, known);
        QFETCH(bool, autoSize);
        QFETCH(QByteArray, line);
        CRing ring;
        identify(ring, "CR-1841", "Plywood ring", "Plywood");
        ring.setUsageCode(usage);
        ring.setAutoSize(autoSize);
        ring.setOD(40.5);
        ring.setID(18);
        ring.setLen(3);
        ring.setKnownCG(1.5);
        ring.setKnownMass(2.5);
        ring.setUseKnownCG(known);
        CRing read;
        // Starting from the opposite setting makes sure the value compared later came from the
        // record.
        read.setAutoSize(!autoSize);
        QCOMPARE(roundTrip(kRingHeader, ring, read), line);
        QCOMPARE(read.od(), 40.5);
        QCOMPARE(read.id(), 18.0);
        QCOMPARE(read.len(), 3.0);
        QCOMPARE(read.autoSize(), autoSize);
        QCOMPARE(read.useKnownCG(), known);
        QCOMPARE(read.knownMass(), known ? 2.5 : 0.0);
    }

    void ringRecordInInches()
    {
        const QString path =
            freshDatabase(kRingHeader + "Tarnby,TB-248 ring,Balsa ring,in,0.95,1.6,0.125,Balsa,0.0625,oz.,0.1,N\n");
        CRing ring;
        ring.setPartMfg(QStringLiteral("Tarnby"));
        // The case differs from the record on purpose: the lookup has to ignore it.
        ring.setPartNo(QStringLiteral("tb-248 RING"));
        CPartsDatabase database(path);
        QVERIFY(ring.readDatabaseRecord(database, false));
        QCOMPARE(ring.partDesc(), QString("Balsa ring"));
        // Inches are converted and rounded to three decimals: 0.95 × 25.4 = 24.13, and the CG of
        // 0.0625 × 25.4 = 1.5875 becomes 1.588.
        QCOMPARE(ring.id(), 24.13);
        QCOMPARE(ring.od(), 40.64);
        QCOMPARE(ring.len(), 3.175);
        QCOMPARE(ring.knownCG(), 1.588);
        // 0.1 oz is 2.8349523 g.
        QCOMPARE(ring.knownMass(), 2.835);
        QVERIFY(ring.useKnownCG());
        // The N in the AutoSize column reads as off, just as the 0 that the writer puts out.
        QVERIFY(!ring.autoSize());
    }
};

ORVEX_TEST(TestInternalComponentRecords)
#include "tst_InternalComponentRecords.moc"
