/*
 * Checks the basic SVG shapes through their public interface, from default output and setters to
 * cloning, comparison, reset and nested children. Results are read in two ways: as the whole
 * written text, matched byte for byte, and as single attributes looked up by name. Each slot
 * builds its own shapes, so no state passes between slots and their order does not matter. Some
 * expectations fix rules a caller could easily assume otherwise, such as a point setter that adds
 * to the list.
 */
#include "common/SvgAsText.h"
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanXmlStream.h"
#include "svg/QzanCircle.h"
#include "svg/QzanEllipse.h"
#include "svg/QzanLine.h"
#include "svg/QzanPolygon.h"
#include "svg/QzanPolyline.h"
#include "svg/QzanRect.h"

#include <QTest>

namespace {

// The marker text keeps an attribute that is not found apart from one that is found with empty
// text.
QString textOf(const QzanSvgBase &element, const char *name)
{
    QString text;
    return element.attributeTextByName(name, text) ? text : QString("<none>");
}

Qzan2DPointArray threePoints()
{
    Qzan2DPointArray points;
    points.parse("0,0 10,0 10,10");
    return points;
}

} // namespace

class TestQzanBasicShapes : public QObject
{
    Q_OBJECT
private slots:
    void newRectWritesItsGeometry()
    {
        const QzanRect rect;
        // The comparison is exact, so the two spaces after the tag name, the zero-valued
        // attributes and the line break before the end tag all count.
        QCOMPARE(svgText(rect), QByteArray("<rect  externalResourcesRequired=\"0\" x=\"0\" y=\"0\" width=\"0\" "
                                           "height=\"0\" rx=\"0\" ry=\"0\">\n</rect>\n"));
    }

    void newPolylineWritesEmptyPoints()
    {
        QCOMPARE(svgText(QzanPolyline()),
                 QByteArray("<polyline  externalResourcesRequired=\"0\" points=\"\">\n</polyline>\n"));
        QCOMPARE(svgText(QzanPolygon()),
                 QByteArray("<polygon  externalResourcesRequired=\"0\" points=\"\">\n</polygon>\n"));
    }

    void geometrySetters()
    {
        QzanCircle circle;
        circle.setCx(10);
        // The unit is kept, not converted: the attribute reads back as "-2.5mm".
        circle.setCy(-2.5, QzanCoordinate::UnitMm);
        circle.setR(4);
        QCOMPARE(textOf(circle, "cx"), QString("10"));
        QCOMPARE(textOf(circle, "cy"), QString("-2.5mm"));
        QCOMPARE(circle.getR().doubleValue(), 4.0);
        // A unit number that is not accepted gives a nonzero result and leaves the radius at the 4
        // set above.
        QVERIFY(circle.setR(5, 99));
        QCOMPARE(textOf(circle, "r"), QString("4"));

        QzanLine line;
        line.setX1(1);
        line.setY1(2);
        line.setX2(3.5);
        line.setY2(-4);
        line.setMarkerEnd("url(#arrow)");
        QCOMPARE(textOf(line, "x2"), QString("3.5"));
        QCOMPARE(line.getMarkerEnd(), QString("url(#arrow)"));
        // Only marker-end was set, so the lookup of marker-start has to fail.
        QCOMPARE(textOf(line, "marker-start"), QString("<none>"));

        QzanEllipse ellipse;
        QzanLength radius;
        radius.parse("3cm");
        ellipse.setRx(radius);
        QCOMPARE(textOf(ellipse, "rx"), QString("3cm"));
    }

    void malformedGeometryIsAcceptedSilently()
    {
        QzanCircle circle;
        // Unreadable length text still returns 0 and the radius reads as 0, so the result code
        // does not tell a caller about it.
        QCOMPARE(circle.setAttributeTextByName("r", "abc"), 0);
        QCOMPARE(textOf(circle, "r"), QString("0"));
        QzanPolygon polygon;
        // Point lists do report errors: the 3 has no y to go with it, and the parse error comes
        // back through the setter by name.
        QCOMPARE(polygon.setAttributeTextByName("points", "1,2 3"), int(QzanResult::InvalidPoint));
    }

    void inlineStyleSetsOwnAttributes()
    {
        QzanRect rect;
        // One style string feeds geometry and paint alike; each declaration becomes readable under
        // its own attribute name.
        rect.setAttributeTextByName("style", "width:5mm; fill:blue; rx:1");
        QCOMPARE(textOf(rect, "width"), QString("5mm"));
        QCOMPARE(textOf(rect, "rx"), QString("1"));
        QCOMPARE(textOf(rect, "fill"), QString("blue"));
    }

