/*
 * Checks the page that a body tube draws for its wrap template: a flat strip with guide lines
 * where attached parts sit around the tube, labels, and an overlap band. Each test first sets up a
 * CDesignSettings with the placement options it wants, then builds a WrapDesign, then a Wrap,
 * whose constructor makes the page and sorts it into guide lines, labels and sub paths. Nothing
 * passes the settings to the tube, so they must be in place and alive when the Wrap is built.
 * Expected places are worked out from the shared strip measures, not read from the page.
 */
#include "TemplateInspection.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CParachute.h"
#include "components/CRingTail.h"
#include "components/CTubeFinSet.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "svg/QzanGroup.h"
#include "svg/QzanText.h"
#include "svg/QzanTspan.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFins = OrvexOption::PrintPlacementDrawingFins;
constexpr int kLugs = OrvexOption::PrintPlacementDrawingLaunchLugs;
constexpr int kPods = OrvexOption::PrintPlacementDrawingPods;
constexpr int kTubeFinsAndRingTails = OrvexOption::PrintPlacementDrawingTubeFinsAndRingTails;

// A tube of OD 40 mm; the page is in inches, 1000 drawing units to the inch. The strip is 3 in
// wide and as long as the circumference with 0.9 % added; the overlap band is an eighth of the
// width deep; arrows reach 5 % of the width across and 2 % along.
constexpr double kOD = 40;
constexpr double W = 3000;
// About 4991.9 units: 40 / 25.4 is 1.5748 in, times pi is 4.9474 in, and the added 0.9 % makes
// 4.9919 in. A full turn around the tube covers this length, so a mark at angle a belongs at a /
// (2 pi) of H.
const double H = kOD / 25.4 * kPi * 1.009 * 1000;
// With W at 3000, A is 150, B is 60 and G is 375 units.
constexpr double A = 0.05 * W;
constexpr double B = 0.02 * W;
constexpr double G = 0.125 * W;

// Millimetres convert to inches by the unit table's 0.039370079.
constexpr double kNear = 1e-3;

// The rounded inch factor moves a length such as H by only about 3e-5 units, so a tolerance of
// 1e-3 absorbs it and still tells neighbouring marks apart.
bool near(double a, double b)
{
    return std::fabs(a - b) < kNear;
}

// The eight points of a line across the strip at the first point's y.
QVector<QPointF> guideLine(double y)
{
    // Starts at the left edge, goes out to one barb of the left arrow head and back to the line at
    // 115.4, then across to 2884.6 and round both barbs of the right head. The other left barb is
    // missing here because it is drawn in a sub path of its own, which threeFinsAtNoAngle checks.
    return {{0, y},         {A, y + B}, {A / 1.3, y},     {W - A / 1.3, y},
            {W - A, y + B}, {W, y},     {W - A, y - B}, {W - A / 1.3, y}};
}

// Takes y from the first point, so this judges the shape and not the place. The caller must pass
// at least eight points, since the loop indexes as far as the expected line goes.
bool isGuideLine(const QVector<QPointF> &points)
{
    const QVector<QPointF> expected = guideLine(points[0].y());
    for (int i = 0; i < expected.size(); ++i) {
        if (!near(points[i].x(), expected[i].x()) || !near(points[i].y(), expected[i].y()))
            return false;
    }
    return true;
}

// A text's first x and y, in drawing units, with the content of its first span.
struct Label
{
    double x;
    double y;
    QString text;
};

// What a wrap page shows: the guide lines across the strip (their y), the texts and the band.
struct Wrap
{
    // Owns the page. The lists below are filled from it once, in the constructor, and stay empty
    // when the tube gives no page.
    std::unique_ptr<QzanSvg> page;
    QList<double> guideLines;
    QList<Label> labels;
    QList<templatepage::SubPath> plan;
    QList<templatepage::SubPath> band;

