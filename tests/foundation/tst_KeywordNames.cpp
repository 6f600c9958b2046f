/*
 * Checks the functions that turn keyword numbers into names and text back into numbers for six
 * groups of keywords. Two parallel tables hold the parser and the naming function of each group,
 * and the data rows choose a group by its enum value. Fixed rows pin single names, abbreviations
 * and fallbacks, and a final round trip confirms that each long name parses back to its own
 * number.
 */
#include "common/TestMain.h"
#include "foundation/KeywordNames.h"

#include <QTest>

namespace {

using Parser = int (*)(const QString &);

// The order must match kNames, the enum below and counts in namesReadBack(). An entry moved in one
// of them alone would pair a parser with the names of another group.
const Parser kParsers[] = {parseNoseShape, parseFinShape, parseFinEdge, parseMassObjectType, parseSolidHollow,
                           parseMeasureType};

const UnitNameFunction kNames[] = {noseShapeName,      finShapeName,    finEdgeName,
                                   massObjectTypeName, solidHollowName, measureTypeName};

enum { Nose, Fin, Edge, MassObject, Solid, Measure };

} // namespace

class TestKeywordNames : public QObject
{
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<int>("keyword");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("longName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Conical") << int(Nose) << 0 << true << "Conical";
        // Some names have no shorter form: asking for the short one still gives the full text
        // here, whereas "Ellip." and "Rnd." are true abbreviations.
        QTest::newRow("Von Karmen kept") << int(Nose) << 6 << false << "Sears-Haack (Von Karmen)";
        QTest::newRow("Secant ogive") << int(Nose) << 7 << false << "Secant ogive";
        // 8 is one past the last nose shape. An index outside the range, below 0 included, gives
        // an empty name and not a neighbouring one.
        QTest::newRow("nose 8") << int(Nose) << 8 << true << "";
        QTest::newRow("Ellip.") << int(Fin) << 1 << false << "Ellip.";
        QTest::newRow("Custom") << int(Fin) << 2 << true << "Custom";
        QTest::newRow("Unspecified") << int(Edge) << 3 << true << "Unspecified";
        QTest::newRow("Rnd.") << int(Edge) << 1 << false << "Rnd.";
        QTest::newRow("edge 4") << int(Edge) << 4 << false << "";
        QTest::newRow("Sh.") << int(MassObject) << 1 << false << "Sh.";
        QTest::newRow("S") << int(Solid) << 0 << false << "S";
        QTest::newRow("Hollow") << int(Solid) << 1 << true << "Hollow";
        QTest::newRow("Distance") << int(Measure) << 1 << true << "Distance";
        QTest::newRow("Ang.") << int(Measure) << 0 << false << "Ang.";
        QTest::newRow("measure -1") << int(Measure) << -1 << true << "";
    }
    void names()
    {
        QFETCH(int, keyword);
        QFETCH(int, index);
        QFETCH(bool, longName);
        QFETCH(QString, expected);
        // The buffer starts with old text, so an index without a name must return an empty string
        // and not what the caller had left in it.
        QString text = "stale";
        QCOMPARE(kNames[keyword](text, index, longName), expected);
    }

    void parse_data()
    {
        QTest::addColumn<int>("keyword");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("Power series") << int(Nose) << "Power series" << 4;
        // Capitals matter for some names: "Power series" and "power-series" are both 4, but "power
        // series" is unknown and falls back to 0. Other entries are looser, as "ROUND" and "SHOCK
        // CORD" show.
        QTest::newRow("power series is no name") << int(Nose) << "power series" << 0;
        QTest::newRow("power-series") << int(Nose) << "power-series" << 4;
        QTest::newRow("Secant ogive") << int(Nose) << "Secant ogive" << 7;
        QTest::newRow("secant ogive") << int(Nose) << "secant ogive" << 0;
        QTest::newRow("Sears-Haack name") << int(Nose) << "Sears-Haack (Von Karmen)" << 6;
        QTest::newRow("SH") << int(Nose) << "SH" << 6;
        QTest::newRow("pbs") << int(Nose) << "pbs" << 5;
        QTest::newRow("O") << int(Nose) << "O" << 1;
        QTest::newRow("Elliptical") << int(Nose) << "Elliptical" << 3;
        QTest::newRow("nose number") << int(Nose) << "7" << 7;
        // Digits are accepted as a number only within the group's range, so "7" is 7 while "8" is
        // treated like unknown text and gives the fallback.
        QTest::newRow("nose number outside") << int(Nose) << "8" << 0;
        QTest::newRow("fin foo") << int(Fin) << "foo" << 0;
        QTest::newRow("fin Custom") << int(Fin) << "Custom" << 2;
        QTest::newRow("fin E") << int(Fin) << "E" << 1;
        QTest::newRow("fin number") << int(Fin) << "2" << 2;
        // The fallback differs between groups: unknown text gives 3 (Unspecified) for a fin edge
        // and 1 (Distance) for a measure, but 0 for the other four.
        QTest::newRow("edge foo") << int(Edge) << "foo" << 3;
        QTest::newRow("edge streamlined") << int(Edge) << "Streamlined" << 2;
        QTest::newRow("edge ROUND") << int(Edge) << "ROUND" << 1;
        QTest::newRow("edge Square") << int(Edge) << "Square" << 0;
        QTest::newRow("edge number") << int(Edge) << "1" << 1;
        QTest::newRow("edge number outside") << int(Edge) << "4" << 3;
        QTest::newRow("mass shock") << int(MassObject) << "shock" << 1;
        QTest::newRow("mass Shock cord") << int(MassObject) << "Shock cord" << 1;
        QTest::newRow("mass SHOCK CORD") << int(MassObject) << "SHOCK CORD" << 1;
        QTest::newRow("mass x") << int(MassObject) << "x" << 0;
        QTest::newRow("hollow H") << int(Solid) << "H" << 1;
        QTest::newRow("hollow 2") << int(Solid) << "2" << 0;
        QTest::newRow("hollow number") << int(Solid) << "1" << 1;
        QTest::newRow("measure foo") << int(Measure) << "foo" << 1;
        QTest::newRow("measure a") << int(Measure) << "a" << 0;
        QTest::newRow("measure Angle") << int(Measure) << "Angle" << 0;
        QTest::newRow("measure 0") << int(Measure) << "0" << 0;
    }
    void parse()
    {
        QFETCH(int, keyword);
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(kParsers[keyword](text), expected);
    }

    void namesReadBack()
    {
        // The number of names in each group, in enum order. A name added to a group needs its
        // count raised here, because the check after the inner loop expects the first index past
        // the end to have no name.
        const int counts[] = {8, 3, 4, 2, 2, 2};
        for (int keyword = 0; keyword < 6; ++keyword) {
            QString text;
            // The round trip uses the long names; short forms are covered by single rows of the
            // tables above.
            for (int i = 0; i < counts[keyword]; ++i)
                QCOMPARE(kParsers[keyword](kNames[keyword](text, i, true)), i);
            QVERIFY(kNames[keyword](text, counts[keyword], true).isEmpty());
        }
    }
};

ORVEX_TEST(TestKeywordNames)
#include "tst_KeywordNames.moc"
