/*
 * Drives CEngineDatabase through RASP text in both directions: files written byte by byte are
 * loaded and compared with expected motors or error reports, and motors built in memory are saved
 * and compared with expected bytes. Many tests do both, saving a motor and loading it again to see
 * what survives. The calls follow one order: fill the collection or name its file, then load() or
 * save(), with lastError() explaining a failure. The tests share a sample file, the table of
 * motors expected from it, and one motor that a RASP file holds without loss, from which others
 * are varied.
 */
#include "DatabaseTestSupport.h"
#include "MotorTestSupport.h"
#include "common/NumericCheck.h"
#include "motors/CEngineDatabase.h"

#include <QTest>

#include <cmath>
#include <limits>

using motortest::exactImpulse;
using motortest::fillMotor;

namespace {

// Three made-up motors laid out as motor files from the field are: file comments, an empty comment
// line inside a comment block, a curve with and without its "0 0" line, blank lines, a comment
// between two points, a one-character line, "P" and "," delay lists and makers written with "_".
const char kMotorFile[] = "; Made-up test motors\n"
                          ";\n"
                          ";   second paragraph   \n"
                          "TW-C6R 18 70 3-5-7 0.0108 0.0241 Maker_X\n"
                          "0 0\n"
                          "0.05 3.2\n"
                          "0.15 12.5\n"
                          "0.22 9.8\n"
                          "0.4 5.1\n"
                          "1.2 4.6\n"
                          "1.75 4.4\n"
                          "1.85 0\n"
                          ";\n"
                          ";\n"
                          "; booster without ejection charge\n"
                          "TW-D10R 24 70 P 0.0211 0.0422 Maker_X\n"
                          "\n"
                          "   0.049 2.5\n"
                          "0.12\t9.4\n"
                          "; this comment between points is not kept\n"
                          "0.28 26.0\n"
                          "\n"
                          "0.35 14.1\n"
                          "1.44 8.3\n"
                          "1.65 0\n"
                          "x\n"
                          "EH-G78N 29 124 4,6 0.0625 0.1206 Acme_Rocket_Works\n"
                          "0.01 50\n"
                          "1.5 45\n"
                          "1.7 0\n"
                          ";\n";

// What one motor of the sample file must look like once loaded. Masses are in grams, as the
// motor's getters give them, while the file holds kilograms: 0.0108 in the text is 10.8 here.
struct ExpectedMotor
{
    const char *code;
    double diameter;
    double length;
    // A "P" in the file stands here as 0, the value the motor's delay list holds for it.
    QVector<int32_t> delays;
    double propellantG;
    double initialG;
    const char *maker;
    const char *comments;
    QList<QPointF> curve; // as the motor holds it, from the origin
};

// Kept by hand in the order of the motors in kMotorFile; a change to one needs a change to the
// other. Comment lines lose the blanks at their ends, an empty line survives only between two
// lines of text, and "_" in a maker becomes a blank. So the two empty lines before "booster
// without ejection charge" are gone, and the lone ";" at the end gives no motor a comment. The
// curves of the last two motors gain the origin that the file leaves out.
QList<ExpectedMotor> expectedMotors()
{
    return {
        {"TW-C6R", 18, 70, {3, 5, 7}, 10.8, 24.1, "Maker X", "Made-up test motors\n\nsecond paragraph",
         {{0, 0}, {0.05, 3.2}, {0.15, 12.5}, {0.22, 9.8}, {0.4, 5.1}, {1.2, 4.6}, {1.75, 4.4}, {1.85, 0}}},
        {"TW-D10R", 24, 70, {0}, 21.1, 42.2, "Maker X", "booster without ejection charge",
         {{0, 0}, {0.049, 2.5}, {0.12, 9.4}, {0.28, 26.0}, {0.35, 14.1}, {1.44, 8.3}, {1.65, 0}}},
        {"EH-G78N", 29, 124, {4, 6}, 62.5, 120.6, "Acme Rocket Works", "", {{0, 0}, {0.01, 50}, {1.5, 45}, {1.7, 0}}},
    };
}

} // namespace

// Each test function builds its own collection, so none depends on motors left by another. The
// tests with a table take their rows from the function of the same name ending in _data, which Qt
// Test pairs with them by that name.
class TestRaspFormat : public QObject
{
    Q_OBJECT

    QString fileWith(const QByteArray &bytes, const QString &name = QStringLiteral("motors.eng"))
    {
        // The extension in the name picks the format, so the default is a RASP name.
        const QString path = dbtest::freshDir("rasp") + QLatin1Char('/') + name;
        dbtest::writeBytes(path, bytes);
        return path;
    }