    explicit Wrap(CBodyTube &tube) : page(tube.createTemplateSvg())
    {
        if (!page)
            return;
        // Both paths must exist on the page even when nothing is drawn in them, as the results are
        // dereferenced at once.
        plan = templatepage::subPaths(*templatepage::pathById(*page, "Plan points"));
        band = templatepage::subPaths(*templatepage::pathById(*page, "New points"));
        // A guide line: from the left edge at y, the left arrow head, the line and the right arrow head.
        // (Successive move-to points join one command, which draws along the strip's edge.)
        for (const templatepage::SubPath &path : plan) {
            // Slides a window of eight points along the path one point at a time, because joined
            // move-to points can put a guide line at any offset. A path of fewer than eight points
            // yields none.
            for (int i = 0; i + 7 < path.points.size(); ++i) {
                if (isGuideLine(path.points.mid(i, 8)))
                    guideLines << path.points[i].y();
            }
        }
        // Only direct children that are texts count. Labels keep the order of the page, which is
        // why the tests can expect OVERLAP first and the part names after it in drawing order.
        const QzanSvgBase *group = templatepage::elementById(*page, "FinPlanPoints");
        for (const auto &child : group->getChildren()) {
            const auto *text = dynamic_cast<const QzanText *>(child.get());
            if (!text)
                continue;
            // The place comes from the text element but the words from its first child, which has
            // to be a span.
            const auto *span = dynamic_cast<const QzanTspan *>(text->getChildren().front().get());
            labels << Label{text->getX()[0]->value(), text->getY()[0]->value(), span->getContent()};
        }
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Label &label : labels)
            result << label.text;
        return result;
    }
};

// The guide lines' places around the tube, compared in order: both ends of the strip are one place.
bool sameLines(const QList<double> &actual, const QList<double> &expected)
{
    // Comparing the sizes first keeps the indexing below within both lists.
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i) {
        // A line found at H where 0 is expected passes, since rolling the strip up brings both
        // ends together. The order still matters: the same lines in another order fail.
        const double apart = std::fabs(actual[i] - expected[i]);
        if (!near(apart, 0) && !near(apart, H))
            return false;
    }
    return true;
}

// Used for the failure messages, so that a mismatch shows the places that were found.
QString listed(const QList<double> &values)
{
    QStringList texts;
    for (double value : values)
        texts << QString::number(value, 'f', 3);
    return texts.join(", ");
}

// A design of one tube holding the given parts.
struct WrapDesign
{
    CRocket rocket;
    CBodyTube *tube = new CBodyTube;

    explicit WrapDesign(const QList<CRocketPart *> &parts)
    {
        // Must be kOD, because H and with it the expected line places are derived from that
        // diameter.
        tube->setOD(kOD);
        tube->setID(kOD - 1);
        tube->setLen(300);
        tube->setName(QStringLiteral("Main tube"));
        rocket.stage3Parts() << tube;
        for (CRocketPart *part : parts)
            tube->attachedParts() << part;
        // Comes after the tube and its parts are in the tree, so the update step meets all of
        // them.
        rocket.updateParts(UpdateStep::AssignOwner);
    }
};

// Returns the concrete type it was given, so callers can go on to set members of the derived
// class. The angle is in radians.
template <class Part> Part *named(Part *part, const QString &name, double angle)
{
    part->setName(name);
    part->setRadialAngle(angle);
    return part;
}

// The fixed name is what the expected labels are built from: "Fins" for one fin, "Fins - 1" and so
// on for several.
CFinSet *fins(int count, double angle)
{
    auto *part = named(new CFinSet, QStringLiteral("Fins"), angle);
    part->setFinCount(count);
    return part;
}

void setOptions(CDesignSettings &global, std::initializer_list<int> options)
{
    // Clears the options first, so a test does not depend on what a new CDesignSettings starts
    // with.
    for (int option : {kFins, kLugs, kPods, 37, kTubeFinsAndRingTails})
        global.setOption(option, false);
    for (int option : options)
        global.setOption(option, true);
}

} // namespace

