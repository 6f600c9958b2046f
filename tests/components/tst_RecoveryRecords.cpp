/*
 * Checks how parachutes and streamers write themselves to a comma-separated parts database and
 * read themselves back. Each test starts from a fresh file holding a header line, and in some
 * cases one record given as text. Data then goes from part to file, from file to part, or both
 * ways, and the tests compare exact bytes or field values. Records are looked up by maker and part
 * number, so they all use the pair "Tarnby" and "P1".
 */
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CParachute.h"
#include "components/CStreamer.h"
#include "motors/CPartsDatabase.h"

#include <QFile>
#include <QTest>

namespace {

const QByteArray kParachuteHeader = "Mfg,PartNo,Desc,Units,Sides,Dia,SpillHole,Lines,LineLen,LineMaterial,Thickness,"
                                    "Material,MassUnits,Mass,CG,Cd\n";
// CG comes before the mass columns here but after them in the parachute table, so the tail of a
// record cannot be carried over from one table to the other.
const QByteArray kStreamerHeader = "Mfg,PartNo,Desc,Units,Len,Width,Thickness,Count,Material,CG,MassUnits,Mass\n";

// Test function and row tag both go into the folder name, so rows do not share a file; "eight
// sides" becomes "eight_sides". A test without rows has a null tag, which gives an empty last
// part.
QString freshRecoveryDatabase(const QByteArray &content)
{
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
    const QString folder = orvextest::scratchDir(
        QStringLiteral("recovery-records/%1/%2").arg(QLatin1String(QTest::currentTestFunction()), tag));
    const QString path = folder + "/RECORDS.CSV";
    // The QFile is closed by its destructor on return, which flushes the content before the caller
    // opens the path.
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

// Reads the record of maker "Tarnby", part "P1" into the part through the database's current record.
template <class Part> bool readRecord(const QString &path, Part &part)
{
    CPartsDatabase database(path);
    // The order matters: the record is looked up in an opened database, and the part then reads
    // the record found. The first step that fails ends the chain with false.
    return database.open(true) && database.findPart(QStringLiteral("Tarnby"), QStringLiteral("P1"))
        && part.readDatabaseRecord(database, true);
}

} // namespace

class TestRecoveryRecords : public QObject
{
    Q_OBJECT
private slots:
    void parachuteRecordReadsBack()
    {
        const QString path = freshRecoveryDatabase(kParachuteHeader);
        CParachute part;
        part.setPartMfg(QStringLiteral("Tarnby"));
        part.setPartNo(QStringLiteral("P1"));
        part.setPartDesc(QStringLiteral("18 in chute"));
        part.setSideCount(0);
        part.setDia(457.2);
        part.setSpillHoleDia(25.4);
        part.setShroudLineCount(8);
        part.setShroudLineLen(500.25);
        part.setShroudLineMaterial(QStringLiteral("Nylon"));
        // Written as 0.025000: the value is rounded to three decimals before being printed with
        // six. The drag coefficient below is rounded to two, 0.755 becoming 0.760000, so the part
        // read back differs from the original in these two fields.
        part.setThickness(0.0254);
        part.setMaterial(QStringLiteral("Ripstop"));
        // Despite its name, this flag governs the known mass as well as the CG; with it off, both
        // are written as zero.
        part.setUseKnownCG(true);
        part.setKnownMass(21.5);
        part.setKnownCG(12.125);
        part.setDragCoefficient(0.755);
        CPartsDatabase database(path);
        QVERIFY(part.writeDatabaseRecord(database));
        // Closed before the file's bytes are compared and before readRecord() opens the same path.
        database.close();
        QCOMPARE(orvextest::fileBytes(path), kParachuteHeader
                                      + "Tarnby,P1,18 in chute,mm,0,457.200000,25.400000,8,500.250000,Nylon,"
                                        "0.025000,Ripstop,g,21.500000,12.125000,0.760000\n");

        CParachute read;
        QVERIFY(readRecord(path, read));
        QCOMPARE(read.partDesc(), part.partDesc());
        QCOMPARE(read.sideCount(), 0);
        QCOMPARE(read.dia(), 457.2);
        QCOMPARE(read.spillHoleDia(), 25.4);
        QCOMPARE(read.shroudLineCount(), 8);
        QCOMPARE(read.shroudLineLen(), 500.25);
        QCOMPARE(read.shroudLineMaterial(), QString("Nylon"));
        QCOMPARE(read.thickness(), 0.025);
        QCOMPARE(read.material(), QString("Ripstop"));
        QCOMPARE(read.knownMass(), 21.5);
        QCOMPARE(read.knownCG(), 12.125);
        QVERIFY(read.useKnownCG());
        QCOMPARE(read.dragCoefficient(), 0.76);
    }

    void parachuteRecordValues_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("sides");
        QTest::addColumn<double>("diaMm");
        QTest::addColumn<double>("cd");
        QTest::addColumn<bool>("massOverride");

