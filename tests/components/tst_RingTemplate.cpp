/*
 * Checks the template page that a CRing draws of itself: a disc, a group of holes and a path of
 * registration crosses. Rings stand alone or inside a small rocket whose inner tubes give them
 * holes; createTemplateSvg() returns the page, and elements are looked up in it by id. With
 * template units 7 the page size is in millimetres, while coordinates run at 100 units per
 * millimetre. Colours and cross size come from a CDesignSettings object that is made on the stack
 * and changed before the page is created, without being passed to the ring. The last test renders
 * a page and samples pixels.
 */
#include "TemplateInspection.h"
#include "common/NumericCheck.h"
#include "common/TestMain.h"
#include "components/CRing.h"
#include "model/CBodyTube.h"
#include "model/CDesignSettings.h"
#include "model/CRocket.h"
#include "svg/QzanCircle.h"
#include "svg/QzanGroup.h"

#include <QColor>
#include <QTest>

#include <cmath>

namespace {

// The radial distance is in millimetres and the angle in radians. The position along the parent is
// left at its default.
CBodyTube *placedTube(double od, double id, double len, double radialLoc = 0, double angle = 0)
{
    auto *part = new CBodyTube;
    part->setOD(od);
    part->setID(id);
    part->setLen(len);
    part->setRadialLoc(radialLoc);
    part->setRadialAngle(angle);
    return part;
}

// A centering ring of OD 50 mm in a tube of ID 50 with two motor tubes of OD 10, 15 mm to
// either side of the axis (the left one first), drawn in millimetres.
struct TwoMotorRing
{
    CRocket rocket;
    CRing *ring = new CRing;

    TwoMotorRing()
    {
        rocket.setName(QStringLiteral("Cluster"));
        ring->setName(QStringLiteral("Mount ring"));
        // The outer diameter is set before the update, so the one pass at the end of this
        // constructor already finds both holes; a ring without it would need a second pass.
        ring->setOD(50);
        ring->setLen(3);
        ring->setXb(100);
        ring->setTemplateUnits(7);
        CBodyTube *body = placedTube(52, 50, 300);
        // Three quarters of a turn points to negative x, so the first tube lies at -15 and the
        // second at +15. Holes follow the order of attachment, which the tests rely on.
        body->attachedParts() << ring << placedTube(10, 9.4, 150, 15, 3 * M_PI / 2)
                              << placedTube(10, 9.4, 150, 15, M_PI / 2);
        rocket.stage3Parts() << body;
        rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate);
    }
};

// Null when the element with this id is not a group, since the cast fails.
const QzanGroup *group(const QzanSvg &page, const char *id)
{
    return dynamic_cast<const QzanGroup *>(templatepage::elementById(page, QLatin1String(id)));
}

QList<const QzanCircle *> circles(const QzanGroup &group)
{
    // Looks at direct children alone and keeps their order, so the index of a circle is the index
    // of its hole.
    QList<const QzanCircle *> found;
    for (const auto &child : group.getChildren()) {
        if (const auto *circle = dynamic_cast<const QzanCircle *>(child.get()))
            found.append(circle);
    }
    return found;
}

// The path of the cross marks: the one path child of the outline group.
const QzanPath *crossPath(const QzanGroup &outline)
{
    for (const auto &child : outline.getChildren()) {
        if (const auto *path = dynamic_cast<const QzanPath *>(child.get()))
            return path;
    }
    return nullptr;
}

// The four points of a cross of half arm a at (x, y): two strokes.
QList<QVector<QPointF>> cross(double x, double y, double a)
{
    // The horizontal stroke comes first, then the vertical one, each from its lower coordinate to
    // its higher. The comparison below is sensitive to both orders.
    return {{{x - a, y}, {x + a, y}}, {{x, y - a}, {x, y + a}}};
}

// Each subpath counts as one stroke; whether it is closed is dropped here.
QList<QVector<QPointF>> strokes(const QzanPath &path)
{
    QList<QVector<QPointF>> result;
    for (const templatepage::SubPath &run : templatepage::subPaths(path))
        result.append(run.points);
    return result;
}

// Tolerance in page units, of which there are 100 to the millimetre.
constexpr double kNear = 1e-6;

bool near(double a, double b)
{
    return std::fabs(a - b) < kNear;
}

// Strokes must match in number, order and direction. Both size tests guard the indexing that
// follows them.
bool sameStrokes(const QList<QVector<QPointF>> &actual, const QList<QVector<QPointF>> &expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i) {
        if (actual[i].size() != expected[i].size())
            return false;
        for (int j = 0; j < actual[i].size(); ++j) {
            if (!near(actual[i][j].x(), expected[i][j].x()) || !near(actual[i][j].y(), expected[i][j].y()))
                return false;
        }
    }
    return true;
}

} // namespace

