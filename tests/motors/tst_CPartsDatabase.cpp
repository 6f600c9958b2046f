/*
 * Tests the parts catalogue on real CSV files: scanning and finding parts, saving a part through
 * the prompts, and refusing duplicates. Each test writes known bytes to a catalogue, runs searches
 * or sets field texts by column, and then compares record numbers, prompts or the bytes left in
 * the file. The saving tests queue their answers in a ScriptedPrompts object first, because
 * savePart asks while it runs. Record 0 is the header, so parts are numbered from 1. Two tests
 * have the file changed during a save, to prove that the part is written by its key and not by a
 * remembered record number.
 */
#include "DatabaseTestSupport.h"
#include "common/HeldLock.h"
#include "motors/CatalogueLock.h"
#include "motors/CPartsDatabase.h"

#include <QDateTime>
#include <QFileInfo>

#include <functional>

namespace {

const QByteArray kHeader = "Mfg,Part,Desc,OD\n";
// Sorted by maker and then by part number, which the expected places of saved parts rely on:
// records 1 and 2 are Acme, 3 is Beta and 4 is Delta.
const QByteArray kTubes = kHeader
    + "Acme,A-1,Tube one,24.8\n"
      "Acme,A-5,Tube five,24.8\n"
      "Beta,B-2,Tube,41.6\n"
      "Delta,D-1,Tube,66\n";

// Two tubes of one maker, the part edited first.
const QByteArray kEdited = "Alpha Tubes,AF056.4-0915,Tube 915 mm,56.4\n";
// Sorts after the edited part, as 1220 follows 0915, so it stays the last record in the expected
// files.
const QByteArray kLonger = "Alpha Tubes,AF056.4-1220,Tube 1220 mm,56.4\n";
// Sorts before the edited part: added as record 1, it moves that part to record 2.
const QByteArray kShorter = "Alpha Tubes,AF056.4-0610,Tube 610 mm,56.4\n";
// Has the maker and part number of kEdited and another description, so saving it over kEdited
// raises the replace question.
const QByteArray kSaved = "Alpha Tubes,AF056.4-0915,Tube 915 mm long,56.4\n";

// What another window or program does to a catalogue file.
using CatalogueChange = std::function<void(const QString &path)>;

// The same bytes in place of the file, its time set back to what it was.
void writeAtTheSameTime(const QString &path, const QByteArray &bytes)
{
    // Read before the file is opened, because truncating and writing give the file a new time.
    const QDateTime time = QFileInfo(path).lastModified();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

// Lets the function type be a column of a test table and be fetched again. The macro has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(CatalogueChange)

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
        // An empty manufacturer matches every part. The scan starts behind the header, so the
        // first number is 1 and not 0.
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
        // beginScan gives the first matching record and nextMatch the following ones; a negative
        // number ends the scan. For an unknown maker the first call is already negative and the
        // list stays empty.
        for (int n = db.beginScan(manufacturer); n >= 0; n = db.nextMatch())
            found << n;
        QCOMPARE(found, records);
    }

    void findsAPartOfAManufacturer()
    {
        CPartsDatabase db(partsPath(kTubes));
        QVERIFY(db.open(true));
        // The search ignores case in both the maker and the part number, unlike savePart, which
        // takes "acme" and "Acme" for two makers.
        QVERIFY(db.findPart("ACME", "a-5"));
        QCOMPARE(db.currentRecord(), 2);
        QCOMPARE(db.partDescription(), QString("A-5 Tube five"));
        // B-2 is in the catalogue, but under Beta: maker and part number have to match in the same
        // record.
        QVERIFY(!db.findPart("Acme", "B-2"));
        QVERIFY(db.findPart("beta", "B-2"));
        QCOMPARE(db.partDescription(), QString("B-2 Tube"));
    }

