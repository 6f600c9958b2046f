#include "DatabaseTestSupport.h"
#include "motors/CEngineDatabase.h"

#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

// A motor of a thrust curve of the given points, 0.1 ms apart (short numbers, as real curves have),
// and the comments.
std::unique_ptr<CEngine> motorOfPoints(int index, int points, const QString &comments = QString())
{
    auto motor = std::make_unique<CEngine>();
    motor->setManufacturer("Tarnby");
    motor->setCode(QStringLiteral("TW-C%1").arg(index));
    motor->setDiameter(18);
    motor->setLength(70);
    motor->setPropellantMass(10);
    motor->setInitialMass(20);
    motor->setComments(comments);
    for (int i = 0; i < points; ++i)
        motor->appendPoint(i / 10000.0, i == 0 || i == points - 1 ? 0 : 10);
    motor->computeDerivedValues();
    return motor;
}

} // namespace

// A motor file is written only within the bounds its readers hold: motors, curve points, the points
// of one curve and the bytes of the file as written. Past one, nothing is written, the message names
// the bound and the file stays as it was; at each bound the file is written and reads back whole.
class TestMotorFileWriteBounds : public QObject
{
    Q_OBJECT
private slots:
    // One function per format and bound, each well within a test function's time on a slow machine.
    void anXmlFileIsWrittenOnlyWithinTheMotorCount_data() { addRows(".oxe", Bound::Motors); }
    void anXmlFileIsWrittenOnlyWithinTheMotorCount() { checkTheRow(); }
    void anXmlFileIsWrittenOnlyWithinTheCurveLength_data() { addRows(".oxe", Bound::CurvePoints); }
    void anXmlFileIsWrittenOnlyWithinTheCurveLength() { checkTheRow(); }
    void anXmlFileIsWrittenOnlyWithinThePointCount_data() { addRows(".oxe", Bound::FilePoints); }
    void anXmlFileIsWrittenOnlyWithinThePointCount() { checkTheRow(); }
    void anXmlFileIsWrittenOnlyWithinTheSizeLimit_data() { addRows(".oxe", Bound::Bytes); }
    void anXmlFileIsWrittenOnlyWithinTheSizeLimit() { checkTheRow(); }
    void aRaspFileIsWrittenOnlyWithinTheMotorCount_data() { addRows(".eng", Bound::Motors); }
    void aRaspFileIsWrittenOnlyWithinTheMotorCount() { checkTheRow(); }
    void aRaspFileIsWrittenOnlyWithinTheCurveLength_data() { addRows(".eng", Bound::CurvePoints); }
    void aRaspFileIsWrittenOnlyWithinTheCurveLength() { checkTheRow(); }
    void aRaspFileIsWrittenOnlyWithinThePointCount_data() { addRows(".eng", Bound::FilePoints); }
    void aRaspFileIsWrittenOnlyWithinThePointCount() { checkTheRow(); }
    void aRaspFileIsWrittenOnlyWithinTheSizeLimit_data() { addRows(".eng", Bound::Bytes); }
    void aRaspFileIsWrittenOnlyWithinTheSizeLimit() { checkTheRow(); }

private:
    enum class Bound { Motors, CurvePoints, FilePoints, Bytes };

    // The rows of the bound in the format: at the bound, and past it.
    static void addRows(const char *extension, Bound bound)
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("motors");
        QTest::addColumn<int>("points"); // of each motor
        QTest::addColumn<int>("commentBytes");
        QTest::addColumn<QString>("refusal"); // empty: written
        const QByteArray format = QByteArray(extension).mid(1);
        switch (bound) {
        case Bound::Motors:
            QTest::newRow(format + ": 10,000 motors") << extension << 10000 << 5 << 0 << QString();
            QTest::newRow(format + ": 10,001 motors")
                << extension << 10001 << 5 << 0 << QString("10001 engines, more than the 10000 a motor file may hold");
            break;
        case Bound::CurvePoints:
            QTest::newRow(format + ": a curve of 20,000 points") << extension << 1 << 20000 << 0 << QString();
            QTest::newRow(format + ": a curve of 20,001 points")
                << extension << 1 << 20001 << 0
                << QString("a thrust curve of 20001 points, more than the 20000 a curve may hold");
            break;
        case Bound::FilePoints:
            // A RASP file of 500,000 points takes some 10 MB; an XML one, its points some 70 bytes
            // each with their masses and CGs, passes the 32 MB that every reader holds first.
            QTest::newRow(format + ": 500,000 points")
                << extension << 25 << 20000 << 0
                << (format == "oxe" ? QString("more than the 32 MB a motor file may hold") : QString());
            QTest::newRow(format + ": 500,006 points")
                << extension << 26 << 19231 << 0
                << QString("500006 thrust curve points, more than the 500000 a motor file may hold");
            break;
        case Bound::Bytes:
            // Comments of 350 KB each (within the longest text of an XML motor file), in lines of 100
            // characters (a RASP file's comment lines): a hundred motors make more than 32 MB.
            QTest::newRow(format + ": more than 32 MB")
                << extension << 100 << 5 << 350000 << QString("more than the 32 MB a motor file may hold");
            break;
        }
    }

    static void checkTheRow()
    {
        QFETCH(QString, extension);
        QFETCH(int, motors);
        QFETCH(int, points);
        QFETCH(int, commentBytes);
        QFETCH(QString, refusal);
        const QString path = dbtest::freshDir("motorbounds") + "/motors" + extension;
        dbtest::writeBytes(path, "; kept\n");
        CEngineDatabase collection;
        const QString comments = (QString(99, 'c') + '\n').repeated(commentBytes / 100);
        // The collection takes the motors made, not copies of them.
        QList<CEngine *> made;
        for (int n = 0; n < motors; ++n)
            made.append(motorOfPoints(n, points, comments).release());
        collection.setEngines(made);
        collection.setFileName(path);
        const bool written = collection.save();
        if (!refusal.isEmpty()) {
            QVERIFY(!written);
            QCOMPARE(collection.lastError(),
                     "The engine file " + path + " is not written: it would hold " + refusal + ". The file stays as it was.");
            QCOMPARE(dbtest::readBytes(path), QByteArray("; kept\n"));
            QCOMPARE(dbtest::folderEntries(QFileInfo(path).path()), QStringList{QFileInfo(path).fileName()});
            return;
        }
        QVERIFY2(written, qPrintable(collection.lastError()));
        CEngineDatabase read(path);
        QVERIFY2(read.load(false), qPrintable(read.lastError()));
        QCOMPARE(read.engineCount(), motors);
        int readPoints = 0;
        int longest = 0;
        read.countPoints(readPoints, longest);
        QCOMPARE(readPoints, motors * points);
        QCOMPARE(longest, points);
    }
};

ORVEX_TEST(TestMotorFileWriteBounds)
#include "tst_MotorFileWriteBounds.moc"
