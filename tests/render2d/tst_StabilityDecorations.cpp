/*
 * Checks what a drawing says and shows about stability: the line of text with CG, CP and margin,
 * the CP and CG markers of the side view, the guide grid, and the stability graph of the base
 * view. The expected figures come from the same rocket that is drawn, through its CP and CG
 * methods, so the tests pin down how values are placed and worded and not the aerodynamics behind
 * them. Paths are read back as commands and turned from drawing units into model millimetres,
 * which needs the offsets of the view in question. A rocket has to be settled and its CP method
 * chosen before it is drawn.
 */
#include "DrawingFixture.h"

#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "model/CRocketCPData.h"
#include "render2d/CRender.h"
#include "svg/QzanCircle.h"
#include "svg/QzanGroup.h"
#include "svg/QzanLine.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"
#include "svg/QzanTspan.h"

#include <QTest>

#include <cmath>

using namespace drawingtest;

namespace {

// A tube of the given diameter and length with four fins of 10 mm span over its last 50 mm.
void finnedTube(CRocket &rocket, double od, double len)
{
    rocket.setName(QStringLiteral("Stability"));
    CBodyTube *body = tube(od, od - 1, len, QStringLiteral("Body"));
    // The fins start at len − 50 and end flush with the tube, so len has to be at least 50. With
    // the usual 40 mm tube the rocket measures 40 + 2 × 10 = 60 mm across, and half the drawing
    // height is 1.05 × 60 / 2 = 31.5 mm, the offset used in several tests.
    body->attachedParts().append(trapezoidFins(4, 50, 30, 10, 10, 2, len - 50));
    rocket.stage3Parts().append(body);
    settle(rocket);
}

// The segments of a path as (x1, y1, x2, y2) in model millimetres, for a view whose axis is at
// (xOffset, halfHeight).
QList<QLineF> segments(const QzanPath &path, double xOffset, double halfHeight)
{
    QList<QLineF> lines;
    const QList<PathCommand> list = commands(path);
    // Takes the commands two at a time, a move and the line after it, so it suits only paths made
    // of such pairs. A single command left over at the end is dropped.
    for (int i = 0; i + 1 < list.size(); i += 2) {
        // Undoes the mapping of the render, 100 units per millimetre plus the offset: with an
        // offset of 31.5, a drawing x of 5850 becomes 58.5 − 31.5 = 27 mm.
        lines << QLineF(list[i].numbers[0] / 100 - xOffset, list[i].numbers[1] / 100 - halfHeight,
                        list[i + 1].numbers[0] / 100 - xOffset, list[i + 1].numbers[1] / 100 - halfHeight);
    }
    return lines;
}

// Looks at direct children only and returns the first path in document order, or null if there is
// none.
QzanPath *firstPath(QzanSvgBase *group)
{
    for (QzanSvgBase *child : childElements(group)) {
        if (auto *path = dynamic_cast<QzanPath *>(child))
            return path;
    }
    return nullptr;
}

// Two fixed decimals, as the stability text has them for millimetres and for the margin: 300
// becomes "300.00". Lengths in inches have four, so the inch test spells them out.
QString number(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

// The tests are independent of each other. Where a rocket has to be drawn, the drawing and the
// expected values come from the same object, so a change in the CP or CG calculation moves both
// sides together.
class TestStabilityDecorations : public QObject
{
    Q_OBJECT

private slots:
    void marginText_data()
    {
        QTest::addColumn<double>("cp");
        QTest::addColumn<double>("ref");
        QTest::addColumn<QString>("verdict");
        // The neutral range is a distance in millimetres and is looked at before the calibres: 0.4
        // mm of 40 is a margin of 0.01, which would otherwise read as marginal.
        QTest::newRow("within half a millimetre") << 300.4 << 40.0 << " Neutral";
        QTest::newRow("CP ahead of the CG") << 290.0 << 40.0 << " Unstable";
        QTest::newRow("0.75 calibres") << 330.0 << 40.0 << " Marginal";
        // Both ends of the good range carry no verdict: 40 / 40 = 1 is no longer marginal, and 100
        // / 40 = 2.5 is not yet overstable.
        QTest::newRow("exactly 1 calibre") << 340.0 << 40.0 << "";
        QTest::newRow("1.5 calibres") << 360.0 << 40.0 << "";
        QTest::newRow("exactly 2.5 calibres") << 400.0 << 40.0 << "";
        QTest::newRow("3 calibres") << 420.0 << 40.0 << " Overstable";
        QTest::newRow("no reference length") << 330.0 << 0.0 << "";
    }
    void marginText()
    {
        QFETCH(double, cp);
        QFETCH(double, ref);
        QFETCH(QString, verdict);
        CRocket rocket;
        // With this setting the margin is divided by the diameter given by the user, so each row
        // controls its own divisor.
        rocket.setStaticMarginRef(2);
        rocket.setUserRefDiameter(ref);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        // Starts with some text, to show that the method appends and does not overwrite.
        QString text = QStringLiteral("Before: ");
        render.stabilityMarginText(text, 300, cp, 0, 1);
        // Without a reference length the line ends with the CP, without a separator after it.
        QString expected = QStringLiteral("Before: CG: 300.00 mm, CP: %1 mm").arg(number(cp));
        // The margin is (CP − CG) / reference and keeps its sign: a CP at 290 gives −10 / 40 =
        // −0.25. With a reference of 0 there is nothing to divide by, and the whole margin part is
        // left out, verdict included.
        if (ref != 0)
            expected += QStringLiteral(", Margin: %1").arg(number((cp - 300) / ref)) + verdict;
        QCOMPARE(text, expected);
    }

    void marginTextInTheDisplayUnit()
    {
        CRocket rocket;
        rocket.setStaticMarginRef(2);
        rocket.setUserRefDiameter(25.4);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Inch, MassUnit::Gram);
        QString text;
        // The arguments are millimetres whatever the display unit. 254 / 25.4 = 10 and 304.8 /
        // 25.4 = 12 inches, while the margin, 50.8 / 25.4 = 2, is a ratio and does not change with
        // the unit.
        render.stabilityMarginText(text, 254, 304.8, 0, 1);
        // 10 and 12 inches, 2 calibres of an inch: no verdict.
        QCOMPARE(text, QStringLiteral("CG: 10.0000 In., CP: 12.0000 In., Margin: 2.00"));
    }

    void stabilityLineFollowsTheCPMethod_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("shown");
        QTest::newRow("own method") << 4 << true;
        QTest::newRow("Barrowman") << 1 << true;
        QTest::newRow("cut-out") << 2 << true;
        // The item is switched on here, but with no CP method chosen there is no CP to name, so
        // the text is empty all the same.
        QTest::newRow("no method") << 0 << true;
        QTest::newRow("item off") << 4 << false;
    }
    void stabilityLineFollowsTheCPMethod()
    {
        QFETCH(int, flags);
        QFETCH(bool, shown);
        CRocket rocket;
        finnedTube(rocket, 40, 300);
        rocket.setCpCalcFlags(flags);
        const double cg = rocket.calculatedCG(1);
        // Flag 4 takes the own method, 1 Barrowman and 2 the cut-out. With 0 the last branch also
        // runs, but its value is not compared, as the test ends before that.
        const double cp = flags == 4 ? rocket.orvexXN(1) : flags == 1 ? rocket.barrowmanXN(1) : rocket.cutoutCPLocation(1);
        CRenderOptions options;
        if (!shown)
            options.sideViewItems &= ~uint32_t(CRenderOptions::StabilityData);
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        QString text;
        render.stabilityText(text);
        if (!shown || flags == 0) {
            QVERIFY(text.isEmpty());
            return;
        }
        // Compares only the beginning: the margin and its verdict depend on the reference length,
        // which marginText() covers.
        QVERIFY2(text.startsWith(QStringLiteral("CG: %1 mm, CP: %2 mm, Margin: ").arg(number(cg), number(cp))),
                 qPrintable(text));
    }