    void savesPartsInSortedPlaces_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("part"); // manufacturer, part number, description
        // Answers to the replace question, in the order they are used. Rows for a new part leave
        // the list empty, because nothing is asked then.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QByteArray>("expected"); // the records after the header
        // The table columns hold plain int, so the enum values are converted once here.
        const int yes = QzanPromptService::Yes;
        const int no = QzanPromptService::No;
        const int cancel = QzanPromptService::Cancel;
        // The part has three fields and no OD, so the new line ends after the description:
        // "Acme,A-9,Tube nine". The neighbours keep their OD.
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
        // A refused replacement leaves the file as it was. The header is cut off because the test
        // puts it in front of the expected records again.
        QTest::newRow("existing part kept on no")
            << kTubes << QStringList{"Beta", "B-2", "Better tube"} << QList<int>{no} << false << 1
            << kTubes.mid(kHeader.size());
        QTest::newRow("existing part kept on cancel")
            << kTubes << QStringList{"Beta", "B-2", "Better tube"} << QList<int>{cancel} << false << 1
            << kTubes.mid(kHeader.size());
        // Replacing writes the whole record anew and merges nothing: the old OD of 24.8 is gone,
        // because only three fields were set.
        QTest::newRow("same part again replaces itself")
            << kTubes << QStringList{"Acme", "A-5", "Tube five"} << QList<int>{yes} << true << 1
            << QByteArray("Acme,A-1,Tube one,24.8\nAcme,A-5,Tube five\nBeta,B-2,Tube,41.6\nDelta,D-1,Tube,66\n");
        // A-9 stands behind Beta, while its sorted place would be record 2, behind A-5. The
        // existing record has to be found there and replaced where it stands; looking only at the
        // sorted place would add a second A-9.
        QTest::newRow("existing part outside the sorted place")
            << kHeader + "Acme,A-5,Five\nBeta,B-2,Tube\nAcme,A-9,Nine\n" << QStringList{"Acme", "A-9", "New nine"}
            << QList<int>{yes} << true << 1 << QByteArray("Acme,A-5,Five\nBeta,B-2,Tube\nAcme,A-9,New nine\n");
        // Lower case letters sort after upper case ones, so "acme" goes behind Delta. It is a new
        // part and no question is asked.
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
        ScriptedPrompts prompt;
        for (int answer : answers)
            prompt.answer(answer);
        const QString path = partsPath(file);
        CPartsDatabase db(path);
        // The catalogue is not opened here: savePart gets by with the path and the field texts.
        for (int i = 0; i < part.size(); ++i)
            db.setFieldText(i, part.at(i));
        QCOMPARE(db.savePart(), saved);
        QCOMPARE(dbtest::readBytes(path), kHeader + expected);
        QCOMPARE(prompt.texts("question").size(), questions);
        // The question quotes the new description, not the stored one: for Beta B-2 it says
        // "Better tube" although the file still holds "Tube".
        if (questions)
            QCOMPARE(prompt.texts("question").at(0),
                     QString("Are you sure you want to replace the existing database record:\nMfg: %1 , Part #: %2, "
                             "Desc: %3\nwith new information?")
                         .arg(part.at(0), part.at(1), part.at(2)));
        QVERIFY(prompt.texts("message").isEmpty());
    }

    // The replace question of Save to database is open while another window or program deletes or
    // adds a record: the part is written by its manufacturer and part number into the file as it is
    // then, and only after the changed-file question; no other record is replaced.
    void aPartIsSavedByKeyIntoTheFileAsItIsWhenItWasChanged_data()
    {
        QTest::addColumn<CatalogueChange>("change");
        // The number of the button chosen in the changed-file question: 0 is Reload, 1 is
        // Overwrite and 2 is Cancel.
        QTest::addColumn<QList<int>>("choices");
        // Counts the replace questions only. Reload asks again if the part is still in the file,
        // Overwrite does not.
        QTest::addColumn<int>("questions");
        QTest::addColumn<QByteArray>("expected");
        // Record 1 is the very part being saved. Only kLonger remains, so the save has to insert
        // the part before it; writing to the remembered record 1 would destroy kLonger.
        const CatalogueChange deleteFirst = [](const QString &path) {
            COXDatabase other(path);
            QVERIFY(other.open(true));
            QVERIFY(other.deleteRecord(1));
        };
        // Inserts kShorter as record 1, which moves the edited part to record 2. A save that kept
        // to record 1 would replace kShorter.
        const CatalogueChange addBefore = [](const QString &path) {
            COXDatabase other(path);
            QVERIFY(other.open(true));
            const QStringList fields = QString::fromLatin1(kShorter).trimmed().split(',');
            for (int i = 0; i < fields.size(); ++i)
                other.setFieldText(i, fields.at(i));
            QVERIFY(other.WriteRecord(1, false));
        };
        // "MM" is as long as "mm" and the time is set back, so neither size nor time shows the
        // change; only the content does.
        const CatalogueChange sameSizeAndTime = [](const QString &path) {
            writeAtTheSameTime(path, kHeader + kEdited + QByteArray(kLonger).replace("1220 mm", "1220 MM"));
        };
        // After the reload the part is no longer found, so there is nothing to replace and the
        // question count stays at 1.
        QTest::newRow("record 1 deleted, reload") << deleteFirst << QList<int>{0} << 1 << kSaved + kLonger;
        QTest::newRow("record 1 deleted, overwrite") << deleteFirst << QList<int>{1} << 1 << kSaved + kLonger;
        QTest::newRow("record 1 deleted, cancel") << deleteFirst << QList<int>{2} << 1 << kLonger;
        // After the reload the part is found as record 2 and the replace question comes a second
        // time.
        QTest::newRow("a record added before, reload")
            << addBefore << QList<int>{0} << 2 << kShorter + kSaved + kLonger;
        QTest::newRow("a record added before, overwrite")
            << addBefore << QList<int>{1} << 1 << kShorter + kSaved + kLonger;
        QTest::newRow("another record changed at the same size and time, overwrite")
            << sameSizeAndTime << QList<int>{1} << 1 << kSaved + QByteArray(kLonger).replace("1220 mm", "1220 MM");
    }
    void aPartIsSavedByKeyIntoTheFileAsItIsWhenItWasChanged()
    {
        QFETCH(CatalogueChange, change);
        QFETCH(QList<int>, choices);
        QFETCH(int, questions);
        QFETCH(QByteArray, expected);
        const QString path = partsPath(kHeader + kEdited + kLonger);
        ScriptedPrompts prompt;
        prompt.whileAsking([&] { change(path); });
        prompt.answer(int(QzanPromptService::Yes));
        // The Yes behind each choice answers the replace question that Reload may bring up again.
        // In the rows with one question it is left over.
        for (int choice : choices) {
            prompt.answer(choice);
            prompt.answer(int(QzanPromptService::Yes));
        }
        CPartsDatabase db(path);
        const QStringList fields = QString::fromLatin1(kSaved).trimmed().split(',');
        for (int i = 0; i < fields.size(); ++i)
            db.setFieldText(i, fields.at(i));
        // Cancel is the one choice that makes the save fail.
        QCOMPARE(db.savePart(), choices.last() != 2);
        QCOMPARE(dbtest::readBytes(path), kHeader + expected);
        QCOMPARE(prompt.texts("question").size(), questions);
        // Comparing the whole list also proves that the changed-file question came exactly once.
        QCOMPARE(prompt.texts("choice"),
                 QStringList{QString("The database file:\n\"%1\"\nwas changed by another window or program since "
                                     "this record was looked up in it.\n\nReload: look the record up in the file as "
                                     "it is now; what was asked is asked again.\nOverwrite: make this change in the "
                                     "file as it is now; a change made elsewhere to the same record is lost, the "
                                     "other records stay as they are.\nCancel: nothing is written.")
                                 .arg(path)});
        // Call 0 is the replace question and call 1 the changed-file question. The order of these
        // buttons gives the choices their numbers.
        QCOMPARE(prompt.calls().at(1).initial.toStringList(), (QStringList{"Reload", "Overwrite", "Cancel"}));
        QVERIFY(prompt.texts("message").isEmpty());
    }

    // Another writer holds the catalogue's lock while it replaces the file: Save to database waits
    // for it, then finds the file changed and asks before it writes, so neither change is lost.
    void aPartSavedWhileAnotherWriterHoldsTheCatalogueWaitsAndAsks()
    {
        const QString path = partsPath(kHeader + kEdited + kLonger);
        ScriptedPrompts prompt;
        prompt.answer(int(QzanPromptService::Yes));
        prompt.answer(1); // overwrite
        CPartsDatabase db(path);
        const QStringList fields = QString::fromLatin1(kSaved).trimmed().split(',');
        for (int i = 0; i < fields.size(); ++i)
            db.setFieldText(i, fields.at(i));
        // Starts as false, so the check below also fails if the save is never reached.
        bool saved = false;
        // The first function replaces the file under the lock, the second is the save that has to
        // wait for it. The replacement puts kShorter in front, so the edited part is record 2 when
        // the save gets its turn.
        const orvextest::HeldLockRun run = orvextest::whileAnotherWriterHoldsTheLock<CatalogueLock>(
            path, [&path] { return orvextest::replaceFile(path, kHeader + kShorter + kEdited + kLonger); },
            [&] { saved = db.savePart(); });
        QVERIFY(run.changed);
        QVERIFY2(run.sawWaiting, "Save to database did not wait for the catalogue's lock");
        QVERIFY(saved);
        QCOMPARE(prompt.texts("question").size(), 1);
        QCOMPARE(prompt.texts("choice").size(), 1);
        QCOMPARE(dbtest::readBytes(path), kHeader + kShorter + kSaved + kLonger);
    }

    // Nothing changed the file while the question was open: one question, no other.
    void aPartSavedOverAnUnchangedFileAsksOnce()
    {
        const QString path = partsPath(kHeader + kEdited + kLonger);
        ScriptedPrompts prompt;
        prompt.answer(int(QzanPromptService::Yes));
        CPartsDatabase db(path);
        // Trimming drops the line end, which would otherwise become part of the last field.
        // Splitting at commas is enough because no field here contains one.
        const QStringList fields = QString::fromLatin1(kSaved).trimmed().split(',');
        for (int i = 0; i < fields.size(); ++i)
            db.setFieldText(i, fields.at(i));
        QVERIFY(db.savePart());
        QCOMPARE(dbtest::readBytes(path), kHeader + kSaved + kLonger);
        // Counts prompts of every kind, so a changed-file question or a message would fail here
        // too.
        QCOMPARE(prompt.calls().size(), 1);
    }

    // The record to be written is already in the catalogue as record 3. Inserting it at 1 or
    // writing it over record 1 would leave it there twice, so both are refused.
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
        ScriptedPrompts prompt;
        const QString path = partsPath(kTubes);
        CPartsDatabase db(path);
        QVERIFY(db.open(true));
        db.setFieldText(0, "Beta");
        db.setFieldText(1, "B-2");
        db.setFieldText(2, "Tube");
        // The stored OD is 41.6. A different OD does not make it a different record: the write
        // still counts as a duplicate.
        db.setFieldText(3, "99");
        QVERIFY(!db.WriteRecord(record, replace));
        QCOMPARE(prompt.texts("message"),
                 QStringList{QString("Unable to write duplcate records to database: \"%1\".\nMfg: Beta, Part: B-2, "
                                     "Desc: Tube")
                                 .arg(path)});
        // The refusal comes before anything is written, so the file is the same byte for byte.
        QCOMPARE(dbtest::readBytes(path), kTubes);
        // Replacing the record itself is no duplicate.
        QVERIFY(db.WriteRecord(3, true));
        // The field texts set before the refused write serve this one too: record 3 changes its OD
        // from 41.6 to 99 and keeps its place.
        QCOMPARE(dbtest::readBytes(path),
                 kHeader + "Acme,A-1,Tube one,24.8\nAcme,A-5,Tube five,24.8\nBeta,B-2,Tube,99\nDelta,D-1,Tube,66\n");
    }
};

ORVEX_TEST(TestCPartsDatabase)
#include "tst_CPartsDatabase.moc"
