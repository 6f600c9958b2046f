#include "DatabaseTestSupport.h"
#include "motors/CPartsDatabase.h"

namespace {

const QByteArray kHeader = "Mfg,Part,Desc,OD\n";
const QByteArray kTubes = kHeader
    + "Acme,A-1,Tube one,24.8\n"
      "Acme,A-5,Tube five,24.8\n"
      "Beta,B-2,Tube,41.6\n"
      "Delta,D-1,Tube,66\n";

} // namespace

class TestCPartsDatabase : public QObject
{
    Q_OBJECT

    QString partsPath(const QByteArray &bytes)
    {
        const QString path = dbtest::freshDir("parts") + "/BTDATA.CSV";
        dbtest::writeBytes(path, bytes);
        return path;
    }

private slots:
    void scansTheRecordsOfAManufacturer_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QList<int>>("records");
        QTest::newRow("every part") << QString() << QList<int>{1, 2, 3, 4};
        QTest::newRow("ignoring case") << "aCME" << QList<int>{1, 2};
        QTest::newRow("unknown maker") << "Gamma" << QList<int>{};
    }
    void scansTheRecordsOfAManufacturer()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QList<int>, records);
        CPartsDatabase db(partsPath(kTubes));
        QVERIFY(db.open(true));
        QList<int> found;
        for (int n = db.beginScan(manufacturer); n >= 0; n = db.nextMatch())
            found << n;
        QCOMPARE(found, records);
    }

    void findsAPartOfAManufacturer()
    {
        CPartsDatabase db(partsPath(kTubes));
        QVERIFY(db.open(true));
        QVERIFY(db.findPart("ACME", "a-5"));
        QCOMPARE(db.currentRecord(), 2);
        QCOMPARE(db.partDescription(), QString("A-5 Tube five"));
        QVERIFY(!db.findPart("Acme", "B-2"));
        QVERIFY(db.findPart("beta", "B-2"));
        QCOMPARE(db.partDescription(), QString("B-2 Tube"));
    }

    void savesPartsInSortedPlaces_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("part"); // manufacturer, part number, description
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QByteArray>("expected"); // the records after the header
        const int yes = QzanPromptButton::Yes;
        const int no = QzanPromptButton::No;
        const int cancel = QzanPromptButton::Cancel;
        QTest::newRow("after the maker's last part")
            << kTubes << QStringList{"Acme", "A-9", "Tube nine"} << QList<int>{} << true << 0
            << QByteArray("Acme,A-1,Tube one,24.8\nAcme,A-5,Tube five,24.8\nAcme,A-9,Tube nine\n"
                          "Beta,B-2,Tube,41.6\nDelta,D-1,Tube,66\n");
        QTest::newRow("between two parts")
            << kTubes << QStringList{"Acme", "A-3", "Tube three"} << QList<int>{} << true << 0
            << QByteArray("Acme,A-1,Tube one,24.8\nAcme,A-3,Tube three\nAcme,A-5,Tube five,24.8\n"
                          "Beta,B-2,Tube,41.6\nDelta,D-1,Tube,66\n");
        QTest::newRow("before the maker's first part")
            << kTubes << QStringList{"Acme", "A-0", "Tube zero"} << QList<int>{} << true << 0
            << QByteArray("Acme,A-0,Tube zero\nAcme,A-1,Tube one,24.8\nAcme,A-5,Tube five,24.8\n"
                          "Beta,B-2,Tube,41.6\nDelta,D-1,Tube,66\n");
        QTest::newRow("new maker between two")
            << kTubes << QStringList{"Charlie", "C-1", "Tube"} << QList<int>{} << true << 0
            << QByteArray("Acme,A-1,Tube one,24.8\nAcme,A-5,Tube five,24.8\nBeta,B-2,Tube,41.6\n"
                          "Charlie,C-1,Tube\nDelta,D-1,Tube,66\n");
        QTest::newRow("new maker first")
            << kTubes << QStringList{"Aardvark", "X", "Tube"} << QList<int>{} << true << 0
            << QByteArray("Aardvark,X,Tube\nAcme,A-1,Tube one,24.8\nAcme,A-5,Tube five,24.8\n"
                          "Beta,B-2,Tube,41.6\nDelta,D-1,Tube,66\n");
        QTest::newRow("new maker last")
            << kTubes << QStringList{"Zeta", "Z", "Tube"} << QList<int>{} << true << 0
            << QByteArray("Acme,A-1,Tube one,24.8\nAcme,A-5,Tube five,24.8\nBeta,B-2,Tube,41.6\n"
                          "Delta,D-1,Tube,66\nZeta,Z,Tube\n");
        QTest::newRow("first part of an empty catalogue")
            << kHeader << QStringList{"Acme", "A-1", "Tube"} << QList<int>{} << true << 0
            << QByteArray("Acme,A-1,Tube\n");
        QTest::newRow("existing part replaced on yes")
            << kTubes << QStringList{"Beta", "B-2", "Better tube"} << QList<int>{yes} << true << 1
            << QByteArray("Acme,A-1,Tube one,24.8\nAcme,A-5,Tube five,24.8\nBeta,B-2,Better tube\n"
                          "Delta,D-1,Tube,66\n");
        QTest::newRow("existing part kept on no")
            << kTubes << QStringList{"Beta", "B-2", "Better tube"} << QList<int>{no} << false << 1
            << kTubes.mid(kHeader.size());
        QTest::newRow("existing part kept on cancel")
            << kTubes << QStringList{"Beta", "B-2", "Better tube"} << QList<int>{cancel} << false << 1
            << kTubes.mid(kHeader.size());
        QTest::newRow("same part again replaces itself")
            << kTubes << QStringList{"Acme", "A-5", "Tube five"} << QList<int>{yes} << true << 1
            << QByteArray("Acme,A-1,Tube one,24.8\nAcme,A-5,Tube five\nBeta,B-2,Tube,41.6\nDelta,D-1,Tube,66\n");
        QTest::newRow("existing part outside the sorted place")
            << kHeader + "Acme,A-5,Five\nBeta,B-2,Tube\nAcme,A-9,Nine\n" << QStringList{"Acme", "A-9", "New nine"}
            << QList<int>{yes} << true << 1 << QByteArray("Acme,A-5,Five\nBeta,B-2,Tube\nAcme,A-9,New nine\n");
        QTest::newRow("part numbers and makers compare exactly")
            << kTubes << QStringList{"acme", "A-1", "lower case maker"} << QList<int>{} << true << 0
            << QByteArray("Acme,A-1,Tube one,24.8\nAcme,A-5,Tube five,24.8\nBeta,B-2,Tube,41.6\n"
                          "Delta,D-1,Tube,66\nacme,A-1,lower case maker\n");
    }
    void savesPartsInSortedPlaces()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, part);
        QFETCH(QList<int>, answers);
        QFETCH(bool, saved);
        QFETCH(int, questions);
        QFETCH(QByteArray, expected);
        ScriptedPrompt prompt;
        prompt.answers = answers;
        const QString path = partsPath(file);
        CPartsDatabase db(path);
        for (int i = 0; i < part.size(); ++i)
            db.setFieldText(i, part.at(i));
        QCOMPARE(db.savePart(), saved);
        QCOMPARE(dbtest::readBytes(path), kHeader + expected);
        QCOMPARE(prompt.questions.size(), questions);
        if (questions)
            QCOMPARE(prompt.questions.at(0),
                     QString("Are you sure you want to replace the existing database record:\nMfg: %1 , Part #: %2, "
                             "Desc: %3\nwith new information?")
                         .arg(part.at(0), part.at(1), part.at(2)));
        QVERIFY(prompt.messages.isEmpty());
    }

    void refusesDuplicateRecords_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("replace");
        QTest::newRow("insert") << 1 << false;
        QTest::newRow("replace another record") << 1 << true;
    }
    void refusesDuplicateRecords()
    {
        QFETCH(int, record);
        QFETCH(bool, replace);
        ScriptedPrompt prompt;
        const QString path = partsPath(kTubes);
        CPartsDatabase db(path);
        QVERIFY(db.open(true));
        db.setFieldText(0, "Beta");
        db.setFieldText(1, "B-2");
        db.setFieldText(2, "Tube");
        db.setFieldText(3, "99");
        QVERIFY(!db.WriteRecord(record, replace));
        QCOMPARE(prompt.messages,
                 QStringList{QString("Unable to write duplcate records to database: \"%1\".\nMfg: Beta, Part: B-2, "
                                     "Desc: Tube")
                                 .arg(path)});
        QCOMPARE(dbtest::readBytes(path), kTubes);
        // Replacing the record itself is no duplicate.
        QVERIFY(db.WriteRecord(3, true));
        QCOMPARE(dbtest::readBytes(path),
                 kHeader + "Acme,A-1,Tube one,24.8\nAcme,A-5,Tube five,24.8\nBeta,B-2,Tube,99\nDelta,D-1,Tube,66\n");
    }
};

ORVEX_TEST(TestCPartsDatabase)
#include "tst_CPartsDatabase.moc"