class TestBodyTubeWrap : public QObject
{
    Q_OBJECT
private slots:
    void threeFinsAtNoAngle()
    {
        CDesignSettings global;
        setOptions(global, {kFins});
        WrapDesign design({fins(3, 0)});
        const Wrap wrap(*design.tube);
        QVERIFY(wrap.page);
        // Three fins are a third of a turn apart, which puts the lines at 0, 1664.0 and 3327.9.
        QVERIFY2(sameLines(wrap.guideLines, {0, H / 3, 2 * H / 3}), qPrintable(listed(wrap.guideLines)));
        QCOMPARE(wrap.texts(), QStringList({"OVERLAP", "Fins - 1", "Fins - 2", "Fins - 3"}));
        // The band's label starts at 1304.3 and sits halfway into the band, at -187.5.
        QVERIFY_ABSOLUTE(wrap.labels[0].x, W / 2.3, kNear);
        QVERIFY_ABSOLUTE(wrap.labels[0].y, -G / 2, kNear);
        for (int i = 1; i <= 3; ++i) {
            QVERIFY_ABSOLUTE(wrap.labels[i].x, 0.1 * W, kNear);
            // A label stands B above its line: for the second fin 1664.0 - 60 = 1604.0.
            QVERIFY_ABSOLUTE(wrap.labels[i].y, (i - 1) * H / 3 - B, kNear);
        }

        // Each line ends with the rest of its left arrow head.
        int arrowEnds = 0;
        for (const templatepage::SubPath &path : wrap.plan) {
            const QVector<QPointF> &p = path.points;
            // Looks for the sub path (115.4, y), (150, y - 60), (0, y), the barb that guideLine
            // leaves out. The condition adds 1 for each match, so the total must equal the number
            // of fins.
            arrowEnds += p.size() == 3 && near(p[0].x(), A / 1.3) && near(p[1].x(), A) && near(p[1].y(), p[0].y() - B)
                && near(p[2].x(), 0) && near(p[2].y(), p[0].y());
        }
        QCOMPARE(arrowEnds, 3);

        // The overlap band, once, beyond the strip's edge at y = 0.
        QCOMPARE(wrap.band.size(), 1);
        // Four points suffice: the closing edge back to (W, 0) is the strip's own edge at y = 0.
        const QVector<QPointF> band{{W, 0}, {W, -G}, {0, -G}, {0, 0}};
        QCOMPARE(wrap.band[0].points, band);
        QVERIFY(wrap.band[0].closed);
        // The strip's outline closes at its far end.
        QVERIFY(wrap.plan.last().closed);
        QCOMPARE(wrap.plan.last().points.size(), 1);
        QVERIFY_ABSOLUTE(wrap.plan.last().points[0].x(), 0, kNear);
        QVERIFY_ABSOLUTE(wrap.plan.last().points[0].y(), H, kNear);
    }

    void pageHoldsStripAndBand()
    {
        CDesignSettings global;
        setOptions(global, {kFins});
        // The printing settings' colours.
        global.templateFillColor = QzanColor(QStringLiteral("yellow"));
        // The colours have to be set before the Wrap is built, because the page is made in its
        // constructor.
        global.templateOutlineColor = QzanColor(QStringLiteral("blue"));
        WrapDesign design({fins(3, 0)});
        const Wrap wrap(*design.tube);
        const QzanSvg &page = *wrap.page;
        // 3 in wide; the strip and its band long, in inches.
        QCOMPARE(page.getWidth().value(), 3.0);
        // (4991.9 + 375) / 1000, about 5.367 in.
        QVERIFY_ABSOLUTE(page.getHeight().value(), (H + G) / 1000, kNear);
        // Starts at 1 because the expected value is 0: an x that getViewbox left untouched would
        // otherwise pass.
        double x = 1;
        double y = 0;
        double width = 0;
        double height = 0;
        page.getViewbox(&x, &y, &width, &height);
        QVERIFY_ABSOLUTE(x, 0, kNear);
        // The band lies at negative y, so the view box must begin at -375 to take it in.
        QVERIFY_ABSOLUTE(y, -G, kNear);
        QVERIFY_ABSOLUTE(width, W, kNear);
        QVERIFY_ABSOLUTE(height, H + G, kNear);

        const QzanSvgBase *bandGroup = templatepage::elementById(page, "New Group");
        QVERIFY(bandGroup);
        QVERIFY(bandGroup->getFill().equalsColor(global.templateFillColor));
        QVERIFY(bandGroup->getStroke().equalsColor(global.templateOutlineColor));
        QVERIFY(bandGroup->getFillOpacity().hasValue());
        QCOMPARE(bandGroup->getFillOpacity().value(), 0.2);
        QVERIFY(!bandGroup->getStrokeWidth().hasValue());
        const QzanSvgBase *planGroup = templatepage::elementById(page, "FinPlanPoints");
        QVERIFY(planGroup->getStroke().equalsColor(global.templateOutlineColor));
    }

