#include "DrawingFixture.h"

#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "render2d/CRender.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace drawingtest;

namespace {

// Drawing units. The drawing turns fins with the degree rounded to 0.017453293 rad and keeps the
// sines of its point turns to 5 decimals: a few thousandths of a unit off the exact turn.
constexpr double kTolerance = 0.05;

// Fins whose planform is the given polygon (mm), for outlines of any length.
class PlanFins : public CFinSet
{
public:
    QVector<QPointF> plan;
    void buildPlanform(QVector<QPointF> &points, int) const override { points += plan; }
};

// The fin frame of the drawing: the tube 40 mm across with fins of 40 mm span gives a drawing of
// 1.05 × 120 mm; the axis at half of it. Points in drawing units, in the fin set's group.
constexpr double kHalfHeight = 1.05 * 120 / 2;

QPointF drawn(QPointF model, double halfHeight = kHalfHeight)
{
    return {100 * model.x(), 100 * (model.y() + halfHeight)};
}

PathCommand M(QPointF model, double halfHeight = kHalfHeight)
{
    const QPointF p = drawn(model, halfHeight);
    return {'M', {p.x(), p.y()}};
}

PathCommand L(QPointF model, double halfHeight = kHalfHeight)
{
    const QPointF p = drawn(model, halfHeight);
    return {'L', {p.x(), p.y()}};
}

PathCommand Z()
{
    return {'Z', {}};
}

// The projection of a fin point for roll angle a and cant c (degrees) about the pivot.
QPointF projected(QPointF point, double aDegrees, double cDegrees, double pivot)
{
    const double a = aDegrees * M_PI / 180;
    const double c = cDegrees * M_PI / 180;
    const double p = cDegrees != 0 ? pivot : 0;
    const double d = point.x() - p;
    return {p + std::cos(c) * d, -std::cos(a) * point.y() + std::sin(a) * std::sin(c) * d};
}

// Turned by angle (radians, towards +y) about the centre.
QPointF turned(QPointF point, QPointF centre, double angle)
{
    const QPointF d = point - centre;
    return centre + QPointF(d.x() * std::cos(angle) - d.y() * std::sin(angle), d.x() * std::sin(angle) + d.y() * std::cos(angle));
}

QList<PathCommand> planform(const QVector<QPointF> &outline, double aDegrees, double cDegrees, double pivot,
                            double halfHeight = kHalfHeight)
{
    QList<PathCommand> path{M(projected(outline[0], aDegrees, cDegrees, pivot), halfHeight)};
    for (int i = 1; i < outline.size(); ++i)
        path << L(projected(outline[i], aDegrees, cDegrees, pivot), halfHeight);
    path << L(projected(outline[0], aDegrees, cDegrees, pivot), halfHeight) << Z();
    return path;
}

// The edge-on strip of thickness t from minX to the root trailing edge x0, turned by theta about
// the pivot.
QList<PathCommand> strip(double minX, double x0, double t, double theta, double pivot)
{
    const QPointF centre(pivot, 0);
    const QPointF corners[] = {{minX, -t / 2}, {x0, -t / 2}, {x0, t / 2}, {minX, t / 2}, {minX, -t / 2}};
    QList<PathCommand> path{M(turned(corners[0], centre, theta))};
    for (int i = 1; i < 5; ++i)
        path << L(turned(corners[i], centre, theta));
    return path;
}

// A tube 40 mm across and 300 long with four trapezoidal fins of root 60, tip 30, span 40 and
// sweep 20 at its base.
CFinSet *finnedRocket(CRocket &rocket, const std::function<void(CFinSet &)> &adjust = {})
{
    rocket.setName(QStringLiteral("Fin test"));
    CBodyTube *body = tube(40, 39, 300, QStringLiteral("Body"));
    CFinSet *fins = trapezoidFins(4, 60, 30, 40, 20, 3, 240);
    fins->setName(QStringLiteral("Fins"));
    if (adjust)
        adjust(*fins);
    body->attachedParts() << fins;
    rocket.stage3Parts() << body;
    settle(rocket);
    return fins;
}

QList<QList<PathCommand>> finPaths(CRender &render, CRocketPart *fins)
{
    QList<QList<PathCommand>> paths;
    for (const QzanPath *path : render.partOutlines().value(fins))
        paths << commands(*path);
    return paths;
}

QVector<QPointF> outlineOf(const CFinSet &fins)
{
    QVector<QPointF> points;
    fins.outlineWithTab(points, LengthUnit::Millimeter);
    return points;
}

#define COMPARE_PATH(actual, expected, tolerance)                                                                    \
    do {                                                                                                             \
        QString message;                                                                                             \
        QVERIFY2(sameCommands(actual, expected, tolerance, message), qPrintable(message));                           \
    } while (false)

} // namespace

