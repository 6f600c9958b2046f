/*
 * Checks the side view of a trapezoidal or elliptical fin from its bare planform to the printed
 * template. The planform has its root at y = 0; on a settled rocket the outline is measured from
 * the tube's axis instead and follows the body under the root, and a tab adds a second polygon
 * that can be merged into the outline. Expected points are worked out by hand from the sizes and
 * compared in order, so a change of starting corner or direction fails as surely as a wrong
 * coordinate. Tab settings and neighbouring parts have to be in place before settle, because the
 * outlines are read after it.
 */
#include "FinDesign.h"
#include "TemplateInspection.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "components/CTransition.h"
#include "svg/QzanSvg.h"

#include <QTest>

#include <cmath>

using namespace findesign;

namespace {

using Points = QVector<QPointF>;

// Makes the text for a failed comparison. QByteArray::number keeps six significant digits by
// default, so two lists that differ only by a tiny amount can print alike.
QByteArray describe(const Points &points)
{
    QByteArray text;
    for (const QPointF &point : points)
        text += "(" + QByteArray::number(point.x()) + ", " + QByteArray::number(point.y()) + ") ";
    return text;
}

bool samePoints(const Points &actual, const Points &expected, double tolerance)
{
    // Unequal sizes end the comparison here, which keeps expected[i] within range in the loop.
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i) {
        // The tolerance applies to x and y separately, not to the distance between the points.
        if (std::fabs(actual[i].x() - expected[i].x()) > tolerance
            || std::fabs(actual[i].y() - expected[i].y()) > tolerance)
            return false;
    }
    return true;
}

// A macro rather than a function, so that the return inside QVERIFY2 leaves the test itself and
// the failure is reported at the caller's line. Both arguments are expanded more than once, so
// they should have no side effects.
#define QCOMPARE_POINTS(actual, expected, tolerance)                                                               \
    QVERIFY2(samePoints(actual, expected, tolerance),                                                              \
             ("actual " + describe(actual) + "\nexpected " + describe(expected)).constData())

// Fins of root chord 60, tip chord 30, span 40 and sweep 30 at xbMm on a tube of OD 50 and length
// 300; the rocket is settled.
CFinSet *finsOnTube(CRocket &rocket, double xbMm)
{
    CBodyTube *body = tube(50, 300);
    rocket.stage3Parts() << body;
    CFinSet *fins = trapezoidFins(3, 60, 30, 40, 30, 2, xbMm);
    body->attachedParts() << fins;
    // The caller runs settle itself, after setting tabs or adding further parts.
    return fins;
}

// Points of the same shape in another length unit.
Points converted(const Points &points, int unit)
{
    Points result;
    for (const QPointF &point : points)
        result << QPointF(convertLength(point.x(), LengthUnit::Millimeter, unit, -1),
                          convertLength(point.y(), LengthUnit::Millimeter, unit, -1));
    return result;
}

// A conical transition in the row of body parts.
CTransition *conicalTransition(double frontMm, double rearMm, double lenMm)
{
    auto *transition = new CTransition;
    transition->setFrontDia(frontMm);
    transition->setRearDia(rearMm);
    transition->setLen(lenMm);
    return transition;
}

} // namespace

