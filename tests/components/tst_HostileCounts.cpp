/*
 * Opens designs whose fin, tube and point counts are huge, negative, fractional or not numbers,
 * and checks that the part ends up with a bounded count. Each data row carries the XML of one
 * part, a function that reads the count back, the count expected and the warning expected. The
 * test writes the design to a scratch file, opens it through COrvexDoc and looks at the single
 * attached part. A last test gives excessive counts straight to the setters, without a file.
 */
#include "common/TestMain.h"
#include "components/CCustomFinSet.h"
#include "components/CFinSet.h"
#include "components/CRingTail.h"
#include "components/CTubeFinSet.h"
#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

using CountOf = std::function<int(const CRocketPart &)>;

// A design of one body tube carrying the part written by the text.
QByteArray designWith(const QByteArray &part)
{
    // The part is the only one attached to the only stage 3 part, which is why the test can reach
    // it with at(0) twice.
    return "<OrvexDocument><FileVersion>4</FileVersion><DesignInformation><RocketDesign><Stage3Parts>"
           "<BodyTube><OD>40.</OD><ID>39.</ID><Len>300.</Len><AttachedParts>"
        + part
        + "</AttachedParts></BodyTube></Stage3Parts></RocketDesign></DesignInformation><SimulationResultsList/>"
          "</OrvexDocument>";
}

// The row's own elements come first, followed by one fixed set of dimensions shared by fin sets,
// ring tails and tube fins, so that a row differs from the next only in what it tests.
QByteArray finsOf(const QByteArray &element, const QByteArray &values)
{
    return "<" + element + ">" + values
        + "<RootChord>70.</RootChord><TipChord>30.</TipChord><SemiSpan>50.</SemiSpan><Thickness>3.</Thickness>"
          "<OD>60.</OD><ID>58.</ID><Len>30.</Len><AttachedParts></AttachedParts></"
        + element + ">";
}

// The points run back from x = 50 in equal steps while y alternates between 0 and 20, so no two
// coincide. plan(4) gives 50,0|37.5,20|25,0|12.5,20| with a bar after the last point too.
QByteArray plan(int points)
{
    QByteArray text;
    for (int i = 0; i < points; ++i)
        text += QByteArray::number(50 - 50.0 * i / points) + "," + QByteArray::number(i % 2 * 20) + "|";
    return text;
}

} // namespace

// QTest::addColumn and QFETCH need the function type known to the meta-type system, and the macro
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(CountOf)

