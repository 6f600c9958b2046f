/*
 * Checks that a simulation element can be kept as a tree of nodes and written again without loss.
 * Input in the writers' own layout must come back byte for byte; input in another layout must keep
 * its elements, attributes and texts, which contentOf extracts with Qt's XML reader so that the
 * comparison does not lean on the code under test. The remaining tests look at the nodes directly,
 * for blanks in leaf texts and for the independence of copies.
 */
#include "common/ObjectXml.h"
#include "common/TestMain.h"
#include "model/CSimulationXml.h"

#include <QTest>
#include <QXmlStreamReader>

#include <memory>

namespace {

// A simulation as the writers lay it out: one element per line, two blanks per level.
const QByteArray kWrittenSimulation = "<SimulationResults>\n"
                                      "  <SimulationName><![CDATA[Windy & <gusty>]]></SimulationName>\n"
                                      "  <LaunchAltitude>1e+06</LaunchAltitude>\n"
                                      "  <Comments>  two blanks around  </Comments>\n"
                                      "  <Booster1Staging>\n"
                                      "    <SimulationEvent>\n"
                                      "      <TestType>28,28,28</TestType>\n"
                                      "    </SimulationEvent>\n"
                                      "  </Booster1Staging>\n"
                                      "  <SimulationEvents/>\n"
                                      "  <Stage1Engines>\n"
                                      "    <EngineSet Serial=\"3\" Note=\"a &amp; b &lt; &quot;c&quot;\">\n"
                                      "      <EngineCode>TW-D10R</EngineCode>\n"
                                      "    </EngineSet>\n"
                                      "  </Stage1Engines>\n"
                                      "  <Empty Flag=\"1\"/>\n"
                                      "</SimulationResults>\n";

// Elements, attributes and texts in document order by an independent reader; the blanks between
// elements are left out.
QStringList contentOf(const QByteArray &bytes)
{
    // Each entry carries a mark for its kind, so an element and a text of the same name cannot be
    // confused: <A x='1'>first</A> gives "<A", "@x=1", "'first'" and "/A".
    QStringList content;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            content << "<" + reader.name().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                content << "@" + attribute.name().toString() + "=" + attribute.value().toString();
            break;
        case QXmlStreamReader::EndElement:
            content << "/" + reader.name().toString();
            break;
        case QXmlStreamReader::Characters:
            // Leaves out texts made of blanks alone, including those inside a leaf element.
            // leafTextIsKeptExactly covers that case.
            if (!reader.isWhitespace())
                content << "'" + reader.text().toString() + "'";
            break;
        default:
            break;
        }
    }
    return content;
}

int32_t readSimulation(const QByteArray &bytes, CSimulationXml &simulation)
{
    // The parse state fills the root node of the simulation directly, and the result code is
    // passed on for the caller to check.
    return readObject<CSimulationXml_ParseState>(bytes, CSimulationXml::kXmlName, &simulation.element());
}

} // namespace

class TestCSimulationXml : public QObject
{
    Q_OBJECT
private slots:
    void writtenSimulationComesBackByteForByte()
    {
        CSimulationXml simulation;
        QCOMPARE(readSimulation(kWrittenSimulation, simulation), QzanResult::Ok);
        // Equal bytes require that nothing is interpreted on the way: 1e+06 stays as spelled, the
        // blanks around the comment survive, CDATA remains CDATA, and empty elements keep their
        // short form.
        QCOMPARE(writtenBytes(simulation), kWrittenSimulation);
    }

    void otherLayoutKeepsElementsAttributesAndTexts()
    {
        // Mixes single quotes, uneven blanks, character references and a split CDATA section. The
        // attribute y means "<2>", and the two CDATA parts of E join to "raw ]]> end", a text that
        // cannot stand in a single section because it contains the end mark.
        const QByteArray foreign = "<SimulationResults><A x='1'   y=\"&#x3C;2&#62;\" href=\"#m\">first</A>"
                                   "<B>\n\t<C>  inner text\n with a line break </C>\n<D></D></B>"
                                   "<E><![CDATA[raw ]]]]><![CDATA[> end]]></E></SimulationResults>";
        CSimulationXml simulation;
        QCOMPARE(readSimulation(foreign, simulation), QzanResult::Ok);
        const QByteArray written = writtenBytes(simulation);
        // The layout may change in writing, so content is compared here instead of bytes.
        QCOMPARE(contentOf(written), contentOf(foreign));

        // After one pass the form must be stable: reading the written bytes gives an equal tree,
        // and writing that tree gives the same bytes again.
        CSimulationXml again;
        QCOMPARE(readSimulation(written, again), QzanResult::Ok);
        QVERIFY(again.isEqual(simulation));
        QCOMPARE(writtenBytes(again), written);
    }

    void leafTextIsKeptExactly()
    {
        CSimulationXml simulation;
        QCOMPARE(readSimulation("<SimulationResults><Comments>   </Comments><N> 5 </N></SimulationResults>",
                                simulation),
                 QzanResult::Ok);
        const std::vector<CSimulationXml::Node> &children = simulation.element().children;
        // Stops the test on a wrong count, before the two nodes are accessed by index.
        QCOMPARE(children.size(), size_t(2));
        QCOMPARE(children[0].text, QStringLiteral("   "));
        QCOMPARE(children[1].text, QStringLiteral(" 5 "));
        QVERIFY(simulation.element().text.isEmpty());
    }

    void copiesAreEqualAndIndependent()
    {
        CSimulationXml simulation;
        readSimulation(kWrittenSimulation, simulation);
        std::unique_ptr<CSimulationXml> copy(simulation.clone());
        QVERIFY(copy->isEqual(simulation));
        // Node 1 is LaunchAltitude. Changing it in the copy must leave the original at 1e+06,
        // which fails if the two trees share their nodes.
        copy->element().children[1].text = QStringLiteral("2e+06");
        QVERIFY(!copy->isEqual(simulation));
        QCOMPARE(simulation.element().children[1].text, QStringLiteral("1e+06"));

        CSimulationXml target;
        QCOMPARE(simulation.clone(&target), &target);
        QVERIFY(target.isEqual(simulation));
    }
};

ORVEX_TEST(TestCSimulationXml)
#include "tst_CSimulationXml.moc"
