/*
 * Narrows a collection of motors by diameter, type, part of the code and maker, and checks the
 * matches and the name lists that go with them. A CEngineFilter refers to a collection and
 * combines its criteria; each setter takes a last argument that says whether to apply them now, so
 * several can be set before one evaluation. The results are pointers to motors, compared here by
 * their codes in collection order. A new filter accepts only motors of unspecified type, which is
 * why many tests first set type 0, meaning every type.
 */
#include "DatabaseTestSupport.h"
#include "MotorTestSupport.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineFilter.h"

#include <QTest>

namespace {

// Makes a motor with just the properties the filter looks at. It has no curve and no masses, since
// matching needs neither.
CEngine motorOfType(const QString &code, const QString &maker, double diameter, int type = CEngine_type::Unspecified)
{
    CEngine engine;
    engine.setCode(code);
    engine.setManufacturer(maker);
    engine.setDiameter(diameter);
    engine.setTypeValue(type);
    return engine;
}

QStringList codesOf(const QList<CEngine *> &motors)
{
    QStringList codes;
    for (const CEngine *engine : motors)
        codes.append(engine->code());
    return codes;
}

} // namespace

class TestCEngineFilter : public QObject
{
    Q_OBJECT

    CEngineDatabase collection;

private slots:
    // The collection is a member shared by all tests and rows, so it is emptied and filled again
    // before each one. One maker appears in three spellings that differ in case and spacing, which
    // the maker tests depend on.
    void init()
    {
        collection.deleteAllEngines();
        collection.addEngineCopy(motorOfType("A10R-3", "Tallowmere Propulsion", 13));
        collection.addEngineCopy(motorOfType("C6R-5", "tallowmere propulsion", 18));
        collection.addEngineCopy(motorOfType("B6R-4", "TallowmerePropulsion", 18, CEngine_type::SingleUse));
        collection.addEngineCopy(motorOfType("D12R-5", "Emberhollow", 24, CEngine_type::Reloadable));
    }

    // A diameter of 0 switches the narrowing off even in the equal mode, so it behaves like the
    // row for any diameter.
    void narrowsByDiameter_data()
    {
        QTest::addColumn<double>("diameter");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("equal") << 18.0 << int(CEngineFilter::EqualDiameter) << QStringList{"C6R-5", "B6R-4"};
        QTest::newRow("not larger") << 18.0 << int(CEngineFilter::NotLarger)
                                    << QStringList{"A10R-3", "C6R-5", "B6R-4"};
        QTest::newRow("any") << 18.0 << int(CEngineFilter::AnyDiameter)
                             << QStringList{"A10R-3", "C6R-5", "B6R-4", "D12R-5"};
        QTest::newRow("no diameter") << 0.0 << int(CEngineFilter::EqualDiameter)
                                     << QStringList{"A10R-3", "C6R-5", "B6R-4", "D12R-5"};
        QTest::newRow("no motor of the size") << 29.0 << int(CEngineFilter::EqualDiameter) << QStringList{};
    }
    void narrowsByDiameter()
    {
        QFETCH(double, diameter);
        QFETCH(int, mode);
        QFETCH(QStringList, codes);
        CEngineFilter filter(&collection);
        // Without this the default type would hide B6R-4 and D12R-5, whose types are specified.
        // The false delays the evaluation until the diameter is set as well.
        filter.setType(0, false);
        filter.setDiameter(diameter, mode, true);
        QCOMPARE(codesOf(filter.matches()), codes);
        // The list of codes begins with an "all" entry and is otherwise the matches in the same
        // order. It keeps that entry even when nothing matches.
        QCOMPARE(filter.codes(), QStringList{"all"} + codes);
    }

