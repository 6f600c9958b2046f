/*
 * Checks how nose cones and transitions are written to and read from the comma-separated records
 * of a parts database. The record tests fill a part, send it through roundTrip(), compare the
 * written line character by character and then compare the fields of the part read back. A further
 * test reads hand-written nose cone lines with other units and shape words. Each data row works on
 * a database file of its own, so rows do not see each other's records.
 */
#include "common/TestMain.h"
#include "common/WriteFailure.h"
#include "components/CNoseCone.h"
#include "components/CTransition.h"
#include "motors/CPartsDatabase.h"

#include <QFile>
#include <QTest>

namespace {

// The expected lines in the data rows follow this column order, and the base extension comes last.
const QByteArray kNoseHeader = "Mfg,PartNo,Desc,Units,Len,Dia,Param,ShLen,ShOD,Wall,Shape,Constr,Material,CG,"
                               "MassUnits,Mass,BaseExt\n";
// Unlike the nose cone's header, this one ends with the shape and its parameter, and it has a
// front and a rear shoulder.
const QByteArray kTransitionHeader = "Mfg,PartNo,Desc,Units,FSL,FSD,FD,Len,RD,Core,RSL,RSD,Wall,Constr,Material,CG,"
                                     "MassUnits,Mass,Shape,Param\n";

QString freshDatabase(const QByteArray &content)
{
    const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
    const QString folder = orvextest::scratchDir(
        QStringLiteral("body-records/%1/%2").arg(QLatin1String(QTest::currentTestFunction()), tag));
    const QString path = folder + "/DATA.CSV";
    // The file object closes at the end of the function, which flushes the content before a caller
    // opens the path as a database.
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

// Writes the part as a record of a new database and reads it back into a part of the same
// manufacturer and part number; returns the line written.
template <class Part> QByteArray roundTrip(const QByteArray &header, const Part &part, Part &read)
{
    // The database starts with its header alone, so whatever follows the header afterwards is the
    // new record.
    const QString path = freshDatabase(header);
    CPartsDatabase database(path);
    if (!part.writeDatabaseRecord(database))
        return QByteArray();
    // Closed before the second database opens the same path, so the values read back have gone
    // through the file.
    database.close();
    // These two fields choose the record to read; without them the empty part would have nothing
    // to match.
    read.setPartMfg(part.partMfg());
    read.setPartNo(part.partNo());
    CPartsDatabase readBase(path);
    if (!read.readDatabaseRecord(readBase, false))
        return QByteArray();
    // Cuts off the header and leaves the record with its line end. The failure paths return an
    // empty array instead, which equals none of the expected lines, so the caller's comparison
    // fails.
    return orvextest::fileBytes(path).mid(header.size());
}

} // namespace

class TestBodyComponentRecords : public QObject
{
    Q_OBJECT
private slots:
    void noseConeRecord_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("parameter");
        QTest::addColumn<int>("construction");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QByteArray>("line");
        // Shape 6 is written as the word sears-haack and construction 1 as hollow. The known
        // centre of gravity and mass appear with six decimals, as all the numbers here do.
        QTest::newRow("hollow Haack with known mass")
            << 6 << 0.5 << 1 << true
            << QByteArray("Tarnby,NC-416,Balsa nose,mm,120.500000,41.600000,0.500000,35.000000,40.500000,1.500000,"
                          "sears-haack,hollow,Plastic,80.123400,g,12.345600,12.700000\n");
        // The test sets the same known values in this row too, but with the flag off the record
        // holds zeros for both.
        QTest::newRow("solid cone without known mass")
            << 0 << 0.0 << 0 << false
            << QByteArray("Tarnby,NC-416,Balsa nose,mm,120.500000,41.600000,0.000000,35.000000,40.500000,1.500000,"
                          "cone,solid,Plastic,0.000000,g,0.000000,12.700000\n");
        // Shape 7 is written as its number instead of a word, and the number has to be understood
        // on reading.
        QTest::newRow("secant ogive keeps its shape")
            << 7 << 300.0 << 0 << false
            << QByteArray("Tarnby,NC-416,Balsa nose,mm,120.500000,41.600000,300.000000,35.000000,40.500000,"
                          "1.500000,7,solid,Plastic,0.000000,g,0.000000,12.700000\n");
    }
    void noseConeRecord()
    {
        QFETCH(int, shape);
        QFETCH(double, parameter);
        QFETCH(int, construction);
        QFETCH(bool, known);
        QFETCH(QByteArray, line);
        CNoseCone nose;
        nose.setPartMfg(QStringLiteral("Tarnby"));
        nose.setPartNo(QStringLiteral("NC-416"));
        nose.setPartDesc(QStringLiteral("Balsa nose"));
        nose.setLen(120.5);
        nose.setBaseDia(41.6);
        nose.setShapeCode(shape);
        nose.setShapeParameter(parameter);
        nose.setShoulderLen(35);
        nose.setShoulderOD(40.5);
        nose.setWallThickness(1.5);
        nose.setConstructionType(construction);
        nose.setMaterial(QStringLiteral("Plastic"));
        nose.setUseKnownCG(known);
        nose.setKnownCG(80.1234);
        nose.setKnownMass(12.3456);
        nose.setBaseExtensionLen(12.7);
        // Set to values other than 0 so that the zeros at the end of the test prove that the core
        // is not carried over.
        nose.setCoreDia(5);
        nose.setCoreLen(10);

        CNoseCone read;
        // Has to come first, since this call fills the part that the checks below look at.
        QCOMPARE(roundTrip(kNoseHeader, nose, read), line);
        QCOMPARE(read.partDesc(), nose.partDesc());
        QCOMPARE(read.len(), 120.5);
        QCOMPARE(read.baseDia(), 41.6);
        QCOMPARE(read.shapeCode(), shape);
        QCOMPARE(read.shapeParameter(), parameter);
        QCOMPARE(read.shoulderLen(), 35.0);
        QCOMPARE(read.shoulderOD(), 40.5);
        QCOMPARE(read.wallThickness(), 1.5);
        QCOMPARE(read.constructionType(), construction);
        QCOMPARE(read.material(), QString("Plastic"));
        QCOMPARE(read.useKnownCG(), known);
        // The record holds 80.123400, but reading rounds it to three decimals. QCOMPARE allows
        // doubles a relative difference of about 1e-12, far too little to let 80.1234 pass for
        // 80.123.
        QCOMPARE(read.knownCG(), known ? 80.123 : 0.0);
        // The mass keeps its fourth decimal, so it is not rounded the way the centre of gravity
        // is.
        QCOMPARE(read.knownMass(), known ? 12.3456 : 0.0);
        QCOMPARE(read.baseExtensionLen(), 12.7);
        // Not in the record.
        QCOMPARE(read.coreDia(), 0.0);
        QCOMPARE(read.coreLen(), 0.0);
    }