class TestRingTemplate : public QObject
{
    Q_OBJECT
private slots:
    void centeringRingWithTwoMotorTubes()
    {
        // Made before the design so that the default settings are in place when the page is drawn.
        CDesignSettings global;
        TwoMotorRing design;
        QCOMPARE(design.ring->holeCount(), 2);
        std::unique_ptr<QzanSvg> page = design.ring->createTemplateSvg();
        QVERIFY(page);
        QCOMPARE(page->getId(), QString("Mount ring"));
        QCOMPARE(page->getDesc(), QString("Design: Cluster, Part: Mount ring"));
        // The page measures 50 by 50 in unit 7, while the view box checked below is 5000 wide:
        // that ratio is the 100 units per millimetre used in the expected coordinates.
        QCOMPARE(page->getWidth().doubleValue(), 50.0);
        QCOMPARE(page->getHeight().doubleValue(), 50.0);
        QCOMPARE(page->getWidth().unit(), 7);
        // The starting values differ from the expected ones, so a view box that is not filled in
        // fails the checks.
        double x = 1;
        double y = 1;
        double w = 0;
        double h = 0;
        page->getViewbox(&x, &y, &w, &h);
        QCOMPARE(x, 0.0);
        QCOMPARE(y, 0.0);
        QCOMPARE(w, 5000.0);
        QCOMPARE(h, 5000.0);

        const QzanGroup *outline = group(*page, "NosePlanPoints");
        QVERIFY(outline);
        QCOMPARE(outline->getStroke().name(), QString("black"));
        QCOMPARE(outline->getFill().name(), QString("gray"));
        QVERIFY(!outline->getStrokeWidth().hasValue());
        const auto *disc = dynamic_cast<const QzanCircle *>(templatepage::elementById(*page, "ring"));
        QVERIFY(disc);
        QCOMPARE(disc->getCx().doubleValue(), 2500.0);
        QCOMPARE(disc->getCy().doubleValue(), 2500.0);
        QCOMPARE(disc->getR().doubleValue(), 2500.0);

        const QzanGroup *holes = group(*page, "holes");
        QVERIFY(holes);
        QCOMPARE(holes->getStroke().name(), QString("black"));
        // The default hole fill, white, fills nothing.
        QVERIFY(holes->getFill().isNone());
        QVERIFY(!holes->getStrokeWidth().hasValue());
        const QList<const QzanCircle *> holeCircles = circles(*holes);
        QCOMPARE(holeCircles.size(), 2);
        // The ring's centre is at 25 mm, so tubes 15 mm to either side lie at 10 and 40 mm, which
        // is 1000 and 4000 in page units.
        const QPointF centres[] = {{1000, 2500}, {4000, 2500}};
        for (int i = 0; i < 2; ++i) {
            QVERIFY_ABSOLUTE(holeCircles[i]->getCx().doubleValue(), centres[i].x(), kNear);
            QVERIFY_ABSOLUTE(holeCircles[i]->getCy().doubleValue(), centres[i].y(), kNear);
            // A tube of diameter 10 gives a radius of 5 mm, or 500 units.
            QCOMPARE(holeCircles[i]->getR().doubleValue(), 500.0);
        }

        // Crosses of 6.35 mm: at the centre, then at each hole.
        const QzanPath *path = crossPath(*outline);
        QVERIFY(path);
        QVERIFY(path->getFill().isNone());
        // Half the arm length in page units: 6.35 mm is 635 units, and half of that goes to either
        // side of the centre.
        const double a = 6.35 * 100 / 2;
        QCOMPARE(a, 317.5);
        QVERIFY(sameStrokes(strokes(*path), cross(2500, 2500, a) + cross(1000, 2500, a) + cross(4000, 2500, a)));
    }

