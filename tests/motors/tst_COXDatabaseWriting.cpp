/*
 * Checks what COXDatabase writes to disk, byte by byte. Each test puts known bytes into a new
 * folder, sets the write fields of a database object and calls create, appendRecord, WriteRecord
 * or deleteRecord, then compares the file, its backup and the messages shown with the expected
 * ones. Appending keeps the file open until close, while a rewrite builds a temporary file beside
 * the original, which then takes its place and leaves the previous content as the backup. The
 * tests of failure demand the same of each write: the file unchanged and one message giving the
 * cause.
 */
#include "DatabaseTestSupport.h"
#include "FileWriteLog.h"
#include "common/WriteFailure.h"
#include "foundation/OwnTemporaryFiles.h"
#include "foundation/QzanColor.h"
#include "motors/COXDatabase.h"

#include <QDateTime>
#include <QFileInfo>

#include <functional>

// Lets a setter lambda travel through a QTest data column, which stores its values as QVariant and
// so needs the type known to the meta-type system.
Q_DECLARE_METATYPE(std::function<void(COXDatabase &)>)

// Writing records: field setters, create, append and the rewrites through temporary and backup files.
class TestCOXDatabaseWriting : public QObject
{
    Q_OBJECT

    // Original content of the rewrite tests; its CR LF ends become LF in any rewrite.
    const QByteArray kOriginal = "H1,H2\r\nr1,a\r\nr2,b\r\nr3,c\r\nr4,d\r\n";

    // Gives the test a folder of its own, so that later listings of that folder show just what the
    // database left there.
    QString databaseWith(const QByteArray &bytes, const QString &name = "DATA.CSV")
    {
        const QString path = dbtest::freshDir("oxwrite") + "/" + name;
        dbtest::writeBytes(path, bytes);
        return path;
    }