    // Builds a motor that RASP gives back whole: a code without blanks, a maker without "_", at
    // least one delay, comment lines without outer blanks and a curve ending at thrust 0. Tests of
    // losses change one of these at a time, so a difference can be traced to that change. The
    // caller owns the motor; addEngineCopy() below takes a copy of it.
    static std::unique_ptr<CEngine> writableMotor()
    {
        auto motor = std::make_unique<CEngine>();
        fillMotor(*motor, {{0, 0}, {0.1, 5.5}, {1.5, 0}}, 12.3, 24.1, 70);
        motor->setCode("TW-C6R");
        motor->setManufacturer("Maker X");
        motor->setDiameter(18);
        motor->setDelays({3, 5});
        motor->setComments("one\ntwo");
        return motor;
    }

private slots:
    // Reads the sample file and compares each motor field by field, then the values worked out
    // from its curve and masses.
    void readsMotorFilesFromTheField()
    {
        CEngineDatabase collection;
        collection.setFileName(fileWith(kMotorFile));
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        const QList<ExpectedMotor> expected = expectedMotors();
        // Checked before the loop, which indexes the loaded motors by the size of the expected
        // list.
        QCOMPARE(collection.engineCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const ExpectedMotor &want = expected.at(i);
            const CEngine &motor = *collection.engines().at(i);
            QCOMPARE(motor.code(), QString::fromUtf8(want.code));
            QCOMPARE(motor.diameterIn(), want.diameter);
            QCOMPARE(motor.lengthIn(), want.length);
            QCOMPARE(motor.delays(), want.delays);
            // Masses are compared within a tolerance here; the tests of kilogram texts further
            // down ask for the exact double.
            QVERIFY_ABSOLUTE(motor.propellantMassIn(), want.propellantG, 1e-9);
            QVERIFY_ABSOLUTE(motor.initialMassIn(), want.initialG, 1e-9);
            // RASP has no field for the empty mass. It is the initial mass less the propellant:
            // for the first motor 24.1 - 10.8 = 13.3 g.
            QVERIFY_ABSOLUTE(motor.emptyMassIn(), (want.initialG - want.propellantG), 1e-9);
            QCOMPARE(motor.manufacturer(), QString::fromUtf8(want.maker));
            QCOMPARE(motor.comments(), QString::fromUtf8(want.comments));
            QCOMPARE(motor.fileSpec(), collection.fileName());
            // The sizes must agree before points are compared by index. The count includes the
            // origin, also for a curve whose file text starts later: the last motor has three
            // points in the file and four here.
            QCOMPARE(motor.points().size(), want.curve.size());
            for (int p = 0; p < want.curve.size(); ++p) {
                QCOMPARE(motor.pointAt(p)->time(), want.curve.at(p).x());
                QCOMPARE(motor.pointAt(p)->thrust(), want.curve.at(p).y());
            }
            // The impulse is the area under straight lines between the points. For the last motor
            // that is 0.25 + 70.775 + 4.5 = 75.525 Ns.
            const double impulse = exactImpulse(want.curve, 0, want.curve.last().x());
            QVERIFY_ABSOLUTE(motor.totalImpulseIn(), impulse, 1e-9);
            // Specific impulse is the impulse over the propellant's weight, so the grams go to
            // kilograms first. For the last motor, 75.525 / 0.0625 / 9.80665 is about 123.2 s.
            QVERIFY_ABSOLUTE(motor.specificImpulse(), impulse / (want.propellantG / 1000) / 9.80665, 1e-9);
        }
    }