// Counts a design gives beyond what a part holds open at the part's bound, with a log line, so that
// no loop runs over a count read from a file.
class TestHostileCounts : public QObject
{
    Q_OBJECT
private slots:
    void designsOpenWithCountsAtTheirBounds_data()
    {
        QTest::addColumn<QByteArray>("part");
        QTest::addColumn<CountOf>("countOf");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("logged");
        const CountOf fins = [](const CRocketPart &part) { return part.finCount(); };
        // The static casts hold only because a row pairs these functions with an element of the
        // matching type; a FinSet row must not use them.
        const CountOf tubes = [](const CRocketPart &part) { return static_cast<const CTubeFinSet &>(part).tubeCount(); };
        const CountOf allowed = [](const CRocketPart &part) {
            return static_cast<const CTubeFinSet &>(part).maxTubesAllowed();
        };
        const CountOf points = [](const CRocketPart &part) {
            return static_cast<const CCustomFinSet &>(part).pointList().size();
        };
        QTest::newRow("2,000,000,000 fins") << finsOf("FinSet", "<FinCount>2000000000</FinCount>") << fins << 32
                                            << "Fin set has 2000000000 fins; it is given 32.";
        QTest::newRow("1,000,000 fins") << finsOf("FinSet", "<FinCount>1000000</FinCount>") << fins << 32
                                        << "Fin set has 1000000 fins; it is given 32.";
        QTest::newRow("-5 fins") << finsOf("FinSet", "<FinCount>-5</FinCount>") << fins << 0
                                 << "Fin set has -5 fins; it is given 0.";
        // One more than the largest 32-bit integer. Narrowed before it is bounded, it would turn
        // into -2147483648 and end at 0 instead of 32.
        QTest::newRow("2^31 fins") << finsOf("FinSet", "<FinCount>2147483648</FinCount>") << fins << 32
                                   << "Fin set has 2147483648 fins; it is given 32.";
        QTest::newRow("2^31 - 1 fins") << finsOf("FinSet", "<FinCount>2147483647</FinCount>") << fins << 32
                                       << "Fin set has 2147483647 fins; it is given 32.";
        // The warning quotes the text as the file has it, 1e9, and not the number written out.
        QTest::newRow("1e9 fins") << finsOf("FinSet", "<FinCount>1e9</FinCount>") << fins << 32
                                  << "Fin set has 1e9 fins; it is given 32.";
        QTest::newRow("NaN fins") << finsOf("FinSet", "<FinCount>NaN</FinCount>") << fins << 0
                                  << "Fin set has NaN fins; it is given 0.";
        // The mirror case: wrapped to 32 bits this would become 2147483647 and end at 32 instead
        // of 0.
        QTest::newRow("-2^31 - 1 fins") << finsOf("FinSet", "<FinCount>-2147483649</FinCount>") << fins << 0
                                        << "Fin set has -2147483649 fins; it is given 0.";
        // The value lies within the bounds but loses its fraction, and that change is reported as
        // well.
        QTest::newRow("4.5 fins") << finsOf("FinSet", "<FinCount>4.5</FinCount>") << fins << 4
                                  << "Fin set has 4.5 fins; it is given 4.";
        // Text that is no number is passed over: the default of 3 fins stays and no warning is
        // expected.
        QTest::newRow("no number keeps the default") << finsOf("FinSet", "<FinCount>many</FinCount>") << fins << 3
                                                     << "";
        // The bound itself is allowed, so nothing is logged.
        QTest::newRow("32 fins") << finsOf("FinSet", "<FinCount>32</FinCount>") << fins << 32 << "";
        QTest::newRow("free-form set of 10,000,000 fins")
            << finsOf("CustomFinSet", "<FinCount>10000000</FinCount><PointList>70,0|50,50|20,50|0,0|</PointList>")
            << fins << 32 << "Custom Fin set has 10000000 fins; it is given 32.";
        // The warning begins with the part's name, here the one set in the row; the rows without a
        // Name element expect the default name.
        QTest::newRow("ring tail of 2,000,000,000 pylons")
            << finsOf("RingTail", "<Name>Tail</Name><FinCount>2000000000</FinCount>") << fins << 32
            << "Tail has 2000000000 fins; it is given 32.";
        // Tubes have a bound of their own, 128 instead of 32.
        QTest::newRow("2,000,000,000 tube fins")
            << finsOf("TubeFinSet", "<TubeCount>2000000000</TubeCount>") << tubes << 128
            << "Tube fins has 2000000000 tubes; it is given 128.";
        QTest::newRow("2^31 tube fins") << finsOf("TubeFinSet", "<TubeCount>2147483648</TubeCount>") << tubes << 128
                                        << "Tube fins has 2147483648 tubes; it is given 128.";
        // Tubes too thin to give a tube angle keep the limit read.
        QTest::newRow("2,000,000,000 tubes allowed")
            << QByteArray("<TubeFinSet><MaxTubesAllowed>2000000000</MaxTubesAllowed><OD>0.01</OD><Len>30.</Len>"
                          "<AttachedParts></AttachedParts></TubeFinSet>")
            << allowed << 128
            << "Tube fins has 2000000000 tubes allowed; it is given 128.";
        QTest::newRow("a fin plan of 1,000 points")
            << finsOf("CustomFinSet", "<PointList>" + plan(1000) + "</PointList>") << points << 128
            << "Custom Fin set has 1000 points; it is given 128.";
    }

    void designsOpenWithCountsAtTheirBounds()
    {
        QFETCH(QByteArray, part);
        QFETCH(CountOf, countOf);
        QFETCH(int, expected);
        QFETCH(QString, logged);
        const QString path = orvextest::scratchDir(QStringLiteral("hostile-counts")) + "/design.rkt";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(designWith(part));
        file.close();
        // The expectation has to be in place before the file is opened. Qt Test fails the row if
        // the message never comes; an unwanted message is caught by the comparison with
        // boundedCounts() at the end.
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, logged.toUtf8().constData());
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(path, errorText), QzanResult::Ok);
        const CRocketPart *read = document.rocket().stage3Parts().at(0)->attachedParts().at(0);
        QCOMPARE(countOf(*read), expected);
        // A count that led to an infinite or undefined mass would show here, even with the count
        // itself in bounds.
        QVERIFY(std::isfinite(read->calcMass()));
        // Kept for the design's opening to name.
        QCOMPARE(read->boundedCounts(), logged.isEmpty() ? QStringList() : QStringList{logged});
    }

    // The setters hold a count too, as a catalogue record or an editor gives it.
    void settersHoldCounts()
    {
        CFinSet fins;
        QTest::ignoreMessage(QtWarningMsg, "Fin set has 40 fins; it is given 32.");
        fins.setFinCount(40);
        QCOMPARE(fins.finCount(), 32);
        CTubeFinSet tubes;
        // 129 is one above the bound, the smallest count that has to be cut and reported.
        QTest::ignoreMessage(QtWarningMsg, "Tube fins has 129 tubes; it is given 128.");
        tubes.setTubeCount(129);
        QCOMPARE(tubes.tubeCount(), 128);
        CCustomFinSet custom;
        QTest::ignoreMessage(QtWarningMsg, "Custom Fin set has 300 points; it is given 128.");
        custom.setPointsFromText(QString::fromLatin1(plan(300)));
        QCOMPARE(custom.pointList().size(), 128);
    }
};

ORVEX_TEST(TestHostileCounts)
#include "tst_HostileCounts.moc"