class TestFinSetOutline : public QObject
{
    Q_OBJECT
private slots:
    void planformPoints_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("tipChord");
        QTest::addColumn<int>("count");
        // Without a tip chord the two tip corners fall together, leaving a triangle.
        QTest::newRow("trapezoid without a tip chord") << 0 << 0.0 << 3;
        QTest::newRow("trapezoid") << 0 << 20.0 << 4;
        QTest::newRow("ellipse") << 1 << 0.0 << 37;
        QTest::newRow("unknown shape drawn as an ellipse") << 5 << 20.0 << 37;
    }
    void planformPoints()
    {
        QFETCH(int, shape);
        QFETCH(double, tipChord);
        QFETCH(int, count);
        // The planform needs no rocket or tube, only the fin's own sizes.
        CFinSet fins;
        fins.setShapeCode(shape);
        fins.setRootChord(80);
        fins.setTipChord(tipChord);
        fins.setSemiSpan(50);
        fins.setSweepDistance(25);
        Points points;
        fins.buildPlanform(points, LengthUnit::Millimeter);
        QCOMPARE(points.size(), count);
        // The list runs from the root's trailing corner over the tip to the root's leading corner
        // at the origin.
        QCOMPARE(points.first(), QPointF(80, 0));
        QVERIFY_ABSOLUTE(points.last().x(), 0, 1e-9);
        QVERIFY_ABSOLUTE(points.last().y(), 0, 1e-9);
        if (count == 37) {
            // Every point on the half ellipse of semi-axes 40 (along the root) and 50 (the span),
            // within the rounding of sine and cosine to 6 decimals.
            for (const QPointF &point : points)
                QVERIFY_ABSOLUTE(std::pow((point.x() - 40) / 40, 2) + std::pow(point.y() / 50, 2), 1, 1e-5);
            // Index 18 is the middle of 0 to 36, the crown of the arc: half the root chord along
            // and the full span out.
            QVERIFY_ABSOLUTE(points[18].x(), 40, 1e-4);
            QCOMPARE(points[18].y(), 50.0);
        } else if (tipChord != 0) {
            // The tip's trailing corner lies at the sweep of 25 plus the tip chord of 20.
            QCOMPARE(points[1], QPointF(45, 50));
        }
    }

    void aFinOnATubeGivesExactlyItsPlanform_data()
    {
        QTest::addColumn<double>("xb");
        QTest::addColumn<bool>("tubeBehind");
        QTest::newRow("middle of the tube") << 100.0 << false;
        // The tube is 300 mm long, so a root of 60 starting at 240 ends exactly at its edge. That
        // must add no extra root points, whether the body stops there or goes on at the same
        // diameter.
        QTest::newRow("flush with the tube's end") << 240.0 << false;
        QTest::newRow("flush with the next tube") << 240.0 << true;
    }
    void aFinOnATubeGivesExactlyItsPlanform()
    {
        QFETCH(double, xb);
        QFETCH(bool, tubeBehind);
        CRocket rocket;
        CFinSet *fins = finsOnTube(rocket, xb);
        if (tubeBehind)
            rocket.stage3Parts() << tube(50, 200);
        settle(rocket);
        // The tube is the first body part, so the station equals the distance from the tube's
        // front.
        QCOMPARE(fins->station(), xb);
        // The tube's radius of 25 is added to each y, so the span of 40 reaches 65. The list is
        // wrapped in Points(...) because the preprocessor would split a bare braced list at its
        // commas.
        QCOMPARE_POINTS(fins->outline(), Points({{60, 25}, {60, 65}, {30, 65}, {0, 25}}), 1e-12);
        QCOMPARE(fins->rootLeadingEdgeIndex(), 3);
        QVERIFY(fins->tabOutline().isEmpty());
        QCOMPARE(fins->xMax(), 60.0);
        QCOMPARE(fins->yMin(), 25.0);
        QCOMPARE(fins->effectiveSpan(), 40.0);
    }

    void aFinEndingOnABoattailFollowsIt()
    {
        // The fin covers 60 to 120 mm of a tube of 100 mm followed by a cone from 50 to 30 mm over
        // 40 mm, whose radius is 25 - (x - 100) / 4 at x mm from the tube's front.
        CRocket rocket;
        CBodyTube *body = tube(50, 100);
        rocket.stage3Parts() << body << conicalTransition(50, 30, 40);
        CFinSet *fins = trapezoidFins(4, 60, 30, 40, 30, 2, 60);
        body->attachedParts() << fins;
        settle(rocket);

        // The fin starts at 60 mm, so the tube's end at 100 mm is x = 40 in the fin's own
        // coordinates.
        const auto radiusAtFinX = [](double x) { return x < 40 ? 25 : 25 - (x - 40) / 4; };
        Points expected{{60, radiusAtFinX(60)}, {60, 65}, {30, 65}, {0, 25}, {40, 25}};
        // On the cone the root gets a point every 0.25 mm, from 40.25 to 59.75; the corner at 60
        // is already the first point. A quarter is exact in binary, so x gathers no rounding error
        // and the loop ends with 79 points.
        for (double x = 40.25; x < 60; x += 0.25)
            expected << QPointF(x, radiusAtFinX(x));
        // The cone's radius comes from the transition's equivalent nose, found to 0.001 mm.
        QCOMPARE_POINTS(fins->outline(), expected, 2e-3);
        QCOMPARE(fins->rootLeadingEdgeIndex(), 3);
        // The root ends 20 mm along the cone, where the radius has fallen by 20 / 4 = 5 mm.
        QVERIFY_ABSOLUTE(fins->yMin(), 20, 2e-3);
    }

    void tabs_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("depth");
        QTest::addColumn<Points>("tab");
        QTest::addColumn<Points>("merged");
        const Points planform{{60, 25}, {60, 65}, {30, 65}, {0, 25}};
        // The tab polygon starts at its front bottom corner, goes to the rear and returns along
        // the root. In the merged outline the tab follows the root's leading corner in the
        // opposite direction, down at the front and up at the rear, so that the whole runs round
        // once and closes on the first point.
        QTest::newRow("under the root") << 10.0 << 40.0 << 10.0 << Points{{10, 15}, {50, 15}, {50, 25}, {10, 25}}
                                        << planform + Points{{10, 25}, {10, 15}, {50, 15}, {50, 25}};
        // The tab spans -5 to 15, so the root's leading corner at 0 becomes a point of its upper
        // side; ahead of it the side stays at radius 25.
        QTest::newRow("ahead of the leading edge")
            << -5.0 << 20.0 << 10.0 << Points{{-5, 15}, {15, 15}, {15, 25}, {0, 25}, {-5, 25}}
            << planform + Points{{-5, 25}, {-5, 15}, {15, 15}, {15, 25}};
        // Likewise at the rear: the tab spans 50 to 70 and the trailing corner at 60 lies on its
        // upper side.
        QTest::newRow("behind the trailing edge")
            << 50.0 << 20.0 << 10.0 << Points{{50, 15}, {70, 15}, {70, 25}, {60, 25}, {50, 25}}
            << planform + Points{{50, 25}, {50, 15}, {70, 15}, {70, 25}};
        // A tab lacking either size has no outline, and the merged points are then the planform
        // alone.
        QTest::newRow("no depth") << 10.0 << 40.0 << 0.0 << Points() << planform;
        QTest::newRow("no length") << 10.0 << 0.0 << 10.0 << Points() << planform;
    }
    void tabs()
    {
        QFETCH(double, offset);
        QFETCH(double, length);
        QFETCH(double, depth);
        QFETCH(Points, tab);
        QFETCH(Points, merged);
        CRocket rocket;
        CFinSet *fins = finsOnTube(rocket, 100);
        fins->setTabOffset(offset);
        fins->setTabLength(length);
        fins->setTabDepth(depth);
        settle(rocket);
        QCOMPARE_POINTS(fins->tabOutline(), tab, 1e-12);
        Points points;
        // The return value is the number of points written.
        QCOMPARE(fins->outlineWithTab(points, LengthUnit::Millimeter), merged.size());
        QCOMPARE_POINTS(points, merged, 1e-12);
        // The same outline in inches and in metres: 25.4 mm and 1000 mm to the unit.
        QCOMPARE(fins->outlineWithTab(points, LengthUnit::Inch), merged.size());
        QCOMPARE_POINTS(points, converted(merged, LengthUnit::Inch), 1e-12);
        fins->outlineWithTab(points, LengthUnit::Meter);
        QCOMPARE_POINTS(points, converted(merged, LengthUnit::Meter), 1e-15);
        // converted() uses the same conversion function for every expected point; this literal is
        // an independent check, as the tip at 65 mm is 0.065 m.
        QVERIFY_ABSOLUTE(points[1].y(), 0.065, 1e-15);
    }

    void aTabOnABoattailTakesTheRootAboveIt()
    {
        CRocket rocket;
        CBodyTube *body = tube(50, 100);
        rocket.stage3Parts() << body << conicalTransition(50, 30, 40);
        CFinSet *fins = trapezoidFins(4, 60, 30, 40, 30, 2, 60);
        fins->setTabOffset(20);
        fins->setTabLength(30);
        fins->setTabDepth(5);
        body->attachedParts() << fins;
        settle(rocket);
        const Points &tab = fins->tabOutline();
        // Bottom corners, the root at 50 mm on the cone, the root points back to 20 mm.
        QCOMPARE(tab[0], QPointF(20, 20));
        QCOMPARE(tab[1], QPointF(50, 20));
        // At 50 mm the root is 10 mm along the cone, where the radius is 25 - 10 / 4 = 22.5.
        QVERIFY_ABSOLUTE(tab[2].y(), 22.5, 2e-3);
        QCOMPARE(tab.last(), QPointF(20, 25));
        // Between the root and 20 mm from the axis: 20 x 5 over the tube, then a trapezoid from
        // 5 to 2.5 mm high over 10 mm of the cone.
        double area = 0;
        for (int i = 0; i < tab.size(); ++i) {
            const QPointF &a = tab[i];
            // The modulo joins the last point to the first, closing the polygon.
            const QPointF &b = tab[(i + 1) % tab.size()];
            area += a.x() * b.y() - b.x() * a.y();
        }
        // The shoelace sum is twice the area and its sign depends on the direction of travel,
        // hence the half and the absolute value.
        QVERIFY_ABSOLUTE(std::fabs(area) / 2, 100 + 37.5, 0.05);
    }

    void automaticTabDepth_data()
    {
        QTest::addColumn<QList<double>>("innerTubes"); // OD, front and length of each
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("depth");
        // The tab runs from 210 to 250 mm on a tube of radius 25 mm.
        QTest::newRow("motor tube under the tab") << QList<double>{24, 150, 100} << true << 25 - 12.0;
        // The wider tube covers only 210 to 220 of the tab and still sets the depth: an overlap of
        // part of the tab is enough, and the largest diameter wins.
        QTest::newRow("the largest of two tubes") << QList<double>{24, 150, 100, 29, 200, 20} << true << 25 - 14.5;
        // This tube ends at 110 + 100 = 210, exactly where the tab begins. Touching at either end
        // is no overlap, so the depth keeps the 7 mm set beforehand.
        QTest::newRow("a tube ending at the tab's front") << QList<double>{24, 110, 100} << false << 7.0;
        QTest::newRow("a tube starting at the tab's rear") << QList<double>{24, 250, 30} << false << 7.0;
        QTest::newRow("no tube") << QList<double>() << false << 7.0;
    }
    void automaticTabDepth()
    {
        QFETCH(QList<double>, innerTubes);
        QFETCH(bool, found);
        QFETCH(double, depth);
        CRocket rocket;
        CBodyTube *body = tube(50, 300);
        rocket.stage3Parts() << body;
        // Each tube takes three numbers; an empty list adds none.
        for (int i = 0; i + 2 < innerTubes.size(); i += 3) {
            CBodyTube *inner = tube(innerTubes[i], innerTubes[i + 2]);
            inner->setXb(innerTubes[i + 1]);
            body->attachedParts() << inner;
        }
        CFinSet *fins = trapezoidFins(3, 60, 30, 40, 30, 2, 200);
        fins->setTabOffset(10);
        fins->setTabLength(40);
        fins->setTabDepth(7);
        body->attachedParts() << fins;
        settle(rocket);
        // Compared only when a tube is found, so the start value is never taken for a result.
        double computed = -1;
        QCOMPARE(fins->computeAutoTabDepth(computed), found);
        QCOMPARE(fins->applyAutoTabDepth(), found);
        QCOMPARE(fins->tabDepth(), depth);
        if (found)
            QCOMPARE(computed, depth);
    }

    void templatePageIsTrueToSize()
    {
        CRocket rocket;
        CFinSet *fins = finsOnTube(rocket, 100);
        fins->setTabOffset(10);
        fins->setTabLength(40);
        fins->setTabDepth(10);
        fins->setName(QStringLiteral("Fins"));
        fins->setTemplateUnits(7); // mm, 100 drawing units to the mm
        settle(rocket);
        std::unique_ptr<QzanSvg> page = fins->createTemplateSvg();
        QVERIFY(page);
        // 60 mm long, from the tab's bottom at 15 mm to the tip at 65 mm from the axis.
        QCOMPARE(page->getWidth().doubleValue(), 60.0);
        // The tip at 65 mm less the tab's bottom at 15 mm.
        QCOMPARE(page->getHeight().doubleValue(), 50.0);
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        page->getViewbox(&x, &y, &width, &height);
        QCOMPARE(width, 6000.0);
        QCOMPARE(height, 5000.0);
        QVERIFY(templatepage::elementById(*page, QStringLiteral("FinPlanPoints")));
        const QzanPath *path = templatepage::pathById(*page, QStringLiteral("Plan points"));
        QVERIFY(path);
        const QList<templatepage::SubPath> runs = templatepage::subPaths(*path);
        // The cut line must be one closed run; a tab drawn as a separate piece would give two.
        QCOMPARE(runs.size(), 1);
        QVERIFY(runs[0].closed);
        // In drawing units, y measured down from the tip.
        const Points expected{{6000, 4000}, {6000, 0},    {3000, 0},    {0, 4000},
                              {1000, 4000}, {1000, 5000}, {5000, 5000}, {5000, 4000}};
        QCOMPARE_POINTS(runs[0].points, expected, 1e-9);

        QString error;
        // 254 dots per inch: ten pixels per millimetre.
        REQUIRE_TOOL(rsvgConvert, "rsvg-convert");
        const QImage image =
            templatepage::rendered(rsvgConvert, *page, orvextest::scratchDir("fin-template"), 254, error);
        // An empty image means that rendering failed, and error then gives the message.
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), QSize(600, 500));
        // Inside the fin 20 mm below the tip and inside the tab; outside ahead of the tip.
        QVERIFY(qAlpha(image.pixel(450, 200)) > 0);
        // Pixel (300, 450) is 30 mm along and 45 mm below the tip, 20 mm from the axis: within the
        // tab's 10 to 50 mm. A bare outline would leave it transparent.
        QVERIFY(qAlpha(image.pixel(300, 450)) > 0);
        // 10 mm below the tip the swept leading edge is at 22.5 mm, so x = 10 mm lies ahead of the
        // fin.
        QCOMPARE(qAlpha(image.pixel(100, 100)), 0);
        // At 55 mm along, the point is level with the tab but behind its end at 50 mm.
        QCOMPARE(qAlpha(image.pixel(550, 450)), 0);
    }
};

ORVEX_TEST(TestFinSetOutline)
#include "tst_FinSetOutline.moc"