    // A motor file in inches gives 0.944882 in = 24.0000028 mm; it still is a 24 mm motor.
    void inchDiametersMatchTheirMetricSize()
    {
        CEngineDatabase inches;
        inches.addEngineCopy(motorOfType("E9N-6", "Emberhollow", 0.944882 * 25.4));
        CEngineFilter filter(&inches);
        filter.setType(0, false);
        filter.setDiameter(24, CEngineFilter::EqualDiameter, true);
        QCOMPARE(codesOf(filter.matches()), QStringList{"E9N-6"});
        filter.setDiameter(24, CEngineFilter::NotLarger, true);
        QCOMPARE(codesOf(filter.matches()), QStringList{"E9N-6"});
        // The tolerance must stay small: it bridges the 0.0000028 mm left by the conversion but
        // not the 0.1 mm between 23.9 and 24.
        filter.setDiameter(23.9, CEngineFilter::NotLarger, true);
        QVERIFY(filter.matches().isEmpty());
    }

    // The code part may stand anywhere in the code and ignores case: "6R-" is found in C6R-5 and
    // B6R-4, but not in A10R-3 or D12R-5.
    void narrowsByTypeAndCode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("codePart");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("unspecified by default")
            << int(CEngine_type::Unspecified) << "" << QStringList{"A10R-3", "C6R-5"};
        QTest::newRow("every type") << 0 << "" << QStringList{"A10R-3", "C6R-5", "B6R-4", "D12R-5"};
        QTest::newRow("reloadable") << int(CEngine_type::Reloadable) << "" << QStringList{"D12R-5"};
        QTest::newRow("code part in lower case") << 0 << "c6" << QStringList{"C6R-5"};
        QTest::newRow("code part with delay") << 0 << "6R-" << QStringList{"C6R-5", "B6R-4"};
        QTest::newRow("no such code") << 0 << "F" << QStringList{};
    }
    void narrowsByTypeAndCode()
    {
        QFETCH(int, type);
        QFETCH(QString, codePart);
        QFETCH(QStringList, codes);
        CEngineFilter filter(&collection);
        // The row for the unspecified type leaves the setter out, so it checks the default of a
        // new filter rather than a value set here.
        if (type != int(CEngine_type::Unspecified))
            filter.setType(type, false);
        filter.setCodeText(codePart, true);
        QCOMPARE(codesOf(filter.matches()), codes);
    }

    // Exact matching still ignores case and spaces, so all three spellings of the maker are found.
    // What it excludes is the other name from the vendor file: TLW stands for the maker only when
    // exact is false. "All" lifts the restriction in either mode.
    void narrowsByManufacturer_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("spelling differs") << "TALLOWMERE PROPULSION" << true << QStringList{"A10R-3", "C6R-5", "B6R-4"};
        QTest::newRow("other name of the maker") << "TLW" << false << QStringList{"A10R-3", "C6R-5", "B6R-4"};
        QTest::newRow("other name, exact") << "TLW" << true << QStringList{};
        QTest::newRow("all") << "All" << true << QStringList{"A10R-3", "C6R-5", "B6R-4", "D12R-5"};
    }
    void narrowsByManufacturer()
    {
        QFETCH(QString, maker);
        QFETCH(bool, exact);
        QFETCH(QStringList, codes);
        ScriptedPrompts prompt;
        const QString vendors = dbtest::freshDir("vendors") + "/EngineVendors.dat";
        // The vendor file has a heading line, then a code and a name separated by a tab. This line
        // is what links TLW to the motors, none of which carries that name.
        dbtest::writeBytes(vendors, "Code\tNames\nTLW\tTallowmere Propulsion\n");
        collection.setVendorFileName(vendors);
        CEngineFilter filter(&collection);
        filter.setType(0, false);
        filter.setManufacturer(maker, exact, true);
        QCOMPARE(codesOf(filter.matches()), codes);
        // The collection outlives the row and init() renews only its motors, so the vendor table
        // opened for this row is closed here.
        collection.manufacturers().close();
    }

    void manufacturerNamesListEveryMakerOnce()
    {
        CEngineFilter filter(&collection);
        // The one 24 mm motor, D12R-5, is reloadable and the default type excludes it, so nothing
        // matches. The makers are listed all the same, because they come from the whole
        // collection. The three spellings count as one maker, shown as first met.
        filter.setDiameter(24, CEngineFilter::EqualDiameter, true);
        QVERIFY(filter.matches().isEmpty());
        QCOMPARE(filter.manufacturerNames(), QStringList({"All", "Tallowmere Propulsion", "Emberhollow"}));
    }

    // Motors of all three file formats in one collection, narrowed by diameter, impulse class
    // (the letter of the code) and maker.
    void narrowsAFolderOfMotorFiles()
    {
        const QString folder = dbtest::freshDir("filtered");
        // The maker is written with an underscore because spaces separate the fields of this line.
        // It is read back with a space, as the names at the end of the test show.
        dbtest::writeBytes(folder + "/tallowmere.eng",
                           "C6R-5 18 70 5 0.0108 0.0241 Tallowmere_Propulsion\n0.15 12.5\n1.85 0\n"
                           "B6R-4 18 70 4 0.0062 0.0196 Tallowmere_Propulsion\n0.2 12\n0.8 0\n"
                           "D12R-5 24 70 5 0.0211 0.0422 Tallowmere_Propulsion\n0.28 26\n1.65 0\n");
        // Builds one line with the tag right-aligned in two columns, two spaces, a blank field 14
        // wide, one more space and then the value, so values start after 19 characters. The line
        // ends in a carriage return and line feed.
        const auto line = [](int tag, const char *value) {
            return QStringLiteral("%1  %2 %3\r\n").arg(tag, 2).arg(QString(), -14).arg(QLatin1String(value)).toLatin1();
        };
        dbtest::writeBytes(folder + "/emberhollow.edx", line(1, "C11N-3") + line(3, "Emberhollow") + line(7, "0.944882")
                                                            + line(20, "0.1 20") + line(20, "0.8 0"));
        CEngineDatabase xml;
        xml.addEngineCopy(motorOfType("C5N-3", "Emberhollow", 18));
        xml.setFileName(folder + "/emberhollow.oxe");
        QVERIFY(xml.save());

        CEngineDatabase motors;
        QVERIFY2(motors.loadFolder(folder), qPrintable(motors.lastError()));
        // Three motors come from the .eng file and one each from the .edx and .oxe files.
        QCOMPARE(motors.engineCount(), 5);
        CEngineFilter filter(&motors);
        filter.setDiameter(18, CEngineFilter::EqualDiameter, false);
        filter.setCodeText("c", true);
        // C11N-3 also contains a "c" but is a 24 mm motor, so it drops out here and returns once
        // the limit is raised to 29 mm. The filter keeps its default type throughout, so all of
        // these motors count as unspecified.
        QCOMPARE(codesOf(filter.matches()), QStringList({"C5N-3", "C6R-5"}));
        filter.setManufacturer("Tallowmere Propulsion", false, true);
        QCOMPARE(codesOf(filter.matches()), QStringList({"C6R-5"}));
        filter.setDiameter(29, CEngineFilter::NotLarger, false);
        // This replaces the maker set before, while the code part "c" remains in force. Criteria
        // stay until they are set again.
        filter.setManufacturer("Emberhollow", false, true);
        QCOMPARE(codesOf(filter.matches()), QStringList({"C11N-3", "C5N-3"}));
        QCOMPARE(filter.manufacturerNames(), QStringList({"All", "Emberhollow", "Tallowmere Propulsion"}));
    }

    void resultsFollowTheCollectionOnApply()
    {
        CEngineFilter filter;
        // A filter without a collection can be applied and gives empty lists, even without the
        // "all" and "All" entries that head them otherwise.
        filter.apply();
        QVERIFY(filter.codes().isEmpty());
        QVERIFY(filter.manufacturerNames().isEmpty());
        filter.setCollection(&collection);
        filter.setType(0, true);
        QCOMPARE(filter.matches().size(), 4);
        collection.addEngineCopy(motorOfType("E9N-6", "Quillfeather", 24));
        // The filter is applied again after the motor is added, so that the matches and the maker
        // names take it in. Makers are listed in the order they first occur, which puts the new
        // one last.
        filter.apply();
        QCOMPARE(filter.matches().size(), 5);
        QCOMPARE(filter.manufacturerNames().last(), QStringLiteral("Quillfeather"));
    }
};

// As the test class lives in this source file, its moc output is included after it.
ORVEX_TEST(TestCEngineFilter)
#include "tst_CEngineFilter.moc"