    // Delays may be parted by "-" or ",", and an empty part between two separators is skipped, not
    // read as 0. "P" counts in either letter case, alone, as the word "Plugged" or after other
    // delays, and gives 0.
    void delayLists_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QVector<int32_t>>("delays");
        QTest::newRow("plugged P") << QByteArray("P") << QVector<int32_t>{0};
        QTest::newRow("plugged word") << QByteArray("Plugged") << QVector<int32_t>{0};
        QTest::newRow("dashes") << QByteArray("3-5-7") << QVector<int32_t>{3, 5, 7};
        QTest::newRow("commas") << QByteArray("4,6") << QVector<int32_t>{4, 6};
        QTest::newRow("empty part") << QByteArray("3--5") << QVector<int32_t>{3, 5};
        QTest::newRow("delays and plugged") << QByteArray("6-p") << QVector<int32_t>{6, 0};
        // A field that is neither a number nor plugged leaves the list empty; the motor still
        // loads, unlike a word in the diameter or length field.
        QTest::newRow("no number") << QByteArray("x") << QVector<int32_t>{};
        QTest::newRow("one delay") << QByteArray("10") << QVector<int32_t>{10};
    }
    void delayLists()
    {
        QFETCH(QByteArray, field);
        QFETCH(QVector<int32_t>, delays);
        CEngineDatabase collection;
        // The field goes into the fourth place of an otherwise valid header, so the delay list is
        // the one thing that varies.
        collection.setFileName(fileWith("TW-A4R 18 70 " + field + " 0.003 0.016 TLW\n0.1 4\n0.7 0\n"));
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        QCOMPARE(collection.engineCount(), 1);
        QCOMPARE(collection.engines().at(0)->delays(), delays);
    }

    // "P" is the delay 0 inside the program and plugged again in every file written: "P" in RASP, 1000 in
    // the XML format's delays. A delay of 0 stays 0.
    void pluggedDelaysAreWrittenBackAsPlugged_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("written");
        // The whole header line is searched for, with the blank that the writer leaves before the
        // line end.
        QTest::newRow("RASP") << "copy.eng" << QByteArray("TW-A4R 18 70 3-5-P 0.003 0.016 TLW \r\n");
        QTest::newRow("XML") << "copy.oxe" << QByteArray("delays=\"3,5,1000\"");
    }
    void pluggedDelaysAreWrittenBackAsPlugged()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, written);
        CEngineDatabase collection;
        // Three cases of the value 0: plugged after other delays, plugged alone, and a true delay
        // of 0. The last guards against writing each 0 as "P".
        collection.setFileName(fileWith("TW-A4R 18 70 3-5-P 0.003 0.016 TLW\n0.1 4\n0.7 0\n"
                                        "TW-B5R 18 70 P 0.006 0.02 TLW\n0.2 5\n0.9 0\n"
                                        "TW-C6R 18 70 0 0.01 0.024 TLW\n0.1 9\n1.8 0\n"));
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        const QList<QVector<int32_t>> delays = {{3, 5, 0}, {0}, {0}};
        // The delay lists of the second and third motor are both {0}; only these flags tell them
        // apart.
        const QList<QVector<bool>> plugged = {{false, false, true}, {true}, {false}};
        // Used on the motors as loaded and again on the saved copy, so both must meet the same
        // expectation. A failed comparison returns from the lambda only, yet still marks the test
        // as failed.
        const auto check = [&](const CEngineDatabase &motors) {
            QCOMPARE(motors.engineCount(), 3);
            for (int i = 0; i < 3; ++i) {
                const CEngine &motor = *motors.engines().at(i);
                QCOMPARE(motor.delays(), delays.at(i));
                for (int d = 0; d < plugged.at(i).size(); ++d)
                    QCOMPARE(motor.isDelayPlugged(d), plugged.at(i).at(d));
            }
        };
        check(collection);

        // The new name's extension decides whether the save below writes RASP or XML.
        collection.setFileName(dbtest::freshDir("plugged") + QLatin1Char('/') + name);
        QVERIFY2(collection.save(), qPrintable(collection.lastError()));
        const QByteArray bytes = dbtest::readBytes(collection.fileName());
        QVERIFY2(bytes.contains(written), bytes.constData());
        // The first motor's list must not appear with a plain 0 in the notation of either format,
        // since that would read back as a delay of 0 and no longer as plugged.
        QVERIFY2(!bytes.contains("3-5-0") && !bytes.contains("3,5,0"), bytes.constData());
        CEngineDatabase copy(collection.fileName());
        QVERIFY2(copy.load(false), qPrintable(copy.lastError()));
        check(copy);
    }

    // The header is read as a run of fields parted by blanks, tabs or line ends, not line by line.
    // The first motor spreads its header over several lines and starts its curve on the line of
    // its maker.
    void tokensMayCrossLines()
    {
        CEngineDatabase collection;
        collection.setFileName(fileWith("TW-A4R 18\n  70 3\n\n0.003 0.016\tTLW 0.1 4 0.7 0 1.0 9\nTW-B5R 18 70 2 0.006 0.02 TLW\r\n"
                                        "0.2 5\r\n0.9 0\r\n"));
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        QCOMPARE(collection.engineCount(), 2);
        // What follows the closing point on its line is not read.
        QCOMPARE(collection.engines().at(0)->points().size(), 3);
        // The length stands on the line after the code and diameter, so this value shows the
        // header carried on across the break.
        QCOMPARE(collection.engines().at(0)->lengthIn(), 70.0);
        QCOMPARE(collection.engines().at(1)->code(), QStringLiteral("TW-B5R"));
    }

    // Pins the exact bytes of a written file. The point at the origin is left out, since reading
    // supplies it; the maker's blank goes out as "_", because a blank would end the field; masses
    // go out in kilograms, 12.3 g as 0.0123; lines end in CR LF, and a lone ";" closes the motor.
    void writesTheRaspLayout()
    {
        CEngineDatabase collection;
        collection.addEngineCopy(*writableMotor());
        collection.setFileName(dbtest::freshDir("rasp") + "/out.eng");
        QVERIFY2(collection.save(), qPrintable(collection.lastError()));
        QCOMPARE(dbtest::readBytes(collection.fileName()), QByteArray(";one\r\n"
                                                                      ";two\r\n"
                                                                      "TW-C6R 18 70 3-5 0.0123 0.0241 Maker_X \r\n"
                                                                      "0.1 5.5\r\n"
                                                                      "1.5 0\r\n"
                                                                      ";\r\n"));
    }

    // Masses go out as the shortest kilogram text that reads back to the motor's grams: the gram
    // value's own shortest text with its decimal point moved three places.
    void massesAreTheShortestTextThatReadsBack_data()
    {
        // Each text is the gram value with the point shifted, not the result of a division by
        // 1000, which would round once more and could need extra digits. 7.59 thus gives 0.00759.
        QTest::addColumn<double>("grams");
        QTest::addColumn<QString>("kilograms");
        QTest::newRow("7.59 g") << 7.59 << "0.00759";
        QTest::newRow("14.6 g") << 14.6 << "0.0146";
        QTest::newRow("1234.567 g") << 1234.567 << "1.234567";
        QTest::newRow("2500 g") << 2500.0 << "2.5";
        // Small values go out with an exponent: 0.005 g is 0.000005 kg, written 5e-06. The reader
        // has to accept that form, as the reload in the test shows.
        QTest::newRow("0.005 g") << 0.005 << "5e-06";
        // In doubles 0.1 + 0.2 is 0.30000000000000004, not 0.3, so all its digits must stay for
        // the value to read back the same.
        QTest::newRow("0.1 + 0.2 g") << 0.1 + 0.2 << "0.00030000000000000004";
    }
    void massesAreTheShortestTextThatReadsBack()
    {
        QFETCH(double, grams);
        QFETCH(QString, kilograms);
        CEngine motor;
        // The initial mass is twice the propellant mass. Doubling a double adds no rounding, so
        // the expected value is exact for it as well.
        fillMotor(motor, {{0, 0}, {0.1, 5.5}, {1.5, 0}}, grams, 2 * grams);
        motor.setCode("TW-C6R");
        motor.setManufacturer("M");
        motor.setDiameter(18);
        CEngineDatabase collection;
        collection.addEngineCopy(motor);
        collection.setFileName(dbtest::freshDir("rasp") + "/out.eng");
        QVERIFY2(collection.save(), qPrintable(collection.lastError()));
        const QList<QByteArray> header = dbtest::readBytes(collection.fileName()).split('\n').value(1).split(' ');
        QCOMPARE(QString::fromLatin1(header.value(4)), kilograms);

        // Loads the file just saved into the same collection; the first motor afterwards is the
        // one read back.
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        const CEngine &read = *collection.engines().at(0);
        // Equal to the last bit, not within a tolerance.
        QVERIFY2(read.propellantMassIn() == grams, qPrintable(QString::number(read.propellantMassIn(), 'g', 17)));
        QVERIFY2(read.initialMassIn() == 2 * grams, qPrintable(QString::number(read.initialMassIn(), 'g', 17)));
    }

    // Files of other programs, and those written with every digit of the kilograms, read as the
    // decimal number they hold.
    void kilogramsReadAsTheirDecimalNumber_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<double>("grams");
        QTest::newRow("short") << QByteArray("0.00759") << 7.59;
        // The point is moved in the text before the number becomes a double, so the long and the
        // short text both have to give exactly 7.59.
        QTest::newRow("every digit") << QByteArray("0.0075899999999999995") << 7.59;
        QTest::newRow("exponent") << QByteArray("7.59e-3") << 7.59;
        QTest::newRow("whole") << QByteArray("2") << 2000.0;
        // The exponent is the largest a signed 64-bit integer holds, so adding the 3 for the step
        // from kilograms to grams would overflow it. Zero stays zero whatever its exponent.
        QTest::newRow("zero with the largest exponent") << QByteArray("0e9223372036854775807") << 0.0;
    }
    void kilogramsReadAsTheirDecimalNumber()
    {
        QFETCH(QByteArray, field);
        QFETCH(double, grams);
        CEngineDatabase collection;
        // The same text fills the propellant and the initial mass, which leaves an empty mass of
        // 0; the motor loads all the same.
        collection.setFileName(fileWith("TW-A4R 18 70 3 " + field + " " + field + " TLW\n0.1 4\n0.7 0\n"));
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        QCOMPARE(collection.engineCount(), 1);
        QVERIFY2(collection.engines().at(0)->propellantMassIn() == grams,
                 qPrintable(QString::number(collection.engines().at(0)->propellantMassIn(), 'g', 17)));
    }

    // A motor without delays is written with the delay 0, which it reads back with: a loss.
    void aMotorWithoutDelaysLosesThem()
    {
        std::unique_ptr<CEngine> motor = writableMotor();
        motor->setDelays({});
        // The losses are asked of the motor itself, before anything is written, so a caller can
        // learn of them ahead of a save.
        QCOMPARE(CEngineDatabase::raspLosses(*motor), int(CEngineDatabase::NoDelays));
        CEngineDatabase collection;
        collection.addEngineCopy(*motor);
        collection.setFileName(dbtest::freshDir("nodelays") + "/out.eng");
        QVERIFY2(collection.save(), qPrintable(collection.lastError()));
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        // The list went out empty and comes back with one entry.
        QCOMPARE(collection.engines().at(0)->delays(), QVector<int32_t>{0});
    }

    // What a RASP file does not give back of a motor is named, and nothing else: the motor read back
    // differs from the one written exactly where a loss is named.
    void lossesAreNamedAsTheyHappen_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<int>("losses");
        // The empty line in the middle survives the round trip, so these comments count as no loss
        // in the rows about makers and codes.
        const QString comments = "one\n\ntwo";
        QTest::newRow("plain") << "Maker X" << "TW-C6R" << comments << 0;
        // Blanks are written as "_" and each "_" is read as a blank, so "Acme_Rockets" comes back
        // as "Acme Rockets".
        QTest::newRow("a maker holding _") << "Acme_Rockets" << "TW-C6R" << comments
                                           << int(CEngineDatabase::ManufacturerBlanks);
        QTest::newRow("a maker holding a tab") << "Acme\tRockets" << "TW-C6R" << comments
                                               << int(CEngineDatabase::ManufacturerBlanks);
        // An empty maker or code would shift the fields after it, so a placeholder is written, and
        // the motor reads back with that text instead of an empty one.
        QTest::newRow("no maker") << "" << "TW-C6R" << comments << int(CEngineDatabase::NoManufacturer);
        QTest::newRow("no code") << "Maker X" << "" << comments << int(CEngineDatabase::NoCode);
        // The reader trims comment lines, so "one " comes back as "one".
        QTest::newRow("a blank at the end of a comment line") << "Maker X" << "TW-C6R" << "one \ntwo"
                                                              << int(CEngineDatabase::CommentLines);
        // An empty line before the first text of a comment block is dropped in reading, so only
        // "two" comes back.
        QTest::newRow("an empty first comment line") << "Maker X" << "TW-C6R" << "\ntwo"
                                                     << int(CEngineDatabase::CommentLines);
        QTest::newRow("a carriage return") << "Maker X" << "TW-C6R" << "one\r\ntwo" << int(CEngineDatabase::CommentLines);
        QTest::newRow("no comments") << "Maker X" << "TW-C6R" << "" << 0;
    }
    void lossesAreNamedAsTheyHappen()
    {
        QFETCH(QString, maker);
        QFETCH(QString, code);
        QFETCH(QString, comments);
        QFETCH(int, losses);
        std::unique_ptr<CEngine> motor = writableMotor();
        motor->setManufacturer(maker);
        motor->setCode(code);
        motor->setComments(comments);
        // An exact comparison, so a flag too many fails as well as one too few.
        QCOMPARE(CEngineDatabase::raspLosses(*motor), losses);

        CEngineDatabase collection;
        collection.addEngineCopy(*motor);
        collection.setFileName(dbtest::freshDir("losses") + "/out.eng");
        QVERIFY2(collection.save(), qPrintable(collection.lastError()));
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        const CEngine &read = *collection.engines().at(0);
        // Each line sets a real difference against the flags for it, so both sides must be true or
        // both false. For "Acme_Rockets" the maker differs and ManufacturerBlanks is set; for the
        // plain row neither holds. The maker has two flags, either of which explains a difference.
        QCOMPARE(read.manufacturer() != maker,
                 bool(losses & (CEngineDatabase::ManufacturerBlanks | CEngineDatabase::NoManufacturer)));
        QCOMPARE(read.code() != code, bool(losses & CEngineDatabase::NoCode));
        QCOMPARE(read.comments() != comments, bool(losses & CEngineDatabase::CommentLines));
    }

    // A motor with no code, maker, diameter or delays still has to give a header with all its
    // fields, since the reader tells them apart by position alone. Numbers go out as 0, the code
    // as "X?" and the maker as "MFG?".
    void writesPlaceholdersForMissingFields()
    {
        CEngine motor;
        // Both points at the origin are left out of the file, and the tiny time goes out as
        // 2.5e-05.
        fillMotor(motor, {{0, 0}, {0, 0}, {2.5e-05, 1500}, {1, 0}}, 0, 0);
        CEngineDatabase collection;
        collection.addEngineCopy(motor);
        collection.setFileName(dbtest::freshDir("rasp") + "/out.eng");
        QVERIFY2(collection.save(), qPrintable(collection.lastError()));
        QCOMPARE(dbtest::readBytes(collection.fileName()), QByteArray(";\r\n"
                                                                      "X? 0 70 0 0 0 MFG? \r\n"
                                                                      "2.5e-05 1500\r\n"
                                                                      "1 0\r\n"
                                                                      ";\r\n"));
        QVERIFY(collection.load(false));
        QCOMPARE(collection.engines().at(0)->delays(), QVector<int32_t>{0});
        // The placeholder is an ordinary code to the reader and is not turned back into an empty
        // one.
        QCOMPARE(collection.engines().at(0)->code(), QStringLiteral("X?"));
    }

    // A German locale writes a decimal comma, so 0.0123 would become "0,0123" if the writer or
    // reader followed the default locale.
    void numbersIgnoreTheUserLocale()
    {
        // A default-constructed QLocale takes the default in force at this moment, so it must be
        // made before the next line changes it.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        CEngineDatabase collection;
        collection.addEngineCopy(*writableMotor());
        collection.setFileName(dbtest::freshDir("rasp") + "/out.eng");
        // Results are kept and checked only after the locale is put back. A failing QVERIFY
        // returns at once and would leave the German locale to the tests that follow.
        const bool saved = collection.save();
        const bool loaded = saved && collection.load(false);
        QLocale::setDefault(previous);
        QVERIFY(loaded);
        QVERIFY(dbtest::readBytes(collection.fileName()).contains(" 0.0123 0.0241 "));
        // Index 1 is the first point after the origin.
        QCOMPARE(collection.engines().at(0)->pointAt(1)->thrust(), 5.5);
    }

    void failedWriteIsReported()
    {
        CEngineDatabase collection;
        collection.addEngineCopy(*writableMotor());
        // The parent folder is not there, so the file cannot be created.
        collection.setFileName(dbtest::freshDir("rasp") + "/missing-folder/out.eng");
        QVERIFY(!collection.save());
        // Only the start of the message is compared; what follows it is left open here.
        QVERIFY2(collection.lastError().startsWith("Unable to write engine data file:\n"),
                 qPrintable(collection.lastError()));
    }

    void writtenFilesReadBackEqual()
    {
        CEngineDatabase original;
        original.setFileName(fileWith(kMotorFile));
        QVERIFY(original.load(false));
        // Adds a motor made in memory to those read from a file, so the copy has to hold both
        // kinds.
        original.addEngineCopy(*writableMotor());

        const QString copyPath = dbtest::freshDir("rasp-copy") + "/copy.eng";
        original.setFileName(copyPath);
        QVERIFY2(original.save(), qPrintable(original.lastError()));
        CEngineDatabase copy;
        copy.setFileName(copyPath);
        QVERIFY2(copy.load(false), qPrintable(copy.lastError()));
        QCOMPARE(copy.engineCount(), original.engineCount());
        for (int i = 0; i < copy.engineCount(); ++i) {
            // The expected motor is a copy with the two properties set that a RASP file does not
            // carry: the path, which becomes that of the file read, and the empty mass, which
            // reading works out as initial less propellant mass.
            CEngine expected(*original.engines().at(i));
            expected.setFileSpec(copyPath);
            expected.setEmptyMass(expected.initialMassIn() - expected.propellantMassIn());
            QVERIFY2(copy.engines().at(i)->equals(expected), qPrintable(expected.code()));
        }
    }

    void savingLeavesTheMotorAsItIs()
    {
        CEngineDatabase collection;
        collection.addEngineCopy(*writableMotor());
        // A copy taken before the save; comparing the motor with itself afterwards would show
        // nothing.
        const CEngine before(*collection.engines().at(0));
        collection.setFileName(dbtest::freshDir("rasp") + "/out.eng");
        QVERIFY(collection.save());
        QVERIFY(collection.engines().at(0)->equals(before));
        // The file holds "Maker_X", but that replacement must not reach the motor in memory.
        QCOMPARE(collection.engines().at(0)->manufacturer(), QStringLiteral("Maker X"));
    }

    // Each row is a motor whose text would be read back as something else or not at all. The save
    // has to name the reason instead of writing it.
    void motorsThatCannotReadBackAreRefused_data()
    {
        QTest::addColumn<QList<QPointF>>("curve");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVector<int32_t>>("delays");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QString>("reason");
        const QList<QPointF> good = {{0, 0}, {0.1, 5}, {1, 0}};
        const QVector<int32_t> delays{3};
        QTest::newRow("no curve") << QList<QPointF>{} << "TW-C6R" << delays << "" << "it has no thrust curve.";
        // A curve of the origin alone counts as no curve, because the origin is not written and no
        // point would remain.
        QTest::newRow("only the origin") << QList<QPointF>{{0, 0}} << "TW-C6R" << delays << ""
                                         << "it has no thrust curve.";
        // A thrust of 0 is what ends a motor in the file. Without it the reader would go on into
        // the next header and take its code for a time.
        QTest::newRow("no closing zero") << QList<QPointF>{{0, 0}, {0.1, 5}, {1, 2}} << "TW-C6R" << delays << ""
                                         << "its thrust curve does not end with a thrust of 0.";
        // The reader would end the motor at the point "0.5 0", and the points after it would be
        // lost.
        QTest::newRow("zero inside the curve")
            << QList<QPointF>{{0, 0}, {0.1, 5}, {0.5, 0}, {0.9, 4}, {1.2, 0}} << "TW-C6R" << delays << ""
            << "its thrust falls to 0 before the last point of its curve.";
        QTest::newRow("thrust not a number")
            << QList<QPointF>{{0, 0}, {0.1, std::numeric_limits<double>::quiet_NaN()}, {1, 0}} << "TW-C6R" << delays
            << "" << "its thrust curve holds a value that is not a number.";
        // The blank would split the code, and "5" would be read as the diameter.
        QTest::newRow("blank in the code") << good << "TW-C6R 5" << delays << ""
                                           << "its code holds a blank or begins with \";\".";
        QTest::newRow("code read as a comment") << good << ";TW-C6R" << delays << ""
                                                << "its code holds a blank or begins with \";\".";
        QTest::newRow("negative delay") << good << "TW-C6R" << QVector<int32_t>{-1} << ""
                                        << "it has a negative ejection delay.";
        // The text alone has 1024 characters; with its leading ";" the line has 1025, one more
        // than a line may have.
        QTest::newRow("comment line too long") << good << "TW-C6R" << delays << QString(1024, QLatin1Char('c'))
                                               << "a line of it would be longer than 1024 characters.";
    }
    void motorsThatCannotReadBackAreRefused()
    {
        QFETCH(QList<QPointF>, curve);
        QFETCH(QString, code);
        QFETCH(QVector<int32_t>, delays);
        QFETCH(QString, comments);
        QFETCH(QString, reason);
        CEngine motor;
        fillMotor(motor, curve);
        motor.setCode(code);
        motor.setDelays(delays);
        motor.setComments(comments);
        CEngineDatabase collection;
        // A motor that can be written comes first, so the test also shows that one refused motor
        // stops the whole file.
        collection.addEngineCopy(*writableMotor());
        collection.addEngineCopy(motor);
        collection.setFileName(fileWith("previous content", "out.eng"));
        QVERIFY(!collection.save());
        QCOMPARE(collection.lastError(),
                 QStringLiteral("The engine %1 cannot be written to a RASP file: %2").arg(code, reason));
        // The file already there keeps its bytes, although the first motor of the collection was
        // fit to write.
        QCOMPARE(dbtest::readBytes(collection.fileName()), QByteArray("previous content"));
    }

    void brokenMotorsAreReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("report");
        const QByteArray good = "TW-A4R 18 70 3 0.003 0.016 TLW\n0.1 4\n0.7 0\n";
        QTest::newRow("curve without its closing zero at the end")
            << good + "TW-B5R 18 70 2 0.006 0.02 TLW\n0.2 5\n0.9 1\n"
            << "Error reading the engine database.\nThe file format is incorrect.\nCheck the following entry:\n"
               "Line 6 \"0.9 1\"\nLast engine code: TW-B5R, Last manufacturer: TLW\nData field index: 7 (Engine thrust "
               "curve)\nThe file ends inside the engine.\n";
        // The reader is still in the curve of TW-B5R when it meets the next header, so the report
        // names TW-B5R as the last code while quoting the line of TW-C6R.
        QTest::newRow("curve running into the next motor")
            << good + "TW-B5R 18 70 2 0.006 0.02 TLW\n0.2 5\n0.9 1\nTW-C6R 18 70 5 0.01 0.024 TLW\n0.1 9\n1.8 0\n"
            << "Error reading the engine database.\nThe file format is incorrect.\nCheck the following entry:\n"
               "Line 7 \"TW-C6R 18 70 5 0.01 0.024 TLW\"\nLast engine code: TW-B5R, Last manufacturer: TLW\nData field index: 7 "
               "(Engine thrust curve)\nEngine Database Data Error: Expected float, found TW-C6R\n";
        QTest::newRow("word in a number field")
            << "; first\nTW-A4R 18 seventy 3 0.003 0.016 TLW\n0.1 4\n0.7 0\n" + good
            << "Error reading the engine database.\nThe file format is incorrect.\nCheck the following entry:\n"
               "Line 2 \"TW-A4R 18 seventy 3 0.003 0.016 TLW\"\nLast engine code: TW-A4R, Last manufacturer: \nData field "
               "index: 2 (Engine length)\nEngine Database Data Error: Expected float, found seventy\n";
        // The index names the field that is missing, the delays, not the length that was read
        // last.
        QTest::newRow("header cut short") << good + "TW-B5R 18 70"
                                          << "Error reading the engine database.\nThe file format is incorrect.\n"
                                             "Check the following entry:\nLine 4 \"TW-B5R 18 70\"\nLast engine code: "
                                             "TW-B5R, Last manufacturer: \nData field index: 3 (Engine delays)\nThe file "
                                             "ends inside the engine.\n";
        // A message quotes at most 60 characters of the file, its unprintable ones as "?".
        const QByteArray word(70, 'w');
        // The quoted line and the quoted word are cut separately. The line keeps its first 60
        // characters, "TW-B5R 18 " and 50 of the "w", while the word alone keeps 60 of them; each
        // then gets "...".
        const QString line = QStringLiteral("TW-B5R 18 ") + QString(word) + QStringLiteral(" 2 0.006 0.02 TLW");
        QTest::newRow("long field quoted in part")
            << good + "TW-B5R 18 " + word + " 2 0.006 0.02 TLW\n0.2 5\n0.9 0\n"
            << "Error reading the engine database.\nThe file format is incorrect.\nCheck the following entry:\n"
               "Line 4 \"" + line.left(60) + "...\"\nLast engine code: TW-B5R, Last manufacturer: \nData field "
               "index: 2 (Engine length)\nEngine Database Data Error: Expected float, found "
                   + QString(60, 'w') + "...\n";
        // The blank after \x7f also ends the escape in the source; a hex digit right behind it
        // would become part of the character.
        QTest::newRow("unprintable character quoted as ?")
            << "TW-A4R 18 7\x7f 3 0.003 0.016 TLW\n0.1 4\n0.7 0\n" + good
            << "Error reading the engine database.\nThe file format is incorrect.\nCheck the following entry:\n"
               "Line 1 \"TW-A4R 18 7? 3 0.003 0.016 TLW\"\nLast engine code: TW-A4R, Last manufacturer: \nData field "
               "index: 2 (Engine length)\nEngine Database Data Error: Expected float, found 7?\n";
        QTest::newRow("time before ignition")
            << good + "TW-B5R 18 70 2 0.006 0.02 TLW\n-0.1 5\n0.5 10\n1.0 0\n"
            << "Error reading the engine database.\nThe file format is incorrect.\nCheck the following entry:\n"
               "Line 5 \"-0.1 5\"\nLast engine code: TW-B5R, Last manufacturer: TLW\nData field index: 7 (Engine thrust "
               "curve)\nThe time -0.1 s of a thrust curve point is negative.\n";
        // Only a step back in time is an error; two points of the same time are accepted, as a
        // test below shows.
        QTest::newRow("time running backwards")
            << good + "TW-B5R 18 70 2 0.006 0.02 TLW\n0.5 10\n0.3 8\n1.0 0\n" + good
            << "Error reading the engine database.\nThe file format is incorrect.\nCheck the following entry:\n"
               "Line 6 \"0.3 8\"\nLast engine code: TW-B5R, Last manufacturer: TLW\nData field index: 7 (Engine thrust "
               "curve)\nThe time 0.3 s of a thrust curve point is earlier than 0.5 s, the time of the point before "
               "it.\n";
        // The ";" and 1024 letters make 1025 characters. This report names the line but quotes
        // nothing of it and gives no field.
        QTest::newRow("line too long") << good + ";" + QByteArray(1024, 'c') + "\n" + good
                                       << "Error reading the engine database.\nLine 4 is longer than 1024 "
                                          "characters.\n";
    }
    void brokenMotorsAreReported()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, report);
        CEngineDatabase collection;
        // The collection holds a motor beforehand, so the checks after the failed load can tell
        // whether it was left alone.
        collection.addEngineCopy(*writableMotor());
        collection.setFileName(fileWith(content));
        QVERIFY(!collection.load(true));
        QCOMPARE(collection.lastError(), report);
        // A file with a broken motor gives no motor, not even those before it.
        QCOMPARE(collection.engineCount(), 1);
        QCOMPARE(collection.engines().at(0)->code(), writableMotor()->code());
    }

    // Two points of one time (a step of the thrust) are kept as they are.
    void aCurveMayStepAtOneTime()
    {
        CEngineDatabase collection;
        collection.setFileName(fileWith("TW-A4R 18 70 3 0.003 0.016 TLW\n0.1 4\n0.1 2\n0.7 0\n"));
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        const CEngine &motor = *collection.engines().at(0);
        // The origin, both points at 0.1 s and the closing point.
        QCOMPARE(motor.points().size(), 4);
        // Index 2 is the second point at 0.1 s. Points of equal time keep the order of the file,
        // which decides that the thrust steps down from 4 N to 2 N and not up.
        QCOMPARE(motor.pointAt(2)->time(), 0.1);
        QCOMPARE(motor.pointAt(2)->thrust(), 2.0);
        // Origin to the step, then the 2 N stretch to burnout: 0.5 * 0.1 * 4 + 0.5 * 0.6 * 2.
        QVERIFY_ABSOLUTE(motor.totalImpulseIn(), 0.2 + 0.6, 1e-12);
    }

    // A file with bytes no text file holds is refused whole, and the message quotes none of them.
    void aFileOfNoTextIsRefusedWhole()
    {
        const QByteArray good = "TW-A4R 18 70 3 0.003 0.016 TLW\n0.1 4\n0.7 0\n";
        CEngineDatabase collection;
        collection.addEngineCopy(*writableMotor());
        // The length is given because the text holds a zero byte. Without it the array would end
        // there, and the bytes that make the file no text would never reach the disk.
        collection.setFileName(fileWith(good + QByteArray("QXZV\x00\x01\xff\n", 8)));
        QVERIFY(!collection.load(true));
        QCOMPARE(collection.lastError(),
                 QStringLiteral("Error reading the engine database.\nThe file is not a text file, so it holds no "
                                "engine data.\n"));
        // The good motor at the start of the file is not taken; the one counted was there before
        // the load.
        QCOMPARE(collection.engineCount(), 1);
    }

    void textIsUtf8OrLatin1_data()
    {
        QTest::addColumn<QByteArray>("maker");
        // The same name in two encodings: "ü" is the two bytes C3 BC in UTF-8 and the single byte
        // FC in Latin-1. FC cannot occur in UTF-8, so the second text can be told from the first.
        QTest::newRow("UTF-8") << QByteArray("M\xc3\xbcller");
        QTest::newRow("Latin-1") << QByteArray("M\xfcller");
    }
    void textIsUtf8OrLatin1()
    {
        QFETCH(QByteArray, maker);
        CEngineDatabase collection;
        collection.setFileName(fileWith("TW-A4R 18 70 3 0.003 0.016 " + maker + "\n0.1 4\n0.7 0\n"));
        QVERIFY(collection.load(false));
        QCOMPARE(collection.engines().at(0)->manufacturer(), QStringLiteral("Müller"));
        // Saves over the file just read. Both rows must then hold the UTF-8 bytes, so a Latin-1
        // file changes its encoding when saved.
        QVERIFY(collection.save());
        QVERIFY(dbtest::readBytes(collection.fileName()).contains("M\xc3\xbcller"));
    }
};

// The moc output is included after the class because a class with Q_OBJECT declared in a .cpp file
// has no header through which its generated code could see it.
ORVEX_TEST(TestRaspFormat)
#include "tst_RaspFormat.moc"
