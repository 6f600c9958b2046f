/*
 * Writes small database files byte for byte, reads them back through COXDatabase and compares
 * records, typed fields, unit conversions, look-ups and file handling with expected values. Many
 * tests come as a pair: a _data slot fills a table of named rows, and Qt Test runs the slot of the
 * same name once per row. Record 0 is the header line, so field tests first load record 1 and then
 * ask for its fields by index from 0. Outputs are often preset to a value the row does not expect,
 * which shows whether a call stored something or left its argument alone.
 */
#include "DatabaseTestSupport.h"
#include "common/NumericCheck.h"
#include "foundation/QzanColor.h"
#include "foundation/UnitConversion.h"
#include "motors/COXDatabase.h"

#include <QFileInfo>

#include <cstring>

// Reading records and typed fields of line-record database files.
class TestCOXDatabaseReading : public QObject
{
    Q_OBJECT

    QString databaseWith(const QByteArray &bytes)
    {
        // The folder name is the same for all tests here, and some of them list the folder and
        // expect only their own files. This relies on freshDir handing out a folder without
        // leftovers from an earlier test or row.
        const QString path = dbtest::freshDir("oxread") + "/DATA.CSV";
        // The bytes go to disk unchanged, so line ends, a missing final line feed and invalid
        // UTF-8 reach the reader exactly as the row spells them.
        dbtest::writeBytes(path, bytes);
        return path;
    }

private slots:
    // The header decides the separator for the whole file: a tab in it means that records split at
    // tabs, otherwise they split at commas.
    void splitsRecordsIntoFields_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("record");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("empty middle field") << QByteArray("H\na,,b\n") << 1 << QStringList{"a", "", "b"};
        QTest::newRow("trailing comma") << QByteArray("H\na,b,\n") << 1 << QStringList{"a", "b", ""};
        QTest::newRow("fields keep their blanks") << QByteArray("H\n a , b\n") << 1 << QStringList{" a ", " b"};
        // The tab in the header makes the comma in "x,y" plain text, so the record has two fields,
        // not three.
        QTest::newRow("tab header splits at tabs")
            << QByteArray("T1\tT2\nx,y\tz\n") << 1 << QStringList{"x,y", "z"};
        QTest::newRow("tab header itself") << QByteArray("T1\tT2,3\nx\n") << 0 << QStringList{"T1", "T2,3"};
        // The reverse case: a tab in a record does not matter when the header has none, so "x\ty"
        // stays one field.
        QTest::newRow("tab in a record of a comma file")
            << QByteArray("T1,T2\nx\ty,z\n") << 1 << QStringList{"x\ty", "z"};
        QTest::newRow("CR LF line ends") << QByteArray("H\r\na,b\r\nc\r\n") << 1 << QStringList{"a", "b"};
        // A line's text ends at its first CR. The rest up to the line feed is dropped, so ",x"
        // adds no third field.
        QTest::newRow("text after CR ignored") << QByteArray("H\na,b\rjunk,x\nc\n") << 1 << QStringList{"a", "b"};
        QTest::newRow("last line without line feed") << QByteArray("H\na,b") << 1 << QStringList{"a", "b"};
        // A blank line still is a record, with one empty field rather than none, which keeps
        // record numbers equal to line numbers.
        QTest::newRow("empty line is one empty field") << QByteArray("H\n\nx\n") << 1 << QStringList{""};
        QTest::newRow("UTF-8 text") << QByteArray("H\nBalsa \xC3\xA9,1\n") << 1 << QStringList{"Balsa \u00e9", "1"};
        // The byte E9 followed by a comma is not valid UTF-8, so the text has to be taken as
        // Latin-1. It gives the same string as the two bytes C3 A9 in the row before.
        QTest::newRow("Latin-1 text") << QByteArray("H\nBalsa \xE9,1\n") << 1 << QStringList{"Balsa \u00e9", "1"};
        // Only the closing quote U+201D is replaced. The opening quote U+201C stays, so the second
        // field ends up with one curly and one straight quote.
        QTest::newRow("closing curly quote becomes straight")
            << QByteArray("H\n12\xE2\x80\x9D tube,\xE2\x80\x9Cx\xE2\x80\x9D\n") << 1
            << QStringList{"12\" tube", "\u201cx\""};
    }
    void splitsRecordsIntoFields()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, record);
        QFETCH(QStringList, fields);
        COXDatabase db(databaseWith(bytes));
        // ReadRecord is called without a preceding open(), so it has to open the file itself.
        QVERIFY(db.ReadRecord(record, true));
        QCOMPARE(db.currentRecord(), record);
        QCOMPARE(db.fieldCount(), fields.size());
        QString text;
        for (int i = 0; i < fields.size(); ++i) {
            QVERIFY(db.fieldText(i, text));
            QCOMPARE(text, fields.at(i));
        }
        // Valid indexes run from 0 to fieldCount() - 1. The first index past the end and a
        // negative one are refused, and neither may overwrite the text.
        text = "untouched";
        QVERIFY(!db.fieldText(fields.size(), text));
        QVERIFY(!db.fieldText(-1, text));
        QCOMPARE(text, QString("untouched"));
    }

    void countsLinesOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::newRow("empty file") << QByteArray() << 0;
        QTest::newRow("header only") << QByteArray("H\n") << 1;
        // Two line feeds but three lines: text after the last line feed counts as a line. In "H\n"
        // nothing follows the line feed, so the count there is 1.
        QTest::newRow("no final line feed") << QByteArray("H\na\nb") << 3;
        QTest::newRow("CR LF") << QByteArray("H\r\na\r\nb\r\n") << 3;
        QTest::newRow("blank lines count") << QByteArray("H\n\n\n") << 3;
    }
    void countsLinesOfTheFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        COXDatabase db(databaseWith(bytes));
        QVERIFY(db.open(true));
        QCOMPARE(db.recordCount(), count);
        // Record numbers run from 0 to count - 1. For the empty file count is 0, so even the
        // header record is refused.
        QVERIFY(!db.ReadRecord(count, true));
        QVERIFY(!db.ReadRecord(-1, true));
    }

    // A line far longer than any buffer is one record, read whole.
    void readsLongLinesWhole()
    {
        const QByteArray longField(10000, 'x');
        const QByteArray line = "a," + longField + ",b";
        COXDatabase db(databaseWith("H\n" + line + "\nlast\n"));
        QVERIFY(db.open(true));
        QCOMPARE(db.recordCount(), 3);
        QVERIFY(db.ReadRecord(1, true));
        QString text;
        QVERIFY(db.fieldText(1, text));
        QCOMPARE(text.toLatin1(), longField);
        QVERIFY(db.fieldText(2, text));
        QCOMPARE(text, QString("b"));
        // Reading the record behind the line of 10004 characters shows that its start was found
        // correctly and that no rest of the long line is taken for a record.
        QVERIFY(db.ReadRecord(2, true));
        QVERIFY(db.fieldText(0, text));
        QCOMPARE(text, QString("last"));
    }

    // Each text is read as an int, a flag and a double. Text that is no number is no failure: the
    // calls return true and store 0 or false.
    void readsTypedFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("intValue");
        QTest::addColumn<bool>("boolValue");
        QTest::addColumn<double>("doubleValue");
        // The letter counts as 1 for the int and true for the flag, but it is no number for the
        // double, which reads as 0.0.
        QTest::newRow("y") << "y" << 1 << true << 0.0;
        QTest::newRow("Y") << "Y" << 1 << true << 0.0;
        QTest::newRow("N") << "N" << 0 << false << 0.0;
        QTest::newRow("n") << "n" << 0 << false << 0.0;
        QTest::newRow("42") << "42" << 42 << true << 42.0;
        // A whole number other than 0 is a true flag, negative ones included.
        QTest::newRow("-3") << "-3" << -3 << true << -3.0;
        QTest::newRow("12abc is no number") << "12abc" << 0 << false << 0.0;
        // A fraction is not cut to a whole number: the int is 0, not 2, and the flag is false
        // although the double is 2.5.
        QTest::newRow("decimal") << "2.5" << 0 << false << 2.5;
        QTest::newRow("exponent") << "1e-05" << 0 << false << 1e-05;
        QTest::newRow("blanks around") << " 7 " << 7 << true << 7.0;
        QTest::newRow("empty") << "" << 0 << false << 0.0;
        QTest::newRow("not finite") << "nan" << 0 << false << 0.0;
        QTest::newRow("yes is no flag") << "yes" << 0 << false << 0.0;
    }
    void readsTypedFields()
    {
        QFETCH(QString, text);
        QFETCH(int, intValue);
        QFETCH(bool, boolValue);
        QFETCH(double, doubleValue);
        // The text goes into field 1 behind a filler field, so the empty row gives the line
        // "first," with an existing but empty field, not a missing one.
        COXDatabase db(databaseWith("H\nfirst," + text.toUtf8() + "\n"));
        QVERIFY(db.ReadRecord(1, true));
        int i = -99;
        // The presets differ from the expected values, so a call that returned true without
        // storing its result would be caught.
        bool b = !boolValue;
        double d = -99;
        QVERIFY(db.fieldInt(1, i));
        QVERIFY(db.fieldBool(1, b));
        QVERIFY(db.fieldDouble(1, d));
        QCOMPARE(i, intValue);
        QCOMPARE(b, boolValue);
        QCOMPARE(db.fieldFlag(1), boolValue);
        QCOMPARE(d, doubleValue);
    }

    // A number that overflows is refused, not read as 0: the value stays as it was.
    void overflowingNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("intRead");
        QTest::addColumn<int>("intValue");
        QTest::addColumn<bool>("doubleRead");
        QTest::addColumn<double>("doubleValue");
        // One above the largest 32-bit int: fieldInt returns false and the preset 5 stays, while
        // the double holds the number without trouble.
        QTest::newRow("2^31") << "2147483648" << false << 5 << true << 2147483648.0;
        QTest::newRow("-2^31 - 1") << "-2147483649" << false << 5 << true << -2147483649.0;
        QTest::newRow("twenty digits") << "99999999999999999999" << false << 5 << true << 1e20;
        QTest::newRow("2^31 - 1") << "2147483647" << true << 2147483647 << true << 2147483647.0;
        // Written as a subtraction because 2147483648 does not fit an int, so negating that
        // literal would not give an int constant.
        QTest::newRow("-2^31") << "-2147483648" << true << int(-2147483647 - 1) << true << -2147483648.0;
        // The exponent form is no whole number, so the int reads as 0 with success. As a double it
        // is beyond the largest value, about 1.8e308, so that read is refused and 5 stays.
        QTest::newRow("1e400") << "1e400" << true << 0 << false << 5.0;
        QTest::newRow("-1e999") << "-1e999" << true << 0 << false << 5.0;
        QTest::newRow("1e308 is a double") << "1e308" << true << 0 << true << 1e308;
    }
    void overflowingNumbersAreRefused()
    {
        QFETCH(QString, text);
        COXDatabase db(databaseWith("H\nfirst," + text.toUtf8() + "\n"));
        QVERIFY(db.ReadRecord(1, true));
        int i = 5;
        double d = 5;
        // QTEST compares with the named column of the current row, so these columns need no
        // QFETCH. The read has to come before the check of its variable.
        QTEST(db.fieldInt(1, i), "intRead");
        QTEST(i, "intValue");
        QTEST(db.fieldDouble(1, d), "doubleRead");
        QTEST(d, "doubleValue");
    }

    // The record has only field 0, so each accessor is asked for a field that does not exist. This
    // differs from an empty field, which reads as 0 with success.
    void missingFieldsLeaveValuesUntouched()
    {
        COXDatabase db(databaseWith("H\nonly\n"));
        QVERIFY(db.ReadRecord(1, true));
        int i = 5;
        bool b = true;
        double d = 5, first = 5, second = 5;
        QzanColor color;
        color.setRgb(1, 2, 3);
        QVERIFY(!db.fieldInt(1, i));
        QVERIFY(!db.fieldBool(1, b));
        QVERIFY(!db.fieldDouble(1, d));
        QVERIFY(!db.fieldPair(1, first, second));
        QVERIFY(!db.fieldColor(1, color));
        // fieldFlag has no separate way to report failure, so a missing field is simply false.
        QVERIFY(!db.fieldFlag(1));
        QCOMPARE(i, 5);
        QVERIFY(b);
        QCOMPARE(d, 5.0);
        QCOMPARE(first, 5.0);
        QCOMPARE(second, 5.0);
        int red, green, blue;
        color.getRgb(red, green, blue);
        QCOMPARE(red + green + blue, 6);
    }

    void readsPairsAndColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        // Without a bar the text is not taken as a lone first value: both numbers become 0, and
        // the call still succeeds.
        QTest::newRow("no bar") << "3.5" << 0.0 << 0.0;
        QTest::newRow("pair") << "1.5|2" << 1.5 << 2.0;
        QTest::newRow("exponents") << "1e-05|-2.5e+03" << 1e-05 << -2500.0;
        QTest::newRow("empty second") << "4|" << 4.0 << 0.0;
    }
    void readsPairsAndColours()
    {
        QFETCH(QString, text);
        QFETCH(double, first);
        QFETCH(double, second);
        // Field 0 holds the pair of the row, field 1 a colour as three fractions split by bars,
        // and field 2 a text that is no colour.
        COXDatabase db(databaseWith("H\n" + text.toUtf8() + ",1|0.5|0,red-ish\n"));
        QVERIFY(db.ReadRecord(1, true));
        double a = -1, b = -1;
        QVERIFY(db.fieldPair(0, a, b));
        QCOMPARE(a, first);
        QCOMPARE(b, second);
        QzanColor color;
        QVERIFY(db.fieldColor(1, color));
        double red, green, blue;
        color.getRgbF(red, green, blue);
        QCOMPARE(red, 1.0);
        // The fraction has to survive unrounded. A channel kept in 8 bits would return 127/255 or
        // 128/255, and QCOMPARE would reject both.
        QCOMPARE(green, 0.5);
        QCOMPARE(blue, 0.0);
        QVERIFY(!db.fieldColor(2, color));
    }

    // The size is that of the whole buffer, terminating null included, so at most size - 1 bytes
    // of UTF-8 text are copied.
    void copiesFieldsAsCharacters_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("fits") << QByteArray("Balsa") << 16 << QByteArray("Balsa");
        QTest::newRow("cut to size - 1") << QByteArray("Balsa") << 4 << QByteArray("Bal");
        QTest::newRow("size 1 gives empty") << QByteArray("Balsa") << 1 << QByteArray("");
        // The text takes three bytes and the null a fourth. With size 3 there is room for only the
        // first byte of the two-byte character, so the whole character is left out; size 4 holds
        // it all.
        QTest::newRow("no split character") << QByteArray("a\xC3\xA9") << 3 << QByteArray("a");
        QTest::newRow("whole character") << QByteArray("a\xC3\xA9") << 4 << QByteArray("a\xC3\xA9");
    }
    void copiesFieldsAsCharacters()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, size);
        QFETCH(QByteArray, expected);
        COXDatabase db(databaseWith("H\n" + field + "\n"));
        QVERIFY(db.ReadRecord(1, true));
        char buffer[16];
        // The fill makes a missing terminator visible: QByteArray(buffer) reads up to the first
        // null, so without one the '#' characters would show up in the result.
        std::memset(buffer, '#', sizeof buffer);
        QVERIFY(db.fieldChars(0, buffer, size));
        QCOMPARE(QByteArray(buffer), expected);
        // Size 0 leaves no room even for the terminator, so the call fails instead of giving an
        // empty text.
        QVERIFY(!db.fieldChars(0, buffer, 0));
        QVERIFY(!db.fieldChars(1, buffer, 16));
    }

    // A row checks either a length or a mass; -1 in the other column means that this quantity is
    // not tested.
    void convertsLengthsAndMasses_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("known");
        QTest::addColumn<double>("millimetres");
        QTest::addColumn<double>("grams");
        // 1 in = 25.4 mm, 1 ft = 304.8 mm; 1 oz = 28.349523125 g, 1 lb = 453.59237 g.
        QTest::newRow("inches") << "in" << "2" << true << 50.8 << -1.0;
        QTest::newRow("Inches by long name") << "Inches" << "1" << true << 25.4 << -1.0;
        QTest::newRow("feet") << "ft" << "1" << true << 304.8 << -1.0;
        QTest::newRow("centimetres") << "cm" << "3" << true << 30.0 << -1.0;
        QTest::newRow("metres") << "m" << "0.5" << true << 500.0 << -1.0;
        // The unit may also be given by number: 1 leaves 7.5 as it is, so it stands for
        // millimetres.
        QTest::newRow("unit number") << "1" << "7.5" << true << 7.5 << -1.0;
        QTest::newRow("ounces") << "oz." << "1" << true << -1.0 << 28.349523125;
        QTest::newRow("pounds") << "lb" << "2" << true << -1.0 << 907.18474;
        QTest::newRow("grams") << "g" << "5" << true << -1.0 << 5.0;
        QTest::newRow("kilograms") << "kg" << "0.25" << true << -1.0 << 250.0;
    }
    void convertsLengthsAndMasses()
    {
        QFETCH(QString, unit);
        QFETCH(QString, value);
        QFETCH(double, millimetres);
        QFETCH(double, grams);
        ScriptedPrompts prompt;
        // For the first row this gives the record "in,2,2|2": the unit, a single value and a pair
        // that shares the same unit.
        COXDatabase db(databaseWith(("H\n" + unit + "," + value + "," + value + "|" + value + "\n").toUtf8()));
        QVERIFY(db.ReadRecord(1, true));
        double result = -1;
        if (millimetres >= 0) {
            QVERIFY(db.dimensionValue(0, 1, result, -1, LengthUnit::Millimeter));
            QVERIFY_ABSOLUTE(result, millimetres, 1e-9);
            double first = -1, second = -1;
            QVERIFY(db.dimensionPair(0, 2, first, second, -1, LengthUnit::Millimeter));
            QVERIFY_ABSOLUTE(first, millimetres, 1e-9);
            QVERIFY_ABSOLUTE(second, millimetres, 1e-9);
        }
        if (grams >= 0) {
            QVERIFY(db.massValue(0, 1, result, -1, MassUnit::Gram));
            // Masses are compared with a relative tolerance, lengths above with an absolute one of
            // 1e-9 mm.
            QVERIFY_RELATIVE(result, grams, 1e-6);
        }
        QVERIFY(prompt.texts("message").isEmpty());
    }

    // An empty message means that the unit is refused without telling the user. That holds for
    // lengths and for an empty mass unit; the other rows expect exactly one message that quotes
    // the unit.
    void refusesUnknownUnits_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("operation"); // 0 length, 1 mass, 2 density, 3 linear density
        QTest::addColumn<QString>("message");
        QTest::newRow("length quietly") << "furlong" << 0 << "";
        QTest::newRow("empty length") << "" << 0 << "";
        QTest::newRow("empty mass quietly") << "" << 1 << "";
        QTest::newRow("unknown mass") << "stone" << 1 << "Unknown database mass units (stone).";
        QTest::newRow("unknown density") << "kg/l" << 2 << "Unknown database density units (kg/l).";
        QTest::newRow("bulk unit is no linear density")
            << "kg/m3" << 3 << "Unknown database linear density units (kg/m3).";
    }
    void refusesUnknownUnits()
    {
        QFETCH(QString, unit);
        QFETCH(int, operation);
        QFETCH(QString, message);
        ScriptedPrompts prompt;
        COXDatabase db(databaseWith(("H\n" + unit + ",3\n").toUtf8()));
        QVERIFY(db.ReadRecord(1, true));
        double value = 99;
        int parsed = 99;
        switch (operation) {
        case 0:
            QVERIFY(!db.dimensionValue(0, 1, value, -1, LengthUnit::Millimeter));
            QVERIFY(!db.dimensionUnits(0, parsed));
            break;
        case 1:
            QVERIFY(!db.massValue(0, 1, value, -1, MassUnit::Gram));
            break;
        case 2:
            QVERIFY(!db.densityUnits(0, parsed));
            // Unlike the number readers, densityUnits does overwrite its output on failure: the
            // preset 99 becomes -1.
            QCOMPARE(parsed, -1);
            break;
        default:
            QVERIFY(!db.linearDensityUnits(0, parsed));
            break;
        }
        // A refused conversion must not touch the caller's value, so a default set beforehand
        // survives.
        QCOMPARE(value, 99.0);
        QCOMPARE(prompt.texts("message"), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(prompt.titles().isEmpty() || prompt.titles() == QStringList{"Orvex"});
    }

    // The index is counted within a kind of density, so it does not identify a unit by itself:
    // "g/cm3" and "oz/in" both give 2. The linear column tells which units linearDensityUnits
    // accepts as well.
    void readsDensityUnitsOfEveryKind_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("linear");
        QTest::newRow("lb/ft3") << "lb/ft3" << 0 << false;
        QTest::newRow("g/cm3") << "g/cm3" << 2 << false;
        QTest::newRow("oz/in2") << "oz/in2" << 1 << false;
        QTest::newRow("oz/in") << "oz/in" << 2 << true;
        QTest::newRow("long name") << "Grams per millimeter" << 0 << true;
    }
    void readsDensityUnitsOfEveryKind()
    {
        QFETCH(QString, unit);
        QFETCH(int, index);
        QFETCH(bool, linear);
        ScriptedPrompts prompt;
        COXDatabase db(databaseWith(("H\n" + unit + "\n").toUtf8()));
        QVERIFY(db.ReadRecord(1, true));
        int parsed = -9;
        QVERIFY(db.densityUnits(0, parsed));
        QCOMPARE(parsed, index);
        QCOMPARE(db.linearDensityUnits(0, parsed), linear);
        // densityUnits accepts each of these units silently, so the one message for a unit that is
        // not linear comes from linearDensityUnits.
        QCOMPARE(prompt.texts("message").size(), linear ? 0 : 1);
    }

    void findsRecordsByField()
    {
        COXDatabase db(databaseWith("Name,Kind\nBalsa,wood\nBASSWOOD,wood\nKraft,paper\n"));
        QCOMPARE(db.findRecord(0, "basswood"), -1); // not opened yet: the index is empty
        QVERIFY(db.open(true));
        QCOMPARE(db.findRecord(0, "basswood"), 2);
        QCOMPARE(db.findRecord(1, "PAPER"), 3);
        QCOMPARE(db.findRecord(0, "Name"), -1); // the header is no record
        QCOMPARE(db.findRecord(0, "oak"), -1);
        QVERIFY(db.containsValue(0, "kraft"));
        // A match is also loaded as the current record, here "Kraft" in record 3.
        QCOMPARE(db.currentRecord(), 3);
        QVERIFY(!db.containsValue(5, "kraft"));
    }

    // A look-up gives the first record of the value, whatever the case of its letters (outside ASCII
    // too), and follows the file through a rewrite, a deletion and an append: record numbers move.
    void findsRecordsAfterTheFileChanged()
    {
        COXDatabase db(databaseWith("Name,Kind\nBalsa,wood\n\xC3\x84lu,metal\nKRAFT,paper\nkraft,card\n"));
        QVERIFY(db.open(true));
        QCOMPARE(db.findRecord(0, "kraft"), 3);
        QCOMPARE(db.findRecord(1, "card"), 4);
        QCOMPARE(db.findRecord(0, QString::fromUtf8("\xC3\xA4LU")), 2);
        db.setFieldText(0, "Aspen");
        // With false as second argument the record is inserted before record 1 instead of
        // replacing it. The later records move up by one, so "KRAFT" goes from 3 to 4 and "card"
        // from 4 to 5.
        QVERIFY(db.WriteRecord(1, false));
        QVERIFY(db.open(true));
        QCOMPARE(db.findRecord(0, "kraft"), 4);
        QCOMPARE(db.findRecord(0, "aspen"), 1);
        QCOMPARE(db.findRecord(1, "card"), 5);
        // This removes "KRAFT,paper". The second record of that name moves from 5 to 4 and becomes
        // the first match, which the field "card" below confirms.
        QVERIFY(db.deleteRecord(4));
        QVERIFY(db.open(true));
        QCOMPARE(db.findRecord(0, "kraft"), 4);
        QCOMPARE(db.recordFields().value(1), QString("card"));
        db.setFieldText(0, "Oak");
        QVERIFY(db.appendRecord());
        QVERIFY(db.close());
        QVERIFY(db.open(true));
        // Four records follow the header after the insertion and the deletion, so the appended one
        // is number 5.
        QCOMPARE(db.findRecord(0, "oak"), 5);
    }

    // The expected count is the number of agreeing fields, and record is the best match in the
    // searched file. When nothing matches, the count is 0 and the preset -7 stays.
    void matchesRecordsOfAnotherDatabase_data()
    {
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<int>("keyCount");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("record");
        // Mfg, Part, OD and Wall agree, which makes 4; the different Desc does not matter. Wall is
        // 0.0004 off and counts as equal, while 0.3006 two rows below is 0.0006 off and lowers the
        // count to 3.
        QTest::newRow("three keys, numbers to a thousandth")
            << QByteArray("acme,tb-187,Other text,24.80,0.3004") << 3 << 4 << 2;
        QTest::newRow("three keys, 12 equals 12.0") << QByteArray("ACME,TB-248,x,12.0,1") << 3 << 4 << 3;
        QTest::newRow("three keys, thousandths differ")
            << QByteArray("acme,tb-187,x,24.8,0.3006") << 3 << 3 << 2;
        QTest::newRow("three keys, first difference too early")
            << QByteArray("acme,tb-188,x,24.8,0.3") << 3 << 0 << -7;
        QTest::newRow("two keys compare texts") << QByteArray("ACME,tb-187,zzz") << 2 << 2 << 2;
        // With four keys OD is compared as text, so "24.80" and "24.8" differ although the numbers
        // are equal.
        QTest::newRow("four text keys, 24.80 differs from 24.8")
            << QByteArray("acme,tb-187,Body tube,24.80,0.3") << 4 << 0 << -7;
    }
    void matchesRecordsOfAnotherDatabase()
    {
        QFETCH(QByteArray, other);
        QFETCH(int, keyCount);
        QFETCH(int, count);
        QFETCH(int, record);
        const QString folder = dbtest::freshDir("oxread");
        dbtest::writeBytes(folder + "/MINE.CSV",
                           "Mfg,Part,Desc,OD,Wall\nAcme,TB-138,Small,13.8,0.3\nAcme,TB-187,Body tube,24.8,0.3\n"
                           "Acme,TB-248,Body tube,12,1\n");
        dbtest::writeBytes(folder + "/OTHER.CSV", "Mfg,Part,Desc,OD,Wall\n" + other + "\n");
        COXDatabase mine(folder + "/MINE.CSV");
        COXDatabase theirs(folder + "/OTHER.CSV");
        // The other database supplies its current record as the pattern, so that record must be
        // loaded first. The searched database only has to be open.
        QVERIFY(theirs.ReadRecord(1, true));
        QVERIFY(mine.open(true));
        int found = -7;
        QCOMPARE(mine.findMatchingRecord(theirs, keyCount, found), count);
        QCOMPARE(found, record);
    }

    void titlesTheFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("path") << "C:/data/MATERIAL.CSV" << "MATERIAL_CSV";
        // The title starts after the last folder separator; a name without one gives an empty
        // title, not the bare file name.
        QTest::newRow("no folder") << "MATERIAL.CSV" << "";
        QTest::newRow("two dots") << "/x/a.b.c" << "a_b_c";
    }
    void titlesTheFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        COXDatabase db(name);
        // The preset shows that an empty title is really stored and does not leave old text
        // behind.
        QString text = "stale";
        db.fileTitle(text);
        QCOMPARE(text, title);
        QCOMPARE(db.fileName(), name);
        QVERIFY(db.hasFileName());
        QVERIFY(!COXDatabase().hasFileName());
    }

    // Opening never creates or changes a file.
    void openingAMissingFileGivesAnEmptyDatabase_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("missing file") << "NONE.CSV";
        QTest::newRow("parent is a regular file") << "plain.txt/NONE.CSV";
    }
    void openingAMissingFileGivesAnEmptyDatabase()
    {
        QFETCH(QString, relativePath);
        ScriptedPrompts prompt;
        const QString folder = dbtest::freshDir("oxread");
        dbtest::writeBytes(folder + "/plain.txt", "text");
        COXDatabase db(folder + "/" + relativePath);
        // A missing file is no error: open() succeeds with no records, not even a header, and
        // shows no message.
        QVERIFY(db.open(true));
        QCOMPARE(db.recordCount(), 0);
        QVERIFY(!db.ReadRecord(0, true));
        QCOMPARE(db.findRecord(0, "x"), -1);
        QVERIFY(db.close());
        QVERIFY(!QFileInfo::exists(db.fileName()));
        QCOMPARE(dbtest::folderEntries(folder), QStringList{"plain.txt"});
        QVERIFY(prompt.texts("message").isEmpty());
    }

    void readingLeavesTheFileAsItWas()
    {
        // The bytes combine what a write-back could change: CR LF, a curly quote that is converted
        // on reading, Latin-1 letters and a last line without line feed.
        const QByteArray bytes("H\r\n12\xE2\x80\x9D,\xE9t\xE9\r\nlast");
        const QString path = databaseWith(bytes);
        const QDateTime modified = QFileInfo(path).lastModified();
        COXDatabase db(path);
        QVERIFY(db.open(true));
        for (int n = 0; n < db.recordCount(); ++n)
            QVERIFY(db.ReadRecord(n, true));
        QVERIFY(db.close());
        QCOMPARE(dbtest::readBytes(path), bytes);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        QCOMPARE(dbtest::folderEntries(QFileInfo(path).path()), QStringList{"DATA.CSV"});
    }

    void aFolderCannotBeOpened()
    {
        ScriptedPrompts prompt;
        const QString folder = dbtest::freshDir("oxread");
        COXDatabase db(folder);
        QVERIFY(!db.open(true));
        QVERIFY(!db.ReadRecord(0, true));
        // ReadRecord tries to open the folder again after open() has failed, so the message
        // appears twice.
        QCOMPARE(prompt.texts("message").size(), 2);
        // The reason in words.
        QCOMPARE(prompt.texts("message").at(0),
                 QString("Unable to open database file: \"%1\"\nIt is not a regular file.\n").arg(folder));
        QCOMPARE(prompt.titles().at(0), QString("Orvex"));
    }

    // A changed file is indexed again at the next open; an unchanged one keeps its index.
    void reopeningSeesChangesOfOtherWriters()
    {
        const QString path = databaseWith("H\na\n");
        COXDatabase reader(path);
        QVERIFY(reader.open(true));
        QCOMPARE(reader.recordCount(), 2);
        COXDatabase writer(path);
        // The writer has read no record; setting a field on the new database is enough to build
        // the one to append.
        writer.setFieldText(0, "b");
        QVERIFY(writer.appendRecord());
        // The writer is closed before the reader opens again, so the appended line is in the file
        // by then.
        QVERIFY(writer.close());
        QCOMPARE(reader.recordCount(), 2); // still open: not noticed
        QVERIFY(reader.close());
        QVERIFY(reader.open(true));
        QCOMPARE(reader.recordCount(), 3);
        QVERIFY(reader.ReadRecord(2, true));
        QString text;
        QVERIFY(reader.fieldText(0, text));
        QCOMPARE(text, QString("b"));
    }

    // A record that is gone from the file (cut short by another program while open) reads as a
    // failure, never as the record read before it.
    void aRecordThatCannotBeReadIsNoStaleRecord()
    {
        // Records longer than the file's read buffer, so that record 3 is read from the file itself.
        const QByteArray filler(20000, 'x');
        const QString path = databaseWith("H\nr1," + filler + "\nr2," + filler + "\nr3," + filler + "\n");
        COXDatabase db(path);
        QVERIFY(db.ReadRecord(1, true));
        dbtest::writeBytes(path, "H\n");
        // The index made at opening still places record 3 at byte 40010, far behind the end of the
        // file, which is now 2 bytes long.
        QVERIFY(!db.ReadRecord(3, true));
        QString text = "untouched";
        QVERIFY(!db.fieldText(0, text));
        QCOMPARE(text, QString("untouched"));
        // The failed read drops the fields but not the position: the current record number remains
        // that of the last successful read.
        QCOMPARE(db.currentRecord(), 1);
    }

    void newFileNameForgetsTheOldFile()
    {
        const QString first = databaseWith("H\na\nb\n");
        COXDatabase db(first);
        QVERIFY(db.ReadRecord(2, true));
        // An empty name is ignored: the old name and the record index both stay.
        db.setFileName("");
        QCOMPARE(db.fileName(), first);
        QCOMPARE(db.recordCount(), 3);
        // A different name drops index, position and fields at once, before anything is opened.
        db.setFileName(first + ".other");
        QCOMPARE(db.recordCount(), 0);
        QCOMPARE(db.currentRecord(), 0);
        QCOMPARE(db.fieldCount(), 0);
        QVERIFY(db.openFile(first));
        QCOMPARE(db.recordCount(), 3);
    }
};

// The Q_OBJECT class is defined in a source file, so the moc output has to be included in this
// same file, after the class.
ORVEX_TEST(TestCOXDatabaseReading)
#include "tst_COXDatabaseReading.moc"
