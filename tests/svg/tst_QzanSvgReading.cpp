/*
 * Fills element trees from XML and checks that a tree written to XML reads back as an equal one.
 * Each case hands a rect to an SvgTestReader, reads markup into it, then looks at the rect's
 * attributes and children and mostly at the errors the reader gathered. A result of 0 does not
 * mean the input was faultless: bad attributes are listed in errors() while reading goes on. The
 * round trip starts from drawing(), which builds its tree by hand.
 */
#include "common/SvgAsText.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlStream.h"
#include "svg/QzanCircle.h"
#include "svg/QzanEllipse.h"
#include "svg/QzanLine.h"
#include "svg/QzanPath.h"
#include "svg/QzanPolygon.h"
#include "svg/QzanPolyline.h"
#include "svg/QzanRect.h"

#include "SvgTestReader.h"

#include <QTest>

namespace {

QString readAttribute(const QzanSvgBase &element, const char *name)
{
    QString text;
    return element.attributeTextByName(name, text) ? text : QString("<none>");
}

// A rect holding one of each shape and a path, with values of every kind of attribute.
std::unique_ptr<QzanRect> drawing()
{
    auto root = std::make_unique<QzanRect>();
    // The ampersand and angle brackets must be escaped when written; the round trip compares this
    // id again after reading.
    root->setId("sheet & <frame>");
    root->setAttributeTextByName("style", ".axis {stroke:black}");
    root->setAttributeTextByName("width", "210mm");
    root->setAttributeTextByName("transform", "translate(10,20) rotate(-30,5,5) skewX(1e-05)");

    auto path = std::make_unique<QzanPath>();
    path->moveTo(0, 0, true);
    // A large value with a fraction next to a tiny one puts the number formatting to the test,
    // since rounding either would change the path.
    path->lineTo(1234567.25, 1e-6, true);
    path->arcTo(5, 5, true, false, 10, 10, false);
    path->closePath();
    path->setClass("axis");
    path->setAttributeTextByName("stroke-dasharray", "5,3");
    path->setAttributeTextByName("fill", "none");
    root->getChildren().push_back(std::move(path));

    auto polyline = std::make_unique<QzanPolyline>();
    polyline->getPoints().parse("1,2 3,4 -5.5,6e3");
    polyline->setMarkerEnd("url(#arrow)");
    root->getChildren().push_back(std::move(polyline));

    auto polygon = std::make_unique<QzanPolygon>();
    polygon->getPoints().parse("0,0 1,0 1,1");
    polygon->setAttributeTextByName("fill-rule", "evenodd");
    root->getChildren().push_back(std::move(polygon));

    auto line = std::make_unique<QzanLine>();
    line->setX2(3.5, QzanCoordinate::UnitCm);
    line->setAttributeTextByName("stroke-width", "0.35mm");
    root->getChildren().push_back(std::move(line));

    auto ellipse = std::make_unique<QzanEllipse>();
    ellipse->setRx(4);
    ellipse->setAttributeTextByName("opacity", "0.25");
    auto circle = std::make_unique<QzanCircle>();
    circle->setR(2.5);
    circle->setStroke(0.2, 0.4, 0.6);
    ellipse->getChildren().push_back(std::move(circle));
    root->getChildren().push_back(std::move(ellipse));
    // The children were pushed straight into the lists, so the parent links are set here in one
    // pass, with none for the root.
    root->setParentRecursive(nullptr);
    return root;
}

} // namespace

