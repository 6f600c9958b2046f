/*
 * Checks the names of units and the parsers that turn text back into unit numbers. A name function
 * writes the long or short name for an index into the caller's string and also returns it, with an
 * empty text for an index outside its list. The length and mass parsers ignore letter case and
 * accept numbers and extra words, while parseDensityUnit and unitIndexFromName want the exact
 * spelling. One test switches the language while a second thread is running, to show that names
 * already looked up are replaced in both threads and that the length parser follows them.
 */
#include "common/TestMain.h"
#include "foundation/UnitNames.h"

#include <QSemaphore>
#include <QTest>
#include <QTranslator>

#include <thread>

namespace {

// Gives the length units German names while installed.
class LengthNamesInGerman : public QTranslator
{
public:
    // Answers only for the two names of the inch in the context "QObject". A null string means
    // that there is no translation here, so Qt goes on to the source text and the other names stay
    // English.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QObject") != 0)
            return QString();
        if (qstrcmp(sourceText, "Inches") == 0)
            return QStringLiteral("Zoll");
        if (qstrcmp(sourceText, "In.") == 0)
            return QStringLiteral("Zl.");
        return QString();
    }
    // The base class reports itself empty when no translation file is loaded, and
    // installTranslator announces a language change only for a translator that is not empty.
    bool isEmpty() const override { return false; }
};

// Each call has a string of its own, so both threads can use this helper without sharing anything.
QString inchesName()
{
    QString text;
    return lengthUnitName(text, 0, true);
}

struct NameFunction
{
    const char *name;
    UnitNameFunction function;
    int count; // units the list names
};

// names_data refers to these rows by position, 0 for length up to 11 for svg length. A new row
// belongs at the end, or the numbers there have to be changed too.
const NameFunction kNameFunctions[] = {
    {"length", lengthUnitName, 8},
    {"acceleration", accelerationUnitName, 8},
    {"mass", massUnitName, 4},
    {"velocity", velocityUnitName, 5},
    {"angle", angleUnitName, 2},
    {"temperature", temperatureUnitName, 3},
    {"force", forceUnitName, 2},
    {"pressure", pressureUnitName, 5},
    {"density", densityUnitName, 3},
    {"linear density", linearDensityUnitName, 3},
    {"surface density", surfaceDensityUnitName, 2},
    {"svg length", svgLengthUnitName, 11},
};

} // namespace

