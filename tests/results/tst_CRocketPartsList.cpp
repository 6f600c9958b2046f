/*
 * Builds small rockets in memory, runs the parts list report on them and checks the returned HTML.
 * Each rocket test fills the stage lists or a part's attached list through one helper, gets the
 * report text through another, and then compares headings, their order or single list items. The
 * row-driven tests take their stage counts, masses and expected results from the matching _data
 * slot, which Qt Test runs first.
 */
#include "ReportText.h"

#include "appstate/COrvexGlobal.h"
#include "common/TestMain.h"
#include "model/CRocket.h"
#include "results/CRocketPartsList.h"

#include <QTest>

using namespace reporttext;

namespace {

// The list passed in decides where the part sits: a stage list puts it at the top level, another
// part's attachedParts() nests it below that part.
CRocketPart *add(CRocket &rocket, int32_t type, CRocketPartList &list, const char *name)
{
    CRocketPart *part = rocket.createPart(type, true);
    part->setName(QLatin1String(name));
    list.append(part);
    return part;
}

// Gives the report text only if generateReport() returned exactly its length in QChars; otherwise
// the result is a null string.
QString partsList(CRocket &rocket)
{
    CRocketPartsList list;
    list.setRocket(&rocket);
    QString text;
    const int length = list.generateReport(&text);
    return length == text.size() ? text : QString();
}

// The first word groups of the part headings: the names the summaries start with.
QStringList headedNames(const QString &html, const QStringList &names)
{
    // The result follows the order of the headings, not of the names, so comparing it with an
    // ordered list checks the report's order. The added space keeps "Ring" from matching a heading
    // that starts with "Ringlet". Headings that match no name are skipped.
    QStringList found;
    for (const QString &heading : elements(html, "h3"))
        for (const QString &name : names)
            if (heading.startsWith(name + QLatin1Char(' ')))
                found << name;
    return found;
}

} // namespace

// The parts list: its stage headings, the depth-first order of the parts and the zero-mass note.
class TestCRocketPartsList : public QObject
{
    Q_OBJECT
private slots:
    void withoutARocketTheOutputIsEmpty()
    {
        CRocketPartsList list;
        // Starts non-empty so that the test shows the old content is cleared, not just left alone.
        QString text = QStringLiteral("old");
        QCOMPARE(list.generateReport(&text), 0);
        QVERIFY(text.isEmpty());
    }

    void attachedPartsFollowTheirParentDepthFirst()
    {
        // Declared before the rocket, so it is destroyed after it.
        COrvexGlobal global;
        CRocket rocket;
        CRocketPart *tube = add(rocket, PartType::BodyTube, rocket.stage3Parts(), "Main tube");
        add(rocket, PartType::FinSet, tube->attachedParts(), "Fins");
        CRocketPart *inner = add(rocket, PartType::BodyTube, tube->attachedParts(), "Inner tube");
        add(rocket, PartType::Ring, inner->attachedParts(), "Ring");
        // Added to the stage list beside the main tube. A breadth-first walk would report it
        // second; depth-first it comes last, after the ring two levels down.
        add(rocket, PartType::NoseCone, rocket.stage3Parts(), "Nose");
        const QString text = partsList(rocket);
        QVERIFY(text.startsWith(QLatin1String(CReportGen::DocType) + "<html><h2>Sustainer parts</h2>\n<h3>"));
        QVERIFY(text.endsWith("</ul><br></html>\n"));
        QCOMPARE(elements(text, "h2"), QStringList{"Sustainer parts"});
        QCOMPARE(headedNames(text, {"Main tube", "Fins", "Inner tube", "Ring", "Nose"}),
                 QStringList({"Main tube", "Fins", "Inner tube", "Ring", "Nose"}));
        // Each part: its heading, then a list of its description and its mass properties.
        QCOMPARE(text.count("<h3>"), 5);
        QCOMPARE(text.count("<ul type=\"disc\">\n"), 5);
        QCOMPARE(text.count("</ul><br>"), 5);
        QString massProperties;
        inner->massPropertiesText(massProperties);
        QVERIFY(text.contains("<li>" + massProperties.toHtmlEscaped() + "</li>\n"));
    }

    void stageHeadingsFromTheSustainerDown_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("1") << 1 << QStringList{"Sustainer parts"};
        QTest::newRow("2") << 2 << QStringList{"Sustainer parts", "Booster parts"};
        QTest::newRow("3") << 3 << QStringList{"Sustainer parts", "2nd Booster parts", "1st Booster parts"};
    }
    void stageHeadingsFromTheSustainerDown()
    {
        QFETCH(int, stages);
        QFETCH(QStringList, headings);
        COrvexGlobal global;
        CRocket rocket;
        rocket.setStageCount(stages);
        add(rocket, PartType::BodyTube, rocket.stage3Parts(), "Top");
        // Added even for one stage, where the report must leave it out: mid(0, 1) then expects
        // only "Top".
        add(rocket, PartType::BodyTube, rocket.stage2Parts(), "Middle");
        // The lowest list stays empty: a stage without parts still gets its heading.
        const QString text = partsList(rocket);
        QCOMPARE(elements(text, "h2"), headings);
        QCOMPARE(headedNames(text, {"Top", "Middle"}), QStringList({"Top", "Middle"}).mid(0, stages == 1 ? 1 : 2));
    }

    void aZeroMassNoteForPartsThatWeighNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("massG");
        QTest::addColumn<bool>("note");
        QTest::newRow("mass object of 0 g") << int(PartType::MassObject) << 0.0 << true;
        // This row and the next bracket the cutoff, which lies between 0.000001 g and 0.00002 g.
        QTest::newRow("0.000001 g rounds to 0") << int(PartType::MassObject) << 0.000001 << true;
        QTest::newRow("0.00002 g does not") << int(PartType::MassObject) << 0.00002 << false;
        // Same mass as the first row but no note, so the part type matters too.
        QTest::newRow("sub-assembly of 0 g") << int(PartType::SubAssembly) << 0.0 << false;
    }
    void aZeroMassNoteForPartsThatWeighNothing()
    {
        QFETCH(int, type);
        QFETCH(double, massG);
        QFETCH(bool, note);
        COrvexGlobal global;
        CRocket rocket;
        CRocketPart *part = add(rocket, type, rocket.stage3Parts(), "Payload");
        part->setUseKnownCG(true);
        part->setKnownMass(massG);
        const QString text = partsList(rocket);
        QCOMPARE(text.contains("<li>NOTE: This part's mass is zero. Possible missing specs.</li>\n"), note);
    }
};

ORVEX_TEST(TestCRocketPartsList)
#include "tst_CRocketPartsList.moc"
