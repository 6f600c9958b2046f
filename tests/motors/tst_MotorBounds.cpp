/*
 * Checks that the motor reader refuses numbers that are not finite, are negative or are too large,
 * in three file formats. One builder for each format writes the same small motor from a map of
 * replaced values and tells on which line each value stands. The first test loads the motor with
 * nothing replaced; the second crosses the formats with a table of bad values, writes each file,
 * and looks in the load error for the problem, the motor's code and the line. The builders' line
 * numbers have to follow their text, so a line added to one shifts the entries below it.
 */
#include "DatabaseTestSupport.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>

namespace {

using Values = QMap<QString, QString>;

// The invented motor OX-D6 with the values a row replaces, in each motor file format, and the line of
// each value. Keys: time (of the last point), thrust (of the third), diameter, length, propellant,
// initial, delays; the XML format also throat, mass and cg (of the first point).
struct MotorFile
{
    QByteArray bytes;
    // Line numbers count from 1. A key that is absent means that the format does not hold the
    // value, and the table then makes no row for it.
    QMap<QString, int> lines;
};

MotorFile raspFile(const Values &v)
{
    MotorFile file;
    file.bytes = "; invented test motor\n"
                 + QStringLiteral("OX-D6 %1 %2 %3 %4 %5 OX\n")
                       .arg(v.value("diameter", "24"), v.value("length", "70"), v.value("delays", "3-5"),
                            v.value("propellant", "0.0125"), v.value("initial", "0.0435"))
                       .toLatin1()
                 + "0.1 8\n" + QStringLiteral("0.5 %1\n").arg(v.value("thrust", "6")).toLatin1() + "1.0 4\n"
                 + QStringLiteral("%1 0\n").arg(v.value("time", "1.6")).toLatin1();
    file.lines = {{"diameter", 2}, {"length", 2}, {"delays", 2}, {"propellant", 2}, {"initial", 2}, {"thrust", 4},
                  {"time", 6}};
    return file;
}

// The tag is right-aligned in two places and the label padded on the right to 14, so tag 7 gives "
// 7  Diameter", six spaces of padding, one space and the value.
QByteArray alt4Line(int tag, const char *label, const QString &value)
{
    return QStringLiteral("%1  %2 %3\r\n").arg(tag, 2).arg(QLatin1String(label), -14).arg(value).toLatin1();
}

// Lengths are in inches: 0.944882 is 24 mm and 2.75 is 69.85 mm. The format has no delays here, so
// that key is missing from the lines.
MotorFile alt4File(const Values &v)
{
    MotorFile file;
    file.bytes = alt4Line(1, "Engine code", "OX-D6") + alt4Line(3, "Manufacturer", "OX")
        + alt4Line(7, "Diameter", v.value("diameter", "0.944882")) + alt4Line(8, "Length", v.value("length", "2.75"))
        + alt4Line(9, "Mass units", "g") + alt4Line(11, "Propellant", v.value("propellant", "12.5"))
        + alt4Line(12, "Initial mass", v.value("initial", "43.5")) + alt4Line(20, "Data point", "0.1 8")
        + alt4Line(20, "Data point", "0.5 " + v.value("thrust", "6")) + alt4Line(20, "Data point", "1.0 4")
        + alt4Line(20, "Data point", v.value("time", "1.6") + " 0");
    file.lines = {{"diameter", 3}, {"length", 4}, {"propellant", 6}, {"initial", 7}, {"thrust", 9}, {"time", 11}};
    return file;
}

MotorFile xmlFile(const Values &v)
{
    MotorFile file;
    file.bytes = "<engine-database>\n  <engine-list>\n"
        + QStringLiteral("    <engine mfg=\"OX\" code=\"OX-D6\" dia=\"%1\" len=\"%2\" initWt=\"%3\" propWt=\"%4\" "
                         "delays=\"%5\" throatDia=\"%6\">\n")
              .arg(v.value("diameter", "24"), v.value("length", "70"), v.value("initial", "43.5"),
                   v.value("propellant", "12.5"), v.value("delays", "3,5"), v.value("throat", "4"))
              .toUtf8()
        + "      <data>\n"
        + QStringLiteral("        <eng-data t=\"0\" f=\"0\" m=\"%1\" cg=\"%2\"/>\n")
              .arg(v.value("mass", "12.5"), v.value("cg", "35"))
              .toUtf8()
        + "        <eng-data t=\"0.1\" f=\"8\"/>\n"
        + QStringLiteral("        <eng-data t=\"0.5\" f=\"%1\"/>\n").arg(v.value("thrust", "6")).toUtf8()
        + "        <eng-data t=\"1.0\" f=\"4\"/>\n"
        + QStringLiteral("        <eng-data t=\"%1\" f=\"0\"/>\n").arg(v.value("time", "1.6")).toUtf8()
        + "      </data>\n    </engine>\n  </engine-list>\n</engine-database>\n";
    file.lines = {{"diameter", 3}, {"length", 3}, {"initial", 3}, {"propellant", 3}, {"delays", 3}, {"throat", 3},
                  {"mass", 5},     {"cg", 5},     {"thrust", 7},  {"time", 9}};
    return file;
}

struct Format
{
    // Also begins the name of each test row and is what a row's "only" is compared with, so the
    // spellings have to agree.
    const char *name;
    const char *extension;
    MotorFile (*file)(const Values &);
    // The units the format writes lengths and masses in.
    const char *lengthUnit;
    // Messages give the value in the file's own unit but the bound in mm or g: "The length 1e308
    // In. of the engine is more than 10000 mm."
    const char *massUnit;
};

const Format kFormats[] = {
    {"RASP", ".eng", raspFile, "mm", "kg"},
    {"ALT4", ".edx", alt4File, "In.", "g"},
    {"XML", ".oxe", xmlFile, "mm", "g"},
};

} // namespace

