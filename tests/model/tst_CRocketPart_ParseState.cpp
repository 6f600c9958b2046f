/*
 * Checks that a list of rocket parts survives being written as XML and read again, and pins how
 * the reader treats input it does not know. A small tree of mass objects is written to a file and
 * to a byte array, and both copies are read back and compared with the source. A table of short
 * documents then goes through readPartList, where a row gives the expected result code, error
 * report and a callback that inspects the parts. The last test hands the parse manager a single
 * part in place of a list.
 */
#include "PartListXml.h"
#include "common/TestMain.h"
#include "components/CMassObject.h"
#include "foundation/QzanErrors.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Owns the parts of a list for the length of a test.
struct OwnedParts
{
    CRocketPartList parts;
    // Runs even when a failed QCOMPARE returns early from the test, so the parts read up to that
    // point are still deleted.
    ~OwnedParts() { qDeleteAll(parts); }
};

CMassObject *massObject(const QString &name)
{
    auto *part = new CMassObject;
    part->setName(name);
    return part;
}

// Three levels: two top parts, the first holding two parts, the second of which holds one.
void buildTree(CRocketPartList &parts)
{
    // The ampersand and angle brackets must be escaped on writing and restored on reading, or the
    // names no longer match.
    CMassObject *payload = massObject(QStringLiteral("Payload & <nose> weight"));
    payload->setKnownMass(25.4);
    // As a double this sum is 0.30000000000000004, so a writer that kept only six digits would
    // give back 0.3.
    payload->setXb(0.1 + 0.2);
    payload->setKnownCG(1e-05);
    payload->setDensity(1234567.0);
    payload->setMaterial(QStringLiteral("Lead"));
    payload->setColor(0.2, 0.4, 0.6);
    QzanTexture texture;
    // The comma and space inside the parentheses belong to the file name; a parser that split
    // there would return only "wood".
    texture.fromString(QStringLiteral("file=(wood, dark.png)|rotate=(12.5)|scale=(2,2,2)"));
    payload->setTexture(texture);
    payload->setRemoved(true);

    // The cord carries the type code, density type, location mode and known-CG switch, which the
    // payload does not set.
    CMassObject *cord = massObject(QStringLiteral("Shock cord"));
    cord->setTypeCode(1);
    cord->setLen(914.4);
    cord->setDensity(0.02);
    cord->setDensityType(DensityType::Linear);
    cord->setUseKnownCG(false);
    cord->setLocationMode(LocationMode::FromParentBase);

    CMassObject *clay = massObject(QStringLiteral("Clay"));
    clay->setKnownMass(3.5, MassUnit::Ounce);
    clay->attachedParts().append(massObject(QStringLiteral("Deepest")));
    // The order matters to the caller: clay must stay second, because the test reaches "Deepest"
    // through attachedParts()[1].
    payload->attachedParts() << cord << clay;
    parts << payload << massObject(QStringLiteral("Ballast"));
}

// Compares by value and by position, so the same parts in another order do not match. The size
// check comes first and keeps b[i] within range.
bool sameParts(const CRocketPartList &a, const CRocketPartList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!a[i]->isEqual(*b[i]))
            return false;
    }
    return true;
}

using ListCheck = std::function<void(const CRocketPartList &)>;

} // namespace

// Lets a test table column hold the callback and QFETCH take it out again. The macro specialises a
// Qt template, so it stands at global scope, after the anonymous namespace has closed.
Q_DECLARE_METATYPE(ListCheck)