        // Holds the columns from Dia to CG: diameter 18, spill hole 1, six lines of length 20, and
        // zero mass and CG. Each row puts the sides in front and the drag coefficient behind.
        const QByteArray rest = ",18,1,6,20,Nylon,0.001,Ripstop,oz.,0,0,";
        // Lengths in inches: 18 in = 457.2 mm.
        QTest::newRow("round") << "Tarnby,P1,D,in,round" + rest + "0.8" << 0 << 457.2 << 0.8 << false;
        QTest::newRow("r") << "Tarnby,P1,D,in,r" + rest + "0.8" << 0 << 457.2 << 0.8 << false;
        QTest::newRow("circular") << "Tarnby,P1,D,in,circular" + rest + "0.8" << 0 << 457.2 << 0.8 << false;
        QTest::newRow("Round reads as the number 0") << "Tarnby,P1,D,in,Round" + rest + "0.8" << 0 << 457.2 << 0.8
                                                     << false;
        QTest::newRow("-1 sides is round") << "Tarnby,P1,D,in,-1" + rest + "0.8" << 0 << 457.2 << 0.8 << false;
        QTest::newRow("eight sides") << "Tarnby,P1,D,in,8" + rest + "0.8" << 8 << 457.2 << 0.8 << false;
        QTest::newRow("no Cd gives 0.8") << "Tarnby,P1,D,in,8" + rest + "0" << 8 << 457.2 << 0.8 << false;
        QTest::newRow("negative Cd gives 0.8") << "Tarnby,P1,D,in,8" + rest + "-0.5" << 8 << 457.2 << 0.8 << false;
        // Units and MassUnits are independent: 300 stays 300 mm while the mass is converted from
        // ounces. The value 1.2 shows that a positive drag coefficient is taken from the record
        // instead of the 0.8 default.
        QTest::newRow("an entered mass in ounces")
            << QByteArray("Tarnby,P1,D,mm,6,300,0,6,20,Nylon,0.001,Ripstop,oz.,1,0,1.2") << 6 << 300.0 << 1.2
            << true;
    }
    void parachuteRecordValues()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, sides);
        QFETCH(double, diaMm);
        QFETCH(double, cd);
        QFETCH(bool, massOverride);
        const QString path = freshRecoveryDatabase(kParachuteHeader + record + "\n");
        CParachute part;
        // Starts as the opposite of the expected result, so in each row the read itself has to
        // change the flag.
        part.setUseKnownCG(!massOverride);
        QVERIFY(readRecord(path, part));
        QCOMPARE(part.sideCount(), sides);
        QCOMPARE(part.dia(), diaMm);
        QCOMPARE(part.dragCoefficient(), cd);
        // A mass of 1 with a CG of 0 turns the flag on, while zero for both turns it off.
        QCOMPARE(part.useKnownCG(), massOverride);
        // One ounce has to arrive as 28.35 g. QCOMPARE tolerates only a tiny relative difference
        // in doubles, so 28.3495 would fail.
        if (massOverride)
            QCOMPARE(part.knownMass(), 28.35);
    }

    void massOverrideOffWritesNoMass()
    {
        const QString path = freshRecoveryDatabase(kStreamerHeader);
        CStreamer part;
        part.setPartMfg(QStringLiteral("Tarnby"));
        part.setPartNo(QStringLiteral("P1"));
        // The flag is left as a new streamer has it, so this mass of 5 and CG of 7 are set but not
        // in force.
        part.setKnownMass(5);
        part.setKnownCG(7);
        CPartsDatabase database(path);
        QVERIFY(part.writeDatabaseRecord(database));
        database.close();
        // The tail reads CG, mass unit, mass: neither the 7 nor the 5 reaches the file, yet the
        // unit is still written.
        QVERIFY(orvextest::fileBytes(path).endsWith(",0.000000,g,0.000000\n"));
    }

    void streamerRecordReadsBack()
    {
        const QString path = freshRecoveryDatabase(kStreamerHeader);
        CStreamer part;
        part.setPartMfg(QStringLiteral("Tarnby"));
        part.setPartNo(QStringLiteral("P1"));
        part.setPartDesc(QStringLiteral("Polyester streamer"));
        part.setLen(1219.2);
        part.setWidth(76.2);
        part.setThickness(0.0254);
        part.setStreamerCount(2);
        part.setMaterial(QStringLiteral("Polyester"));
        part.setUseKnownCG(true);
        part.setKnownMass(3.25);
        part.setKnownCG(38.1);
        CPartsDatabase database(path);
        QVERIFY(part.writeDatabaseRecord(database));
        database.close();
        // The count is printed as a whole number, whereas the measurements get six decimals.
        QCOMPARE(orvextest::fileBytes(path), kStreamerHeader
                                      + "Tarnby,P1,Polyester streamer,mm,1219.200000,76.200000,0.025400,2,Polyester,"
                                        "38.100000,g,3.250000\n");

        CStreamer read;
        QVERIFY(readRecord(path, read));
        QCOMPARE(read.len(), 1219.2);
        QCOMPARE(read.width(), 76.2);
        // Read back to three decimals.
        QCOMPARE(read.thickness(), 0.025);
        QCOMPARE(read.streamerCount(), 2);
        QCOMPARE(read.material(), QString("Polyester"));
        QCOMPARE(read.knownMass(), 3.25);
        QCOMPARE(read.knownCG(), 38.1);
        QVERIFY(read.useKnownCG());
    }

    void streamerRecordInInches()
    {
        // At 25.4 mm to the inch, 48 gives 1219.2 and 3 gives 76.2, while 0.001 gives 0.0254,
        // which is then rounded to 0.025.
        const QString path = freshRecoveryDatabase(kStreamerHeader + "Tarnby,P1,D,in,48,3,0.001,1,Polyester,0,g,0\n");
        CStreamer part;
        // Turned on first so that the final check proves that a record with zero mass and zero CG
        // switches it off.
        part.setUseKnownCG(true);
        QVERIFY(readRecord(path, part));
        QCOMPARE(part.len(), 1219.2);
        QCOMPARE(part.width(), 76.2);
        QCOMPARE(part.thickness(), 0.025);
        QVERIFY(!part.useKnownCG());
    }
};

ORVEX_TEST(TestRecoveryRecords)
#include "tst_RecoveryRecords.moc"