// Every number of a motor is finite, not negative and within its bound in every motor file format: a
// motor that breaks one is refused, naming the motor, the line and the value as the file writes it.
class TestMotorBounds : public QObject
{
    Q_OBJECT
private slots:
    // The control for the refusals: with nothing replaced each format loads, so a refusal in the
    // other test comes from the one value put in. The burn time is the time of the last point, 1.6
    // s.
    void theMotorReadsInEveryFormat()
    {
        for (const Format &format : kFormats) {
            const QString path = dbtest::freshDir("bounds") + QStringLiteral("/motor") + format.extension;
            dbtest::writeBytes(path, format.file({}).bytes);
            CEngineDatabase collection(path);
            QVERIFY2(collection.load(false), qPrintable(collection.lastError()));
            QCOMPARE(collection.engineCount(), 1);
            QCOMPARE(collection.engines().at(0)->burnTime(), 1.6);
        }
    }

    void hostileValuesAreRefusedWithMotorAndLine_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // %l and %m stand for the format's length and mass unit.
        QTest::addColumn<QString>("problem");
        const struct
        {
            const char *key;
            const char *text;
            const char *problem;
            // The one format of the row, null for every format that holds the value.
            const char *only = nullptr;
        } rows[] = {
            {"time", "inf", "The time inf s of a thrust curve point is more than 1000 s."},
            // Beyond the range of a double: no number to the XML reader, an infinity to the bound (a
            // RASP line holding it is no curve point).
            {"time", "1e999", "The time 1e999 s of a thrust curve point is more than 1000 s.", "XML"},
            {"time", "1e308", "The time 1e308 s of a thrust curve point is more than 1000 s."},
            {"time", "1001", "The time 1001 s of a thrust curve point is more than 1000 s."},
            {"time", "nan", "The time nan s of a thrust curve point is not a number."},
            {"thrust", "nan", "The thrust nan N of a thrust curve point is not a number."},
            {"thrust", "inf", "The thrust inf N of a thrust curve point is more than 1000000 N."},
            {"thrust", "-5", "The thrust -5 N of a thrust curve point is negative."},
            {"diameter", "nan", "The diameter nan %l of the engine is not a number."},
            {"length", "1e308", "The length 1e308 %l of the engine is more than 10000 mm."},
            {"length", "-70", "The length -70 %l of the engine is negative."},
            {"propellant", "nan", "The propellant mass nan %m of the engine is not a number."},
            {"initial", "-1", "The initial mass -1 %m of the engine is negative."},
            {"initial", "1e9", "The initial mass 1e9 %m of the engine is more than 1000000 g."},
            {"delays", "3-2000", "The ejection delay 2000 s of the engine is more than 1000 s.", "RASP"},
            {"delays", "3,-2", "The ejection delay -2 s of the engine is negative.", "XML"},
            {"throat", "inf", "The nozzle throat diameter inf mm of the engine is more than 10000 mm."},
            {"mass", "nan", "The propellant mass nan g of a curve point is not a number."},
            {"cg", "-35", "The CG -35 mm of a curve point is negative."},
        };
        // Each bad value is tried in every format that holds it. Throat, mass and cg make rows for
        // XML alone, and the delays are tied to one format each because RASP separates them with
        // "-" and XML with ",".
        for (const Format &format : kFormats) {
            const MotorFile plain = format.file({});
            for (const auto &row : rows) {
                const QString key = QLatin1String(row.key);
                if (!plain.lines.contains(key) || (row.only && qstrcmp(row.only, format.name) != 0))
                    continue;
                // The row's name starts with the format's name and a comma, as in "RASP, time
                // inf", from which the test finds the format again.
                QTest::addRow("%s, %s %s", format.name, row.key, row.text)
                    << key << row.text
                    << QString(row.problem).replace("%l", format.lengthUnit).replace("%m", format.massUnit);
            }
        }
    }
    void hostileValuesAreRefusedWithMotorAndLine()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        // Stays null if no format's name fits the row, which the check after the loop catches
        // before the pointer is used.
        const Format *format = nullptr;
        for (const Format &candidate : kFormats) {
            if (QString(QTest::currentDataTag()).startsWith(QLatin1String(candidate.name) + ','))
                format = &candidate;
        }
        QVERIFY(format);
        // Only this value is replaced and the others keep their good defaults, so nothing else can
        // cause the refusal.
        const MotorFile file = format->file({{key, text}});
        const QString path = dbtest::freshDir("bounds") + QStringLiteral("/motor") + format->extension;
        dbtest::writeBytes(path, file.bytes);
        CEngineDatabase collection(path);
        QVERIFY(!collection.load(false));
        // A refused motor must not stay in the collection half read.
        QCOMPARE(collection.engineCount(), 0);
        const QString message = collection.lastError();
        QVERIFY2(message.contains(problem), qPrintable(message));
        QVERIFY2(message.contains("OX-D6"), qPrintable(message));
        const QRegularExpression line(QStringLiteral("\\b[Ll]ine %1\\b").arg(file.lines.value(key)));
        QVERIFY2(message.contains(line), qPrintable(message));
    }
};

ORVEX_TEST(TestMotorBounds)
#include "tst_MotorBounds.moc"
