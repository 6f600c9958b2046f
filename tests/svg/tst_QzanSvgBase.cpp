/*
 * Exercises the base element of the SVG tree: writing it as XML, setting attributes from text or
 * through typed setters, and reset, cloning, comparison and parent links. Each element owns its
 * children through unique pointers and refers to its parent by a raw pointer, which a parent pass
 * has to set after the lists are filled. Several tests compare written text, because it shows at
 * once which attributes count as set. Class styles, the element kind and the runtime values follow
 * rules of their own in reset, clone and equals, and the tests pin these down.
 */
#include "common/SvgAsText.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"
#include "svg/QzanStyle.h"
#include "svg/QzanSvgBase.h"

#include <QFile>
#include <QTest>

namespace {

QString attributeOf(const QzanSvgBase &element, const char *name)
{
    QString text;
    return element.attributeTextByName(name, text) ? text : QString("<none>");
}

// An element with two children, each with a child of its own.
std::unique_ptr<QzanSvgBase> smallTree()
{
    auto root = std::make_unique<QzanSvgBase>();
    root->setId("root");
    for (const char *id : {"first", "second"}) {
        auto child = std::make_unique<QzanSvgBase>();
        child->setId(id);
        child->getChildren().push_back(std::make_unique<QzanSvgBase>());
        root->getChildren().push_back(std::move(child));
    }
    // The children were pushed straight into the lists, so the parent links are set in one pass
    // once the tree is whole. The root itself gets a null parent.
    root->setParentRecursive(nullptr);
    return root;
}

} // namespace