    void cpAndCGMarkers_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<uint>("items");
        QTest::addColumn<double>("markerHeight");
        QTest::addColumn<QStringList>("groups");
        const uint both = CRenderOptions::CPMarker | CRenderOptions::CGMarker;
        // The flags are bits, 1 + 2 + 4 = 7 for all three. The groups follow in a fixed order with
        // the CG last. The id "cuoutCP" has to be written just as the drawing writes it.
        QTest::newRow("all three methods") << 7 << both << 10.0 << QStringList{"barrowmanCP", "orvexCP", "cuoutCP", "CG"};
        QTest::newRow("own method with the 90 degree marker")
            << 4 << (both | CRenderOptions::CP90Marker) << 10.0 << QStringList{"orvexCP", "CPWorstCase", "CG"};
        // The 90 degree marker belongs to the own method alone; with Barrowman the option is on
        // but adds no group.
        QTest::newRow("Barrowman without the 90 degree marker")
            << 1 << (both | CRenderOptions::CP90Marker) << 10.0 << QStringList{"barrowmanCP", "CG"};
        // A marker height of 0 takes 0.125 of the 60 mm diameter with fins.
        QTest::newRow("marker size from the diameter") << 4 << both << 0.0 << QStringList{"orvexCP", "CG"};
        QTest::newRow("CG only") << 4 << uint(CRenderOptions::CGMarker) << 10.0 << QStringList{"CG"};
        QTest::newRow("CP only") << 2 << uint(CRenderOptions::CPMarker) << 10.0 << QStringList{"cuoutCP"};
    }
    void cpAndCGMarkers()
    {
        QFETCH(int, flags);
        QFETCH(uint, items);
        QFETCH(double, markerHeight);
        QFETCH(QStringList, groups);
        CRocket rocket;
        finnedTube(rocket, 40, 300);
        rocket.setCpCalcFlags(flags);
        rocket.setSideMarkerHeight(markerHeight);
        // The same fallback as in the drawing: a height of 0 gives 60 × 0.125 = 7.5 mm.
        const double size = markerHeight > 0 ? markerHeight : 60 * 0.125;
        CRenderOptions options;
        // Assigned and not added to the defaults, so that only the items of the row are drawn.
        options.sideViewItems = items;
        options.rgbBarrowman = QzanColor(QStringLiteral("rgb(0,0,200)"));
        options.rgbOrvex = QzanColor(QStringLiteral("rgb(200,0,0)"));
        options.rgbCutout = QzanColor(QStringLiteral("rgb(0,200,0)"));
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);

        QStringList found;
        for (QzanSvgBase *group : childElements(findById(&root, QStringLiteral("DrawingGroup")))) {
            // Leaves out the groups of the tube and its fins, so that what remains is the list of
            // markers in drawing order.
            if (!group->getId().startsWith(QLatin1String("Body_")) && !group->getId().startsWith(QLatin1String("Fin")))
                found << group->getId();
        }
        QCOMPARE(found, groups);
        QCOMPARE(findById(&root, QStringLiteral("CPCGdecorations")) != nullptr, true);

        const struct
        {
            const char *id;
            double x;
            const char *colour;
        } methods[] = {{"barrowmanCP", rocket.barrowmanXN(1), "rgb(0,0,200)"},
                       {"orvexCP", rocket.orvexXN(1), "rgb(200,0,0)"},
                       {"cuoutCP", rocket.cutoutCPLocation(1), "rgb(0,200,0)"}};
        for (const auto &method : methods) {
            QzanSvgBase *group = findById(&root, QLatin1String(method.id));
            // A method that is not drawn has no group. Skipping it cannot hide a marker that ought
            // to be there, because the list of groups has already been compared above.
            if (!group)
                continue;
            // One marker, of class CP, at the method's CP: a ring of the marker size and a disc of half.
            const QList<QzanSvgBase *> markers = childElements(group);
            QCOMPARE(markers.size(), 1);
            QCOMPARE(markers[0]->getClass(), QStringLiteral("CP"));
            QCOMPARE(markers[0]->getId(), QStringLiteral("noname"));
            // In the side view x has no offset, so the translation is simply the CP in drawing
            // units.
            QCOMPARE(markers[0]->getTransform().toMatrix()->dx(), 100 * method.x);
            QCOMPARE(markers[0]->getStroke().toString(), QLatin1String(method.colour));
            const QList<QzanSvgBase *> circles = childElements(markers[0]);
            QCOMPARE(circles.size(), 2);
            // For a marker of 10 mm the ring has a radius of 500 units and the disc one of 250.
            QCOMPARE(static_cast<QzanCircle *>(circles[0])->getR().doubleValue(), 100 * size / 2);
            QVERIFY(circles[0]->getFill().isNone());
            QCOMPARE(static_cast<QzanCircle *>(circles[1])->getR().doubleValue(), 100 * size / 4);
            QCOMPARE(circles[1]->getFill().toString(), QLatin1String(method.colour));
        }

        if (QzanSvgBase *worst = findById(&root, QStringLiteral("CPWorstCase"))) {
            // From the CP at 90 degrees back to the CP, dashed.
            const double cp = rocket.orvexXN(1);
            const double cp90 = rocket.orvexXN90(1);
            QCOMPARE(worst->getTransform().toMatrix()->dx(), 100 * cp90);
            QCOMPARE(worst->getStrokeDasharray(), QzanDashArray{3});
            QList<QzanLine *> lines;
            for (QzanSvgBase *child : childElements(worst)) {
                if (auto *line = dynamic_cast<QzanLine *>(child))
                    lines << line;
            }
            QCOMPARE(lines.size(), 2);
            const double halfHeight = 1.05 * 60 / 2;
            for (int i = 0; i < 2; ++i) {
                QCOMPARE(lines[i]->getX1().doubleValue(), 0.0);
                // The group is moved to the CP at 90 degrees, so in its own coordinates the lines
                // start at 0 and run to the difference between the two CPs, which is negative when
                // the ordinary CP lies further forward.
                QCOMPARE(lines[i]->getX2().doubleValue(), 100 * (cp - cp90));
                // Only x is moved by the transform; y still counts from the top edge of the
                // drawing. With a marker of 10 mm the lines lie at (31.5 − 5) × 100 = 2650 and
                // (31.5 + 5) × 100 = 3650, level with the top and bottom of the ring.
                QCOMPARE(lines[i]->getY1().doubleValue(), 100 * ((i == 0 ? -size : size) / 2 + halfHeight));
            }
        }

        if (QzanSvgBase *cg = findById(&root, QStringLiteral("CG"))) {
            QCOMPARE(cg->getTransform().toMatrix()->dx(), 100 * rocket.calculatedCG(1));
            const double r = size / 2;
            const double half = 1.05 * 60 / 2;
            const auto pt = [half](double x, double y) { return QVector<double>{100 * x, 100 * (y + half)}; };
            // The numbers of an SVG arc: two radii, the rotation, the large-arc and sweep flags,
            // then the end point. A sweep of 1 runs clockwise on the page, where y points down, so
            // from (−r, 0) to (0, −r) it covers the upper left quarter.
            const auto arc = [&](double x, double y) { return QVector<double>{100 * r, 100 * r, 0, 0, 1} + pt(x, y); };
            const QList<QzanSvgBase *> paths = childElements(cg);
            QCOMPARE(paths.size(), 2);
            QString message;
            // The upper-left and lower-right quarters filled, the other two outlined.
            QVERIFY2(sameCommands(commands(*static_cast<QzanPath *>(paths[0])),
                                  {{'M', pt(0, 0)}, {'L', pt(-r, 0)}, {'A', arc(0, -r)}, {'Z', {}}, {'L', pt(r, 0)},
                                   {'A', arc(0, r)}, {'Z', {}}},
                                  1e-9, message),
                     qPrintable(message));
            QVERIFY2(sameCommands(commands(*static_cast<QzanPath *>(paths[1])),
                                  {{'M', pt(0, 0)}, {'L', pt(0, r)}, {'A', arc(-r, 0)}, {'Z', {}}, {'L', pt(0, -r)},
                                   {'A', arc(r, 0)}, {'Z', {}}},
                                  1e-9, message),
                     qPrintable(message));
            QVERIFY(!paths[0]->getFill().isNone());
            QVERIFY(paths[1]->getFill().isNone());
        }
    }

    void guideGridLines_data()
    {
        QTest::addColumn<bool>("baseView");
        QTest::addColumn<QList<double>>("horizontals");
        QTest::addColumn<QList<double>>("verticals");
        // A drawing 50 mm high (half height 25) of spacing 10: n = 3 lines each side of the axis.
        const QList<double> across{30, 20, 10, 0, -30, -20, -10};
        QList<double> along;
        // The side view is 1.05 × 200 = 210 mm wide. Its verticals start at the left edge and go
        // one way, 22 lines from 0 to 210.
        for (double x = 0; x <= 210; x += 10)
            along << x;
        QTest::newRow("side view, 210 mm wide") << false << across << along;
        QTest::newRow("base view, 50 mm wide") << true << across << QList<double>{-30, -20, -10, 0, 30, 20, 10};
    }
    void guideGridLines()
    {
        QFETCH(bool, baseView);
        QFETCH(QList<double>, horizontals);
        QFETCH(QList<double>, verticals);
        CRocket rocket;
        rocket.setName(QStringLiteral("Grid"));
        // The drawing is 1.05 times the diameter, so dividing by 1.05 first brings the height back
        // to 50 mm.
        rocket.stage3Parts().append(tube(50 / 1.05, 40, 200, QStringLiteral("Body")));
        settle(rocket);
        rocket.setShowGridTypeSide(1);
        rocket.setShowGridTypeBase(1);
        rocket.setGridSpacing(10);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        if (baseView)
            render.renderBaseView(false, &root);
        else
            render.renderSideView(false, &root);
        // A tolerance is needed because 50 / 1.05 has no exact binary value.
        QVERIFY(std::abs(render.halfHeight() - 25) < 1e-9);

        QzanSvgBase *grid = findById(&root, QStringLiteral("guideGrid"));
        QVERIFY(grid);
        QVERIFY(grid->getFill().isNone());
        QVERIFY(!grid->getStrokeWidth().hasValue());
        const double xOffset = baseView ? 25 : 0;
        // Both directions share one path, so the segments are sorted apart below by whether y
        // stays the same.
        const QList<QLineF> lines = segments(*firstPath(grid), xOffset, 25);
        QList<double> across;
        QList<double> along;
        for (const QLineF &line : lines) {
            if (std::abs(line.y1() - line.y2()) < 1e-9) {
                // Rounded to a millionth, because the lists are compared for exact equality and
                // the conversion from drawing units leaves rounding noise.
                across << std::round(line.y1() * 1e6) / 1e6;
                QCOMPARE(line.x1(), baseView ? -30.0 : 0.0);
            } else {
                along << std::round(line.x1() * 1e6) / 1e6;
                // The verticals run over the full height of the grid, from 30 to −30, and so pass
                // the edges of the drawing at ±25.
                QVERIFY(std::abs(line.y1() - 30) < 1e-9);
                QVERIFY(std::abs(line.y2() + 30) < 1e-9);
            }
        }
        QCOMPARE(across, horizontals);
        QCOMPARE(along, verticals);
    }

    void noGridWithoutAUsableSpacing_data()
    {
        QTest::addColumn<double>("spacing");
        QTest::newRow("0") << 0.0;
        QTest::newRow("negative") << -5.0;
        // 2 × 25 mm / 0.001 mm gives more than 10,000 lines.
        QTest::newRow("too fine") << 0.001;
    }
    void noGridWithoutAUsableSpacing()
    {
        QFETCH(double, spacing);
        CRocket rocket;
        finnedTube(rocket, 40, 300);
        rocket.setShowGridTypeSide(1);
        rocket.setGridSpacing(spacing);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        // A spacing that cannot be used costs only the grid: the render still returns its root,
        // and the tube is drawn.
        QCOMPARE(render.renderSideView(false, &root), &root);
        QVERIFY(!findById(&root, QStringLiteral("guideGrid")));
        QVERIFY(partGroup(&root, *rocket.stage3Parts().first()));
    }

    void stabilityGraphSpokes_data()
    {
        QTest::addColumn<double>("delta");
        QTest::addColumn<int>("spokes");
        // 36 × 0.17453293 = 6.28318548 reaches 2π: the 37th spoke is not drawn.
        QTest::newRow("every 10 degrees") << 0.17453293 << 36;
        // Spokes at 0, 1.6, 3.2 and 4.8; the next, at 6.4, would pass 2π = 6.283.
        QTest::newRow("four") << 1.6 << 4;
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("negative") << -0.5 << 0;
        // 2π / 0.001 passes 3,600 spokes.
        QTest::newRow("too fine") << 0.001 << 0;
    }
    void stabilityGraphSpokes()
    {
        QFETCH(double, delta);
        QFETCH(int, spokes);
        CRocket rocket;
        finnedTube(rocket, 40, 300);
        CRenderOptions options;
        options.baseViewItems |= CRenderOptions::StabilityGraph | CRenderOptions::StabilityGraphGrid;
        options.sGraphDeltaAngle = delta;
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderBaseView(false, &root);

        QzanSvgBase *grid = findById(&root, QStringLiteral("stabilityGrid"));
        // The group and its path are there even in the rows without a spoke, and the four labels
        // are drawn as well.
        QVERIFY(grid);
        const QList<QLineF> lines = segments(*firstPath(grid), 31.5, 31.5);
        QCOMPARE(lines.size(), spokes);
        // Each spoke from the axis to 0.9 of the radius of 30 mm at its angle.
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].p1(), QPointF(0, 0));
            QVERIFY(std::abs(lines[i].length() - 27) < 1e-3);
            // atan2 gives angles between −π and π while i × delta runs up to 2π, so the difference
            // is taken modulo 2π. Spoke 27 of the 10 degree row stands at 4.712, which atan2
            // reports as −1.571; the difference of one full turn reduces to about 0.
            QVERIFY(std::abs(std::remainder(std::atan2(lines[i].y2(), lines[i].x2()) - i * delta, 2 * M_PI)) < 1e-4);
        }

        QzanSvgBase *labels = findById(&root, QStringLiteral("gridLabels"));
        QVERIFY(labels);
        const QList<QzanSvgBase *> texts = childElements(labels);
        QCOMPARE(texts.size(), 4);
        const struct
        {
            const char *text;
            double x;
            double y;
            // The labels count clockwise from the top: 0 degrees at y = −27, 90 degrees at the
            // right. The spokes count from the right instead, so spoke 0 points at the label "90
            // Deg.".
            int anchor;
        } expected[] = {{"0 Deg.", 0, -27, 1}, {"90 Deg.", 27, 0, 0}, {"180 Deg.", 0, 27, 1}, {"270 Deg.", -27, 0, 2}};
        for (int i = 0; i < 4; ++i) {
            const QList<QzanSvgBase *> spans = childElements(texts[i]);
            QCOMPARE(spans.size(), 1);
            auto *span = static_cast<QzanTspan *>(spans[0]);
            QCOMPARE(span->getContent(), QLatin1String(expected[i].text));
            QCOMPARE(span->getTextAnchor(), expected[i].anchor);
            QCOMPARE(span->getX()[0]->doubleValue(), 100 * (expected[i].x + 31.5));
            // For the label at the top this gives (−27 + 31.5) × 100 = 450.
            QCOMPARE(span->getY()[0]->doubleValue(), 100 * (expected[i].y + 31.5));
        }
    }

    void stabilityGraphTicks()
    {
        CRocket rocket;
        finnedTube(rocket, 40, 300);
        CRenderOptions options;
        options.baseViewItems |= CRenderOptions::StabilityGraph;
        options.rgbSGraphXNStable = QzanColor(QStringLiteral("rgb(0,128,0)"));
        options.rgbSGraphXNUnstable = QzanColor(QStringLiteral("rgb(128,0,0)"));
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderBaseView(false, &root);
        // The spokes have an option of their own; the graph alone does not bring them.
        QVERIFY(!findById(&root, QStringLiteral("stabilityGrid")));

        const CRocketCPData *table = rocket.fullCPData(1);
        QVERIFY(table && table->count() > 0);
        const double cg = rocket.calculatedCG(1);
        double cpMax = table->xnAt(0);
        for (int i = 0; i < table->count(); ++i)
            cpMax = std::max(cpMax, table->xnAt(i));
        // The CG circle: radius cg × k with k = 30 mm / max(CP, CG).
        const double k = 30 / std::max(cpMax, cg);
        QzanSvgBase *reference = findById(&root, QStringLiteral("CGReference"));
        QVERIFY(reference);
        QVERIFY(std::abs(static_cast<QzanCircle *>(childElements(reference)[0])->getR().doubleValue() - 100 * cg * k) < 1e-6);

        // One tick per roll angle from 0.9 of the CP to the CP, turned back by 90 degrees; a new path
        // whenever the CP crosses the CG.
        QList<QLineF> ticks;
        int changes = 0;
        QString lastColour;
        for (QzanSvgBase *child : childElements(findById(&root, QStringLiteral("StabilityPlot")))) {
            const QString colour = child->getStroke().toString();
            // Neighbouring paths must differ in colour: ticks of the same state are gathered in
            // one path, and a new one begins only when the state changes.
            QVERIFY(colour != lastColour);
            lastColour = colour;
            ++changes;
            ticks << segments(*static_cast<QzanPath *>(child), 31.5, 31.5);
        }
        // One tick per row of the table, in table order, which is what lets ticks[i] be compared
        // with row i below.
        QCOMPARE(ticks.size(), table->count());
        int expectedChanges = 0;
        for (int i = 0; i < table->count(); ++i) {
            const double c = table->xnAt(i);
            // Turning back by 90 degrees puts a roll angle of 0 at the top, where the label "0
            // Deg." stands.
            const double angle = table->angleAt(i) - M_PI / 2;
            // A CP exactly at the CG counts with the unstable side, as the comparison is strict.
            if (i == 0 || (c > cg) != (table->xnAt(i - 1) > cg))
                ++expectedChanges;
            // The inner end is the CP less a tenth of the CG, so the ticks all have the same
            // length, 0.1 × CG × k. With the figures above, a CP of 200 gives a tick from 185 ×
            // 0.15 = 27.75 to 30 mm.
            const QPointF inner = QPointF(std::cos(angle), std::sin(angle)) * (c - 0.1 * cg) * k;
            const QPointF outer = QPointF(std::cos(angle), std::sin(angle)) * c * k;
            // The shared polar conversion keeps 5 decimals of the sine and cosine.
            QVERIFY(QLineF(ticks[i].p1(), inner).length() < 1e-3);
            QVERIFY(QLineF(ticks[i].p2(), outer).length() < 1e-3);
        }
        QCOMPARE(changes, expectedChanges);
        // The last path shows which colour belongs to which state: the stable one with the CP
        // behind the CG, the other one otherwise.
        QCOMPARE(lastColour, table->xnAt(table->count() - 1) > cg ? QStringLiteral("rgb(0,128,0)") : QStringLiteral("rgb(128,0,0)"));
    }
};

ORVEX_TEST(TestStabilityDecorations)
#include "tst_StabilityDecorations.moc"