class TestUnitNames : public QObject
{
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("longName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inches") << 0 << 0 << true << "Inches";
        QTest::newRow("In.") << 0 << 0 << false << "In.";
        QTest::newRow("Gees") << 0 << 7 << true << "Gees";
        // An index past the end or below zero gives an empty text, not the name of some other
        // unit.
        QTest::newRow("length 9") << 0 << 9 << true << "";
        QTest::newRow("length -1") << 0 << -1 << false << "";
        QTest::newRow("Ft./s/s") << 1 << 2 << false << "Ft./s/s";
        QTest::newRow("Millimeters/sec/sec") << 1 << 1 << true << "Millimeters/sec/sec";
        // For gravity the long and short names differ in more than length: "Gees" against "gee".
        QTest::newRow("acceleration Gees") << 1 << 7 << true << "Gees";
        QTest::newRow("acceleration gee") << 1 << 7 << false << "gee";
        QTest::newRow("acceleration 8") << 1 << 8 << false << "";
        QTest::newRow("Lb.") << 2 << 1 << false << "Lb.";
        QTest::newRow("Mach") << 3 << 4 << false << "Mach";
        QTest::newRow("Kilometers / Hour") << 3 << 3 << true << "Kilometers / Hour";
        QTest::newRow("Rad.") << 4 << 1 << false << "Rad.";
        QTest::newRow("Degrees Centigrade") << 5 << 1 << true << "Degrees Centigrade";
        QTest::newRow("Lbf.") << 6 << 1 << false << "Lbf.";
        QTest::newRow("In. Hg") << 7 << 4 << false << "In. Hg";
        QTest::newRow("MB") << 7 << 1 << false << "MB";
        QTest::newRow("kg/m3") << 8 << 1 << false << "kg/m3";
        QTest::newRow("cenimeter kept") << 9 << 1 << true << "Grams per cenimeter";
        QTest::newRow("oz/in2") << 10 << 1 << false << "oz/in2";
        QTest::newRow("Font x size") << 11 << 4 << true << "Font x size";
        QTest::newRow("Pic.") << 11 << 10 << false << "Pic.";
    }
    void names()
    {
        QFETCH(int, function);
        QFETCH(int, index);
        QFETCH(bool, longName);
        QFETCH(QString, expected);
        // The old content must be gone afterwards, also when the index is unknown and the result
        // is empty.
        QString text = "stale";
        QCOMPARE(kNameFunctions[function].function(text, index, longName), expected);
        // The name has to arrive both ways, as the return value above and in the string passed in.
        QCOMPARE(text, expected);
    }

    void listLengths()
    {
        // Together the two checks fix the exact length of each list: all indexes below count have
        // a long and a short name, and count itself has none.
        for (const NameFunction &f : kNameFunctions) {
            QString text;
            for (int i = 0; i < f.count; ++i) {
                QVERIFY2(!f.function(text, i, true).isEmpty() && !f.function(text, i, false).isEmpty(), f.name);
            }
            QVERIFY2(f.function(text, f.count, true).isEmpty(), f.name);
        }
    }

    void momentOfInertiaNames()
    {
        QString text;
        // Mass and length units are numbered separately, yet 3 means kilograms in one and meters
        // in the other, and 0 means ounces and inches.
        QCOMPARE(momentOfInertiaUnitName(text, 3, 3, false), QString("kg-m^2"));
        QCOMPARE(momentOfInertiaUnitName(text, 0, 0, true), QString("Ounces-Inches^2"));
    }

    // Names are kept once translated; a translator installed or removed later still changes them,
    // in the main thread and in a thread that looked them up before.
    void aLanguageChangeGivesTheNewNames()
    {
        // The two semaphores make the threads take turns: the worker looks up a name only after
        // lookUp is released, and the main thread goes on only after lookedUp. The list of names
        // is thus never touched by both at once and needs no mutex.
        QSemaphore lookUp;
        QSemaphore lookedUp;
        QStringList workerNames;
        // One thread lives through the whole test, because a new one for each lookup would hold no
        // earlier names that could be out of date.
        std::thread worker([&] {
            // Three lookups, matching the three inWorker calls below: before the translator is
            // installed, while it is active and after it is removed. With fewer calls the join
            // would wait forever; with more, the main thread would.
            for (int i = 0; i < 3; ++i) {
                lookUp.acquire();
                workerNames << inchesName();
                lookedUp.release();
            }
        });
        auto inWorker = [&] {
            lookUp.release();
            lookedUp.acquire();
            return workerNames.last();
        };
        // Both threads look the name up once before the change, so there is already a kept English
        // name that has to be replaced.
        QCOMPARE(inchesName(), QString("Inches"));
        QCOMPARE(inWorker(), QString("Inches"));
        QCOMPARE(::parseLengthUnit("Zoll"), -1);

        LengthNamesInGerman german;
        QCoreApplication::installTranslator(&german);
        // The results are only collected while the translator is active and compared after its
        // removal, since a failing QCOMPARE returns at once and would skip the steps in between.
        const QString translated = inchesName();
        QString shortName;
        lengthUnitName(shortName, 0, false);
        // Lower case on purpose: the parser has to find the translated short name "Zl." and still
        // ignore case.
        const int parsed = ::parseLengthUnit("zl.");
        const QString translatedInWorker = inWorker();
        QCoreApplication::removeTranslator(&german);

        QCOMPARE(translated, QString("Zoll"));
        QCOMPARE(shortName, QString("Zl."));
        QCOMPARE(parsed, 0);
        QCOMPARE(translatedInWorker, QString("Zoll"));
        // Removal must take effect as well: English comes back in both threads, and the parser no
        // longer knows the German word.
        QCOMPARE(inchesName(), QString("Inches"));
        QCOMPARE(inWorker(), QString("Inches"));
        QCOMPARE(::parseLengthUnit("Zoll"), -1);
        worker.join();
    }

    // Case is ignored and -1 means that the text is no length unit. Besides numbers and names,
    // short words such as "km" are understood.
    void parseLengthUnit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("unit");
        QTest::newRow("number") << QByteArray("3") << 3;
        QTest::newRow("number 0") << QByteArray("0") << 0;
        // Index 7 has a name in the length list, "Gees", but it is no length. The parser takes
        // only numbers from 0 to 6 and refuses the word too.
        QTest::newRow("number outside") << QByteArray("7") << -1;
        QTest::newRow("negative number") << QByteArray("-1") << -1;
        QTest::newRow("long name in capitals") << QByteArray("INCHES") << 0;
        QTest::newRow("short name") << QByteArray("Ft.") << 2;
        QTest::newRow("short name ignoring case") << QByteArray("IN.") << 0;
        QTest::newRow("word ft") << QByteArray("Ft") << 2;
        QTest::newRow("km") << QByteArray("km") << 5;
        QTest::newRow("M") << QByteArray("M") << 3;
        QTest::newRow("centimeters") << QByteArray("centimeters") << 6;
        // The name of a unit system picks one unit of it: "metric" gives millimeters, "sae" and
        // "us" give inches. For masses "metric" gives grams and "sae" ounces.
        QTest::newRow("metric") << QByteArray("Metric") << 1;
        QTest::newRow("sae") << QByteArray("SAE") << 0;
        QTest::newRow("us") << QByteArray("us") << 0;
        QTest::newRow("gees are no length") << QByteArray("Gees") << -1;
        QTest::newRow("yards") << QByteArray("yards") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("UTF-8 text") << QByteArray("m\xc3\xa8tres") << -1;
    }
    void parseLengthUnit()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, unit);
        QCOMPARE(::parseLengthUnit(text), unit);
    }

    void parseMassUnit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("unit");
        QTest::newRow("lbs.") << QByteArray("lbs.") << 1;
        QTest::newRow("#") << QByteArray("#") << 1;
        QTest::newRow("number") << QByteArray("2") << 2;
        // Masses have the units 0 to 3, so 4 is the first number refused.
        QTest::newRow("number outside") << QByteArray("4") << -1;
        // This spelling is accepted next to the regular "KILOGRAMS" below; both give unit 3.
        QTest::newRow("kiligrams kept") << QByteArray("kiligrams") << 3;
        QTest::newRow("long name in capitals") << QByteArray("KILOGRAMS") << 3;
        QTest::newRow("short name") << QByteArray("Lb.") << 1;
        QTest::newRow("oz") << QByteArray("OZ") << 0;
        QTest::newRow("ounces") << QByteArray("ounces") << 0;
        QTest::newRow("metric") << QByteArray("metric") << 2;
        QTest::newRow("sae") << QByteArray("sae") << 0;
        QTest::newRow("stone") << QByteArray("stone") << -1;
    }
    void parseMassUnit()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, unit);
        QCOMPARE(::parseMassUnit(text), unit);
    }

    // The text decides two results: the kind, 0 for density by volume, 1 by area and 2 by length,
    // and the unit counted within that kind. "oz/in2" is therefore kind 1, unit 1.
    void parseDensityUnit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("unit");
        QTest::newRow("lb/ft3") << "lb/ft3" << true << 0 << 0;
        QTest::newRow("Pounds per cubic foot") << "Pounds per cubic foot" << true << 0 << 0;
        QTest::newRow("Kilograms per cubic meter") << "Kilograms per cubic meter" << true << 0 << 1;
        QTest::newRow("g/cm3") << "g/cm3" << true << 0 << 2;
        QTest::newRow("Grams per square centimeter") << "Grams per square centimeter" << true << 1 << 0;
        QTest::newRow("oz/in2") << "oz/in2" << true << 1 << 1;
        QTest::newRow("g/mm") << "g/mm" << true << 2 << 0;
        QTest::newRow("g/cm") << "g/cm" << true << 2 << 1;
        // The parser knows this spelling and not "Grams per centimeter". It is also the long name
        // that the linear density list gives for unit 1, so the two have to stay in step.
        QTest::newRow("Grams per cenimeter") << "Grams per cenimeter" << true << 2 << 1;
        QTest::newRow("Ounces per inch") << "Ounces per inch" << true << 2 << 2;
        // Unlike the length and mass parsers, this one respects case. On failure it still sets
        // both results, the kind to 24 and the unit to -1.
        QTest::newRow("case counts") << "G/CM" << false << 24 << -1;
        QTest::newRow("spelled right is unknown") << "Grams per centimeter" << false << 24 << -1;
        QTest::newRow("empty") << "" << false << 24 << -1;
    }
    void parseDensityUnit()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        QFETCH(int, kind);
        QFETCH(int, unit);
        // 99 is neither a valid result nor a failure value, so a result that the parser leaves
        // unset would show up.
        int gotKind = 99;
        int gotUnit = 99;
        QCOMPARE(::parseDensityUnit(text, gotKind, gotUnit), known);
        QCOMPARE(gotKind, kind);
        QCOMPARE(gotUnit, unit);
    }

    void unitIndexFromName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("force");
        QTest::newRow("short name") << "cm" << 6 << -1;
        QTest::newRow("long name") << "Centimeters" << 6 << -1;
        QTest::newRow("letter case counts") << "CM" << -1 << -1;
        QTest::newRow("pound force") << "Lbf." << -1 << 1;
        QTest::newRow("newtons") << "Newtons" << -1 << 0;
        // The search covers only as many indexes as the caller names. Lengths are searched with a
        // count of 7, so it ends at index 6 and does not reach the gravity entry at 7.
        QTest::newRow("beyond the count") << "gee" << -1 << -1;
        QTest::newRow("empty") << "" << -1 << -1;
    }

    void unitIndexFromName()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(int, force);
        QCOMPARE(::unitIndexFromName(lengthUnitName, 7, text), length);
        QCOMPARE(::unitIndexFromName(forceUnitName, 2, text), force);
        // A missing name function gives -1 and is not called, whatever the text.
        QCOMPARE(::unitIndexFromName(nullptr, 7, text), -1);
    }
};

ORVEX_TEST(TestUnitNames)
#include "tst_UnitNames.moc"