class TestQzanSvgBase : public QObject
{
    Q_OBJECT
private slots:
    void newElementWritesExternalResourcesButNotItsDefaultId()
    {
        QzanSvgBase element;
        QCOMPARE(element.getId(), QString("noname"));
        QVERIFY(element.hasAttributes() && element.hasContent());
        // hasContent() is true even without children, so the element gets a separate end tag. The
        // default id "noname" is left out.
        QCOMPARE(svgText(element), QByteArray("<-  externalResourcesRequired=\"0\">\n</->\n"));

        const QString path = orvextest::scratchDir("svgbase") + "/element.xml";
        QzanXmlFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(element.writeXml(file), 0);
        // The depth is back at -1 after a complete write, so no element was left open.
        QCOMPARE(file.depth(), -1);
        // Closing comes before the file is read back, so that all buffered text has reached the
        // disk.
        QVERIFY(file.close());
        QFile read(path);
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), svgText(element));
    }

    void writeFailureIsReported()
    {
        const std::unique_ptr<QzanSvgBase> root = smallTree();
        QByteArray bytes;
        // A stream opened only for reading rejects writes, and both writing methods must pass this
        // on as FileIO.
        QzanXmlStream readOnly(&bytes, QIODevice::ReadOnly);
        QCOMPARE(root->writeXmlB(readOnly), int(QzanResult::FileIO));
        QCOMPARE(root->writeChildrenB(readOnly), int(QzanResult::FileIO));
    }

    void attributeValuesAreEscaped()
    {
        QzanSvgBase element;
        element.setId("a&b \"c\" <d>");
        // The ampersand of the input must be escaped only once and before the other characters;
        // done last, it would turn &lt; into &amp;lt;.
        QVERIFY(svgText(element).startsWith("<-  id=\"a&amp;b &quot;c&quot; &lt;d&gt;\" "));
    }

    void childrenAreWrittenInOrder()
    {
        const std::unique_ptr<QzanSvgBase> root = smallTree();
        const QList<QByteArray> lines = svgText(*root).split('\n');
        // Five elements give ten lines, one for each start and end tag. The newline after the last
        // one adds an empty eleventh part.
        QCOMPARE(lines.size(), 11);
        QVERIFY(lines[0].contains("id=\"root\""));
        QVERIFY(lines[1].contains("id=\"first\""));
        // A grandchild still has its default id, and that is not written.
        QVERIFY(!lines[2].contains("id="));
        QCOMPARE(lines[3], QByteArray("</->"));
        QCOMPARE(lines[4], QByteArray("</->"));
        QVERIFY(lines[5].contains("id=\"second\""));
        QVERIFY(!lines[6].contains("id="));
        QCOMPARE(lines[9], QByteArray("</->"));
        QCOMPARE(lines[10], QByteArray());
    }

    void setFromText()
    {
        QzanSvgBase element;
        QCOMPARE(element.setAttributeTextByName("no-such", "1"), int(QzanResult::UnknownElement));
        // A value that cannot be read is not an error for a colour or a length: the result is 0
        // and the colour stays unset. An unknown attribute name or transform does return an error
        // code.
        QCOMPARE(element.setAttributeTextByName("fill", "no colour"), 0);
        QVERIFY(!element.getFill().hasValue());
        QCOMPARE(element.setAttributeTextByName("stroke-width", "wide"), 0);
        QCOMPARE(element.setAttributeTextByName("transform", "skew(2)"), int(QzanResult::UnknownTransform));
        // The name "-" is accepted but has no effect; text cannot create a child this way.
        QCOMPARE(element.setAttributeTextByName("-", "x"), 0);
        QVERIFY(element.getChildren().empty());
    }

    void dashArray_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("dashes");
        QTest::addColumn<QString>("written");
        QTest::newRow("three") << "5,3,2" << QList<int>{5, 3, 2} << "5,3,2";
        // A part that is no integer becomes 0 instead of being dropped, so the number of entries
        // follows the commas: "4,,x" gives three.
        QTest::newRow("empty and bad parts") << "4,,x" << QList<int>{4, 0, 0} << "4,0,0";
        QTest::newRow("blanks around") << "5, 3,,2" << QList<int>{5, 3, 0, 2} << "5,3,0,2";
        QTest::newRow("fraction") << "2.5" << QList<int>{0} << "0";
        // Empty text still counts as one empty part and so yields a single 0.
        QTest::newRow("empty text") << "" << QList<int>{0} << "0";
    }
    void dashArray()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, dashes);
        QFETCH(QString, written);
        QzanSvgBase element;
        // A value set beforehand shows that the text replaces the list instead of adding to it.
        element.setStrokeDasharray({7});
        QCOMPARE(element.setAttributeTextByName("stroke-dasharray", text), 0);
        QCOMPARE(QList<int>(element.getStrokeDasharray().begin(), element.getStrokeDasharray().end()), dashes);
        QCOMPARE(attributeOf(element, "stroke-dasharray"), written);
    }

    void externalResourcesRequired_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("one") << "1" << true;
        // Any integer but 0 counts as true, with blanks around it ignored, and is written back as
        // 1.
        QTest::newRow("other integer") << " 2 " << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("true is no integer") << "true" << false;
        QTest::newRow("yes") << "yes" << false;
    }
    void externalResourcesRequired()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QzanSvgBase element;
        // Starting from the opposite value proves that the text really sets the flag, also where
        // it is no integer and must give false.
        element.setExternalresourcesrequired(!value);
        QCOMPARE(element.setAttributeTextByName("externalResourcesRequired", text), 0);
        QCOMPARE(element.getExternalresourcesrequired(), value);
        QCOMPARE(attributeOf(element, "externalResourcesRequired"), QString(value ? "1" : "0"));
    }

    void colourSetterTakesRedBlueGreen()
    {
        QzanSvgBase element;
        // The setter's second number is blue and its third green, while getRgbF returns red,
        // green, blue. So (1, 0, 0.5) reads back as green 0.5 and blue 0.
        element.setColor(1, 0, 0.5);
        // Values outside 0 to 1 would reveal an output that getRgbF left untouched.
        double red = -1, green = -1, blue = -1;
        element.getColor().getRgbF(red, green, blue);
        QCOMPARE(red, 1.0);
        QCOMPARE(blue, 0.0);
        QCOMPARE(green, 0.5);
        QVERIFY(element.getColor().hasValue());
        // Components are limited to 0 to 1: blue 2.0 becomes 1.0 and green -1.0 becomes 0.0.
        element.setFill(0.2, 2.0, -1.0);
        element.getFill().getRgbF(red, green, blue);
        QCOMPARE(blue, 1.0);
        QCOMPARE(green, 0.0);
    }

    void typedSetters()
    {
        QzanSvgBase element;
        QVERIFY(!element.setStrokeWidth(2.5, QzanCoordinate::UnitMm));
        QCOMPARE(attributeOf(element, "stroke-width"), QString("2.5mm"));
        element.setStrokeWidth(3);
        QCOMPARE(attributeOf(element, "stroke-width"), QString("3"));
        QCOMPARE(element.setFillRule("evenodd"), 0);
        QCOMPARE(element.getFillRule(), 1);
        // A number outside the enum is refused like an unknown word. Words must match in case, so
        // "Hidden" fails below and leaves visibility unset.
        QCOMPARE(element.setFillRule(7), int(QzanResult::EnumUnsupported));
        QCOMPARE(element.setVisibility("Hidden"), int(QzanResult::EnumUnsupported));
        QCOMPARE(attributeOf(element, "visibility"), QString("<none>"));
        QzanRangedNumber opacity;
        // The upper limit is 1, so 1.5 reads back as 1.0.
        opacity.setValue(1.5);
        element.setOpacity(opacity);
        QCOMPARE(element.getOpacity().value(), 1.0);

        QzanTransforms translation;
        translation.appendTranslate(1, 2);
        element.setTransform(translation);
        // setTransform appends to the transforms already there, so setting the same one twice
        // doubles it.
        element.setTransform(translation);
        QCOMPARE(attributeOf(element, "transform"), QString("translate(1,2) translate(1,2)"));
    }

    void runtimeValuesAreNoAttributes()
    {
        QzanSvgBase element;
        element.setRuntimeFlag(true);
        element.setRuntimeMatrix(QTransform::fromScale(2, 2));
        QzanSvgBase other;
        // Flag and matrix take no part in the comparison, survive a reset, and the flag is not
        // handed on to a clone.
        QVERIFY(element.equals(other));
        element.reset(true);
        QVERIFY(element.getRuntimeFlag());
        QCOMPARE(element.runtimeMatrix(), QTransform::fromScale(2, 2));
        std::unique_ptr<QzanSvgBase> copy(element.clone());
        QVERIFY(!copy->getRuntimeFlag());
    }

    void resetReturnsToTheInitialState()
    {
        std::unique_ptr<QzanSvgBase> root = smallTree();
        root->setAttributeTextByName("fill", "red");
        root->setAttributeTextByName("stroke-width", "2mm");
        root->setAttributeTextByName("stroke-dasharray", "1,2");
        root->setAttributeTextByName("transform", "scale(2)");
        root->setAttributeTextByName("display", "inline");
        root->setAttributeTextByName("cursor", "pointer");
        root->setAttributeTextByName("externalResourcesRequired", "1");
        root->setAttributeTextByName("style", ".a {fill:blue}");
        root->setElementKind(3);

        root->reset(true);
        QVERIFY(root->getChildren().empty());
        QCOMPARE(root->getId(), QString("noname"));
        // Only the mark that the fill is set goes away; the colour name stays. Code that reads a
        // colour has to ask hasValue() first.
        QCOMPARE(root->getFill().name(), QString("red"));
        QVERIFY(!root->getFill().hasValue());
        QCOMPARE(root->getStrokeWidth().doubleValue(), 0.0);
        QCOMPARE(root->getDisplay(), 0);
        QCOMPARE(svgText(*root), svgText(QzanSvgBase()));
        // A new element starts in the state a reset gives it, without resetting itself.
        QzanSvgBase fresh;
        QzanSvgBase freshReset;
        freshReset.reset(true);
        QVERIFY(fresh.equalsContent(freshReset));
        // reset(true) clears the attributes and the children but keeps the class styles parsed
        // earlier and the element kind.
        QCOMPARE(root->styles().size(), std::size_t(1));
        QCOMPARE(root->elementKind(), 3);
    }

    void cloneIsIndependentOfItsSource()
    {
        QzanSvgBase parent;
        std::unique_ptr<QzanSvgBase> source = smallTree();
        source->setParent(&parent);
        source->setAttributeTextByName("transform", "rotate(30)");
        source->setAttributeTextByName("style", ".a {fill:blue}");
        std::unique_ptr<QzanSvgBase> copy(source->clone());

        QVERIFY(source->equals(*copy));
        // The copy points to the same parent as its source, although cloning does not enter it in
        // that parent's child list.
        QCOMPARE(copy->getParent(), &parent);
        QCOMPARE(copy->getChildren().size(), std::size_t(2));
        for (const auto &child : copy->getChildren()) {
            // Children are copied in depth and linked to the copy; a link left pointing into the
            // source would dangle once the source is gone.
            QCOMPARE(child->getParent(), copy.get());
            QCOMPARE(child->getChildren().front()->getParent(), child.get());
        }
        QCOMPARE(copy->getChildren()[1]->getId(), QString("second"));
        // Null because source has no class yet, not because the copy lacks the styles. The lookup
        // after setClass finds .a in the copy.
        QVERIFY(copy->findClassStyle(source.get()) == nullptr);
        copy->setClass("a");
        QzanStyle *style = copy->findClassStyle(copy.get());
        QVERIFY(style && style->getFill().hasValue());

        // This is the reset of the unique_ptr, which destroys the whole source tree. The lines
        // after it would touch freed memory if the copy shared any child with it.
        source.reset();
        QCOMPARE(copy->getChildren()[0]->getParent(), copy.get());
        copy->getChildren()[0]->setId("changed");
    }

    void cloneIntoATargetReplacesItsContent()
    {
        const std::unique_ptr<QzanSvgBase> source = smallTree();
        source->setAttributeTextByName("transform", "translate(1,2)");
        QzanSvgBase target;
        // Transform and child are there to be replaced. If clone added to them, the target would
        // hold two transforms and three children.
        target.setAttributeTextByName("transform", "scale(3)");
        target.getChildren().push_back(std::make_unique<QzanSvgBase>());
        QCOMPARE(source->clone(&target), &target);
        QVERIFY(target.equals(*source));
        QCOMPARE(attributeOf(target, "transform"), QString("translate(1,2)"));
        // Cloning an element into itself has to change nothing; clearing the target first would
        // lose the very children to be copied.
        QCOMPARE(source->clone(source.get()), source.get());
        QCOMPARE(source->getChildren().size(), std::size_t(2));
    }

    void equality()
    {
        std::unique_ptr<QzanSvgBase> a = smallTree();
        std::unique_ptr<QzanSvgBase> b = smallTree();
        // The children of a and b have different parents, yet the trees are equal, so parent links
        // below the compared elements do not count.
        QVERIFY(a->equals(*b));
        // The order of children is part of equality.
        std::swap(b->getChildren()[0], b->getChildren()[1]);
        QVERIFY(!a->equals(*b));

        QzanSvgBase parent;
        QzanSvgBase orphan;
        QzanSvgBase child;
        child.setParent(&parent);
        // equals also compares the parents of the two elements themselves, whereas equalsContent
        // leaves them out.
        QVERIFY(!child.equals(orphan));
        QVERIFY(child.equalsContent(orphan));

        QzanSvgBase stroked;
        stroked.setStrokeWidth(1.0);
        QVERIFY(!stroked.equals(orphan));
    }

    void parentLinks()
    {
        auto root = std::make_unique<QzanSvgBase>();
        auto child = std::make_unique<QzanSvgBase>();
        // Raw pointers are taken before the owners move. Moving a unique_ptr does not move the
        // object, so they stay usable while the tree holds it.
        QzanSvgBase *grandChild = child->getChildren().emplace_back(std::make_unique<QzanSvgBase>()).get();
        QzanSvgBase *childPointer = child.get();
        QzanSvgChildList list;
        list.push_back(std::move(child));
        list.push_back(std::make_unique<QzanSvgBase>());
        root->setChildren(std::move(list));
        QzanSvgBase outer;
        // The result is not the number of all descendants, which would be 3 here.
        QCOMPARE(root->setParentRecursive(&outer), 2);
        QCOMPARE(root->getParent(), &outer);
        QCOMPARE(childPointer->getParent(), root.get());
        QCOMPARE(grandChild->getParent(), childPointer);

        QzanSvgChildList replacement;
        replacement.push_back(std::make_unique<QzanSvgBase>());
        // setChildren replaces the whole list and the old children go with it, so childPointer and
        // grandChild must not be used from here on.
        root->setChildren(std::move(replacement));
        QCOMPARE(root->getChildren().size(), std::size_t(1));
        root->clearChildren();
        QVERIFY(root->getChildren().empty());
    }
};

ORVEX_TEST(TestQzanSvgBase)
#include "tst_QzanSvgBase.moc"