    void settingPointsAppends()
    {
        QzanPolyline polyline;
        polyline.setPoints(threePoints());
        polyline.setPoints(threePoints());
        QCOMPARE(polyline.getPoints().points().size(), std::size_t(6));
        // Here the argument is the shape's own list, so appending has to cope with its source
        // being the list that grows: 6 points become 12, no more.
        polyline.setPoints(polyline.getPoints());
        QCOMPARE(polyline.getPoints().points().size(), std::size_t(12));
    }

    void cloneIntoAnExistingShapeMakesItEqual()
    {
        QzanPolyline source;
        source.setPoints(threePoints());
        source.setMarkerMid("url(#dot)");
        QzanPolyline target;
        // The target starts with a point of its own; the count of 3 below, not 4, proves that
        // cloning a shape replaces the old points.
        target.getPoints().parse("5,5");
        QCOMPARE(source.clone(&target), &target);
        QCOMPARE(target.getPoints().points().size(), std::size_t(3));
        QVERIFY(target.equals(source));

        // Without a target, clone returns a new shape that the caller owns. Clearing the copy's
        // points must leave the source with its 3.
        std::unique_ptr<QzanSvgBase> copy(source.clone());
        auto *polyline = dynamic_cast<QzanPolyline *>(copy.get());
        QVERIFY(polyline && polyline->equals(source));
        polyline->getPoints().clear();
        QCOMPARE(source.getPoints().points().size(), std::size_t(3));

        QzanPolygon polygon;
        polygon.setPoints(threePoints());
        std::unique_ptr<QzanSvgBase> polygonCopy(polygon.clone());
        QCOMPARE(polygonCopy->elementKind(), int32_t(QzanSvgElementKind::Polygon));
        QVERIFY(dynamic_cast<QzanPolygon *>(polygonCopy.get()));
        QzanPolyline other;
        // A target of another kind is refused with null and stays untouched.
        QCOMPARE(polygon.clone(&other), nullptr);
        QVERIFY(other.getPoints().points().empty());
    }

    void comparison()
    {
        QVERIFY(QzanRect().equals(QzanRect()));
        QzanCircle a;
        QzanCircle b;
        a.setR(2);
        b.setR(2);
        QVERIFY(a.equals(b));
        b.setR(2.001);
        QVERIFY(!a.equals(b));
        QzanLine lineA;
        QzanLine lineB;
        lineB.setMarkerStart("url(#s)");
        QVERIFY(!lineA.equals(lineB));
        // Neither shape has points, so only their kind can make them differ.
        QVERIFY(!QzanPolygon().equals(QzanPolyline()));
        QVERIFY(QzanPolygon().equals(QzanPolygon()));
    }

    void reset()
    {
        QzanRect rect;
        rect.setId("frame");
        rect.setX(5, QzanCoordinate::UnitMm);
        rect.setAttributeTextByName("fill", "red");
        // With false, geometry goes back to its defaults while the id and the paint stay; with
        // true, those are dropped as well.
        rect.reset(false);
        QCOMPARE(textOf(rect, "x"), QString("0"));
        QCOMPARE(rect.getId(), QString("frame"));
        QCOMPARE(textOf(rect, "fill"), QString("red"));
        rect.reset(true);
        // "noname" is what getId answers once the id is gone; the text compared next shows that it
        // is not written out.
        QCOMPARE(rect.getId(), QString("noname"));
        QCOMPARE(svgText(rect), svgText(QzanRect()));

        QzanPolygon polygon;
        polygon.setPoints(threePoints());
        polygon.setMarkerEnd("url(#e)");
        polygon.reset(true);
        QVERIFY(polygon.getPoints().points().empty());
        QCOMPARE(polygon.getMarkerEnd(), QString());
        QVERIFY(polygon.equals(QzanPolygon()));
        QCOMPARE(polygon.elementKind(), int32_t(QzanSvgElementKind::Polygon));
    }

    void childrenOfShapesAreWritten()
    {
        QzanRect rect;
        rect.getChildren().push_back(std::make_unique<QzanCircle>());
        const QList<QByteArray> lines = svgText(rect).split('\n');
        // Two start tags and two end tags make four lines; the fifth is the empty piece after the
        // last line break.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].startsWith("<rect "));
        QVERIFY(lines[1].startsWith("<circle  externalResourcesRequired"));
        QCOMPARE(lines[2], QByteArray("</circle>"));
        QCOMPARE(lines[3], QByteArray("</rect>"));
    }
};

ORVEX_TEST(TestQzanBasicShapes)
#include "tst_QzanBasicShapes.moc"