    void markPositions_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QList<double>>("lines");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("one fin: its name alone") << 1 << 0.0 << QList<double>{0} << QStringList{"Fins"};
        // -pi / 2 is a quarter turn back from 0, which wraps to 3743.9 instead of giving a
        // negative y.
        QTest::newRow("a quarter turn back: 3/4 along") << 1 << -kPi / 2 << QList<double>{3 * H / 4}
                                                        << QStringList{"Fins"};
        // The fins stand at 1/2, 3/4, 4/4 and 5/4 of a turn. The last two wrap to 0 and 1/4, yet
        // lines and labels keep the order of the fins.
        QTest::newRow("four fins from half a turn")
            << 4 << kPi << QList<double>{H / 2, 3 * H / 4, 0, H / 4}
            << QStringList{"Fins - 1", "Fins - 2", "Fins - 3", "Fins - 4"};
        // Without fins the strip still appears, as the test expects the OVERLAP label in this row
        // too.
        QTest::newRow("no fins") << 0 << 0.0 << QList<double>{} << QStringList{};
    }
    void markPositions()
    {
        QFETCH(int, count);
        QFETCH(double, angle);
        QFETCH(QList<double>, lines);
        QFETCH(QStringList, labels);
        CDesignSettings global;
        setOptions(global, {kFins});
        WrapDesign design({fins(count, angle)});
        const Wrap wrap(*design.tube);
        QVERIFY2(sameLines(wrap.guideLines, lines), qPrintable(listed(wrap.guideLines)));
        QCOMPARE(wrap.texts(), QStringList{"OVERLAP"} + labels);
    }

    void marksAtOnePlace_data()
    {
        QTest::addColumn<bool>("lugFirst");
        QTest::addColumn<QList<double>>("lines");
        QTest::addColumn<QList<QPointF>>("labelPlaces");
        // A third of a turn, 1664.0. Labels that meet here take three places in turn: above the
        // line at 0.1 W, below it at y + 120, then above it again but further right at 0.4 W.
        const double y = H / 3;
        // The lug and the pod sit at the second fin's angle.
        QTest::newRow("fins, then lug and pod: labels moved, no second line")
            << false << QList<double>{0, y, 2 * H / 3}
            << QList<QPointF>{{0.1 * W, -B}, {0.1 * W, y - B}, {0.1 * W, 2 * H / 3 - B}, {0.1 * W, y + 2 * B},
                              {0.4 * W, y - B}};
        // The place y is listed twice because the fin set draws all its lines, even over the
        // lug's. The pod, which comes later, adds none.
        QTest::newRow("lug first: the fin's label moves, its line is drawn")
            << true << QList<double>{y, 0, y, 2 * H / 3}
            << QList<QPointF>{{0.1 * W, y - B}, {0.1 * W, -B}, {0.1 * W, y + 2 * B}, {0.1 * W, 2 * H / 3 - B},
                              {0.4 * W, y - B}};
    }
    void marksAtOnePlace()
    {
        QFETCH(bool, lugFirst);
        QFETCH(QList<double>, lines);
        QFETCH(QList<QPointF>, labelPlaces);
        CDesignSettings global;
        setOptions(global, {kFins, kLugs, kPods});
        CRocketPart *lug = named(new CLaunchLug, QStringLiteral("Lug"), 2 * kPi / 3);
        CRocketPart *pod = named(new CExternalPod, QStringLiteral("Pod"), 2 * kPi / 3);
        CRocketPart *finSet = fins(3, 0);
        const QList<CRocketPart *> parts =
            lugFirst ? QList<CRocketPart *>{lug, finSet, pod} : QList<CRocketPart *>{finSet, lug, pod};
        WrapDesign design(parts);
        const Wrap wrap(*design.tube);
        QVERIFY2(sameLines(wrap.guideLines, lines), qPrintable(listed(wrap.guideLines)));
        // The extra label is OVERLAP, which the loop skips with i + 1. Checking the size first
        // keeps that index in range.
        QCOMPARE(wrap.labels.size(), labelPlaces.size() + 1);
        for (int i = 0; i < labelPlaces.size(); ++i) {
            const Label &label = wrap.labels[i + 1];
            // The x places are plain fractions of W and can be held to 1e-6, while y may carry the
            // rounding of the circumference.
            QVERIFY_ABSOLUTE(label.x, labelPlaces[i].x(), 1e-6, label.text);
            QVERIFY_ABSOLUTE(label.y, labelPlaces[i].y(), 1e-3, label.text);
        }
    }

    void guidesFollowThePrintOptions_data()
    {
        QTest::addColumn<QList<int>>("options");
        QTest::addColumn<bool>("withFins");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("lines");
        const QStringList tubesAndRing{"Tubes - 1", "Tubes - 2", "Tubes - 3", "Ring"};
        // Fins bring the strip even with all options off; only their marks depend on the option.
        QTest::newRow("all cleared, fins carried: the strip alone")
            << QList<int>{} << true << true << QStringList{} << 0;
        QTest::newRow("all cleared, no fins: nothing") << QList<int>{} << false << false << QStringList{} << 0;
        // Three tube labels are expected although the test sets no count, so this relies on a new
        // CTubeFinSet having three tubes.
        QTest::newRow("tube fins and ring tails share one option")
            << QList<int>{kTubeFinsAndRingTails} << false << true << tubesAndRing << 4;
        QTest::newRow("fins only") << QList<int>{kFins} << true << true << QStringList{"Fins - 1", "Fins - 2"} << 2;
        QTest::newRow("pods only: the rest counts but is not drawn")
            << QList<int>{kPods} << true << true << QStringList{} << 0;
        // Unlike the placement options, option 37 does not bring the strip to a tube without fins.
        QTest::newRow("the unused option 37 draws nothing") << QList<int>{37} << false << false << QStringList{} << 0;
    }
    void guidesFollowThePrintOptions()
    {
        QFETCH(QList<int>, options);
        QFETCH(bool, withFins);
        QFETCH(bool, strip);
        QFETCH(QStringList, labels);
        QFETCH(int, lines);
        CDesignSettings global;
        setOptions(global, {});
        for (int option : options)
            global.setOption(option, true);
        // The angles 0.5, 0.1 and 1.0 keep all marks apart. If two met, the later one might draw
        // no line, as marksAtOnePlace shows, and the line count would no longer match the labels.
        auto *tubes = named(new CTubeFinSet, QStringLiteral("Tubes"), 0.5);
        auto *ring = named(new CRingTail, QStringLiteral("Ring"), 0.1);
        auto *chute = named(new CParachute, QStringLiteral("Chute"), 0);
        QList<CRocketPart *> parts{chute, tubes, ring};
        if (withFins)
            parts << fins(2, 1.0);
        WrapDesign design(parts);
        const Wrap wrap(*design.tube);
        QCOMPARE(wrap.band.size(), strip ? 1 : 0);
        QCOMPARE(wrap.texts(), strip ? QStringList{"OVERLAP"} + labels : QStringList{});
        QCOMPARE(wrap.guideLines.size(), lines);
        // Without a strip the plan path still exists and holds a single sub path.
        if (!strip)
            QCOMPARE(wrap.plan.size(), 1);
    }

    void anyOptionMakesEveryPartCount()
    {
        // A tube carrying only a parachute gets the strip once any placement option is set.
        CDesignSettings global;
        setOptions(global, {kTubeFinsAndRingTails});
        WrapDesign design({named(new CParachute, QStringLiteral("Chute"), 0)});
        const Wrap wrap(*design.tube);
        QCOMPARE(wrap.band.size(), 1);
        QCOMPARE(wrap.texts(), QStringList{"OVERLAP"});
        QCOMPARE(wrap.guideLines.size(), 0);
    }

    void printsWithItsGlueBand()
    {
        CDesignSettings global;
        setOptions(global, {kFins});
        WrapDesign design({fins(3, 0)});
        const Wrap wrap(*design.tube);
        QString error;
        // 400 dots per inch: a pixel is 2.5 drawing units; the page starts at y = -G.
        constexpr double unitsPerPixel = 2.5;
        REQUIRE_TOOL(rsvgConvert, "rsvg-convert");
        const QImage image =
            templatepage::rendered(rsvgConvert, *wrap.page, orvextest::scratchDir("wrap"), 400, error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        // 3 in at 400 dots per inch; the height is 5366.9 / 2.5, rounded to 2147.
        QCOMPARE(image.width(), 1200);
        QCOMPARE(image.height(), qRound((H + G) / unitsPerPixel));
        // The pixel that holds the point.
        const auto pixelAt = [&image](double x, double y) {
            // The cast picks the pixel that contains the point. A point on the right edge would
            // give column 1200, one past the last, hence the limit.
            const int column = std::min(static_cast<int>(x / unitsPerPixel), image.width() - 1);
            return image.pixel(column, static_cast<int>((y + G) / unitsPerPixel));
        };
        // The band is tinted grey at a fifth of its opacity, inside the page.
        const QRgb band = pixelAt(W / 4, -G / 4);
        // A fifth of 255 is 51, and the bounds leave some room around it.
        QVERIFY2(qAlpha(band) > 40 && qAlpha(band) < 60, qPrintable(QString::number(qAlpha(band))));
        QVERIFY(qGray(band) > 100 && qGray(band) < 160);
        // The strip itself stays blank between its lines.
        QCOMPARE(qAlpha(pixelAt(W / 2, H / 6)), 0);
        // Both points lie midway between two neighbouring places, H / 6 after the first line and 5
        // H / 6 between the third line and the strip's end.
        QCOMPARE(qAlpha(pixelAt(W / 2, 5 * H / 6)), 0);
        // The guide lines and the outline are drawn.
        QVERIFY(qAlpha(pixelAt(W / 2, H / 3)) > 0);
        // H / 2 falls between the second and third guide lines, so the ink at the left edge can
        // only be the outline.
        QVERIFY(qAlpha(pixelAt(0, H / 2)) > 0);
        // A label stands on its line: some ink in the box above the line at its start.
        int ink = 0;
        for (int x = qRound(0.1 * W / unitsPerPixel); x < qRound(0.3 * W / unitsPerPixel); ++x) {
            // Covers columns 120 to 359 and rows 792 to 815, the 60 units above the second fin's
            // line.
            for (int y = qRound((H / 3 - B + G) / unitsPerPixel); y < qRound((H / 3 + G) / unitsPerPixel); ++y)
                ink += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        }
        QVERIFY2(ink > 5, qPrintable(QString::number(ink)));
    }

    void tubeOfNoDiameter()
    {
        CDesignSettings global;
        setOptions(global, {kFins});
        WrapDesign design({fins(3, 0)});
        // Changed after the design is built but before the page is made. With no circumference
        // there is no place for guide lines, while the band's size depends on the width alone and
        // remains.
        design.tube->setOD(0);
        const Wrap wrap(*design.tube);
        QVERIFY(wrap.page);
        QCOMPARE(wrap.guideLines.size(), 0);
        QCOMPARE(wrap.band.size(), 1);
        QCOMPARE(wrap.texts(), QStringList{"OVERLAP"});
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp file.
ORVEX_TEST(TestBodyTubeWrap)
#include "tst_BodyTubeWrap.moc"
