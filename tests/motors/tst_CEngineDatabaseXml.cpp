/*
 * Saves motor collections to .oxe files, loads them again and checks the bytes, the values and the
 * error texts. Most tests build a CEngineDatabase from copies of sampleMotor(), give it a file
 * name through path(), then call save() or load() and read lastError() when the call returns
 * false. Layout tests compare the written text line by line without indentation, while round-trip
 * tests compare a second collection with the first. The failure tests also look at what must stay
 * untouched: the earlier file, the folder around it and the motors already held in memory.
 */
#include "DatabaseTestSupport.h"
#include "common/NestedXml.h"
#include "MotorTestSupport.h"
#include "common/NumericCheck.h"
#include "common/OutsideTools.h"
#include "motors/CEngineDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

using motortest::fillMotor;

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Gives a complete motor with maker, code, diameter, delays and a five-point curve. Tests rely on
// its default name, "TLW TW-C6R", in error texts and after failed loads, so changing the defaults
// here changes what they must expect.
std::unique_ptr<CEngine> sampleMotor(const QString &code = QStringLiteral("TW-C6R"))
{
    auto motor = std::make_unique<CEngine>();
    // After the curve come propellant mass, initial mass and length, in that order. motorLayout()
    // shows it: its 10, 20 and 70 come out as propWt, initWt and len.
    fillMotor(*motor, {{0, 0}, {0.2, 14}, {0.4, 6}, {1.6, 5}, {1.8, 0}}, 12.3, 24.1, 70);
    motor->setManufacturer("TLW");
    motor->setCode(code);
    motor->setDiameter(18);
    motor->setDelays({3, 5, 7});
    return motor;
}

QByteArray withDeclaration(const char *body)
{
    return QByteArray(kDeclaration) + body;
}

// The lines of a text without their indentation, which the XML writer owns.
QList<QByteArray> unindentedLines(const QByteArray &text)
{
    // A text that ends with a line break yields a last, empty entry. Comparing the lists therefore
    // also checks whether the file ends with a line break.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines) {
        // Only leading spaces go. Spaces inside a line stay, so the two spaces between a tag name
        // and its first attribute are still compared.
        while (line.startsWith(' '))
            line.remove(0, 1);
    }
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the test of the same name, and QFETCH must use the column names and types declared there.
class TestCEngineDatabaseXml : public QObject
{
    Q_OBJECT

