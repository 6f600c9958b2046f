/*
 * Unit tests for the coordinate, lookup, style and text services of the SVG player base class.
 * Most tests parse a small document into an element tree, enter elements on a fresh player from
 * the root downwards, and then read the resulting matrix, lengths or glyph positions. The style
 * and bounds tests skip the entering and query the player with an element of the tree. Elements
 * are found by id, and a broken test document or a wrong id given to the typed lookup aborts the
 * run instead of failing one case.
 */
#include "common/TestMain.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanCircle.h"
#include "svg/QzanDefs.h"
#include "svg/QzanGroup.h"
#include "svg/QzanLinearGradient.h"
#include "svg/QzanMarker.h"
#include "svg/QzanPath.h"
#include "svg/QzanPlayerBase.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"
#include "svg/QzanTextPath.h"
#include "svg/QzanTspan.h"
#include "svg/QzanUse.h"

#include "SvgDocumentReader.h"

#include <QTest>

#include <cmath>
#include <memory>

namespace {

// A player on a device of known resolution and size.
class DevicePlayer : public QzanPlayerBase
{
public:
    // With these defaults one user unit is one pixel at 96 dpi, so expected values can be written
    // directly in pixels.
    explicit DevicePlayer(double dpi = 96, double width = 400, double height = 300)
    {
        setDevice(dpi, dpi, width, height, 10);
    }
};

// The caller owns the returned tree. Pointers and references obtained from it through byId() or
// element() hold only while that root is alive, so tests keep it in a local variable.
std::unique_ptr<QzanSvg> loadSvg(const QByteArray &xml)
{
    auto root = std::make_unique<QzanSvg>();
    SvgDocumentReader reader;
    // Zero means success. Anything else stops the whole test program with the reader's report,
    // because no expectation would mean anything on a half-read document.
    if (reader.read(xml, *root) != 0)
        qFatal("test document does not read: %s", qPrintable(reader.report));
    // Links each element to its parent, starting from a root that has none. The tests that walk
    // upwards through getParent() need these links.
    root->setParentRecursive(nullptr);
    return root;
}

// Depth-first search that tests an element before its children, so with duplicate ids the first in
// document order is found. An unknown id gives nullptr, and callers that dereference the result
// directly must use an id that is in their document.
QzanSvgBase *byId(QzanSvgBase &element, const QString &id)
{
    if (element.getId() == id)
        return &element;
    for (const auto &child : element.getChildren()) {
        if (QzanSvgBase *found = byId(*child, id))
            return found;
    }
    return nullptr;
}

template <typename Element> Element &element(QzanSvgBase &root, const char *id)
{
    // The cast turns a null pointer into null again, so a missing id and an element of another
    // class both end in the check below, and the returned reference is always bound to a real
    // element.
    auto *found = dynamic_cast<Element *>(byId(root, QString::fromLatin1(id)));
    if (!found)
        qFatal("no element %s of the expected class", id);
    return *found;
}

QzanCoordinate length(const QString &text)
{
    QzanCoordinate value;
    if (value.parse(text) != 0)
        qFatal("bad length %s", qPrintable(text));
    return value;
}

// Compares each axis on its own with an absolute tolerance. It is needed for matrices built from
// rotations and skews, whose results can miss the exact value by a rounding error.
bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// Formats a point for failure messages, so that a failing row shows where the point really landed.
QString text(const QPointF &p)
{
    return QString("(%1, %2)").arg(p.x()).arg(p.y());
}

} // namespace