    void noseConeRecordsInOtherUnitsAndWords_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<double>("lenMm");
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("construction");
        QTest::addColumn<double>("knownMassG");
        // Lengths are converted to millimetres and masses to grams: 4 in × 25.4 = 101.6 mm, and 1
        // oz. = 28.3495 g. The word ogive stands for shape 1.
        QTest::newRow("inches and ounces") << QByteArray("Tarnby,N1,Nose,in,4,1.637,0,1,1.6,0,ogive,solid,,0,oz.,1,0")
                                           << 101.6 << 1 << 0 << 28.3495;
        // The short forms ps and h are read as shape 4 and construction 1, hollow.
        QTest::newRow("short words") << QByteArray("Tarnby,N1,Nose,mm,50,40,0,0,0,1,ps,h,,0,g,0,0") << 50.0 << 4 << 1
                                     << 0.0;
        // Words that are not recognised do not make the reading fail: both the shape and the
        // construction fall back to 0, a solid cone.
        QTest::newRow("unknown words") << QByteArray("Tarnby,N1,Nose,mm,50,40,0,0,0,1,bullet,foam,,0,g,0,0") << 50.0
                                       << 0 << 0 << 0.0;
    }
    void noseConeRecordsInOtherUnitsAndWords()
    {
        QFETCH(QByteArray, record);
        QFETCH(double, lenMm);
        QFETCH(int, shape);
        QFETCH(int, construction);
        QFETCH(double, knownMassG);
        // The record gets its line end here, as the rows give it without one.
        const QString path = freshDatabase(kNoseHeader + record + "\n");
        CPartsDatabase database(path);
        CNoseCone nose;
        nose.setPartMfg(QStringLiteral("Tarnby"));
        nose.setPartNo(QStringLiteral("N1"));
        // Checked before the fields, because a record that was not found would leave the part at
        // its defaults, and some rows expect just those.
        QVERIFY(nose.readDatabaseRecord(database, false));
        QCOMPARE(nose.len(), lenMm);
        QCOMPARE(nose.shapeCode(), shape);
        QCOMPARE(nose.constructionType(), construction);
        QCOMPARE(nose.knownMass(), knownMassG);
        // The flag follows the mass and not the centre of gravity: the row in ounces has a centre
        // of gravity of 0 and still switches it on.
        QCOMPARE(nose.useKnownCG(), knownMassG != 0);
    }

    void transitionRecord_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("parameter");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QByteArray>("line");
        // A transition's shape and construction are written as numbers, here 5 and 1, where a nose
        // cone's record uses words.
        QTest::newRow("parabolic series with known mass")
            << 5 << 0.75 << true
            << QByteArray("Tarnby,RD-4125,Reducer,mm,20.000000,40.500000,41.600000,60.000000,24.800000,5.000040,"
                          "15.000000,24.100000,1.200000,1,Plastic,30.000000,g,8.250000,5,0.750000\n");
        // With the flag off, the 30 and 8.25 set by the test become zeros in the record, as for
        // the nose cone.
        QTest::newRow("secant ogive") << 7 << 250.0 << false
                                      << QByteArray("Tarnby,RD-4125,Reducer,mm,20.000000,40.500000,41.600000,"
                                                    "60.000000,24.800000,5.000040,15.000000,24.100000,1.200000,1,"
                                                    "Plastic,0.000000,g,0.000000,7,250.000000\n");
    }
    void transitionRecord()
    {
        QFETCH(int, shape);
        QFETCH(double, parameter);
        QFETCH(bool, known);
        QFETCH(QByteArray, line);
        CTransition transition;
        transition.setPartMfg(QStringLiteral("Tarnby"));
        transition.setPartNo(QStringLiteral("RD-4125"));
        transition.setPartDesc(QStringLiteral("Reducer"));
        transition.setFrontShoulderLen(20);
        transition.setFrontShoulderDia(40.5);
        transition.setFrontDia(41.6);
        transition.setLen(60);
        transition.setRearDia(24.8);
        // Chosen with a fifth decimal so that writing and reading differ visibly: the record keeps
        // 5.000040 and the part read back holds 5.0.
        transition.setCoreDia(5.00004);
        transition.setRearShoulderLen(15);
        transition.setRearShoulderDia(24.1);
        transition.setWallThickness(1.2);
        transition.setConstructionType(1);
        transition.setMaterial(QStringLiteral("Plastic"));
        transition.setUseKnownCG(known);
        transition.setKnownCG(30);
        transition.setKnownMass(8.25);
        transition.setShapeCode(shape);
        transition.setShapeParameter(parameter);
        // Not 0, so that the zeros checked at the end show that the equivalent nose stays out of
        // the record.
        transition.setEquivNoseLen(150);
        transition.setEquivNoseOffset(90);

        CTransition read;
        // Compares the whole line, so a swapped column fails here even if writing and reading
        // swapped it alike.
        QCOMPARE(roundTrip(kTransitionHeader, transition, read), line);
        QCOMPARE(read.frontShoulderLen(), 20.0);
        QCOMPARE(read.frontShoulderDia(), 40.5);
        QCOMPARE(read.frontDia(), 41.6);
        QCOMPARE(read.len(), 60.0);
        QCOMPARE(read.rearDia(), 24.8);
        // Written unrounded, read to three decimals like every length of the record.
        QCOMPARE(read.coreDia(), 5.0);
        QCOMPARE(read.rearShoulderLen(), 15.0);
        QCOMPARE(read.rearShoulderDia(), 24.1);
        QCOMPARE(read.wallThickness(), 1.2);
        QCOMPARE(read.constructionType(), 1);
        QCOMPARE(read.material(), QString("Plastic"));
        QCOMPARE(read.useKnownCG(), known);
        // Whole and quarter values such as 30 and 8.25 come through the rounding unchanged, so the
        // expected numbers are those set above.
        QCOMPARE(read.knownCG(), known ? 30.0 : 0.0);
        QCOMPARE(read.knownMass(), known ? 8.25 : 0.0);
        QCOMPARE(read.shapeCode(), shape);
        QCOMPARE(read.shapeParameter(), parameter);
        // Not in the record.
        QCOMPARE(read.equivNoseLen(), 0.0);
        QCOMPARE(read.equivNoseOffset(), 0.0);
    }
};

// Comes after the class, and the moc output below is needed because the class with Q_OBJECT is
// defined in this source file.
ORVEX_TEST(TestBodyComponentRecords)
#include "tst_BodyComponentRecords.moc"