    void otherRingsShowTheirBore_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<double>("id");
        QTest::addColumn<int>("holes");
        // A bore of 0 must leave the group of holes in place but without a circle.
        QTest::newRow("solid bulkhead") << 1 << 0.0 << 0;
        QTest::newRow("engine block") << 2 << 18.0 << 1;
        QTest::newRow("sleeve") << 3 << 24.8 << 1;
    }
    void otherRingsShowTheirBore()
    {
        QFETCH(int, usage);
        QFETCH(double, id);
        QFETCH(int, holes);
        CDesignSettings global;
        // Replaces the default cross size: 10 mm is 1000 units, hence the half arm of 500 expected
        // below.
        global.templateRegistrationSize = 10;
        // This ring belongs to no rocket, so its bore can come from nowhere but setID().
        CRing ring;
        ring.setUsageCode(usage);
        ring.setOD(40);
        ring.setID(id);
        ring.setTemplateUnits(7);
        std::unique_ptr<QzanSvg> page = ring.createTemplateSvg();
        QVERIFY(page);
        const QList<const QzanCircle *> bores = circles(*group(*page, "holes"));
        QCOMPARE(bores.size(), holes);
        if (holes) {
            QCOMPARE(bores[0]->getCx().doubleValue(), 2000.0);
            QCOMPARE(bores[0]->getCy().doubleValue(), 2000.0);
            // Bores of 18 and 24.8 give radii of 900 and 1240 units.
            QVERIFY_ABSOLUTE(bores[0]->getR().doubleValue(), id * 100 / 2, kNear);
        }
        // One cross at the centre, whatever the bore.
        QVERIFY(sameStrokes(strokes(*crossPath(*group(*page, "NosePlanPoints"))), cross(2000, 2000, 500)));
    }

    void templateFillColours_data()
    {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("none");
        QTest::newRow("white fills nothing") << "white" << true;
        // White is recognised by its value, so the hexadecimal form has to behave like the name.
        QTest::newRow("white by number fills nothing") << "#ffffff" << true;
        QTest::newRow("silver fills") << "silver" << false;
    }
    void templateFillColours()
    {
        QFETCH(QString, fill);
        QFETCH(bool, none);
        CDesignSettings global;
        // The same colour goes to disc and holes, which lets one expected flag serve for both
        // groups.
        global.templateFillColor = QzanColor(fill);
        global.templateHoleFillColor = QzanColor(fill);
        CRing ring;
        ring.setUsageCode(1);
        // Without a bore the group of holes is empty, yet its fill is still set and can be
        // checked.
        ring.setOD(40);
        std::unique_ptr<QzanSvg> page = ring.createTemplateSvg();
        QCOMPARE(group(*page, "NosePlanPoints")->getFill().isNone(), none);
        QCOMPARE(group(*page, "holes")->getFill().isNone(), none);
    }

    void anOffAxisRingDrawsItsHolesAroundItsOwnCentre()
    {
        CDesignSettings global;
        CRocket rocket;
        CBodyTube *body = placedTube(80, 79, 300);
        // A pod tube 30 mm off the axis holding the ring and a motor tube 8 mm off its own axis.
        CBodyTube *pod = placedTube(42, 40, 200, 30, M_PI / 2);
        auto *ring = new CRing;
        ring->setLen(3);
        ring->setXb(50);
        ring->setTemplateUnits(7);
        pod->attachedParts() << ring << placedTube(12, 11.4, 150, 8, M_PI);
        body->attachedParts() << pod;
        rocket.stage3Parts() << body;
        // The ring starts without an outer diameter: the first pass takes 40 from the pod's bore,
        // and the second can then find the motor tube inside it.
        for (int pass = 0; pass < 2; ++pass)
            rocket.updateParts(UpdateStep::AssignOwner | UpdateStep::Recalculate);
        QCOMPARE(ring->od(), 40.0);
        QCOMPARE(ring->holeCount(), 1);
        std::unique_ptr<QzanSvg> page = ring->createTemplateSvg();
        // The motor tube lies 8 mm from the ring's centre along y, whatever the pod's own offset.
        const QList<const QzanCircle *> holes = circles(*group(*page, "holes"));
        QCOMPARE(holes.size(), 1);
        // The tube's angle of half a turn, less a quarter turn, leaves a quarter turn: nothing
        // along x and 8 mm along y. The centre is therefore expected at (2000, 2800); adding the
        // pod's 30 mm would put it outside the disc.
        QVERIFY_ABSOLUTE(holes[0]->getCx().doubleValue(), 2000 + 8 * std::cos(M_PI / 2) * 100, kNear);
        QVERIFY_ABSOLUTE(holes[0]->getCy().doubleValue(), 2000 + 8 * std::sin(M_PI / 2) * 100, kNear);
        QCOMPARE(holes[0]->getR().doubleValue(), 600.0);
    }

    void rendersAsADiscWithHoles()
    {
        CDesignSettings global;
        global.templateHoleFillColor = QzanColor(QStringLiteral("yellow"));
        TwoMotorRing design;
        std::unique_ptr<QzanSvg> page = design.ring->createTemplateSvg();
        QString error;
        // 254 dots per inch: ten pixels per millimetre.
        REQUIRE_TOOL(rsvgConvert, "rsvg-convert");
        const QImage image =
            templatepage::rendered(rsvgConvert, *page, orvextest::scratchDir("ring-template"), 254, error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        // The page is 50 mm wide, which makes 500 pixels at ten pixels per millimetre.
        QCOMPARE(image.size(), QSize(500, 500));
        // Inside the left hole (centre 10 mm, 25 mm; radius 5 mm), away from its cross.
        QCOMPARE(QColor(image.pixel(120, 270)), QColor(Qt::yellow));
        // The right hole is centred at pixel (400, 250) with radius 50. This point is 20 pixels
        // off in both directions, about 28 from the centre: inside the hole, but clear of the
        // cross strokes that run through its centre.
        QCOMPARE(QColor(image.pixel(380, 230)), QColor(Qt::yellow));
        // The disc between the holes and the page outside the disc.
        QCOMPARE(QColor(image.pixel(250, 100)), QColor(128, 128, 128));
        // The corner point is about 339 pixels from the centre of a disc of radius 250, so it must
        // stay transparent.
        QCOMPARE(qAlpha(image.pixel(10, 10)), 0);
    }
};

ORVEX_TEST(TestRingTemplate)
#include "tst_RingTemplate.moc"