    // The line appendRecord writes for the write fields set by setter on a fresh database.
    QByteArray appendedLine(const std::function<void(COXDatabase &)> &setter)
    {
        // The header "H\n" is two bytes, which mid(2) below cuts off again: "H\n,-12\n" comes back
        // as ",-12\n".
        const QString path = databaseWith("H\n");
        COXDatabase db(path);
        setter(db);
        // A failed append comes back as a text no row expects, so the caller's comparison fails
        // and shows the reason.
        if (!db.appendRecord())
            return "<append failed>";
        db.close();
        return dbtest::readBytes(path).mid(2);
    }

private slots:
    // Each row sets one field of an otherwise empty record and gives the whole line expected for
    // it.
    void setsTextFields_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        // Field numbers start at 0, so text in field 5 needs five empty fields before it, which
        // gives five commas.
        QTest::newRow("earlier fields added empty") << 5 << "x" << QByteArray(",,,,,x\n");
        // The outer blanks go, and the comma becomes a blank because it would split the field.
        // With the blank that followed it, two blanks stand between the words.
        QTest::newRow("trimmed, comma to blank") << 0 << " Balsa, hard " << QByteArray("Balsa  hard\n");
        // CR and LF are replaced one by one, so a CR LF pair leaves two blanks. A line break kept
        // in a field would end the record early.
        QTest::newRow("line breaks to blanks") << 1 << "two\r\nlines" << QByteArray(",two  lines\n");
        QTest::newRow("UTF-8 out") << 0 << "Balsa \u00e9" << QByteArray("Balsa \xC3\xA9\n");
    }
    // The QVERIFY inside the lambda returns from the lambda alone; appendedLine still runs to its
    // end, and the test counts as failed all the same.
    void setsTextFields()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        QCOMPARE(appendedLine([&](COXDatabase &db) { QVERIFY(db.setFieldText(field, text)); }), line);
    }

    // Field numbers have no upper bound here, as missing fields are added, but a number below 0
    // must be refused, even on a database without a path.
    void refusesNegativeFieldNumbers()
    {
        COXDatabase db;
        QVERIFY(!db.setFieldText(-1, "x"));
    }

    // The rows hold setters instead of values, because each kind of field has its own function and
    // arguments. The lambdas run later, in the test function, against the database made by
    // appendedLine.
    void writesNumbersAndUnits_data()
    {
        using Setter = std::function<void(COXDatabase &)>;
        QTest::addColumn<Setter>("setter");
        QTest::addColumn<QByteArray>("line");
        // Rounding and printing are separate steps: 1.23456 is rounded to three decimals, 1.235,
        // and then printed with six, 1.235000.
        QTest::newRow("double, 3 decimals") << Setter([](COXDatabase &db) { db.setFieldDouble(0, 1.23456, 3); })
                                            << QByteArray("1.235000\n");
        // 2.00045 is 2000.45 thousandths, which rounding to the nearest would take down to 2.000.
        // The expected text is 2.001, so this row holds the database to its own way of rounding.
        QTest::newRow("double, below half of the last digit rounds up")
            << Setter([](COXDatabase &db) { db.setFieldDouble(0, 2.00045, 3); }) << QByteArray("2.001000\n");
        // With -1 as the number of decimals no rounding takes place first; the six printed
        // decimals alone turn 1.23456789 into 1.234568.
        QTest::newRow("double, unrounded") << Setter([](COXDatabase &db) { db.setFieldDouble(0, 1.23456789, -1); })
                                          << QByteArray("1.234568\n");
        QTest::newRow("double, negative") << Setter([](COXDatabase &db) { db.setFieldDouble(0, -0.5, -1); })
                                         << QByteArray("-0.500000\n");
        QTest::newRow("int") << Setter([](COXDatabase &db) { db.setFieldInt(1, -12); }) << QByteArray(",-12\n");
        // A pair shares one field, split by a bar because a comma would start the next field. Its
        // numbers have no padding zeros, unlike those of setFieldDouble.
        QTest::newRow("pair") << Setter([](COXDatabase &db) { db.setFieldPair(0, 1.5, 2); })
                              << QByteArray("1.5|2\n");
        // Pairs carry six significant digits and change to an exponent for very small or large
        // numbers, so 123456789 is written as 1.23457e+08 and loses its last digits.
        QTest::newRow("pair, general notation")
            << Setter([](COXDatabase &db) { db.setFieldPair(0, 1e-05, 123456789); })
            << QByteArray("1e-05|1.23457e+08\n");
        // A colour is written as its red, green and blue parts from 0 to 1, in the same notation
        // as a pair.
        QTest::newRow("colour") << Setter([](COXDatabase &db) {
            QzanColor color;
            color.setRgbF(1, 0.5, 0);
            db.setFieldColor(0, color);
        }) << QByteArray("1|0.5|0\n");
        const char *const lengthTexts[] = {"in", "mm", "ft", "m", "??", "??", "cm", "??"};
        // The lambda captures unit by value, since it runs long after this loop has ended.
        for (int unit = 0; unit < 8; ++unit)
            QTest::addRow("length unit %d", unit)
                << Setter([unit](COXDatabase &db) { db.setLengthUnits(0, unit); })
                << QByteArray(lengthTexts[unit]) + '\n';
        // Mass units have a gap as well: 0 is "oz.", with its full stop, 2 is "g", and 1 and 3 are
        // unknown.
        const char *const massTexts[] = {"oz.", "??", "g", "??"};
        for (int unit = 0; unit < 4; ++unit)
            QTest::addRow("mass unit %d", unit)
                << Setter([unit](COXDatabase &db) { db.setMassUnits(0, unit); })
                << QByteArray(massTexts[unit]) + '\n';
        const char *const densityTexts[] = {"lb/ft3", "kg/m3", "g/cm3", "??"};
        const char *const linearTexts[] = {"g/mm", "g/cm", "oz/in", "??"};
        for (int unit = 0; unit < 4; ++unit) {
            QTest::addRow("density unit %d", unit) << Setter([unit](COXDatabase &db) { db.setDensityUnits(0, unit); })
                                                   << QByteArray(densityTexts[unit]) + '\n';
            QTest::addRow("linear density unit %d", unit)
                << Setter([unit](COXDatabase &db) { db.setLinearDensityUnits(0, unit); })
                << QByteArray(linearTexts[unit]) + '\n';
        }
    }
    void writesNumbersAndUnits()
    {
        using Setter = std::function<void(COXDatabase &)>;
        QFETCH(Setter, setter);
        QFETCH(QByteArray, line);
        QCOMPARE(appendedLine(setter), line);
    }

    // Values in stored units go out in the unit named by the current record.
    void writesDensitiesInTheRecordsUnit_data()
    {
        // A density is stored in kg/m3 and a linear density in g/mm; the column "linear" chooses
        // which of the two setters the row uses.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("linear");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QByteArray>("written");
        // 1 g/cm3 = 1000 kg/m3; 1 lb/ft3 = 0.45359237 kg / 0.028316846592 m3 = 16.01846337 kg/m3;
        // 1 oz/in = 28.349523125 g / 25.4 mm = 1.116122958 g/mm; 1 g/cm = 0.1 g/mm.
        QTest::newRow("g/cm3") << "g/cm3" << false << 1000.0 << 3 << QByteArray("1.000000");
        // The stored value is the conversion factor cut to ten digits, so the quotient is near 1
        // but need not be exactly 1. Rounding to four decimals removes the difference before
        // printing.
        QTest::newRow("lb/ft3") << "lb/ft3" << false << 16.01846337 << 4 << QByteArray("1.000000");
        QTest::newRow("kg/m3") << "kg/m3" << false << 160.5 << -1 << QByteArray("160.500000");
        QTest::newRow("oz/in") << "oz/in" << true << 1.116122958 << 4 << QByteArray("1.000000");
        // 0.25 g/mm divided by 0.1 g/mm for each g/cm gives 2.5, printed with six decimals as no
        // rounding is asked for.
        QTest::newRow("g/cm") << "g/cm" << true << 0.25 << -1 << QByteArray("2.500000");
    }
    void writesDensitiesInTheRecordsUnit()
    {
        QFETCH(QString, unit);
        QFETCH(bool, linear);
        QFETCH(double, stored);
        QFETCH(int, decimals);
        QFETCH(QByteArray, written);
        ScriptedPrompts prompt;
        const QString path = databaseWith(("H\n" + unit + ",0\n").toUtf8());
        COXDatabase db(path);
        // The record must be read before a density is set, because the setters below take the unit
        // from field 0 of the current record.
        QVERIFY(db.ReadRecord(1, true));
        // The new record gets the unit as text too, so that the number written in field 1 is
        // stored beside the unit it was converted to.
        db.setFieldText(0, unit);
        QVERIFY(linear ? db.setLinearDensity(0, 1, stored, decimals) : db.setDensity(0, 1, stored, decimals));
        // A density of the other kind cannot be written into this unit.
        QVERIFY(!(linear ? db.setDensity(0, 2, stored, decimals) : db.setLinearDensity(0, 2, stored, decimals)));
        // The accepted density shows no message and the refused one shows one. The refused call
        // aims at field 2, and the line compared below ends after field 1, so it must not leave
        // even an empty field behind.
        QCOMPARE(prompt.texts("message").size(), 1);
        QVERIFY(db.appendRecord());
        db.close();
        QCOMPARE(dbtest::readBytes(path), "H\n" + unit.toUtf8() + ",0\n" + unit.toUtf8() + "," + written + "\n");
    }

    // Copying goes through the parsed fields, not the raw line, so a tab-separated record comes
    // out separated by commas.
    void copiesFieldsOfAnotherRecord()
    {
        const QString source = databaseWith("A\tB\tC\nBalsa, hard\t\t y\n", "SOURCE.TXT");
        const QString target = QFileInfo(source).path() + "/TARGET.CSV";
        dbtest::writeBytes(target, "A,B,C\n");
        COXDatabase from(source);
        COXDatabase to(target);
        QVERIFY(from.ReadRecord(1, true));
        // A field set before the copy must vanish: copyFieldsFrom replaces the whole set of write
        // fields. Were it to merge them, the line would run on to field 7 and end in "stale".
        to.setFieldText(7, "stale");
        to.copyFieldsFrom(from);
        QVERIFY(to.appendRecord());
        to.close();
        // The comma inside the tab-separated field becomes a blank as with setFieldText, the empty
        // middle field keeps its place, and " y" loses its blank.
        QCOMPARE(dbtest::readBytes(target), QByteArray("A,B,C\nBalsa  hard,,y\n"));
    }

    // The write fields serve as the header here, and creating over an existing file drops all of
    // its former content.
    void createsAFileWithItsHeader()
    {
        ScriptedPrompts prompt;
        const QString path = databaseWith("old content\nthat goes\n");
        COXDatabase db(path);
        db.setFieldText(0, "Name");
        db.setFieldText(1, "Value");
        QVERIFY(db.create());
        QCOMPARE(dbtest::readBytes(path), QByteArray("Name,Value\n"));
        QVERIFY(db.open(true));
        // The header counts as record 0, so a file with nothing but its header has a record count
        // of 1.
        QCOMPARE(db.recordCount(), 1);
        QVERIFY(prompt.texts("message").isEmpty());
    }

    // Without any write field there is no header to write. The refusal must come before the file
    // is emptied, which the comparison at the end checks.
    void createNeedsAHeader()
    {
        ScriptedPrompts prompt;
        const QString path = databaseWith("kept\n");
        COXDatabase db(path);
        QVERIFY(!db.create());
        QCOMPARE(prompt.texts("message"),
                 QStringList{QString("Unable to create database file: \"%1\"\r\nNo header text was provided.\r\n")
                                 .arg(path)});
        QCOMPARE(dbtest::readBytes(path), QByteArray("kept\n"));
    }

    // A last line without its line feed gets one before the new record.
    void appendingKeepsEveryByteBefore()
    {
        // The content mixes CR LF ends, a byte that is Latin-1 and a last line without an end. An
        // append must not tidy up any of it, unlike a rewrite, which turns CR LF into LF.
        const QString path = databaseWith("H\r\nr1,\xE9\r\nr2");
        COXDatabase db(path);
        db.setFieldText(0, "x");
        QVERIFY(db.appendRecord());
        db.setFieldText(0, "y");
        QVERIFY(db.appendRecord());
        QVERIFY(!db.ReadRecord(1, true)); // open for appending until closed
        QVERIFY(!db.containsValue(0, "x"));
        // Closing ends the append mode, after which the same object can read again. The lines are
        // then H, r1, r2, x and y, so y is record 4 of a count of 5.
        QVERIFY(db.close());
        QCOMPARE(dbtest::readBytes(path), QByteArray("H\r\nr1,\xE9\r\nr2\nx\ny\n"));
        QVERIFY(db.ReadRecord(4, true));
        QCOMPARE(db.recordCount(), 5);
    }

    // The byte-level repair of closing quotes happens on the first write.
    void appendingRepairsClosingQuotes()
    {
        // The literal is split after \x9C because a hex escape takes in all hex digits that
        // follow, and the "12" would become part of it. The opening quote stays as it is; the
        // closing ones become plain inch marks.
        const QString path = databaseWith("H\n\xE2\x80\x9C" "12\xE2\x80\x9D tube\xE2\x80\x9D\n");
        COXDatabase db(path);
        db.setFieldText(0, "x");
        QVERIFY(db.appendRecord());
        db.close();
        const QByteArray bytes = dbtest::readBytes(path);
        QCOMPARE(bytes, QByteArray("H\n\xE2\x80\x9C" "12\" tube\"\nx\n"));
        // two marks replaced: two bytes shorter each, plus the new line
        QCOMPARE(bytes.size(), 2 + 3 + 2 + 1 + 5 + 1 + 1 + 2);
    }

    // Each record reaches the file in one write of whole lines, so a process killed at any moment
    // leaves the record whole or absent.
    void eachRecordIsOneWrite_data()
    {
        // The second column is what the first append must write. If the file lacks its last line
        // feed, that line feed belongs to the same write as the record, not to one of its own.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("firstWrite");
        QTest::newRow("after a whole line") << QByteArray("Flight,Range\n") << QByteArray("flight 1,412 m\n");
        QTest::newRow("after a line without its line feed")
            << QByteArray("Flight,Range\nflight 0,97 m") << QByteArray("\nflight 1,412 m\n");
    }
    void eachRecordIsOneWrite()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, firstWrite);
        const QString path = databaseWith(content);
        const QList<QByteArray> lines{"flight 2,1038 m\n", "flight 3,5 m\n"};
        COXDatabase db(path);
        // Watching begins after the file was prepared, so the list holds the writes of the
        // database and not those of the test.
        filewrites::watch(path);
        db.setFieldText(0, "flight 1");
        db.setFieldText(1, "412 m");
        // The results are kept and checked after stop, because a failing QVERIFY returns at once
        // and would leave the watch running for the tests that follow.
        const bool first = db.appendRecord();
        db.setFieldText(0, "flight 2");
        db.setFieldText(1, "1038 m");
        const bool second = db.appendRecord();
        db.setFieldText(0, "flight 3");
        db.setFieldText(1, "5 m");
        const bool third = db.appendRecord();
        filewrites::stop();
        QVERIFY(first && second && third);
        QVERIFY(db.close());
        // Three appends must give three writes, each reaching the file during its own call. The
        // full content compared next, after close, shows that closing adds nothing.
        QCOMPARE(filewrites::writes(), QList<QByteArray>{firstWrite} + lines);
        QCOMPARE(dbtest::readBytes(path), content + firstWrite + lines.join());
    }

    void rewritesRecordsByteForByte_data()
    {
        QTest::addColumn<int>("operation"); // 0 insert, 1 replace, 2 delete
        QTest::addColumn<int>("record");
        QTest::addColumn<QByteArray>("expected");
        // The file has records 0 to 4, so 5 is the first free number: inserting there adds at the
        // end. A smaller number puts the new record before the one that has it.
        QTest::newRow("add at the end") << 0 << 5 << QByteArray("H1,H2\nr1,a\nr2,b\nr3,c\nr4,d\nnew,x\n");
        QTest::newRow("insert before record 3") << 0 << 3 << QByteArray("H1,H2\nr1,a\nr2,b\nnew,x\nr3,c\nr4,d\n");
        QTest::newRow("insert before record 1") << 0 << 1 << QByteArray("H1,H2\nnew,x\nr1,a\nr2,b\nr3,c\nr4,d\n");
        QTest::newRow("replace record 3") << 1 << 3 << QByteArray("H1,H2\nr1,a\nr2,b\nnew,x\nr4,d\n");
        QTest::newRow("replace the last record") << 1 << 4 << QByteArray("H1,H2\nr1,a\nr2,b\nr3,c\nnew,x\n");
        QTest::newRow("delete record 3") << 2 << 3 << QByteArray("H1,H2\nr1,a\nr2,b\nr4,d\n");
        QTest::newRow("delete the last record") << 2 << 4 << QByteArray("H1,H2\nr1,a\nr2,b\nr3,c\n");
    }
    void rewritesRecordsByteForByte()
    {
        QFETCH(int, operation);
        QFETCH(int, record);
        QFETCH(QByteArray, expected);
        ScriptedPrompts prompt;
        const QString path = databaseWith(kOriginal);
        const QString folder = QFileInfo(path).path();
        COXDatabase db(path);
        QVERIFY(db.open(true));
        db.setFieldText(0, "new");
        db.setFieldText(1, "x");
        // The second argument of WriteRecord chooses between replacing the record, when true, and
        // inserting before it, when false.
        QVERIFY(operation == 2 ? db.deleteRecord(record) : db.WriteRecord(record, operation == 1));
        QCOMPARE(dbtest::readBytes(path), expected);
        // The backup keeps the CR LF ends, so it is the original byte for byte and not a copy that
        // went through the line reader.
        QCOMPARE(dbtest::readBytes(folder + "/DATA.BAK"), kOriginal);
        // The temporary file must be gone after a success; just the file and its backup remain.
        QCOMPARE(dbtest::folderEntries(folder), (QStringList{"DATA.BAK", "DATA.CSV"}));
        // The object must know the new count without being opened again. Each line ends in a line
        // feed, the header included, so the line feeds give the count: 6 after an insert, 5 after
        // a replacement, 4 after a deletion.
        QCOMPARE(db.recordCount(), expected.count('\n'));
        QVERIFY(db.ReadRecord(db.recordCount() - 1, true));
        QVERIFY(prompt.texts("message").isEmpty());
    }

    // A backup the user may not write stays as it was, and so does the catalogue, with a message
    // naming the backup; a backup that is a link stays a link, its file taking the previous content.
    void aReadOnlyBackupIsKeptWithTheCatalogue()
    {
        ScriptedPrompts prompt;
        const QString path = databaseWith(kOriginal);
        const QString backup = QFileInfo(path).path() + "/DATA.BAK";
        dbtest::writeBytes(backup, "kept backup\n");
        QVERIFY(QFile::setPermissions(backup, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        COXDatabase db(path);
        QVERIFY(db.open(true));
        db.setFieldText(0, "new");
        QVERIFY(!db.WriteRecord(1, true));
        QCOMPARE(dbtest::readBytes(backup), QByteArray("kept backup\n"));
        QCOMPARE(dbtest::readBytes(path), kOriginal);
        // One message must carry both the path of the backup and the word "read-only", since the
        // user has to change the backup's permissions and not those of the catalogue.
        const QStringList said = prompt.texts("message");
        QVERIFY2(said.size() == 1 && said.first().contains(backup) && said.first().contains("read-only"),
                 qPrintable(said.join(" | ")));
    }
    void aBackupThatIsALinkStaysALink()
    {
        const QString path = databaseWith(kOriginal);
        const QString folder = QFileInfo(path).path();
        dbtest::writeBytes(folder + "/elsewhere.txt", "old backup\n");
        // The link's target is relative, so it is looked up in the folder of the link, where
        // elsewhere.txt was just written.
        QVERIFY(QFile::link("elsewhere.txt", folder + "/DATA.BAK"));
        COXDatabase db(path);
        QVERIFY(db.open(true));
        db.setFieldText(0, "new");
        QVERIFY(db.WriteRecord(1, true));
        // Renaming a file onto DATA.BAK would replace the link itself. It must still be a link
        // afterwards, with the previous content in the file it points to.
        QVERIFY(QFileInfo(folder + "/DATA.BAK").isSymLink());
        QCOMPARE(dbtest::readBytes(folder + "/elsewhere.txt"), kOriginal);
    }

    // Two rewrites in a row leave one backup: the second must hold the result of the first, no
    // longer kOriginal.
    void backupHoldsThePreviousContent()
    {
        const QString path = databaseWith(kOriginal);
        COXDatabase db(path);
        QVERIFY(db.open(true));
        db.setFieldText(0, "one");
        QVERIFY(db.WriteRecord(1, true));
        const QByteArray afterFirst = dbtest::readBytes(path);
        db.setFieldText(0, "two");
        QVERIFY(db.WriteRecord(2, true));
        QCOMPARE(dbtest::readBytes(QFileInfo(path).path() + "/DATA.BAK"), afterFirst);
        // A replaced record does not keep old fields that were not set: "r1,a" becomes "one",
        // without the "a". The second line holds just "two", so nothing of the first write is
        // carried over either.
        QCOMPARE(dbtest::readBytes(path), QByteArray("H1,H2\none\ntwo\nr3,c\nr4,d\n"));
    }

    // Long lines, Latin-1 text and curly quotes survive a rewrite as whole lines; the file keeps the
    // encoding it was read in: the records copied keep their bytes, the new one is written in the
    // file's encoding, in UTF-8 when Latin-1 cannot hold it.
    void rewritesKeepLongAndForeignLines_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        // The long record has 9005 bytes, so that a reader with a line buffer of a smaller fixed
        // size would split it in two.
        const QByteArray longLine = "long," + QByteArray(9000, 'z');
        // The byte E9 followed by "t" is not valid UTF-8, which makes this a Latin-1 file. The
        // three bytes of the closing curly quote in it are still repaired to a plain inch mark.
        const QByteArray latin1 = "H\n" + longLine + "\n\xE9t\xE9,12\xE2\x80\x9D\n";
        QTest::newRow("Latin-1, a plain record") << latin1 << "first"
                                                 << "H\nfirst\n" + longLine + "\n\xE9t\xE9,12\"\n";
        QTest::newRow("Latin-1, a record in Latin-1") << latin1 << QString::fromUtf8("caf\xC3\xA9")
                                                      << "H\ncaf\xE9\n" + longLine + "\n\xE9t\xE9,12\"\n";
        QTest::newRow("Latin-1, a record Latin-1 cannot hold")
            << latin1 << QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC")
            << "H\n\xE6\x97\xA5\xE6\x9C\xAC\n" + longLine + "\n\xE9t\xE9,12\"\n";
        // Here the bytes form valid UTF-8, so the same word that was written as "caf\xE9" above
        // gets the two bytes C3 A9 for its last letter.
        QTest::newRow("UTF-8") << QByteArray("H\n\xC3\xA9t\xC3\xA9,12\n") << QString::fromUtf8("caf\xC3\xA9")
                               << QByteArray("H\ncaf\xC3\xA9\n\xC3\xA9t\xC3\xA9,12\n");
    }
    void rewritesKeepLongAndForeignLines()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        const QString path = databaseWith(record);
        COXDatabase db(path);
        QVERIFY(db.open(true));
        db.setFieldText(0, text);
        QVERIFY(db.WriteRecord(1, false));
        QCOMPARE(dbtest::readBytes(path), written);
        // A record split at a buffer's end would raise this count by more than the one that was
        // inserted.
        QCOMPARE(db.recordCount(), record.count('\n') + 1);
    }

    // Another object appends "c" after the first has read the file. The rewrite must start from
    // the file on disk; working from what was read earlier would lose that record.
    void aRewriteSeesTheFileAsItIsNow()
    {
        const QString path = databaseWith("H\na\nb\n");
        COXDatabase db(path);
        QVERIFY(db.open(true));
        QVERIFY(db.close());
        COXDatabase other(path);
        other.setFieldText(0, "c");
        QVERIFY(other.appendRecord());
        other.close();
        db.setFieldText(0, "z");
        QVERIFY(db.WriteRecord(1, true));
        QCOMPARE(dbtest::readBytes(path), QByteArray("H\nz\nb\nc\n"));
    }

    // A file of whole blocks, so that even an append needs a block of the disk; the last record may
    // hold a closing curly quote, which the first write repairs in a rewrite of its own.
    static QByteArray blockSizedDatabase(bool closingQuote, int size)
    {
        // Stopping 96 bytes short leaves room for the last record. A filler line has at most 39
        // bytes for the sizes used, so at least 58 bytes remain, while "end,", the longest ending
        // and the line feed take 15.
        QByteArray bytes = "H1,H2\n";
        for (int i = 0; bytes.size() < size - 96; ++i)
            bytes += "r" + QByteArray::number(i) + ",value of a record of forty bytes\n";
        const QByteArray last = closingQuote ? QByteArray("12\xE2\x80\x9D tube") : QByteArray("last");
        // The letters z fill the file to exactly the size asked for; the 5 stands for "end," and
        // the line feed. With the curly quote the ending is 10 bytes, as the quote alone takes
        // three.
        bytes += "end," + QByteArray(size - bytes.size() - 5 - last.size(), 'z') + last + "\n";
        return bytes;
    }

    void writesThatCannotReachTheDiskKeepTheFile_data()
    {
        QTest::addColumn<orvextest::WriteFailure>("failure");
        QTest::addColumn<int>("operation"); // 0 create, 1 replace, 2 insert, 3 delete, 4 append
        QTest::addColumn<bool>("closingQuote");
        QTest::addColumn<int>("size");
        // 40 blocks: more than the file's write buffer holds, so the rewrite fails while copying records.
        const struct
        {
            const char *name;
            int operation;
            bool closingQuote;
            int size;
        } operations[] = {{"create", 0, false, 4096},
                          {"replace", 1, false, 4096},
                          {"insert", 2, false, 4096},
                          {"delete", 3, false, 4096},
                          {"append", 4, false, 4096},
                          {"append after the quote repair", 4, true, 4096},
                          {"replace in a file larger than the write buffer", 1, false, 40 * 4096},
                          {"delete in a file larger than the write buffer", 3, false, 40 * 4096}};
        // Each operation meets each kind of failure, as the system may report one at different
        // steps of a write.
        for (const auto &failure : orvextest::kWriteFailures) {
            for (const auto &operation : operations) {
                QTest::addRow("%s, %s", operation.name, failure.name)
                    << failure.failure << operation.operation << operation.closingQuote << operation.size;
            }
        }
    }
    void writesThatCannotReachTheDiskKeepTheFile()
    {
        QFETCH(orvextest::WriteFailure, failure);
        QFETCH(int, operation);
        QFETCH(bool, closingQuote);
        QFETCH(int, size);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        const QByteArray original = blockSizedDatabase(closingQuote, size);
        QCOMPARE(original.size(), size);
        ScriptedPrompts prompt;
        COXDatabase db(folder.fileHolding("DATA.CSV", original));
        // The rewrites start from an opened database, while create and append must cope without
        // one, as they open the file themselves.
        QVERIFY(operation == 0 || operation == 4 || db.open(true));
        db.setFieldText(0, "new");
        db.setFieldText(1, "x");
        // The failure lasts just for this call. The preparation before it and the close and
        // comparisons after it run with a working disk.
        const bool written = folder.whileFailing([&db, operation] {
            return operation == 0 ? db.create()
                : operation == 1  ? db.WriteRecord(3, true)
                : operation == 2  ? db.WriteRecord(3, false)
                : operation == 3  ? db.deleteRecord(3)
                                  : db.appendRecord();
        });
        // Closing comes when writing works again, so data still held back from the failed call
        // would reach the file now and show up in the comparison below.
        db.close();
        QVERIFY(!written);
        QCOMPARE(folder.changesToTheFile(), QString());
        const QStringList messages = prompt.texts("message");
        QCOMPARE(messages.size(), 1);
        // The message must give the system's own reason and name the catalogue, even where the
        // write that failed was to its temporary file.
        QVERIFY2(messages.first().contains(orvextest::systemReason(failure)), qPrintable(messages.first()));
        QVERIFY2(messages.first().contains(folder.filePath("DATA.CSV")), qPrintable(messages.first()));
    }

    void namesTheTemporaryAndBackupFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        // The backup's name puts BAK in place of what follows the last dot; without a dot, BAK is
        // added directly to the name.
        QTest::newRow("dot in the name") << "MATERIAL.CSV" << QStringList{"MATERIAL.BAK", "MATERIAL.CSV"};
        QTest::newRow("no dot") << "MATERIAL" << QStringList{"MATERIAL", "MATERIALBAK"};
        // A dot in the folder's name must not count as the start of an ending. Cutting there would
        // place a backup such as data.BAK beside the folder, and this listing would show it.
        QTest::newRow("dot only in the folder") << "data.v2/MATERIAL" << QStringList{"data.v2"};
        QTest::newRow("name ending as a temporary file once did") << "RUNS.TMP" << QStringList{"RUNS.BAK", "RUNS.TMP"};
        // Replacing the ending would give the file's own name again, and the backup would take the
        // place of the catalogue. A further .BAK is added instead.
        QTest::newRow("name that is its own backup name") << "RUNS.BAK" << QStringList{"RUNS.BAK", "RUNS.BAK.BAK"};
    }
    void namesTheTemporaryAndBackupFiles()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        const QString folder = dbtest::freshDir("oxwrite");
        QDir(folder).mkpath(QFileInfo(folder + "/" + name).path());
        const QString path = folder + "/" + name;
        dbtest::writeBytes(path, "H\na\n");
        COXDatabase db(path);
        QVERIFY(db.open(true));
        db.setFieldText(0, "b");
        // Record 2 is one past the last of H and a, so the insert adds at the end and still goes
        // through the temporary file and the backup.
        QVERIFY(db.WriteRecord(2, false));
        QCOMPARE(dbtest::readBytes(path), QByteArray("H\na\nb\n"));
        QCOMPARE(dbtest::folderEntries(folder), entries);
    }

    // Failures are injected with a name too long for a temporary file beside it, a folder where the
    // backup file must go, and a limit on the size of files: running as root, file permissions stop
    // nothing.
    void aFailedRewriteLeavesTheFileIntact_data()
    {
        QTest::addColumn<int>("operation"); // 0 insert, 1 delete
        QTest::addColumn<QString>("obstacle"); // "long name", "bak dir" or "full"
        QTest::addColumn<QString>("message"); // %1 file, %2 temporary, %3 backup; the start of the text
        // The texts stop at "Error: " because the rest comes from the system; the test compares
        // just the beginning.
        QTest::newRow("write, no temporary file can be made")
            << 0 << "long name" << "Database write failure on: %1\nUnable to open temp database file: \"%2\"\nError: ";
        QTest::newRow("delete, no temporary file can be made")
            << 1 << "long name" << "Database write failure on: %1\nUnable to open temp database file: \"%2\"\nError: ";
        QTest::newRow("write, backup cannot be removed")
            << 0 << "bak dir"
            << "Database backup failure on: %1\nCannot remove old backup database file:\n \"%3\"\nError: Remove "
               "failed.";
        QTest::newRow("delete, backup cannot be removed")
            << 1 << "bak dir" << "Cannot remove old backup database file:\n \"%3\"\n";
        QTest::newRow("write, device full")
            << 0 << "full" << "Database write failure on: %1\nCannot write temp database file:\n\"%2\"\nError: ";
        QTest::newRow("delete, device full")
            << 1 << "full" << "Database write failure on: %1\nCannot write temp database file:\n\"%2\"\nError: ";
    }
    void aFailedRewriteLeavesTheFileIntact()
    {
        QFETCH(int, operation);
        QFETCH(QString, obstacle);
        QFETCH(QString, message);
        ScriptedPrompts prompt;
        orvextest::FailingFolder failing(orvextest::WriteFailure::FileSizeLimit);
        // The longest name a file may have; its temporary file's name would be longer.
        const QString name = obstacle == "long name" ? QString(251, 'D') + ".CSV" : QString("DATA.CSV");
        // The long name has 251 + 4 = 255 characters. The temporary file adds ".orvex-tmp-" and
        // eight more characters, 19 in all, and 274 is more than a file name may have.
        const QString path = obstacle == "full" ? failing.fileHolding(name, kOriginal) : databaseWith(kOriginal, name);
        const QString folder = QFileInfo(path).path();
        const QString backup = QFileInfo(path).path() + "/" + name.chopped(3) + "BAK";
        // The folder gets a folder inside it, because an empty one could be removed and would then
        // be no obstacle.
        if (obstacle == "bak dir")
            QVERIFY(QDir(folder).mkpath(QFileInfo(backup).fileName() + "/inside"));
        // These are the entries expected after the failure. The obstacle stays and is listed
        // first, by name; a temporary file left behind would be one entry too many.
        QStringList entries{name};
        if (obstacle == "bak dir")
            entries.prepend(QFileInfo(backup).fileName());
        COXDatabase db(path);
        QVERIFY(db.open(true));
        db.setFieldText(0, "new");
        const auto rewrite = [&] { return operation == 0 ? db.WriteRecord(3, false) : db.deleteRecord(3); };
        QVERIFY(!(obstacle == "full" ? failing.whileFailing(rewrite) : rewrite()));
        QCOMPARE(prompt.texts("message").size(), 1);
        // The temporary file has a name of its own beside the file.
        message.replace("%1", path).replace("%3", backup);
        // The message is escaped before the pattern for the temporary name goes in, so that dots,
        // quotes and brackets in it match literally. The placeholder must be looked for in its
        // escaped form too, as the text has already been changed.
        QString pattern = QRegularExpression::escape(message);
        pattern.replace(QRegularExpression::escape("%2"), QRegularExpression::escape(path) + "\\.orvex-tmp-[a-z0-9]{8}");
        const QString shown = prompt.texts("message").at(0);
        QVERIFY2(QRegularExpression("^" + pattern).match(shown).hasMatch(), qPrintable(shown));
        // WriteRecord adds this closing sentence to its messages; it is checked here for the full
        // disk, where the text in the middle depends on the system.
        if (obstacle == "full" && operation == 0)
            QVERIFY(shown.endsWith("The database update could not be completed."));
        QCOMPARE(dbtest::readBytes(path), kOriginal);
        QCOMPARE(dbtest::folderEntries(folder), entries);
        // The database still reads.
        QVERIFY(db.ReadRecord(4, true));
        // Record 4 is still "r4,d": had the insert or the deletion at record 3 taken effect, the
        // fourth record would be another one or missing.
        QString text;
        QVERIFY(db.fieldText(0, text));
        QCOMPARE(text, QString("r4"));
    }

    void refusesRecordNumbersOutsideTheFile_data()
    {
        QTest::addColumn<int>("operation"); // 0 insert, 1 replace, 2 delete
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("message");
        QTest::newRow("write -1") << 0 << -1 << "Invalid record index -1The database update could not be completed.";
        // With records 0 to 4, an insert may go as far as 5, which adds at the end, so 6 is the
        // first number refused.
        QTest::newRow("write past the end")
            << 0 << 6 << "Invalid record index 6The database update could not be completed.";
        QTest::newRow("delete -1") << 2 << -1 << "Invalid index -1.";
        // A deletion needs an existing record, so here 5 is already out of range.
        QTest::newRow("delete past the end") << 2 << 5 << "Invalid index 5.";
    }
    void refusesRecordNumbersOutsideTheFile()
    {
        QFETCH(int, operation);
        QFETCH(int, record);
        QFETCH(QString, message);
        ScriptedPrompts prompt;
        const QString path = databaseWith(kOriginal);
        COXDatabase db(path);
        db.setFieldText(0, "new");
        // The database was not opened before, so the call has to find the number of records itself
        // before it can judge the index.
        QVERIFY(!(operation == 2 ? db.deleteRecord(record) : db.WriteRecord(record, operation == 1)));
        QCOMPARE(prompt.texts("message"), QStringList{message});
        QCOMPARE(dbtest::readBytes(path), kOriginal);
        // The index is refused before a rewrite leaves anything behind: neither a temporary file
        // nor a backup is in the folder.
        QCOMPARE(dbtest::folderEntries(QFileInfo(path).path()), QStringList{"DATA.CSV"});
    }

    // The temporary file of a rewrite that a caller writes itself (Edit database's OK) is the program's
    // own until it replaced the file: a sweep of stale temporary files, as another program makes when it
    // starts, leaves it, however long ago it was written, and the rewrite completes.
    void aRewritesTemporaryFileOutlivesASweep()
    {
        ScriptedPrompts prompt;
        const QString path = databaseWith(kOriginal);
        COXDatabase db(path);
        QString backupName;
        QString tempName;
        QFile temp;
        // The call fills in all three: the two names, which replaceWithTemp needs later, and the
        // open file that the caller writes to.
        QVERIFY(db.openTempFile(backupName, tempName, temp));
        const QByteArray rewritten = "H1,H2\nnew,a\n";
        QVERIFY(temp.write(rewritten) == rewritten.size() && temp.flush());
        // The content is flushed and the file closed before it replaces the catalogue, so that no
        // bytes are still waiting in the buffer at that moment.
        temp.close();
        const QDateTime written(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
        {
            // A second handle in a block of its own sets the file's time and is closed again
            // before the sweep looks at it.
            QFile aged(tempName);
            QVERIFY(aged.open(QIODevice::ReadWrite) && aged.setFileTime(written, QFileDevice::FileModificationTime));
        }
        // The sweep is given a time one day after the file's, so by age alone the file would be
        // stale. An empty list means that nothing was removed.
        QCOMPARE(OwnTemporaryFiles::removeStale(QFileInfo(path).path(), written.addDays(1)), QStringList());
        QVERIFY(QFile::exists(tempName));
        QVERIFY(db.replaceWithTemp(backupName, tempName));
        QCOMPARE(dbtest::readBytes(path), rewritten);
        QCOMPARE(prompt.texts("message"), QStringList());
    }

    // A record written into a catalogue (a part's Save to database, a material, a graph, a preset)
    // leaves it within the bounds every reader of catalogues holds: one past them is not written, the
    // message names the bound, and the file stays as it was. One at the bound is written.
    void aRecordWritesNoCatalogueBeyondItsBounds_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("padding"); // letters added to the first record, so that the file has this size
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("letters"); // of the record written
        QTest::addColumn<QString>("problem"); // empty: written
        const QString tooMany = "it holds 10001 records, more than the 10000 a catalogue may hold";
        const QString tooLarge = "it is larger than 4 MB, the most a catalogue may be";
        const int bound = 4 * 1024 * 1024;
        // The header is not counted: 9999 records and the new one make exactly 10,000, which is
        // still allowed.
        QTest::newRow("added as record 10,000") << 9999 << 0 << false << 4 << QString();
        QTest::newRow("added as record 10,001") << 10000 << 0 << false << 4 << tooMany;
        QTest::newRow("replacing at 10,000 records") << 10000 << 0 << true << 4 << QString();
        // The padded file's record 1, "r1,a", replaced by one of the letters grows it by letters - 4 bytes.
        QTest::newRow("replaced to 4 MB") << 10 << bound - 100 << true << 104 << QString();
        QTest::newRow("replaced past 4 MB by a byte") << 10 << bound - 100 << true << 105 << tooLarge;
        // The record takes 100 letters and a line feed, 101 bytes, where 100 were free, so the
        // file would be one byte too large.
        QTest::newRow("added past 4 MB") << 10 << bound - 100 << false << 100 << tooLarge;
    }
    void aRecordWritesNoCatalogueBeyondItsBounds()
    {
        QFETCH(int, records);
        QFETCH(int, padding);
        QFETCH(bool, replace);
        QFETCH(int, letters);
        QFETCH(QString, problem);
        QByteArray original = "H1,H2\n";
        for (int n = 1; n <= records; ++n)
            original += "r" + QByteArray::number(n) + ",a\n";
        // The filler goes in after the last record's ",a", so record 1 keeps its four bytes,
        // "r1,a", and the file reaches exactly the size asked for.
        if (padding > 0)
            original.insert(original.lastIndexOf(",a\n") + 2, QByteArray(padding - original.size(), 'p'));
        QCOMPARE(padding == 0 || original.size() == padding, true);
        ScriptedPrompts prompt;
        const QString path = databaseWith(original);
        COXDatabase db(path);
        QVERIFY(db.open(true));
        // The comma and the "x" of the second field are the two bytes taken off here: 4 letters
        // give "ww,x".
        db.setFieldText(0, QString(letters - 2, 'w'));
        db.setFieldText(1, "x");
        // The record replaced, or the one added before, is the first of a padded file, else the last.
        const int record = padding > 0 ? 1 : records;
        // Element 0 of the split is the header, so the index matches the record number. The 1 is
        // the line feed, which split removes: for "r1,a" the result is 5.
        const int replaced = replace ? original.split('\n').at(record).size() + 1 : 0;
        QCOMPARE(db.WriteRecord(record, replace), problem.isEmpty());
        const QByteArray written = dbtest::readBytes(path);
        if (problem.isEmpty()) {
            QCOMPARE(written.count('\n'), records + (replace ? 1 : 2));
            // At the bound this is 4194204 + 104 + 1 - 5 = 4194304 bytes, exactly 4 MB.
            QCOMPARE(written.size(), original.size() + letters + 1 - replaced);
            QCOMPARE(prompt.texts("message"), QStringList());
            return;
        }
        QCOMPARE(prompt.texts("message"),
                 QStringList{"The record is not saved: with it, the database file:\n\"" + path + "\"\nwould be too large: "
                             + problem + ".\nThe file stays as it is."});
        QCOMPARE(written, original);
        // A record past the bound must leave no backup either, since nothing was replaced.
        QCOMPARE(dbtest::folderEntries(QFileInfo(path).path()), QStringList{"DATA.CSV"});
    }

    // An open append holds the file, so a rewrite has to wait for close. The refusal must not harm
    // the record already appended, which is still there at the end.
    void rewritesAreRefusedWhileAppending()
    {
        ScriptedPrompts prompt;
        const QString path = databaseWith("H\na\n");
        COXDatabase db(path);
        db.setFieldText(0, "b");
        QVERIFY(db.appendRecord());
        QVERIFY(!db.WriteRecord(1, true));
        QCOMPARE(prompt.texts("message"),
                 QStringList{"WriteRecord not allowed in apend mode.The database update could not be completed."});
        QVERIFY(db.close());
        QCOMPARE(dbtest::readBytes(path), QByteArray("H\na\nb\n"));
    }

    // The path leads through a plain text file as if it were a folder, so no file can be opened or
    // made there, not even by root.
    void writesFailWhereNoFileCanBe_data()
    {
        QTest::addColumn<int>("operation"); // 0 append, 1 create, 2 write
        QTest::addColumn<QString>("message");
        QTest::newRow("append") << 0 << "Unable to open database file: \"%1\"\nNot a directory.\n";
        QTest::newRow("create") << 1 << "Unable to create database file: \"%1\"\nNot a directory.\n";
        // The text ends before the name of the temporary file, which differs from run to run.
        QTest::newRow("write") << 2 << "Database write failure on: %1\nUnable to open temp database file: ";
    }
    void writesFailWhereNoFileCanBe()
    {
        QFETCH(int, operation);
        QFETCH(QString, message);
        ScriptedPrompts prompt;
        const QString folder = dbtest::freshDir("oxwrite");
        dbtest::writeBytes(folder + "/plain.txt", "text");
        const QString path = folder + "/plain.txt/DATA.CSV";
        COXDatabase db(path);
        db.setFieldText(0, "H");
        const bool done = operation == 0 ? db.appendRecord() : operation == 1 ? db.create() : db.WriteRecord(0, false);
        QVERIFY(!done);
        QCOMPARE(prompt.texts("message").size(), 1);
        QVERIFY2(prompt.texts("message").at(0).startsWith(message.arg(path)), qPrintable(prompt.texts("message").at(0)));
        // Neither a temporary file nor a folder may appear beside the plain file, which itself
        // keeps its content.
        QCOMPARE(dbtest::folderEntries(folder), QStringList{"plain.txt"});
        QCOMPARE(dbtest::readBytes(folder + "/plain.txt"), QByteArray("text"));
    }

    void aFailedAppendIsReported()
    {
        ScriptedPrompts prompt;
        orvextest::FailingFolder failing(orvextest::WriteFailure::FileSizeLimit);
        // Where the size limit cannot be set up, the append would succeed and the test would say
        // nothing, so it is skipped with the reason.
        if (!failing.isAvailable())
            QSKIP(qPrintable(failing.whyUnavailable()));
        const QString path = failing.fileHolding("DATA.CSV", kOriginal);
        COXDatabase db(path);
        db.setFieldText(0, "x");
        QVERIFY(!failing.whileFailing([&] { return db.appendRecord(); }));
        db.close();
        QCOMPARE(prompt.texts("message").size(), 1);
        const QString expected = QString("Unable to write database file: \"%1\"\n%2.\n")
                                     .arg(path, orvextest::systemReason(orvextest::WriteFailure::FileSizeLimit));
        QVERIFY2(prompt.texts("message").at(0).startsWith(expected), qPrintable(prompt.texts("message").at(0)));
        // Checked after close, so that neither a part of the record nor bytes written late on
        // closing can go unnoticed.
        QCOMPARE(failing.changesToTheFile(), QString());
    }

    // A device is no database: an append to one is refused before anything is written.
    void anAppendToADeviceIsRefused()
    {
        ScriptedPrompts prompt;
        // On Linux this device accepts being opened and fails each write for lack of space. A
        // message about the kind of file, not about space, shows that the refusal came first.
        COXDatabase db("/dev/full");
        db.setFieldText(0, "x");
        QVERIFY(!db.appendRecord());
        QCOMPARE(prompt.texts("message"),
                 QStringList{"Unable to open database file: \"/dev/full\"\nIt is not a regular file.\n"});
    }

    void removesItsFile()
    {
        const QString path = databaseWith("H\n");
        COXDatabase db(path);
        QVERIFY(db.open(true));
        // The file is removed while the database has it open.
        QVERIFY(db.removeFile());
        QVERIFY(!QFileInfo::exists(path));
        // An object without a path has nothing to remove and must report failure.
        QVERIFY(!COXDatabase().removeFile());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc makes for it has to be
// included here, after the class.
ORVEX_TEST(TestCOXDatabaseWriting)
#include "tst_COXDatabaseWriting.moc"