class TestCRocketPart_ParseState : public QObject
{
    Q_OBJECT
private slots:
    void treeOfMassObjectsReadsBack()
    {
        OwnedParts original;
        buildTree(original.parts);

        const QString path = orvextest::scratchDir("part-tree") + "/parts.xml";
        QzanXmlFile file(path);
        QCOMPARE(file.writeDocument([&] { return writePartList(file, original.parts); }), QzanResult::Ok);
        QByteArray streamed;
        QzanXmlStream stream(&streamed, QIODevice::WriteOnly);
        QCOMPARE(writePartList(stream, original.parts), QzanResult::Ok);
        // The file is opened a second time while the writing object still exists, so writeDocument
        // must have put its whole output on disk by the time it returns.
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Both writers must produce the same bytes; the file differs only by the XML declaration
        // and its line break in front.
        QCOMPARE(written.readAll(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + streamed);

        OwnedParts fromFile;
        PartList_ParseManager manager(&fromFile.parts);
        QzanXmlFile reader(path);
        QCOMPARE(reader.readDocument(manager, 1 << 24, 1 << 20), QzanResult::Ok);
        QVERIFY(sameParts(fromFile.parts, original.parts));
        // QCOMPARE treats doubles as equal within a relative difference of about 1e-12, so this
        // proves some twelve digits rather than the last bit.
        QCOMPARE(fromFile.parts[0]->xb(), 0.1 + 0.2);
        QCOMPARE(fromFile.parts[0]->knownCG(), 1e-05);
        QCOMPARE(fromFile.parts[0]->texture().file(), QString("wood, dark.png"));
        QCOMPARE(fromFile.parts[0]->attachedParts()[1]->attachedParts()[0]->name(), QString("Deepest"));

        OwnedParts fromStream;
        QCOMPARE(readPartList(streamed, fromStream.parts), QzanResult::Ok);
        QVERIFY(sameParts(fromStream.parts, original.parts));

        // Pins the indentation, four spaces here and two more for a deeper level, and PartMfg as
        // the first element of a part. buildTree does not set the manufacturer, so values left
        // alone are written too.
        QVERIFY(streamed.contains("    <AttachedParts>\n      <MassObject>\n        <PartMfg>Custom</PartMfg>"));
        QVERIFY(streamed.contains("<Density>1234567.</Density>"));
        QVERIFY(streamed.contains("<KnownCG>1e-05</KnownCG>"));
        // Recalculate is left out on writing, although the reader accepts it, as a row of the
        // table below shows.
        QVERIFY(!streamed.contains("<Recalculate>"));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("errors");
        QTest::addColumn<ListCheck>("check");

        QTest::newRow("an empty attached-parts element")
            << QByteArray("<Parts><MassObject><Name>a</Name><AttachedParts/></MassObject></Parts>") << 0 << ""
            << ListCheck([](const CRocketPartList &parts) {
                   QCOMPARE(parts.size(), 1);
                   QVERIFY(parts[0]->attachedParts().isEmpty());
               });
        // A part is only attached when it sits inside AttachedParts. Here the inner one is skipped
        // whole, so its Name does not replace the outer part's default name either.
        QTest::newRow("a part outside the attached parts is skipped")
            << QByteArray("<Parts><MassObject><MassObject><Name>inner</Name></MassObject><AttachedParts/>"
                          "</MassObject></Parts>")
            << 0 << "" << ListCheck([](const CRocketPartList &parts) {
                   QCOMPARE(parts.size(), 1);
                   QCOMPARE(parts[0]->name(), QString("Mass object"));
                   QVERIFY(parts[0]->attachedParts().isEmpty());
               });
        QTest::newRow("parts in file order")
            << QByteArray("<Parts><MassObject><Name>first</Name></MassObject>\n"
                          "<MassObject><Name>second</Name></MassObject></Parts>")
            << 0 << "" << ListCheck([](const CRocketPartList &parts) {
                   QCOMPARE(parts.size(), 2);
                   QCOMPARE(parts[0]->name() + parts[1]->name(), QString("firstsecond"));
               });
        QTest::newRow("a part without values keeps its defaults")
            << QByteArray("<Parts><MassObject/></Parts>") << 0 << ""
            << ListCheck([](const CRocketPartList &parts) { QVERIFY(parts.value(0)->isEqual(CMassObject())); });
        // The Name inside Notes must not reach the part. Reading goes on after the skipped
        // sub-tree, so Xb still arrives.
        QTest::newRow("misspelt elements are skipped with their sub-trees")
            << QByteArray("<Parts><MassObject><Nmae>x</Nmae><Notes><Name>y</Name></Notes><Xb>5</Xb></MassObject>"
                          "</Parts>")
            << 0 << "" << ListCheck([](const CRocketPartList &parts) {
                   QCOMPARE(parts[0]->name(), QString("Mass object"));
                   QCOMPARE(parts[0]->xb(), 5.0);
               });
        // The Rocket element holds a pointer, and text from a file must not become one: it is
        // passed over without an error and the pointer stays null.
        QTest::newRow("runtime-only values are read, the rocket is not")
            << QByteArray("<Parts><MassObject><Recalculate>1</Recalculate><Rocket>0x1</Rocket>"
                          "<Station>12.5</Station></MassObject></Parts>")
            << 0 << "" << ListCheck([](const CRocketPartList &parts) {
                   QVERIFY(parts[0]->recalculate());
                   QCOMPARE(parts[0]->rocket(), nullptr);
                   QCOMPARE(parts[0]->station(), 12.5);
               });
        // In a list of parts an unknown name is an error, while inside a part it is skipped. The
        // part read before it stays in the list, and the MassObject after it is not read.
        QTest::newRow("an unknown part name stops the reading")
            << QByteArray("<Parts><MassObject><Name>kept</Name></MassObject><NoseKone/><MassObject/></Parts>")
            << int(QzanResult::XmlParse) << "Error: 1016 Unknown element \"NoseKone\". Parse state element \"Parts\"."
            << ListCheck([](const CRocketPartList &parts) {
                   QCOMPARE(parts.size(), 1);
                   QCOMPARE(parts[0]->name(), QString("kept"));
               });
        // The outer part is already in the top list when the error occurs inside it, which is why
        // parts[0] can be used here.
        QTest::newRow("an unknown part name among attached parts")
            << QByteArray("<Parts><MassObject><AttachedParts><RocketPart/></AttachedParts></MassObject></Parts>")
            << int(QzanResult::XmlParse)
            << "Error: 1016 Unknown element \"RocketPart\". Parse state element \"AttachedParts\"."
            << ListCheck([](const CRocketPartList &parts) { QVERIFY(parts[0]->attachedParts().isEmpty()); });
    }
    void reading()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, result);
        QFETCH(QString, errors);
        QFETCH(ListCheck, check);
        OwnedParts read;
        QString report;
        QCOMPARE(readPartList(xml, read.parts, &report), result);
        QCOMPARE(report, errors);
        // Must stay the last step: a failed QCOMPARE in the callback returns from the callback
        // only, so statements after it would still run.
        check(read.parts);
    }

    void unknownAttributesAreRecordedAndSkipped()
    {
        CRocketPart bare;
        // With no list and a part given, the manager fills that part from the root element of the
        // document.
        PartList_ParseManager manager(nullptr, &bare);
        QByteArray bytes("<RocketPart Bogus=\"1\" Name=\"by attribute\"><Group>g</Group></RocketPart>");
        QzanXmlStream stream(&bytes, QIODevice::ReadOnly);
        QCOMPARE(stream.readDocument(manager, 1 << 20), QzanResult::Ok);
        // The unknown attribute is noted in errors() while the result stays Ok. The known
        // attribute Name sets the same value as an element of that name would.
        QCOMPARE(manager.errors(), QStringList{"Error: 1016 Unknown element Bogus for class CRocketPart."});
        QCOMPARE(bare.name(), QString("by attribute"));
        QCOMPARE(bare.group(), QString("g"));
    }
};

// The .moc file is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
ORVEX_TEST(TestCRocketPart_ParseState)
#include "tst_CRocketPart_ParseState.moc"