class TestFinDrawing : public QObject
{
    Q_OBJECT

private slots:
    void fourFinsSeenFromTheSide()
    {
        CRocket rocket;
        CFinSet *fins = finnedRocket(rocket);
        const QVector<QPointF> outline = outlineOf(*fins);
        QCOMPARE(outline.size(), 4);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);

        const QList<QList<PathCommand>> paths = finPaths(render, fins);
        QCOMPARE(paths.size(), 4);
        // At 0 and 180 degrees the planform stands above and below the axis, at 90 and 270 the fin
        // is a strip of its thickness from its front to its root trailing edge.
        COMPARE_PATH(paths[0], planform(outline, 0, 0, 0), kTolerance);
        COMPARE_PATH(paths[2], planform(outline, 180, 0, 0), kTolerance);
        for (int i : {1, 3})
            COMPARE_PATH(paths[i], strip(0, 60, 3, 0, 0) << Z(), kTolerance);
        // Each fin answers clicks before the drawing is painted: its outline is flattened already.
        for (const QzanPath *path : render.partOutlines().value(fins))
            QVERIFY(path->cachedPoints().count > 0);
    }

    void topViewTurnsTheFinsByAQuarter()
    {
        CRocket rocket;
        CFinSet *fins = finnedRocket(rocket);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderTopView(false, &root);
        const QList<QList<PathCommand>> paths = finPaths(render, fins);
        QCOMPARE(paths.size(), 4);
        COMPARE_PATH(paths[0], strip(0, 60, 3, 0, 0) << Z(), kTolerance);
        COMPARE_PATH(paths[1], planform(outlineOf(*fins), 0, 0, 0), kTolerance);
    }

    void cantedFinsTiltTheirStripByTheCantAngle()
    {
        CRocket rocket;
        CFinSet *fins = finnedRocket(rocket, [](CFinSet &set) {
            set.setCantAngle(5, AngleUnit::Degree);
            set.setCantPivotPoint(30);
        });
        const QVector<QPointF> outline = outlineOf(*fins);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        const QList<QList<PathCommand>> paths = finPaths(render, fins);
        QCOMPARE(paths.size(), 4);
        COMPARE_PATH(paths[0], planform(outline, 0, 5, 30), kTolerance);
        // Seen at 90 degrees the projected edge rises by exactly the cant angle; the strip turns by
        // it about the pivot. The turns keep their sines to 5 decimals.
        COMPARE_PATH(paths[1], strip(0, 60, 3, 5 * M_PI / 180, 30) << Z(), kTolerance);
    }

    void edgeShapesOfTheStrip()
    {
        CRocket rocket;
        CFinSet *fins = finnedRocket(rocket, [](CFinSet &set) { set.setTipShapeCode(1); });
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        const QList<PathCommand> rounded = finPaths(render, fins).value(1);
        // P1, P2, 14 arc points, P3, P4, 14 arc points, P1, the close.
        QCOMPARE(rounded.size(), 1 + 1 + 14 + 2 + 14 + 1 + 1);
        // Half circles of radius t = 1.5 mm about (60 - t, 0) and (0 + t, 0).
        const QPointF rear = drawn({58.5, 0});
        const QPointF front = drawn({1.5, 0});
        for (int i = 2; i < 16; ++i)
            QVERIFY(std::abs(QLineF(rear, {rounded[i].numbers[0], rounded[i].numbers[1]}).length() - 150) < 0.1);
        for (int i = 18; i < 32; ++i)
            QVERIFY(std::abs(QLineF(front, {rounded[i].numbers[0], rounded[i].numbers[1]}).length() - 150) < 0.1);
        COMPARE_PATH(rounded.mid(0, 2), (QList<PathCommand>{M({1.5, -1.5}), L({58.5, -1.5})}), kTolerance);
    }

    void airfoilSectionHasItsThickestPointWhereTheFinSays()
    {
        CRocket rocket;
        CFinSet *fins = finnedRocket(rocket, [](CFinSet &set) {
            set.setTipShapeCode(2);
            set.setLocMaxThick(0.4);
        });
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        const QList<PathCommand> section = finPaths(render, fins).value(1);
        // A move and a line to the first of the 35 points, lines to the other 34, the close.
        QCOMPARE(section.size(), 1 + 35 + 1);
        int thickest = 0;
        for (int i = 1; i < 36; ++i) {
            if (std::abs(section[i].numbers[1] - drawn({0, 0}).y())
                > std::abs(section[thickest].numbers[1] - drawn({0, 0}).y()))
                thickest = i;
        }
        // 0.4 of the 60 mm chord, half of the 3 mm thickness from the axis.
        QVERIFY(std::abs(section[thickest].numbers[0] - 100 * 0.4 * 60) < kTolerance);
        QVERIFY(std::abs(std::abs(section[thickest].numbers[1] - drawn({0, 0}).y()) - 150) < kTolerance);
        // The section closes at the trailing edge (x/c = 1) and the leading edge.
        QVERIFY(std::abs(section[18].numbers[0] - 100 * 60.0) < kTolerance);
        COMPARE_PATH(section.mid(35, 1), {L({0, 0})}, kTolerance);
    }

    void tabsOfTheStrip_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("length");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("tab in the root") << 10.0 << 30.0 << true;
        QTest::newRow("tab along the whole root") << 0.0 << 60.0 << false;
    }
    void tabsOfTheStrip()
    {
        QFETCH(double, offset);
        QFETCH(double, length);
        QFETCH(bool, drawn);
        CRocket rocket;
        CFinSet *fins = finnedRocket(rocket, [&](CFinSet &set) {
            set.setTabOffset(offset);
            set.setTabLength(length);
            set.setTabDepth(5);
        });
        QCOMPARE(outlineOf(*fins).size(), 8);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        QList<PathCommand> expected = strip(0, 60, 3, 0, 0);
        if (drawn) {
            const double end = offset + length;
            expected << M({offset, -1.5}) << L({end, -1.5}) << L({end, 1.5}) << L({offset, 1.5}) << L({offset, -1.5});
        }
        COMPARE_PATH(finPaths(render, fins).value(1), expected << Z(), kTolerance);
    }

    // Outlines too short for the slope or the chord, and a zero chord, show their planform.
    void outlinesTheStripCannotReadShowTheirPlanform_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QVector<QPointF>>("plan");
        QTest::addColumn<int>("baseSections");
        // Its root chord from the first point to the root leading edge, the last: a base section.
        QTest::newRow("three points") << 0 << QVector<QPointF>{{60, 20}, {40, 50}, {0, 20}} << 4;
        QVector<QPointF> ellipse;
        for (int i = 0; i < 20; ++i)
            ellipse << QPointF(30 + 30 * std::cos(i * M_PI / 19), 20 + 30 * std::sin(i * M_PI / 19));
        QTest::newRow("elliptical of 20 points") << 1 << ellipse << 4;
        QTest::newRow("no chord") << 0 << QVector<QPointF>{{10, 20}, {30, 50}, {20, 50}, {10, 20}} << 0;
    }
    void outlinesTheStripCannotReadShowTheirPlanform()
    {
        QFETCH(int, shape);
        QFETCH(QVector<QPointF>, plan);
        QFETCH(int, baseSections);
        CRocket rocket;
        rocket.setName(QStringLiteral("Fin test"));
        auto *fins = new PlanFins;
        fins->plan = plan;
        fins->setName(QStringLiteral("Fins"));
        fins->setFinCount(4);
        fins->setShapeCode(shape);
        fins->setRootChord(60);
        fins->setSemiSpan(40);
        fins->setThickness(3);
        rocket.stage3Parts() << tube(40, 39, 300, QStringLiteral("Body")) << fins;
        settle(rocket);
        QCOMPARE(outlineOf(*fins), plan);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        const QList<QList<PathCommand>> paths = finPaths(render, fins);
        QCOMPARE(paths.size(), 4);
        // Beside the tube, the fins of 40 mm span make the drawing 80 mm high.
        for (int i = 0; i < 4; ++i)
            COMPARE_PATH(paths[i], planform(plan, 90 * i, 0, 0, 1.05 * 80 / 2), kTolerance);
        render.renderBaseView(false, &root);
        QCOMPARE(render.partOutlines().value(fins).size(), baseSections);
    }

    void baseViewSections()
    {
        CRocket rocket;
        CFinSet *fins = finnedRocket(rocket, [](CFinSet &set) { set.setTabDepth(5); set.setTabLength(30); set.setTabOffset(10); });
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderBaseView(false, &root);
        const QList<QList<PathCommand>> paths = finPaths(render, fins);
        QCOMPARE(paths.size(), 4);
        // The base view is 1.05 × 120 mm wide with the axis at its centre. The fin at 0 degrees
        // points up: its section from the root to the tip at 60 mm, the tab below the root.
        const auto at = [](double x, double y) { return QPointF(100 * (x + 63), 100 * (y + 63)); };
        const auto m = [&](double x, double y) { return PathCommand{'M', {at(x, y).x(), at(x, y).y()}}; };
        const auto l = [&](double x, double y) { return PathCommand{'L', {at(x, y).x(), at(x, y).y()}}; };
        // The outline reaches down to the tab's bottom at 20 - 5 mm, so the root line is at 20 mm.
        COMPARE_PATH(paths[0],
                     (QList<PathCommand>{m(-1.5, -20), l(-1.5, -60), l(1.5, -60), l(1.5, -20), l(-1.5, -20),
                                         l(-1.5, -15), l(1.5, -15), l(1.5, -20), Z()}),
                     0.1);
        // At 90 degrees it points to the right.
        COMPARE_PATH(paths[1].mid(0, 2), (QList<PathCommand>{m(20, -1.5), l(60, -1.5)}), 0.1);
    }

    void baseViewTapersAirfoilsAndProjectsCantedFins()
    {
        CRocket rocket;
        CFinSet *fins = finnedRocket(rocket, [](CFinSet &set) { set.setTipShapeCode(2); });
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderBaseView(false, &root);
        const auto at = [](double x, double y) { return QPointF(100 * (x + 63), 100 * (y + 63)); };
        // The tip is 30/60 as thick as the root.
        const QList<PathCommand> tapered = finPaths(render, fins).value(0);
        QVERIFY(tapered.size() >= 2);
        QVERIFY(std::abs(tapered[1].numbers[0] - at(-0.75, -60).x()) < 0.1);

        CRocket cantedRocket;
        CFinSet *canted = finnedRocket(cantedRocket, [](CFinSet &set) {
            set.setCantAngle(10, AngleUnit::Degree);
            set.setCantPivotPoint(30);
        });
        CRender cantedRender(&cantedRocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        cantedRender.renderBaseView(false, &root);
        // The fin at 0 degrees: each outline point at (-sin c (x - p), -y).
        const QVector<QPointF> outline = outlineOf(*canted);
        const double c = 10 * M_PI / 180;
        QList<PathCommand> expected;
        for (int i = 0; i <= outline.size(); ++i) {
            const QPointF p = outline[i % outline.size()];
            const QPointF point = at(-std::sin(c) * (p.x() - 30), -p.y());
            expected << PathCommand{i == 0 ? QChar('M') : QChar('L'), {point.x(), point.y()}};
        }
        COMPARE_PATH(finPaths(cantedRender, canted).value(0), expected << Z(), 0.01);
    }
};

ORVEX_TEST(TestFinDrawing)
#include "tst_FinDrawing.moc"