// Qt Test runs the private slots and pairs a function with the one of the same name ending in
// _data, calling it once per row. The names given to QFETCH must match the column names and types
// added there. Each test builds its own player, so no entered state or registered id carries over
// from one row to the next.
class TestQzanPlayerBase : public QObject
{
    Q_OBJECT
private slots:
    // 1 in = 2.54 cm = 25.4 mm = 72 pt = 6 pc = 96 px at 96 dpi.
    void absoluteUnits_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<double>("expected");
        QTest::newRow("in") << "1in" << 96.0;
        QTest::newRow("cm") << "2.54cm" << 96.0;
        // Half an inch: 12.7 / 25.4 * 96 = 48. The 36pt row is the same length, 36 / 72 * 96.
        QTest::newRow("mm") << "12.7mm" << 48.0;
        QTest::newRow("pt") << "36pt" << 48.0;
        QTest::newRow("pc") << "6pc" << 96.0;
        QTest::newRow("px") << "7px" << 7.0;
        QTest::newRow("number") << "7" << 7.0;
    }

    void absoluteUnits()
    {
        QFETCH(QString, length);
        QFETCH(double, expected);
        DevicePlayer player;
        // The fetched variable hides the helper of the same name, hence the leading :: to reach
        // the function.
        QCOMPARE(player.toUserX(::length(length)), expected);
        QCOMPARE(player.toUserY(::length(length)), expected);
    }

    void relativeUnitsFollowTheViewportAndFont()
    {
        DevicePlayer player;
        // Before any element is entered there is no viewport to refer to; only 0% is tried here.
        QCOMPARE(player.toUserX(length("0%")), 0.0);
        auto root = loadSvg("<svg width='200' height='100'><g id='g' font-size='20'/></svg>");
        QVERIFY(player.enterElement(*root));
        // Percentages follow the entered root, not the 400 x 300 device: half of 200 across and
        // half of 100 down.
        QCOMPARE(player.toUserX(length("50%")), 100.0);
        QCOMPARE(player.toUserY(length("50%")), 50.0);
        // The group has no transform, so entering it returns false, yet its font size still takes
        // effect: 1.5em = 1.5 * 20 = 30.
        QVERIFY(!player.enterElement(element<QzanGroup>(*root, "g")));
        QCOMPARE(player.toUserX(length("1.5em")), 30.0);
    }

    void rootWithoutSizeTakesTheDevice()
    {
        DevicePlayer player(96, 400, 300);
        QzanSvg root;
        QVERIFY(player.enterElement(root));
        QVERIFY(player.currentState()->matrix.isIdentity());
        QCOMPARE(player.percentWidth(), 400.0);
        QCOMPARE(player.percentHeight(), 300.0);
        // Leaving takes the flag that entering returned. Passing true here removes the root's
        // state, after which the player has no current state at all.
        QVERIFY(player.leaveElement(true));
        QVERIFY(!player.currentState());
    }

    void rootPercentagesReferToTheDevice()
    {
        DevicePlayer player(96, 400, 300);
        // The root becomes 400 x 150, that is 100% of 400 and 50% of 300. The viewBox has the same
        // proportions, so both axes scale by 2 and alignment adds no offset.
        auto root = loadSvg("<svg width='100%' height='50%' viewBox='0 0 200 75'/>");
        QVERIFY(player.enterElement(*root));
        QVERIFY(near(player.currentState()->matrix.map(QPointF(200, 75)), QPointF(400, 150)));
    }

    // Corners of the viewBox mapped into a 400 x 400 viewport (SVG 1.1 section 7.8).
    void viewBoxFit_data()
    {
        QTest::addColumn<QString>("viewBox");
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<QPointF>("topLeft");
        QTest::addColumn<QPointF>("bottomRight");
        // Meet takes the smaller of 400/200 and 400/100, so the scale is 2. The drawing is then
        // 200 high, and the 200 left over are split into 100 above and 100 below.
        QTest::newRow("default centres vertically")
            << "0 0 200 100" << "" << QPointF(0, 100) << QPointF(400, 300);
        QTest::newRow("xMinYMin meet") << "0 0 200 100" << "xMinYMin meet" << QPointF(0, 0) << QPointF(400, 200);
        QTest::newRow("xMaxYMax meet") << "0 0 200 100" << "xMaxYMax meet" << QPointF(0, 200) << QPointF(400, 400);
        // Slice takes the larger scale, 4. The drawing becomes 800 wide in a 400 viewport, and
        // centring hangs 200 out on either side, from -200 to 600.
        QTest::newRow("xMidYMid slice") << "0 0 200 100" << "xMidYMid slice" << QPointF(-200, 0)
                                        << QPointF(600, 400);
        QTest::newRow("xMinYMid slice") << "0 0 200 100" << "xMinYMid slice" << QPointF(0, 0) << QPointF(800, 400);
        // Here the height limits the scale to 2, so the drawing is 200 wide and the free space of
        // 200 is shared left and right.
        QTest::newRow("tall box, default") << "0 0 100 200" << "" << QPointF(100, 0) << QPointF(300, 400);
        // The viewBox origin must be subtracted before scaling; the result then equals that of the
        // first row.
        QTest::newRow("origin moved") << "50 20 200 100" << "" << QPointF(0, 100) << QPointF(400, 300);
    }

    void viewBoxFit()
    {
        QFETCH(QString, viewBox);
        QFETCH(QString, aspect);
        QFETCH(QPointF, topLeft);
        QFETCH(QPointF, bottomRight);
        QzanSvg root;
        root.setWidth(400);
        root.setHeight(400);
        QCOMPARE(root.setAttributeTextByName("viewBox", viewBox), 0);
        // An empty aspect means the attribute is never set, which tests the player's default
        // rather than the parsing of an empty string.
        if (!aspect.isEmpty())
            QCOMPARE(root.setAttributeTextByName("preserveAspectRatio", aspect), 0);
        DevicePlayer player;
        QVERIFY(player.enterElement(root));
        // The rows must separate the four numbers by exactly one space, since a doubled space
        // would yield an empty entry and shift the indices.
        const QStringList numbers = viewBox.split(' ');
        const QPointF origin(numbers[0].toDouble(), numbers[1].toDouble());
        const QPointF size(numbers[2].toDouble(), numbers[3].toDouble());
        const QTransform &matrix = player.currentState()->matrix;
        QVERIFY2(near(matrix.map(origin), topLeft), qPrintable(text(matrix.map(origin))));
        QVERIFY2(near(matrix.map(origin + size), bottomRight), qPrintable(text(matrix.map(origin + size))));
    }

    void alignmentNoneStretches()
    {
        QzanSvg root;
        root.setWidth(400);
        root.setHeight(400);
        root.setViewbox(0, 0, 200, 100);
        QzanPreserveAspectRatio none;
        // Only the meet flag is set and no alignment, so each axis is fitted separately: 400/200 =
        // 2 across and 400/100 = 4 down.
        QCOMPARE(none.setEnumValue(QzanPreserveAspectRatio::Meet), 0);
        root.setPreserveaspectratio(none);
        DevicePlayer player;
        QVERIFY(player.enterElement(root));
        const QTransform &matrix = player.currentState()->matrix;
        QCOMPARE(matrix.m11(), 2.0);
        QCOMPARE(matrix.m22(), 4.0);
    }

    void zoomAndMarginsOfTheRoot()
    {
        QzanSvg root;
        QzanNumber scale;
        scale.setValue(2);
        QzanNumber shift;
        shift.setValue(-10);
        root.setCurrentscale(scale);
        root.setCurrentxtranslate(shift);
        DevicePlayer player;
        QVERIFY(player.enterElement(root));
        QCOMPARE(player.currentScale(), 2.0);
        // The zoom scales the translated drawing: x' = 2 (x - 10).
        QVERIFY(near(player.currentState()->matrix.map(QPointF(15, 5)), QPointF(10, 10)));
    }

    // Every graphics element's transform list, its last item acting first (SVG 1.1 section 7.6).
    void transformLists_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("expected");
        // The matrix acts first and moves 0 to 5, then the translation moves it to 15.
        QTest::newRow("translate then matrix")
            << QByteArray("<svg><rect id='e' transform='translate(10,0) matrix(1 0 0 1 5 0)'/></svg>")
            << QPointF(0, 0) << QPointF(15, 0);
        // Relative to the centre (10, 0) the point is (10, 0). A quarter turn makes that (0, 10),
        // and adding the centre back gives (10, 10).
        QTest::newRow("rotate about a centre")
            << QByteArray("<svg><circle id='e' transform='rotate(90 10 0)'/></svg>") << QPointF(20, 0)
            << QPointF(10, 10);
        // The order shows in the result: (1 + 5) * 2 = 12, whereas scaling first would give 1 * 2
        // + 5 = 7.
        QTest::newRow("scale then translate")
            << QByteArray("<svg><path id='e' transform='scale(2) translate(5,0)'/></svg>") << QPointF(1, 1)
            << QPointF(12, 2);
        QTest::newRow("skewX") << QByteArray("<svg><text id='e' transform='skewX(45)'/></svg>") << QPointF(0, 10)
                               << QPointF(10, 10);
        QTest::newRow("nested in a group")
            << QByteArray("<svg><g transform='translate(10,0)'><rect id='e' transform='scale(2)'/></g></svg>")
            << QPointF(1, 1) << QPointF(12, 2);
        // The placement lies inside the transform: (1 + 5) * 2 = 12 and (1 + 7) * 2 = 16.
        QTest::newRow("use: transform, then x and y")
            << QByteArray("<svg><use id='e' x='5' y='7' transform='scale(2)'/></svg>") << QPointF(1, 1)
            << QPointF(12, 16);
    }

    void transformLists()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QPointF, point);
        QFETCH(QPointF, expected);
        auto root = loadSvg(xml);
        DevicePlayer player;
        QVERIFY(player.enterElement(*root));
        QzanSvgBase &target = *byId(*root, "e");
        // The root has already been entered, so a parent is entered only if it is another element.
        // This covers one level of nesting; a deeper row would need every ancestor entered in
        // order from the outside.
        if (QzanSvgBase *parent = target.getParent(); parent != root.get())
            QVERIFY(player.enterElement(*parent));
        QVERIFY(player.enterElement(target));
        const QPointF got = player.currentState()->matrix.map(point);
        QVERIFY2(near(got, expected), qPrintable(text(got)));
    }

    // With x and y unset and no transform there is nothing to apply. Entering then returns false
    // and leaves no state behind, and leaving with false must likewise report that nothing was
    // removed.
    void useWithoutPlacementPushesNothing()
    {
        QzanUse use;
        use.getX().setValueSet(false);
        use.getY().setValueSet(false);
        DevicePlayer player;
        QVERIFY(!player.enterElement(use));
        QVERIFY(!player.currentState());
        QVERIFY(!player.leaveElement(false));
    }

    // A marker with a 10 x 10 viewBox in a 10 x 10 box, its reference point at its centre.
    void markerPlacement_data()
    {
        QTest::addColumn<QString>("orient");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPointF>("expected");
        // The viewBox fits its box at scale 1 and the stroke width of 2 doubles it. A point one
        // unit to the right of the reference point therefore lies 2 from the vertex, and on a
        // leftward segment that is 20 - 2 = 18.
        QTest::newRow("auto, leftwards segment turns half round")
            << "auto" << "strokeWidth" << QPoint(50, 20) << QPoint(20, 20) << QPointF(18, 20);
        QTest::newRow("auto, downwards") << "auto" << "strokeWidth" << QPoint(20, 0) << QPoint(20, 20)
                                         << QPointF(20, 22);
        // The segment runs to the right, but the fixed 90 degrees replace its direction, so the
        // offset of 2 points down.
        QTest::newRow("fixed angle") << "90" << "strokeWidth" << QPoint(0, 20) << QPoint(20, 20) << QPointF(20, 22);
        // User space units ignore the stroke width, so the offset stays 1 and x is 21.
        QTest::newRow("user space units") << "auto" << "userSpaceOnUse" << QPoint(0, 20) << QPoint(20, 20)
                                          << QPointF(21, 20);
    }

    void markerPlacement()
    {
        QFETCH(QString, orient);
        QFETCH(QString, units);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QPointF, expected);
        auto root = loadSvg("<svg><marker id='m' viewBox='0 0 10 10' markerWidth='10' markerHeight='10' refX='5' "
                            "refY='5' orient='"
                            + orient.toLatin1() + "' markerUnits='" + units.toLatin1()
                            + "'/><path id='p' stroke-width='2'/></svg>");
        DevicePlayer player;
        QzanLength width;
        // This has to come before entering the marker: the player keeps the resolved stroke width
        // and uses it to scale markers in strokeWidth units. The local variable is only there to
        // receive the result.
        QVERIFY(player.resolveStrokeWidth(element<QzanPath>(*root, "p"), width));
        QVERIFY(player.enterMarker(element<QzanMarker>(*root, "m"), from, to, nullptr, to));
        const QTransform &matrix = player.currentState()->matrix;
        // The reference point must land on the vertex whatever the orientation and units are.
        QVERIFY(near(matrix.map(QPointF(5, 5)), QPointF(to)));
        QVERIFY2(near(matrix.map(QPointF(6, 5)), expected), qPrintable(text(matrix.map(QPointF(6, 5)))));
    }

    // With width and height unset the box is 3 x 3, so the 30 x 30 viewBox shrinks by 0.1. Its far
    // corner comes to (3, 3), and the vertex at (10, 0) moves it to (13, 3).
    void markerDefaultsToAThreeUnitBox()
    {
        QzanMarker marker;
        marker.getMarkerwidth().setValueSet(false);
        marker.getMarkerheight().setValueSet(false);
        marker.setViewbox(0, 0, 30, 30);
        QzanPreserveAspectRatio none;
        none.setEnumValue(0);
        marker.setPreserveaspectratio(none);
        marker.setMarkerunits(1);
        DevicePlayer player;
        QVERIFY(player.enterMarker(marker, QPoint(0, 0), QPoint(10, 0), nullptr, QPoint(10, 0)));
        QVERIFY(near(player.currentState()->matrix.map(QPointF(30, 30)), QPointF(13, 3)));
    }

    void definitionsAreRegisteredById()
    {
        auto root = loadSvg("<svg><defs id='d'><marker id='m'/><linearGradient id='g'/><rect/>"
                            "<circle id='m'/><path id='late'/></defs><marker id='outside'/></svg>");
        DevicePlayer player;
        QCOMPARE(player.registerDefs(nullptr), int32_t(QzanResult::NullDefs));
        QzanSvgBase &defs = element<QzanDefs>(*root, "d");
        // The rect's id is the default one and registers; the second "m" is refused, the first keeps it.
        QCOMPARE(player.registerDefs(&defs), int32_t(QzanResult::DuplicateDefsId));
        // Lookup accepts a bare id, one with a leading #, and the url() form with blanks around
        // it. It also checks the class, so a marker's id finds no gradient and a gradient's id
        // finds no marker.
        QVERIFY(player.findMarker("url(#m)"));
        QVERIFY(!player.findGradient("#m"));
        QVERIFY(player.findGradient(" url(#g) "));
        QVERIFY(!player.findMarker("g"));
        QzanTextPath textPath;
        textPath.setXlinkHref("#late");
        // This path stands after the refused duplicate, so finding it shows that registration goes
        // on past an error. The comparison is by address: the player hands out the tree's own
        // element, not a copy.
        QCOMPARE(static_cast<QzanSvgBase *>(player.findTextPathTarget(textPath)), byId(*root, "late"));
        // Only elements inside the registered defs are known. A marker elsewhere in the document
        // has to be registered by itself first.
        QVERIFY(!player.findMarker("outside"));
        QCOMPARE(player.registerMarker(byId(*root, "outside")), 0);
        QVERIFY(player.findMarker("outside"));
        player.forgetReferences();
        QVERIFY(!player.findMarker("m"));
    }

    void anEmptyIdIsReportedAndPassedOver()
    {
        QzanDefs defs;
        auto *first = defs.createRect();
        first->setId(QString());
        defs.createNamedCircle("after", 0, 0, 1);
        DevicePlayer player;
        // The error is returned only after the remaining children have been handled, which is why
        // the circle behind the nameless rect can still be found.
        QCOMPARE(player.registerDefs(&defs), int32_t(QzanResult::EmptyDefsId));
        QzanUse use;
        use.setXlinkHref("#after");
        QCOMPARE(player.findUseTarget(use), defs.getChildren().back().get());
        QCOMPARE(defs.getChildren().back()->getParent(), &defs);
    }

    void cascade_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own value") << QByteArray("<svg><g fill='blue'><rect id='e' fill='green'/></g></svg>")
                                   << "rgb(0,128,0)";
        QTest::newRow("inherited") << QByteArray("<svg><g fill='blue'><rect id='e'/></g></svg>") << "rgb(0,0,255)";
        // A matching class rule beats the element's own fill attribute.
        QTest::newRow("class rule before the element")
            << QByteArray("<svg style='.a {fill:red;}'><g fill='blue'><rect id='e' class='a' fill='green'/></g></svg>")
            << "rgb(255,0,0)";
        // Both ancestors define the class, and the search upwards stops at the group, so yellow
        // hides the root's red.
        QTest::newRow("nearest ancestor's rule")
            << QByteArray("<svg style='.a {fill:red;}'><g style='.a {fill:yellow;}'><rect id='e' class='a'/></g>"
                          "</svg>")
            << "rgb(255,255,0)";
        QTest::newRow("current colour") << QByteArray("<svg color='blue'><rect id='e' fill='currentColor'/></svg>")
                                        << "rgb(0,0,255)";
        // Without a colour to stand for it, currentColor counts as no value, and the lookup
        // reports failure.
        QTest::newRow("current colour without colour")
            << QByteArray("<svg><rect id='e' fill='currentColor'/></svg>") << "<none>";
        QTest::newRow("nothing anywhere") << QByteArray("<svg><rect id='e'/></svg>") << "<none>";
    }

    void cascade()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, expected);
        auto root = loadSvg(xml);
        DevicePlayer player;
        QzanColor fill;
        const bool found = player.resolveFill(*byId(*root, "e"), fill);
        QCOMPARE(found ? fill.toString(QzanColor::StyleRgb) : QString("<none>"), expected);
        // A failed lookup must not leave the unresolved currentColor marker in the output
        // argument.
        if (!found)
            QVERIFY(!fill.isCurrentColor());
    }

    void theStyleOverrideComesFirst()
    {
        auto root = loadSvg("<svg><defs id='d' fill='yellow'/><rect id='e' fill='green'/></svg>");
        DevicePlayer player;
        // Registering the defs element also makes its own properties an override. Its yellow beats
        // the rect's own green, although the rect is not inside it.
        player.registerDefs(byId(*root, "d"));
        QzanColor fill;
        QVERIFY(player.resolveFill(*byId(*root, "e"), fill));
        QCOMPARE(fill.toString(QzanColor::StyleRgb), QString("rgb(255,255,0)"));
    }

    void opacityBeforeFillOpacity_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<double>("expected");
        // On one element opacity is taken and fill-opacity ignored; the two are not multiplied to
        // 0.1.
        QTest::newRow("same element") << QByteArray("<svg><rect id='e' opacity='0.5' fill-opacity='0.2'/></svg>")
                                      << 0.5;
        // Both properties are looked for on one element before its parent is tried, so the rect's
        // fill-opacity hides the group's opacity.
        QTest::newRow("nearest place wins")
            << QByteArray("<svg><g opacity='0.5'><rect id='e' fill-opacity='0.2'/></g></svg>") << 0.2;
    }

    void opacityBeforeFillOpacity()
    {
        QFETCH(QByteArray, xml);
        QFETCH(double, expected);
        auto root = loadSvg(xml);
        DevicePlayer player;
        QzanRangedNumber opacity;
        QVERIFY(player.resolveFillOpacity(*byId(*root, "e"), opacity));
        QCOMPARE(opacity.value(), expected);
    }

    void fontAndMarkerPropertiesComeFromTheirHolders()
    {
        auto root = loadSvg("<svg><g marker-end='url(#g)'><symbol marker-end='url(#s)'><path id='p'/></symbol></g>"
                            "<text font-family='Text' font-size='12'><textPath id='tp' font-family='Path'>"
                            "<tspan id='s'>x</tspan></textPath></text></svg>");
        DevicePlayer player;
        QString family;
        // The search passes over the textPath and takes the family from the text element. In the
        // same way marker-end below passes over the symbol and comes from the group.
        QVERIFY(player.resolveFontFamily(*byId(*root, "s"), family));
        QCOMPARE(family, QString("Text"));
        QString reference;
        QVERIFY(player.resolveMarkerEnd(*byId(*root, "p"), reference));
        QCOMPARE(reference, QString("url(#g)"));
        QVERIFY(!player.resolveMarkerStart(*byId(*root, "p"), reference));
    }

    void strokeWidthIsKeptForMarkers()
    {
        auto root = loadSvg("<svg><rect id='wide' stroke-width='3'/><rect id='plain'/></svg>");
        DevicePlayer player;
        QzanLength width;
        QVERIFY(player.resolveStrokeWidth(*byId(*root, "wide"), width));
        QCOMPARE(player.strokeWidth().doubleValue(), 3.0);
        // If no width is found, the stored value goes back to 1. Otherwise the 3 of the previous
        // element would still scale the markers of this one.
        QVERIFY(!player.resolveStrokeWidth(*byId(*root, "plain"), width));
        QCOMPARE(player.strokeWidth().doubleValue(), 1.0);
    }

    void bounds_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("circle") << QByteArray("<circle id='e' cx='10' cy='20' r='5'/>") << true
                                << QRectF(5, 15, 10, 10);
        QTest::newRow("ellipse") << QByteArray("<ellipse id='e' cx='10' cy='20' rx='5' ry='2'/>") << true
                                 << QRectF(5, 18, 10, 4);
        // The box spans the extreme points: x from -1 to 7 and y from 2 to 9, giving 8 x 7.
        QTest::newRow("polygon") << QByteArray("<polygon id='e' points='3,9 -1,4 7,2'/>") << true
                                 << QRectF(-1, 2, 8, 7);
        QTest::newRow("rect") << QByteArray("<rect id='e' x='1' y='2' width='3' height='4'/>") << true
                              << QRectF(1, 2, 3, 4);
        // A rect of zero width reports no bounds rather than an empty rectangle; a path reports
        // none either, whatever its data.
        QTest::newRow("rect without area") << QByteArray("<rect id='e' x='1' y='2' width='0' height='4'/>") << false
                                           << QRectF();
        QTest::newRow("path") << QByteArray("<path id='e' d='M 0 0 L 5 5'/>") << false << QRectF();
    }

    void bounds()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, found);
        QFETCH(QRectF, expected);
        auto root = loadSvg("<svg>" + xml + "</svg>");
        DevicePlayer player;
        QRectF rect;
        QCOMPARE(player.elementBounds(*byId(*root, "e"), rect), found);
        if (found)
            QCOMPARE(rect, expected);
    }

    void playerFillsThePathCache()
    {
        QzanPath path;
        path.moveTo(0, 0, true);
        path.lineTo(5, 5, true);
        QzanPlayerBase player;
        QCOMPARE(player.pathToPolygons(path), 0);
        QCOMPARE(path.cachedPoints().count, 2);
        // Only the first count entries are compared, so the test does not depend on how long the
        // cached vector itself is.
        QCOMPARE(path.cachedPoints().points.mid(0, 2), (QVector<QPoint>{{0, 0}, {5, 5}}));
    }

    void glyphPositionsFromTheLists()
    {
        auto root = loadSvg("<svg><text id='t'><tspan id='s' x='10 20 30' y='5' dy='1 2'>ABCD</tspan></text></svg>");
        DevicePlayer player;
        // The text has to be entered before its span, as the span's lists are read on top of the
        // text's state.
        player.enterText(element<QzanText>(*root, "t"));
        player.enterTspan(element<QzanTspan>(*root, "s"));
        double x = 0, y = 0, angle = 0;
        QVERIFY(player.firstGlyphPosition(0, x, y, angle));
        QCOMPARE(x, 10.0);
        // The single y applies to the first glyph, shifted by the first dy: 5 + 1 = 6. The second
        // glyph has no y of its own and moves on by its dy, 6 + 2 = 8.
        QCOMPARE(y, 6.0);
        QVERIFY(player.nextGlyphPosition(0, x, y, angle));
        QCOMPARE(x, 20.0);
        QCOMPARE(y, 8.0);
        QVERIFY(player.nextGlyphPosition(0, x, y, angle));
        QCOMPARE(x, 30.0);
        // The fourth letter has no entry in the x list, so there is no further position to give.
        QVERIFY(!player.nextGlyphPosition(0, x, y, angle));
    }

    void oneEntryPerListIsOneRun()
    {
        auto root = loadSvg("<svg><text id='t' x='10' y='20'><tspan id='s'>AB</tspan></text></svg>");
        DevicePlayer player;
        player.setFlags(QzanPlayerBase::MeasuringText);
        player.enterText(element<QzanText>(*root, "t"));
        double x = 0, y = 0, angle = 0;
        // False means that the glyphs need no separate placing, not that there is no position: x
        // and y are still filled with the start of the run.
        QVERIFY(!player.firstGlyphPosition(0, x, y, angle));
        QCOMPARE(QPointF(x, y), QPointF(10, 20));
        QCOMPARE(player.chunks().size(), std::size_t(1));
        player.enterTspan(element<QzanTspan>(*root, "s"));
        QVERIFY(!player.firstGlyphPosition(0, x, y, angle));
        // A span without positions continues the chunk of its text.
        QCOMPARE(player.chunks().size(), std::size_t(1));
    }

    void baselineShifts_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<double>("expected");
        QTest::newRow("none") << "" << 100.0;
        QTest::newRow("baseline") << "baseline" << 100.0;
        // A positive shift raises the text and so lowers y. With a line height of 20, super takes
        // off half of it, sub adds a quarter, 25% takes off 5, and a plain length is subtracted as
        // it is.
        QTest::newRow("super") << "super" << 90.0;
        QTest::newRow("sub") << "sub" << 105.0;
        QTest::newRow("percentage") << "25%" << 95.0;
        QTest::newRow("length") << "3" << 97.0;
    }

    void baselineShifts()
    {
        QFETCH(QString, shift);
        QFETCH(double, expected);
        QzanText text;
        if (!shift.isEmpty())
            text.setAttributeTextByName("baseline-shift", shift);
        DevicePlayer player;
        // The line height is set by hand on the state that entering returns, so the expected
        // shifts do not depend on any font.
        player.enterText(text)->lineHeight = 20;
        QCOMPARE(player.baselineShiftY(100), expected);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file; it
// must come after the class definition.
ORVEX_TEST(TestQzanPlayerBase)
#include "tst_QzanPlayerBase.moc"
