/*
 * Exercises the XML parser's event flow with a manager and states that do nothing but log. The
 * manager creates a state for the root, each state decides for a child whether it is a value, gets
 * a state of its own or is rejected, and the texts, attributes and ends go to the state on top.
 * All states append to one list in the manager, so its order is the order of delivery across the
 * whole tree. The later tests cover error reports and the limits on nesting depth and text length.
 */
#include "common/GeneratedStream.h"
#include "common/NestedXml.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlInput.h"
#include "foundation/QzanXml_ParseManager_Base.h"
#include "foundation/QzanXml_ParseState_Base.h"

#include <QBuffer>
#include <QTest>

namespace {

// A state that records what reaches it. Its value elements are the names starting with "v" and
// its own name; children starting with "c" get a recording state, "skip..." is flushed, and any
// other child is rejected. A text holding "bad" is refused.
class RecordingState : public QzanXml_ParseState_Base
{
public:
    RecordingState(const QString &name, QzanXml_ParseManager_Base *manager, QStringList *calls)
        : QzanXml_ParseState_Base(name, manager), m_calls(calls)
    {
    }

    // A state's own name counts as a value element, so a child of the same name is delivered as
    // text and does not open a second state.
    bool isValueElement(const QString &name) override
    {
        return name.startsWith(QLatin1Char('v')) || name == elementName();
    }
    // Returning null is how a child is rejected: the parser then reports an unknown element and
    // stops.
    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override
    {
        if (name.startsWith(QLatin1String("skip")))
            return std::make_unique<QzanXml_FlushUnknownElement>(name, manager());
        if (name.startsWith(QLatin1Char('c')))
            return std::make_unique<RecordingState>(name, manager(), m_calls);
        return nullptr;
    }
    // The call is logged before it is refused, so even a refused text appears in the list.
    // Returning false stops the parse and adds no error message here.
    bool setValue(const QString &name, const QString &text) override
    {
        m_calls->append(elementName() + "|" + name + "=" + text);
        return !text.contains(QLatin1String("bad"));
    }
    bool endElement(const QString &) override
    {
        m_calls->append(elementName() + "|end");
        return true;
    }

private:
    // Points to the manager's list, which is shared by all recording states and not owned by them.
    QStringList *m_calls;
};

class RecordingManager : public QzanXml_ParseManager_Base
{
public:
    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &name) override
    {
        if (name != QLatin1String("root"))
            return nullptr;
        return std::make_unique<RecordingState>(name, this, &calls);
    }

    // Parses from memory and leaves the log in calls. The default bound is 1 << 20, or 1048576
    // characters, far above the short documents used by most tests.
    int32_t parseText(const QByteArray &xml, QString &report, int maxTextLength = 1 << 20)
    {
        // QBuffer works on the array it is given and does not copy it, so this local copy must
        // outlive the buffer.
        QByteArray bytes = xml;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return parse(&buffer, maxTextLength, report);
    }

    // This member is destroyed before the base class, which frees any states still open, so a
    // state's destructor must not touch the list.
    QStringList calls;
};

} // namespace

class TestQzanXmlReader : public QObject
{
    Q_OBJECT
private slots:
    void eventsReachTheTopState_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("calls");