    QString path(const QString &name) { return dbtest::freshDir("oxe") + QLatin1Char('/') + name; }

private slots:
    void emptyCollectionFile_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no version") << QString() << withDeclaration("<engine-database>\n"
                                                                    "  <engine-list>\n"
                                                                    "  </engine-list>\n"
                                                                    "</engine-database>\n");
        // The indentation differs from the row above without effect, since both sides pass through
        // unindentedLines(). What differs in substance is the version attribute, which is left out
        // altogether when the version is empty.
        QTest::newRow("version") << "2.1" << withDeclaration("<engine-database  version=\"2.1\">\n"
                                                             "<engine-list>\n"
                                                             "</engine-list>\n"
                                                             "</engine-database>\n");
    }
    void emptyCollectionFile()
    {
        QFETCH(QString, version);
        QFETCH(QByteArray, expected);
        CEngineDatabase collection;
        collection.setVersion(version);
        collection.setFileName(path("empty.oxe"));
        QVERIFY2(collection.save(), qPrintable(collection.lastError()));
        QCOMPARE(unindentedLines(dbtest::readBytes(collection.fileName())), unindentedLines(expected));
    }

    // Start tags gather attributes up to 80 characters a line.
    void motorLayout()
    {
        CEngine motor;
        // The figures are chosen so that the derived values are short. The curve encloses 1 * 10 /
        // 2 + 1 * 10 / 2 = 10 N s over 2 s, which gives Itot 10, avgThrust 5 and burn-time 2, and
        // 10 of 20 units of mass give massFrac 50.
        fillMotor(motor, {{0, 0}, {1, 10}, {2, 0}}, 10, 20, 70);
        motor.setManufacturer("TLW");
        motor.setCode("TW-B8R");
        motor.setDiameter(18);
        motor.setDelays({4});
        motor.setComments("Black powder & clay nozzle");
        CEngineDatabase collection;
        collection.addEngineCopy(motor);
        collection.setFileName(path("one.oxe"));
        QVERIFY2(collection.save(), qPrintable(collection.lastError()));
        // The specific impulse has as many digits as reading it back needs.
        QString isp;
        QVERIFY(motor.elementTextAt(CEngine::Isp, isp));
        // The m column falls with the impulse delivered: at 1 s half of the 10 N s is spent, so 5
        // of the 10 mass units remain. The cg column stays at half the length, 70 / 2 = 35. ISP is
        // a marker replaced below; the replacement is case-sensitive, so the attribute name Isp is
        // not touched.
        const QByteArray expected =
            withDeclaration("<engine-database>\n"
                            "  <engine-list>\n"
                            "    <engine  mfg=\"TLW\" code=\"TW-B8R\" Type=\"unspecified\" dia=\"18.\" len=\"70.\" initWt=\"20.\"\n"
                            "propWt=\"10.\" delays=\"4\" auto-calc-mass=\"1\" auto-calc-cg=\"1\" avgThrust=\"5.\"\n"
                            "peakThrust=\"10.\" throatDia=\"0.\" exitDia=\"0.\" Itot=\"10.\" burn-time=\"2.\"\n"
                            "massFrac=\"50.\" Isp=\"ISP\" tDiv=\"10\" tStep=\"-1.\" tFix=\"1\" FDiv=\"10\"\n"
                            "FStep=\"-1.\" FFix=\"1\" mDiv=\"10\" mStep=\"-1.\" mFix=\"1\" cgDiv=\"10\" cgStep=\"-1.\"\n"
                            "cgFix=\"1\">\n"
                            "      <comments><![CDATA[Black powder & clay nozzle]]></comments>\n"
                            "      <data>\n"
                            "        <eng-data  t=\"0.\" f=\"0.\" m=\"10.\" cg=\"35.\"/>\n"
                            "        <eng-data  t=\"1.\" f=\"10.\" m=\"5.\" cg=\"35.\"/>\n"
                            "        <eng-data  t=\"2.\" f=\"0.\" m=\"0.\" cg=\"35.\"/>\n"
                            "      </data>\n"
                            "    </engine>\n"
                            "  </engine-list>\n"
                            "</engine-database>\n")
                .replace("ISP", isp.toLatin1());
        const QList<QByteArray> lines = unindentedLines(dbtest::readBytes(collection.fileName()));
        const QList<QByteArray> expectedLines = unindentedLines(expected);
        // The sizes must agree before the loop indexes both lists. QCOMPARE leaves the test on
        // failure, so expectedLines.at(i) is never asked for a line beyond its end.
        QCOMPARE(lines.size(), expectedLines.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i), expectedLines.at(i));
    }

    void motorWithoutCurveOrComments()
    {
        // No maker, comments or curve are set. Empty texts must leave out their element or
        // attribute, but the data element is written even with no points in it.
        CEngine motor;
        motor.setCode("X1");
        CEngineDatabase collection;
        collection.addEngineCopy(motor);
        collection.setFileName(path("bare.oxe"));
        QVERIFY(collection.save());
        const QByteArray text = dbtest::readBytes(collection.fileName());
        QVERIFY(!text.contains("<comments>"));
        QVERIFY(!text.contains("mfg="));
        // Joining the stripped lines again lets one search span the line break between the two
        // tags, whatever their indentation.
        QVERIFY(unindentedLines(text).join('\n').contains("<data>\n</data>\n"));
    }

    // Each row holds text that XML would change or misread if it were written as it stands, apart
    // from the first, which is the ordinary case.
    void writtenFilesReadBackEqual_data()
    {
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QString>("code");
        QTest::newRow("plain") << "Standard motor" << "Tarnby" << "TW-C6R";
        QTest::newRow("two comment lines") << "first line\nsecond line" << "TLW" << "TW-C6R";
        QTest::newRow("markup in comments") << "5 < 6 & \"quoted\" > 4 \\ path" << "TLW" << "TW-C6R";
        // The characters ]]> end a CDATA section wherever they occur, so comments that contain
        // them cannot go into a single section unchanged.
        QTest::newRow("end of a CDATA section in comments") << "a]]>b ]]> & c" << "TLW" << "TW-C6R";
        QTest::newRow("markup in attributes") << "" << "Smith & \"Sons\" <1>" << "A&B";
        // An XML parser turns a literal tab or line break inside an attribute value into a space.
        // The value survives only when these are written as character references.
        QTest::newRow("tab and line break in an attribute") << "" << "Tallow\tmere\nWorks" << "TW-C6R";
        QTest::newRow("not ASCII") << "Schub in Newton, Länge in mm — ½" << "Müller" << "Ø24";
        // XML parsers reduce a carriage return plus line feed to a line feed, also inside CDATA,
        // where character references are not recognised. The comments must still come back with
        // both characters.
        QTest::newRow("carriage returns") << "line one\r\nline two\r\n" << "TLW" << "TW-C6R";
    }
    void writtenFilesReadBackEqual()
    {
        QFETCH(QString, comments);
        QFETCH(QString, maker);
        QFETCH(QString, code);
        CEngineDatabase collection;
        collection.setVersion("1.0");
        std::unique_ptr<CEngine> motor = sampleMotor(code);
        motor->setComments(comments);
        motor->setManufacturer(maker);
        motor->setTypeValue(CEngine_type::Reloadable);
        // These settings move away from what an untouched motor writes, as in motorLayout(): tDiv
        // 10, cgFix 1 and zero throat and exit diameters. A field lost in writing or reading would
        // fall back to its default and break the comparison. The value 1e-05 also tries a very
        // small number.
        motor->setThroatDiameter(3.175);
        motor->setExitDiameter(1e-05);
        motor->setTimeDivisions(7);
        motor->setCgFixed(false);
        // Index 2 is the third point of the sampleMotor() curve, at 0.4 s. The mass has nine
        // significant digits, so a writer that rounds to fewer is noticed.
        motor->setPointMass(2, 9.87654321);
        collection.addEngineCopy(*motor);
        // A motor with nothing set must also survive, and it stands between two full ones so that
        // a loss or a shift of its neighbours shows in the count and the comparison.
        collection.addEngineCopy(CEngine());
        collection.addEngineCopy(*sampleMotor("TW-D12R"));
        collection.setFileName(path("motors.oxe"));
        QVERIFY2(collection.save(), qPrintable(collection.lastError()));

        CEngineDatabase read;
        read.setFileName(collection.fileName());
        QVERIFY2(read.load(false), qPrintable(read.lastError()));
        QCOMPARE(read.engineCount(), 3);
        QCOMPARE(read.engines().at(0)->comments(), comments);
        QCOMPARE(read.engines().at(0)->manufacturer(), maker);
        // The empty mass is no value of the file: reading derives it from the masses.
        for (CEngine *written : collection.engines())
            written->setEmptyMass(written->initialMassIn() - written->propellantMassIn());
        QVERIFY(read.equals(collection));

        // A writer and a reader that share the same mistake would still agree with each other, so
        // a separate XML parser judges the file as well. Its complaint must be empty.
        REQUIRE_TOOL(xmllint, "xmllint");
        const QString complaint = orvextest::xmllintComplaint(xmllint, collection.fileName());
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    }

    // XML 1.0 has no way to write the control character 7, not even as a character reference.
    // save() must therefore fail, name the motor by maker and code, and leave the bytes already in
    // the file as they were.
    void savingRefusesTextsXmlCannotHold()
    {
        const QString file = path("motors.oxe");
        dbtest::writeBytes(file, "previous");
        CEngineDatabase collection;
        std::unique_ptr<CEngine> motor = sampleMotor();
        motor->setComments(QStringLiteral("bell\x07"));
        collection.addEngineCopy(*motor);
        collection.setFileName(file);
        QVERIFY(!collection.save());
        QVERIFY2(collection.lastError().contains("TLW TW-C6R"), qPrintable(collection.lastError()));
        QCOMPARE(dbtest::readBytes(file), QByteArray("previous"));
    }

    // The rows combine two ways of making the write fail with both formats that can be saved, .oxe
    // and .eng.
    void failedWriteKeepsNothingHalfWritten_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("nameIsAFolder");
        QTest::newRow("collection in a missing folder") << "missing-folder/motors.oxe" << false;
        QTest::newRow("RASP file in a missing folder") << "missing-folder/motors.eng" << false;
        QTest::newRow("collection named as a folder") << "motors.oxe" << true;
        QTest::newRow("RASP file named as a folder") << "motors.eng" << true;
    }
    void failedWriteKeepsNothingHalfWritten()
    {
        // Neither the file nor a temporary file of the write is left behind.
        QFETCH(QString, fileName);
        QFETCH(bool, nameIsAFolder);
        const QString file = path(fileName);
        const QString folder = QFileInfo(file).absolutePath();
        // A folder that bears the name of the file blocks the write while the parent folder
        // exists. In the other rows the parent is missing, and nothing here creates it.
        if (nameIsAFolder)
            QVERIFY(QDir().mkpath(file));
        // The listing has to be taken after mkpath(), since the blocking folder itself belongs to
        // the expected entries.
        const QStringList before = dbtest::folderEntries(folder);
        CEngineDatabase collection;
        collection.addEngineCopy(*sampleMotor());
        collection.setFileName(file);
        QVERIFY(!collection.save());
        // The prefix shows that the write itself failed, rather than an earlier check of the motor
        // or of the extension.
        QVERIFY2(collection.lastError().startsWith("Unable to write engine data file:\n"),
                 qPrintable(collection.lastError()));
        QCOMPARE(QFileInfo(file).isFile(), false);
        QCOMPARE(dbtest::folderEntries(folder), before);
        // The parent folder exists afterwards only where mkpath() made it, so save() may not
        // create a missing folder on its own.
        QCOMPARE(QDir(folder).exists(), nameIsAFolder);
        // The blocking folder must be empty as well, since a temporary file could have been left
        // inside it and not beside it.
        if (nameIsAFolder)
            QCOMPARE(dbtest::folderEntries(file), QStringList());
    }

    void unknownExtensionIsNotSaved()
    {
        CEngineDatabase collection;
        collection.addEngineCopy(*sampleMotor());
        collection.setFileName(path("motors.txt"));
        QVERIFY(!collection.save());
        QVERIFY(!collection.lastError().isEmpty());
        QVERIFY(!QFile::exists(collection.fileName()));
        // The .edx extension is refused for saving although the filter tests load such a file
        // through loadFolder(). That format is read but not written.
        collection.setFileName(path("motors.edx"));
        QVERIFY(!collection.save());
    }

    // The expected messages are beginnings, not whole texts. Parse failures and curves with
    // impossible times carry different headings, because the latter files are well-formed XML and
    // fail only when the motor's points are checked.
    void brokenFilesLeaveTheCollectionAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("foreign root")
            << QByteArray("<engine-list><engine code=\"TW-A8R\"/></engine-list>")
            << "Failed to parse the XML content:\nError: 1016 No initial parse state for element \"engine-list\".\n";
        // A good motor comes before the unknown element. It must not reach the collection, since a
        // file is taken as a whole or not at all.
        QTest::newRow("unknown motor element")
            << QByteArray("<engine-database><engine-list><engine code=\"TW-A8R\"/><motor/></engine-list>"
                          "</engine-database>")
            << "Failed to parse the XML content:\nError: 1016 Unknown element \"motor\". Parse state element "
               "\"engine-list\".\n";
        QTest::newRow("unknown point element")
            << QByteArray("<engine-database><engine-list><engine code=\"TW-A8R\"><data><point/></data></engine>"
                          "</engine-list></engine-database>")
            << "Failed to parse the XML content:\nError: 1016 Unknown element \"point\". Parse state element "
               "\"data\".\n";
        // The nesting uses an element that a motor may hold, so it is the depth that fails and not
        // the name. The reader has to stop at its limit of 4000 levels and report it.
        QTest::newRow("nested too deep")
            << orvextest::nestedXml("<engine-database><engine-list><engine code=\"TW-A8R\">", "<comments>",
                                    "</comments>", orvextest::kStackBreakingDepth,
                                    "</engine></engine-list></engine-database>")
            << "Failed to parse the XML content:\nError: 1015 Elements are nested deeper than 4000 levels.\n";
        // The version 9 is read before the text breaks off, yet the collection must keep its own
        // version 1. The row gives only the heading, leaving the parser's further wording open.
        QTest::newRow("cut off") << QByteArray("<engine-database version=\"9\"><engine-list><engine code=\"TW-A8R\">")
                                 << "Failed to parse the XML content:\n";
        // Points are counted from 1 in the message: the times are 0, 0.5 and 0.3, so point 3 is
        // the one that runs back behind 0.5 s.
        QTest::newRow("curve running backwards")
            << QByteArray("<engine-database version=\"9\"><engine-list>"
                          "<engine code=\"TW-A8R\" mfg=\"Tallowmere\"><data>"
                          "<eng-data t=\"0\" f=\"0\"/><eng-data t=\"0.5\" f=\"10\"/><eng-data t=\"0.3\" f=\"8\"/>"
                          "<eng-data t=\"1\" f=\"0\"/></data></engine></engine-list></engine-database>")
            << "Error reading the engine database.\nThe engine Tallowmere TW-A8R, curve point 3 (\"eng-data\" 3):\n"
               "The time 0.3 s of a thrust curve point is earlier than 0.5 s, the time of the point before it.\n";
        QTest::newRow("curve before ignition")
            << QByteArray("<engine-database><engine-list><engine code=\"TW-A8R\" mfg=\"Tallowmere\"><data>"
                          "<eng-data t=\"-0.1\" f=\"5\"/><eng-data t=\"1\" f=\"0\"/></data></engine></engine-list>"
                          "</engine-database>")
            << "Error reading the engine database.\nThe engine Tallowmere TW-A8R, curve point 1 (\"eng-data\" 1):\n"
               "The time -0.1 s of a thrust curve point is negative.\n";
    }
    // The collection holds one motor and version 1 before the load. Because load(false) would
    // replace both on success, finding them unchanged shows that nothing is discarded before the
    // whole file has been accepted.
    void brokenFilesLeaveTheCollectionAsItWas()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString file = path("broken.oxe");
        dbtest::writeBytes(file, content);
        CEngineDatabase collection;
        collection.setVersion("1");
        collection.addEngineCopy(*sampleMotor());
        collection.setFileName(file);
        QVERIFY(!collection.load(false));
        QVERIFY2(collection.lastError().startsWith(message), qPrintable(collection.lastError()));
        QCOMPARE(collection.engineCount(), 1);
        QCOMPARE(collection.engines().at(0)->code(), QStringLiteral("TW-C6R"));
        QCOMPARE(collection.version(), QStringLiteral("1"));
    }

    // The figures a file states are not taken: a motor's derived values are its curve's and masses'.
    void statedFiguresGiveWayToTheCurve()
    {
        const QString file = path("stated.oxe");
        // The masses, the size and the curve are taken from the file as inputs. The impulse,
        // thrusts, burn time, specific impulse and mass fraction are deliberately wrong, so a
        // value copied from the file cannot pass for a computed one.
        dbtest::writeBytes(file, "<engine-database><engine-list>\n"
                                 "<engine mfg=\"Tallowmere\" code=\"TW-A8R\" dia=\"18\" len=\"70\" initWt=\"5\" "
                                 "propWt=\"2\" Itot=\"7.77\" avgThrust=\"9.999\" peakThrust=\"99\" burn-time=\"9\" "
                                 "Isp=\"500\" massFrac=\"99\"><data>\n"
                                 "<eng-data t=\"0\" f=\"0\"/><eng-data t=\"0.1\" f=\"10\"/>"
                                 "<eng-data t=\"0.5\" f=\"2\"/><eng-data t=\"0.6\" f=\"0\"/>\n"
                                 "</data></engine></engine-list></engine-database>\n");
        CEngineDatabase collection(file);
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        const CEngine &motor = *collection.engines().at(0);
        // Trapezoids: 0.1 s rising to 10 N, 0.4 s from 10 N to 2 N, 0.1 s falling to 0.
        const double impulse = 0.1 * 10 / 2 + 0.4 * (10 + 2) / 2 + 0.1 * 2 / 2;
        // The three areas are 0.5 + 2.4 + 0.1 = 3 N s, against the stated 7.77. Over 0.6 s that is
        // an average of 5 N, against the stated 9.999.
        QVERIFY_ABSOLUTE(motor.totalImpulseIn(), impulse, 1e-12);
        QVERIFY_ABSOLUTE(motor.averageThrustIn(), impulse / 0.6, 1e-12);
        QCOMPARE(motor.peakThrustIn(), 10.0);
        QCOMPARE(motor.burnTime(), 0.6);
        // The propellant mass is held in grams, hence 0.002 kg here: 3 / 0.002 / 9.80665 is about
        // 152.96 s. The mass fraction is a percentage, 2 / 5 * 100 = 40.
        QVERIFY_ABSOLUTE(motor.specificImpulse(), impulse / 0.002 / 9.80665, 1e-9);
        QVERIFY_ABSOLUTE(motor.massFraction(), 2.0 / 5.0 * 100, 1e-12);
        // Initial mass less propellant mass, 5 - 2 = 3. The file has no value for it.
        QCOMPARE(motor.emptyMassIn(), 3.0);
    }

    // A file that fails to parse after many errors is reported with the first ten, each line of them
    // shortened, and the count of the rest.
    void manyParseErrorsAreReportedShort()
    {
        // Each attribute name is over 1000 characters long, and the number in it keeps the names
        // distinct, as XML forbids repeated attributes. Unknown attributes alone do not fail a
        // load, as readingIsLenient() shows, so the file is also cut off after the motor.
        QByteArray attributes;
        for (int i = 0; i < 25; ++i)
            attributes += " x" + QByteArray::number(i) + QByteArray(1000, 'a') + "=\"1\"";
        const QString file = path("many_errors.oxe");
        dbtest::writeBytes(file, "<engine-database><engine-list><engine code=\"TW-A8R\"" + attributes + "/>");
        CEngineDatabase collection(file);
        QVERIFY(!collection.load(false));
        const QString report = collection.lastError();
        QVERIFY2(report.startsWith("Failed to parse the XML content:\nError: 1016 Unknown element x0aaa"), qPrintable(report));
        // 25 unknown attributes and the end of the file inside an element.
        QVERIFY2(report.contains("\nand 16 more\n"), qPrintable(report));
        // There are 25 + 1 = 26 errors, of which ten are written out and 16 counted. Ten
        // unshortened lines would exceed 10000 characters, far above this limit of 2500.
        QVERIFY2(report.size() < 10 * 250, qPrintable(QString::number(report.size())));
    }

    // A file that cannot be opened has its own heading, distinct from the one for content that
    // does not parse.
    void missingFileIsReported()
    {
        CEngineDatabase collection;
        collection.setFileName(path("nowhere.oxe"));
        QVERIFY(!collection.load(false));
        QVERIFY2(collection.lastError().startsWith("Unable to read engine data file:\n"),
                 qPrintable(collection.lastError()));
    }

    // Collects departures that a load must tolerate: unknown attributes, unknown elements inside a
    // motor or a point, values given as child elements instead of attributes, and values that
    // cannot be understood. An unknown element directly in the engine list is still an error, as
    // the broken files show.
    void readingIsLenient()
    {
        const QString file = path("lenient.oxe");
        dbtest::writeBytes(file, "<engine-database version=\"3\">\n"
                                 "  <comments>skipped <b>with children</b></comments>\n"
                                 "  <last-error>kept from the file</last-error>\n"
                                 "  <engine-list>\n"
                                 "    <engine code=\"TW-A8R\" mfg=\"TLW\" colour=\"red\" dia=\"18\" Type=\"rocket\">\n"
                                 "      <len>70</len>\n"
                                 "      <picture><png/></picture>\n"
                                 "      <comments>inner text</comments>\n"
                                 "      <data>\n"
                                 "        <eng-data t=\"soon\" f=\"4.5\" weight=\"1\"/>\n"
                                 "        <eng-data><t>0.5</t><f>0</f><shape/></eng-data>\n"
                                 "      </data>\n"
                                 "    </engine>\n"
                                 "  </engine-list>\n"
                                 "</engine-database>\n");
        CEngineDatabase collection;
        collection.setFileName(file);
        QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
        QCOMPARE(collection.version(), QStringLiteral("3"));
        // After a successful load lastError() can hold text that came from the file. Callers must
        // judge success by the return value of load(), not by whether this text is empty.
        QCOMPARE(collection.lastError(), QStringLiteral("kept from the file"));
        QCOMPARE(collection.engineCount(), 1);
        const CEngine &motor = *collection.engines().at(0);
        QCOMPARE(motor.code(), QStringLiteral("TW-A8R"));
        QCOMPARE(motor.lengthIn(), 70.0);
        // The type "rocket" is not a known one and falls back to Unspecified instead of failing
        // the load.
        QCOMPARE(motor.typeValue(), int32_t(CEngine_type::Unspecified));
        QCOMPARE(motor.comments(), QStringLiteral("inner text"));
        QCOMPARE(motor.points().size(), 2);
        // The time "soon" is no number and reads as 0, while the thrust of the same point is kept.
        // The second point shows that child elements work as well as attributes.
        QCOMPARE(motor.pointAt(0)->time(), 0.0);
        QCOMPARE(motor.pointAt(0)->thrust(), 4.5);
        QCOMPARE(motor.pointAt(1)->time(), 0.5);
    }

    // The argument of load() chooses between appending and replacing. The file holds one motor, so
    // the one already there grows to two with true, and the same file then leaves just its own
    // motor with false.
    void loadingReplacesOrAppends()
    {
        CEngineDatabase source;
        source.addEngineCopy(*sampleMotor("TW-C6R"));
        source.setFileName(path("one.oxe"));
        QVERIFY(source.save());

        CEngineDatabase collection;
        collection.addEngineCopy(*sampleMotor("TW-A8R"));
        collection.setFileName(source.fileName());
        QVERIFY(collection.load(true));
        QCOMPARE(collection.engineCount(), 2);
        QVERIFY(collection.load(false));
        QCOMPARE(collection.engineCount(), 1);
        QCOMPARE(collection.engines().at(0)->code(), QStringLiteral("TW-C6R"));
    }
};

// The moc output has to be included below because the Q_OBJECT class is declared in this source
// file and not in a header.
ORVEX_TEST(TestCEngineDatabaseXml)
#include "tst_CEngineDatabaseXml.moc"