class TestQzanSvgReading : public QObject
{
    Q_OBJECT
private slots:
    void readsAttributesAndChildren()
    {
        // The title is skipped together with the rect nested in it, and the loose text adds no
        // child, which leaves circle, polygon and path. The bad radius "abc" adds no entry to the
        // error list, unlike foo, skew(3) and the odd number of points.
        const QByteArray xml = "<rect x=\"5\" width=\"2mm\" foo=\"1\" transform=\"skew(3)\">\n"
                               "  <circle r=\"abc\" cx=\"4\"/>\n"
                               "  <polygon points=\"1,2 3\"/>\n"
                               "  <title>Skipped <rect/></title>\n"
                               "  text directly inside\n"
                               "  <path d=\"M0 0 L1 1\"/>\n"
                               "</rect>\n";
        QzanRect rect;
        SvgTestReader reader(&rect);
        QCOMPARE(reader.read(xml), 0);
        QCOMPARE(readAttribute(rect, "x"), QString("5"));
        QCOMPARE(readAttribute(rect, "width"), QString("2mm"));
        const QStringList errors = reader.errors();
        QCOMPARE(errors.size(), 3);
        QCOMPARE(errors[0], QString("Error: 1016 Unknown element foo for class QzanRect."));
        QVERIFY(errors[1].startsWith("Error: 1014 on Element: transform\nContent: skew(3)"));
        QVERIFY(errors[2].startsWith("Error: 1014 on Element: points\nContent: 1,2 3"));

        const QzanSvgChildList &children = rect.getChildren();
        QCOMPARE(children.size(), std::size_t(3));
        QCOMPARE(children[0]->elementKind(), int32_t(QzanSvgElementKind::Circle));
        QCOMPARE(readAttribute(*children[0], "cx"), QString("4"));
        QCOMPARE(children[1]->elementKind(), int32_t(QzanSvgElementKind::Polygon));
        QCOMPARE(children[2]->elementKind(), int32_t(QzanSvgElementKind::Path));
        // Reading leaves the parent link unset, which is why the round trip calls
        // setParentRecursive before it compares.
        QCOMPARE(children[2]->getParent(), nullptr);
    }

    void unknownAttributeNamesTheClass()
    {
        QzanRect rect;
        SvgTestReader reader(&rect);
        QCOMPARE(reader.read("<rect><line foo=\"1\"/><polyline bar=\"2\"/></rect>"), 0);
        // The message names the class of the element that carries the attribute, not that of the
        // root.
        QCOMPARE(reader.errors(), (QStringList{"Error: 1016 Unknown element foo for class QzanLine.",
                                               "Error: 1016 Unknown element bar for class QzanPolyline."}));
    }

    void valueElements()
    {
        QzanRect rect;
        SvgTestReader reader(&rect);
        // Child elements named after an attribute set that attribute from their text, and none of
        // them becomes a child of the rect.
        QCOMPARE(reader.read("<rect><x>7</x><style>.a {fill:red}</style><fill>blue</fill></rect>"), 0);
        QCOMPARE(readAttribute(rect, "x"), QString("7"));
        QCOMPARE(readAttribute(rect, "fill"), QString("blue"));
        QCOMPARE(rect.styles().size(), std::size_t(1));
        QVERIFY(rect.getChildren().empty());

        QzanRect failing;
        SvgTestReader failingReader(&failing);
        // A bad transform given as an element ends the read with XmlParse, so the circle behind it
        // is not added. The same mistake in an attribute is only listed as an error.
        QCOMPARE(failingReader.read("<rect><transform>bad(1)</transform><circle/></rect>"),
                 int(QzanResult::XmlParse));
        QVERIFY(failing.getChildren().empty());
    }

    void otherRootIsRefused()
    {
        QzanRect rect;
        SvgTestReader reader(&rect);
        QCOMPARE(reader.read("<circle/>"), int(QzanResult::XmlParse));
    }

    void writtenTreeReadsBackEqual()
    {
        const std::unique_ptr<QzanRect> source = drawing();
        const QByteArray first = svgText(*source);

        QzanRect read;
        SvgTestReader reader(&read);
        QCOMPARE(reader.read(first), 0);
        QVERIFY2(reader.errors().isEmpty(), qPrintable(reader.errors().join('\n')));
        read.setParentRecursive(nullptr);
        QVERIFY(read.equals(*source));
        QCOMPARE(svgText(read), first);
        QCOMPARE(read.getId(), QString("sheet & <frame>"));
        // Index 4 is the ellipse, after path, polyline, polygon and line; its one child shows that
        // nesting survives.
        QCOMPARE(read.getChildren()[4]->getChildren().size(), std::size_t(1));
    }
};

ORVEX_TEST(TestQzanSvgReading)
#include "tst_QzanSvgReading.moc"