        // White space arrives as a text under the state's own name, once before the child and once
        // after it.
        QTest::newRow("white space between children goes to the enclosing state")
            << QByteArray("<root>\n  <v1>1</v1>\n</root>")
            << QStringList{"root|root=\n  ", "root|v1=1", "root|root=\n", "root|end"};
        // The namespace declaration is not passed on as an attribute. An href with or without its
        // prefix arrives under the one name xlink:href, so states need to know only that form.
        QTest::newRow("attributes of the state's element, href as xlink:href")
            << QByteArray("<root xmlns:xlink=\"http://www.w3.org/1999/xlink\" a=\"1\" xlink:href=\"#x\">"
                          "<c1 href=\"#y\"/></root>")
            << QStringList{"root|a=1", "root|xlink:href=#x", "c1|xlink:href=#y", "c1|end", "root|end"};
        QTest::newRow("attributes of a value element are ignored")
            << QByteArray("<root><v1 a=\"1\">x</v1></root>") << QStringList{"root|v1=x", "root|end"};
        // Inside the skipped element neither c2 nor v3 is logged, and "other" does not cause the
        // rejection it would cause under a recording state. The v1 that follows goes to the root
        // again.
        QTest::newRow("skipped element leaves no trace")
            << QByteArray("<root><skip a=\"1\">text<c2 b=\"2\">deep<v3>x</v3></c2><other/></skip><v1>y</v1></root>")
            << QStringList{"root|v1=y", "root|end"};
        // The first end tag closes the inner value element only, so v1 still reaches the state cx
        // before its own end is logged.
        QTest::newRow("value element named like its state does not close it")
            << QByteArray("<root><cx><cx>inner</cx><v1>after</v1></cx><v2>root</v2></root>")
            << QStringList{"cx|cx=inner", "cx|v1=after", "cx|end", "root|v2=root", "root|end"};
        // The five pieces, two of plain text among them, are joined to a&<b&cé and delivered in
        // one call, so a state need not collect fragments.
        QTest::newRow("text split by CDATA and references arrives whole")
            << QByteArray("<root><v1>a<![CDATA[&<]]>b&amp;c&#233;</v1></root>")
            << QStringList{QString::fromUtf8("root|v1=a&<b&cé"), "root|end"};
    }
    void eventsReachTheTopState()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, calls);
        RecordingManager manager;
        QString report;
        QCOMPARE(manager.parseText(xml, report), QzanResult::Ok);
        QCOMPARE(manager.calls, calls);
        QVERIFY(manager.errors().isEmpty());
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("report");

        QTest::newRow("unknown root")
            << QByteArray("<other/>")
            << "Failed to parse the XML content:\nError: 1016 No initial parse state for element \"other\".\n";
        QTest::newRow("rejected child")
            << QByteArray("<root><c1><x/></c1></root>")
            << "Failed to parse the XML content:\nError: 1016 Unknown element \"x\". Parse state element \"c1\".\n";
        // Only the heading remains because the recording state refuses without adding an error of
        // its own.
        QTest::newRow("refused text stops with the state's own message")
            << QByteArray("<root><v1>bad</v1><v2>never</v2></root>") << "Failed to parse the XML content:\n";
    }
    void failuresAreReported()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, report);
        RecordingManager manager;
        QString text;
        QCOMPARE(manager.parseText(xml, text), QzanResult::XmlParse);
        QCOMPARE(text, report);
        QVERIFY(!manager.calls.contains("root|v2=never"));
    }

    void malformedDocumentReportsWhereAndWhat()
    {
        RecordingManager manager;
        QString report;
        // The wrong end tag stands on the second line. Only the error number and the line are
        // compared, since the wording between them belongs to the XML reader.
        QCOMPARE(manager.parseText("<root>\n<v1>1</v2>\n</root>", report), QzanResult::XmlParse);
        QVERIFY2(report.startsWith("Failed to parse the XML content:\nError: 1015 "), qPrintable(report));
        QVERIFY2(report.contains("Line: 2, Column:"), qPrintable(report));
    }

    void errorTexts()
    {
        RecordingManager manager;
        QString report = "stale";
        manager.errorReport(report);
        // Without errors the report is the heading alone, and the earlier content of the text is
        // replaced.
        QCOMPARE(report, QString("Failed to parse the XML content:\n"));

        // An element error names the element and its content, while a general error prints its
        // message as given. Both appear in the order they were added.
        manager.addElementError("Length", "abc", QzanResult::ElementParse);
        manager.addError("Unknown element Foo for class CRocketPart.", QzanResult::UnknownElement);
        manager.errorReport(report);
        QCOMPARE(report, QString("Failed to parse the XML content:\n"
                                 "Error: 1014 on Element: Length\nContent: abc\n"
                                 "Error: 1016 Unknown element Foo for class CRocketPart.\n"));
    }

    void nestingDepthIsLimited_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        // The depth counts the root.
        QTest::newRow("at the limit") << 4000 << true;
        QTest::newRow("one beyond") << 4001 << false;
        // This depth has to be refused with the same message as 4001, before the nesting can
        // exhaust the stack.
        QTest::newRow("deep enough to break the stack") << orvextest::kStackBreakingDepth << false;
    }
    void nestingDepthIsLimited()
    {
        QFETCH(int, depth);
        QFETCH(bool, accepted);
        RecordingManager manager;
        QString report;
        // The root is one of the levels, so a depth of 4000 needs 3999 nested elements inside it.
        const QByteArray xml = orvextest::nestedXml("<root>", "<c>", "</c>", depth - 1, "</root>");
        const int32_t result = manager.parseText(xml, report);
        if (accepted) {
            QCOMPARE(result, QzanResult::Ok);
            QVERIFY(manager.errors().isEmpty());
            QCOMPARE(manager.calls.last(), QString("root|end"));
        } else {
            QCOMPARE(result, QzanResult::XmlParse);
            QCOMPARE(report, QString("Failed to parse the XML content:\n"
                                     "Error: 1015 Elements are nested deeper than 4000 levels.\n"));
        }
    }

    // A text between two element tags, comments and CDATA sections in it, and an element tag with its
    // attributes are read up to the bound, and a file with one longer is refused naming the bound.
    void textsAreBounded_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("accepted");
        const auto value = [](const QByteArray &text) { return "<root><v1>" + text + "</v1></root>"; };
        QTest::newRow("a text at the bound") << value(QByteArray(16, 'a')) << true;
        // Across the reader's chunks of 1,024 characters.
        QTest::newRow("a long text at its bound") << value(QByteArray(3000, 'a')) << true;
        QTest::newRow("a long text past its bound") << value(QByteArray(3001, 'a')) << false;
        QTest::newRow("a text past the bound") << value(QByteArray(17, 'a')) << false;
        QTest::newRow("a text of > at the bound") << value(QByteArray(16, '>')) << true;
        QTest::newRow("a text of > past the bound") << value(QByteArray(17, '>')) << false;
        // The marks count as well as the content: 9 characters open the section, 4 are content and
        // 3 close it, 16 in all.
        QTest::newRow("a CDATA section of < at the bound") << value("<![CDATA[<<<<]]>") << true;
        QTest::newRow("a CDATA section of < past the bound") << value("<![CDATA[<<<<<]]>") << false;
        // The comment takes 10 characters and the letters around it 6, so the whole run between
        // the tags is counted, not just the text that is delivered.
        QTest::newRow("a comment in a text at the bound") << value("aaa<!-- > -->aaa") << true;
        QTest::newRow("a comment in a text past the bound") << value("aaaa<!-- > -->aaa") << false;
        QTest::newRow("a tag with an attribute of > at the bound") << QByteArray("<root><c1 a=\">>>>>>>\"/></root>") << true;
        QTest::newRow("a tag with an attribute of > past the bound")
            << QByteArray("<root><c1 a=\">>>>>>>>\"/></root>") << false;
        QTest::newRow("a tag name past the bound") << QByteArray("<root><cxxxxxxxxxxxxxxx/></root>") << false;
        // Quoted values and comments across the reader's chunks: a tag counts from its "<" to its ">".
        const auto tag = [](int length) { return "<root><c1 a=\"" + QByteArray(length, '>') + "\"/></root>"; };
        // The 2991 characters and the 10 around them make 3001 from "<" to ">", which the bound of
        // 3000 admits, so one of the two brackets lies outside the count.
        QTest::newRow("a long attribute value at its bound") << tag(2991) << true;
        QTest::newRow("a long attribute value past its bound") << tag(2992) << false;
        const auto comment = [&](int length) { return value("<!--" + QByteArray(length, '<') + "-->"); };
        // The comment's own marks take 7 characters, so 2993 inside it make exactly 3000.
        QTest::newRow("a long comment at its bound") << comment(2993) << true;
        QTest::newRow("a long comment past its bound") << comment(2994) << false;
    }
    void textsAreBounded()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, accepted);
        RecordingManager manager;
        QString report;
        // The bound follows from the document's size, so a new row must be either well under 1000
        // bytes and built around 16 characters, or longer than that and built around 3000.
        const int bound = xml.size() > 1000 ? 3000 : 16;
        const int32_t result = manager.parseText(xml, report, bound);
        if (accepted) {
            QCOMPARE(result, QzanResult::Ok);
            // An accepted document must also have been read to its end, which the root's closing
            // call shows.
            QCOMPARE(manager.calls.last(), QString("root|end"));
        } else {
            QCOMPARE(result, QzanResult::XmlParse);
            QCOMPARE(report, QString("Failed to parse the XML content:\n"
                                     "Error: 1015 The file holds a text of more than %1 characters, the most that is "
                                     "read.\n")
                                 .arg(bound));
        }
    }

    // A text without end is refused as it passes the bound: the reader reads a little past it, and
    // nothing of the text reaches the state.
    void anEndlessTextIsRefusedAtTheBound()
    {
        constexpr int kBound = 1 << 20;
        // The stream offers 16 times the bound. A reader that collected the whole text before
        // checking its length would read far more than the limit below allows.
        orvextest::GeneratedStream endless("<root><v1>", 'a', 16 << 20);
        RecordingManager manager;
        QString report;
        QCOMPARE(manager.parse(&endless, kBound, report), QzanResult::XmlParse);
        QVERIFY2(report.endsWith(QzanXmlInput::tooLongMessage(kBound) + "\n"), qPrintable(report));
        // The reader works in chunks and may run past the bound, but by less than 65536 bytes.
        QVERIFY2(endless.bytesRead() < kBound + 64 * 1024, qPrintable(QString::number(endless.bytesRead())));
        // A text is delivered whole or not at all, and the opening tags carry no attributes, so
        // the list stays empty.
        QVERIFY(manager.calls.isEmpty());
    }

    void statesLeftOpenAreDeleted()
    {
        // A parse stopped deep inside the tree leaves states that the manager must free.
        RecordingManager manager;
        QString report;
        // The states of root, c1, c2 and c3 are open when x is rejected. They are left to the
        // manager, which goes out of scope at the end of this function.
        QCOMPARE(manager.parseText("<root><c1><c2><c3><x/></c3></c2></c1></root>", report), QzanResult::XmlParse);
        // The rejected element is the current one, although no state was created for it.
        QCOMPARE(manager.currentElementName(), QString("x"));
    }
};

ORVEX_TEST(TestQzanXmlReader)
#include "tst_QzanXmlReader.moc"
