#include "DrawingFixture.h"

#include "appstate/COrvexGlobal.h"
#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "components/CNoseCone.h"
#include "foundation/NoseShapeProfiles.h"
#include "render2d/CRender.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanSvg.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace drawingtest;

namespace {

// The picture the clicks are computed for: 4 pixels per millimetre. A rocket L mm long and D mm
// across fills a picture 4 × 1.05 × L wide and 4 × 1.05 × D high; the drawing group's 2 mm margin
// puts model x = 0 at 8 pixels.
constexpr double kPixelsPerMm = 4;

struct Picture
{
    double length;
    double diameter;
    QImage image;

    Picture(double lengthMm, double diameterMm)
        : length(lengthMm)
        , diameter(diameterMm)
        , image(int(std::lround(kPixelsPerMm * 1.05 * lengthMm)), int(std::lround(kPixelsPerMm * 1.05 * diameterMm)),
                QImage::Format_RGB32)
    {
    }
    // The pixel of a model point in the side view.
    QPointF side(double x, double y) const
    {
        return {kPixelsPerMm * (2 + x), kPixelsPerMm * (y + 1.05 * diameter / 2)};
    }
    // Paints the document once: the painted transforms that picking maps through.
    void paint(QzanSvg &root)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        QzanPainterPlayer player;
        player.setPainter(&painter);
        player.paintElement(&root, DrawingPaintBound);
    }
    void save(const QString &name) const
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        QVERIFY(image.save(folder + QLatin1Char('/') + name));
    }
};

// A 200 mm body tube 40 mm across, with a 20 mm mount of 70 mm in its last 70 mm.
struct TubeDesign
{
    CRocket rocket;
    CBodyTube *body = nullptr;
    CBodyTube *mount = nullptr;

    // The parts made in either order, so that picking cannot depend on where they lie in memory.
    explicit TubeDesign(bool loaded = false, bool mountFirst = false)
    {
        rocket.setName(QStringLiteral("Picks"));
        if (mountFirst)
            mount = tube(20, 19, 70, QStringLiteral("Mount"));
        body = tube(40, 38, 200, QStringLiteral("Body"));
        if (!mountFirst)
            mount = tube(20, 19, 70, QStringLiteral("Mount"));
        mount->setXb(130);
        body->attachedParts() << mount;
        rocket.stage3Parts() << body;
        if (loaded) {
            mount->setIsMotorMount(true);
            mount->applyLoadout(loadout(QStringLiteral("QX-D7"), 18, 70, 10));
        }
        settle(rocket);
    }
};

// Options without the text block and markers, for clear pictures of the overlays.
CRenderOptions outlinesOnly()
{
    CRenderOptions options;
    options.sideViewItems = 0;
    options.baseViewItems = CRenderOptions::BaseViewWithFins;
    return options;
}

// The application-wide object with picking on, as the program starts it.
struct Global
{
    COrvexGlobal global;
    Global() { global.setOption(OrvexOption::Enable2DSelect, true); }
};

} // namespace

Q_DECLARE_METATYPE(CRocketPart *)

class TestInteraction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<CRocketPart *>(); }

    void clicksPickTheSmallestOutlineUnderThem_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("mountFirst");
        QTest::addColumn<QPointF>("model");
        QTest::addColumn<QString>("picked");
        QTest::newRow("inside the mount, inside the body") << false << false << QPointF(165, 0) << "Mount";
        QTest::newRow("the same, the mount made first") << false << true << QPointF(165, 0) << "Mount";
        QTest::newRow("inside the body only") << false << false << QPointF(50, 0) << "Body";
        QTest::newRow("beside every part") << false << false << QPointF(50, 30) << "";
        // The mount's wall, between its 18 mm motor and its 20 mm outside.
        QTest::newRow("wall of a loaded mount") << true << false << QPointF(165, -9.5) << "Mount";
        QTest::newRow("inside its motor") << true << false << QPointF(165, 0) << "Mount";
    }
    void clicksPickTheSmallestOutlineUnderThem()
    {
        QFETCH(bool, loaded);
        QFETCH(bool, mountFirst);
        QFETCH(QPointF, model);
        QFETCH(QString, picked);
        Global g;
        TubeDesign design(loaded, mountFirst);
        CRender render(&design.rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        Picture picture(200, 40);
        picture.paint(root);
        QSignalSpy selected(&render, &CRender::render2DPartSelected);
        QSignalSpy none(&render, &CRender::render2DNoPartSelected);

        const QPointF at = picture.side(model.x(), model.y());
        render.viewClicked(at.x(), at.y(), true);
        if (picked.isEmpty()) {
            QCOMPARE(selected.count(), 0);
            QCOMPARE(none.count(), 1);
            return;
        }
        QCOMPARE(none.count(), 0);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected[0][0].value<CRocketPart *>()->name(), picked);
        QCOMPARE(selected[0][1].toBool(), true);
    }

    void withoutPickingClicksDoNothing()
    {
        Global g;
        g.global.setOption(OrvexOption::Enable2DSelect, false);
        TubeDesign design;
        CRender render(&design.rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        Picture picture(200, 40);
        picture.paint(root);
        QSignalSpy selected(&render, &CRender::render2DPartSelected);
        QSignalSpy none(&render, &CRender::render2DNoPartSelected);
        for (const QPointF &model : {QPointF(50, 0), QPointF(50, 30)}) {
            const QPointF at = picture.side(model.x(), model.y());
            render.viewClicked(at.x(), at.y(), false);
        }
        QCOMPARE(selected.count(), 0);
        QCOMPARE(none.count(), 0);
    }

    void circlesAnswerClicksInTheBaseView()
    {
        Global g;
        TubeDesign design;
        CRender render(&design.rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderBaseView(false, &root);
        // The square base view, 4 pixels per millimetre, the axis at its centre.
        Picture picture(40, 40);
        picture.paint(root);
        QSignalSpy selected(&render, &CRender::render2DPartSelected);
        // The drawing group's 2 mm margin moves the axis right of the view's centre.
        const double centreX = kPixelsPerMm * (21 + 2);
        const double centreY = kPixelsPerMm * 21;
        // Inside both circles the mount's, smaller and as far aft, wins; between them the body.
        render.viewClicked(centreX + 4 * 5, centreY, false);
        render.viewClicked(centreX + 4 * 15, centreY, false);
        QCOMPARE(selected.count(), 2);
        QCOMPARE(selected[0][0].value<CRocketPart *>(), static_cast<CRocketPart *>(design.mount));
        QCOMPARE(selected[1][0].value<CRocketPart *>(), static_cast<CRocketPart *>(design.body));
    }

    void pointerZones_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("handle");
        QTest::newRow("4 pixels from the start line") << 4.0 << 1 << 0 << 1;
        QTest::newRow("5 pixels from the start line") << 5.0 << 1 << 0 << 0;
        QTest::newRow("3 pixels before the end line") << -3.0 << 1 << 1 << 2;
        QTest::newRow("left half of a zoomed view") << 0.0 << 2 << 399 << 3;
        QTest::newRow("right half of a zoomed view") << 0.0 << 2 << 400 << 4;
        QTest::newRow("away from the lines, not zoomed") << 0.0 << 1 << 300 << 0;
    }
    void pointerZones()
    {
        QFETCH(double, offset);
        QFETCH(int, zoom);
        QFETCH(int, x);
        QFETCH(int, handle);
        Global g;
        g.global.ejectionChargeMode = true;
        TubeDesign design;
        CRender render(&design.rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        Picture picture(200, 40);
        picture.paint(root);
        const QPointF onBody = picture.side(50, 0);
        render.viewClicked(onBody.x(), onBody.y(), false);
        render.renderSideView(false, &root);
        // The lines stand at the tube's ends: 8 and 808 pixels.
        QCOMPARE(render.regionStartPx(), 8.0);
        QCOMPARE(render.regionEndPx(), 808.0);
        render.lastSize(801);
        if (zoom > 1)
            render.ejectCCzoomLevelChanged(zoom);
        QSignalSpy selected(&render, &CRender::render2DPartSelected);
        const int px = x == 0 ? int(8 + offset) : x == 1 ? int(808 + offset) : x;
        render.mouseMoved(QPoint(px, 80));
        QCOMPARE(g.global.dragHandle, handle);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected[0][0].value<CRocketPart *>(), static_cast<CRocketPart *>(design.body));

        // Without tracking nothing is classified.
        g.global.mouseTracking = false;
        g.global.dragHandle = 7;
        render.mouseMoved(QPoint(px, 80));
        QCOMPARE(g.global.dragHandle, 7);
    }

    void theRegionFollowsItsHandles()
    {
        Global g;
        g.global.ejectionChargeMode = true;
        TubeDesign design;
        CRender render(&design.rocket, outlinesOnly(), LengthUnit::Millimeter, MassUnit::Gram);
        QSignalSpy refreshed(&render, &CRender::refreshForEjectCC);
        QzanSvg root;
        render.renderSideView(false, &root);
        // Nothing picked: every tube says none is pressurized.
        QCOMPARE(g.global.pressurizedTubeSerial, 999999.999999);
        Picture picture(200, 40);
        picture.paint(root);
        const QPointF onBody = picture.side(50, 0);
        render.viewClicked(onBody.x(), onBody.y(), false);
        QCOMPARE(g.global.tubeScreenStart, 8.0);
        QCOMPARE(g.global.tubeScreenEnd, 808.0);
        QVERIFY(g.global.mouseTracking);
        QVERIFY(render.regionReset());
        render.renderSideView(false, &root);
        QCOMPARE(g.global.pressurizedTubeSerial, double(design.body->serialNo()));
        QCOMPARE(g.global.pressurizedFraction, 1.0);
        QVERIFY(refreshed.count() > 0);
        render.lastSize(840);

        // The start line dragged a quarter along the tube's 800 pixels, the end line to its rear.
        const auto drag = [&](int from, int to) {
            render.mouseMoved(QPoint(from, 80));
            render.dragCompleted(QPoint(from, 80), QPoint(to, 80));
            QVERIFY(g.global.dragDone);
            render.renderSideView(false, &root);
        };
        drag(8, 208);
        QCOMPARE(render.regionStartFraction(), 0.25);
        QVERIFY(!g.global.dragDone);
        QVERIFY(std::abs(g.global.pressurizedFraction - 0.75) < 1e-6);
        drag(808, 608);
        QCOMPARE(render.regionEndFraction(), 0.75);
        QVERIFY(std::abs(g.global.pressurizedFraction - 0.5) < 1e-6);
        drag(208, 8);
        QCOMPARE(render.regionStartFraction(), 0.0);
        drag(608, 808);
        QCOMPARE(render.regionEndFraction(), 1.0);
        drag(8, 208);
        picture.paint(root);
        picture.save(QStringLiteral("region.png"));

        // On the right half of a zoomed view the end moves by 2 % of the drag's share of the tube.
        render.ejectCCzoomLevelChanged(2);
        drag(500, 600);
        QVERIFY(std::abs(render.regionEndFraction() - (1 + 100.0 / 800 * 0.02)) < 1e-12);
        // With pan and zoom the drag pans the view and the region stays.
        g.global.panZoomEnabled = true;
        render.mouseMoved(QPoint(500, 80));
        render.dragCompleted(QPoint(500, 80), QPoint(700, 80));
        render.renderSideView(false, &root);
        QVERIFY(std::abs(render.regionEndFraction() - (1 + 100.0 / 800 * 0.02)) < 1e-12);
        QVERIFY(g.global.dragDone);
        const double share = render.regionEndFraction() - render.regionStartFraction();
        QVERIFY(std::abs(g.global.pressurizedFraction - float(share)) < 1e-6);

        // A new pick shows the whole tube again; the zoom changed since the last pick keeps it once.
        g.global.panZoomEnabled = false;
        picture.paint(root);
        render.viewClicked(onBody.x(), onBody.y(), false);
        QVERIFY(!render.regionReset());
        render.viewClicked(onBody.x(), onBody.y(), false);
        QVERIFY(render.regionReset());
        render.renderSideView(false, &root);
        QCOMPARE(render.regionStartFraction(), 0.0);
        QCOMPARE(render.regionEndFraction(), 1.0);
        QCOMPARE(g.global.pressurizedFraction, 1.0);
    }

    // Without the tube's extent in pixels a drag moves nothing, and every shared value stays finite.
    void aTubeOfNoPixelsKeepsTheRegion()
    {
        Global g;
        g.global.ejectionChargeMode = true;
        TubeDesign design;
        CRender render(&design.rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        render.selectPart(design.body);
        g.global.tubeScreenStart = g.global.tubeScreenEnd = 100;
        g.global.mouseTracking = true;
        for (int handle : {1, 2, 3, 4}) {
            g.global.dragHandle = handle;
            render.ejectCCzoomLevelChanged(2);
            render.dragCompleted(QPoint(100, 10), QPoint(150, 10));
            QzanSvg root;
            render.renderSideView(false, &root);
            QCOMPARE(render.regionStartFraction(), 0.0);
            QCOMPARE(render.regionEndFraction(), 1.0);
            QVERIFY(std::isfinite(render.regionStartPx()) && std::isfinite(render.regionEndPx()));
            QVERIFY(std::isfinite(g.global.pressurizedFraction));
        }
    }

    void measuringBetweenTwoClicks_data()
    {
        QTest::addColumn<int>("serial");
        QTest::newRow("serial number 3") << 3;
        QTest::newRow("serial number 1000") << 1000;
    }
    void measuringBetweenTwoClicks()
    {
        QFETCH(int, serial);
        Global g;
        TubeDesign design;
        design.body->setSerialNo(serial);
        design.mount->setSerialNo(1);
        CRender render(&design.rocket, outlinesOnly(), LengthUnit::Millimeter, MassUnit::Gram);
        g.global.measureMode = true;
        QzanSvg root;
        render.renderSideView(false, &root);
        Picture picture(200, 40);
        picture.paint(root);
        QSignalSpy none(&render, &CRender::render2DNoPartSelected);
        QSignalSpy selected(&render, &CRender::render2DPartSelected);
        QSignalSpy measuring(&render, &CRender::measuringClicked);

        // Two points on the axis 25 mm apart, in front of the mount: the body is measured.
        const QPointF first = picture.side(50, 0);
        const QPointF second = picture.side(75, 0);
        QCOMPARE(g.global.measureClickState, 0);
        render.viewClicked(first.x(), first.y(), false);
        QCOMPARE(g.global.measureClickState, 1);
        QCOMPARE(g.global.measuredPartSerial, serial);
        render.renderSideView(false, &root);
        QCOMPARE(g.global.measureText, QStringLiteral("Measured Distance: "));
        picture.paint(root);
        render.viewClicked(second.x(), second.y(), false);
        QCOMPARE(g.global.measureClickState, 2);
        render.renderSideView(false, &root);
        QCOMPARE(g.global.measureClickState, 0);
        // √((Δf·L)² + (Δg·D)²) with Δf = 25/200 of the 200 mm tube and Δg = 0.
        QCOMPARE(g.global.measureText, QString::number(std::sqrt(std::pow(25.0 / 200 * 200, 2)), 'g', 6));
        QCOMPARE(g.global.measureText, QStringLiteral("25"));
        // A measuring click selects nothing and leaves the selection as it is; each asks for a redraw.
        QCOMPARE(selected.count(), 0);
        QCOMPARE(none.count(), 0);
        QCOMPARE(measuring.count(), 2);
        picture.paint(root);
        picture.save(QStringLiteral("measuring-%1.png").arg(serial));
    }

    void measuringAcrossAndOnAnotherTube()
    {
        Global g;
        TubeDesign design;
        CRender render(&design.rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        g.global.measureMode = true;
        QzanSvg root;
        render.renderSideView(false, &root);
        Picture picture(200, 40);
        picture.paint(root);

        // A click beside every tube changes nothing.
        const QPointF beside = picture.side(50, 30);
        render.viewClicked(beside.x(), beside.y(), false);
        QCOMPARE(g.global.measureClickState, 0);
        // The first point on the body, the second on the mount: the mount's measurement starts.
        const QPointF onBody = picture.side(20, -10);
        render.viewClicked(onBody.x(), onBody.y(), false);
        QCOMPARE(g.global.measuredPartSerial, design.body->serialNo());
        render.renderSideView(false, &root);
        picture.paint(root);
        const QPointF onMount = picture.side(140, -5);
        render.viewClicked(onMount.x(), onMount.y(), false);
        QCOMPARE(g.global.measureClickState, 1);
        QCOMPARE(g.global.measuredPartSerial, design.mount->serialNo());
        render.renderSideView(false, &root);
        picture.paint(root);
        // 30 mm along and 10 mm across the 20 mm mount: √(30² + 10²).
        const QPointF end = picture.side(170, 5);
        render.viewClicked(end.x(), end.y(), false);
        QCOMPARE(g.global.measureClickState, 2);
        render.renderSideView(false, &root);
        QVERIFY(std::abs(g.global.measureText.toDouble() - std::sqrt(30.0 * 30 + 10 * 10)) < 1e-3);
    }

    void measuringInTheBaseViewInMillimetres()
    {
        Global g;
        TubeDesign design;
        CRender render(&design.rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        g.global.measureMode = true;
        QzanSvg root;
        render.renderBaseView(false, &root);
        Picture picture(40, 40);
        picture.paint(root);
        const double centreX = kPixelsPerMm * (21 + 2);
        const double centreY = kPixelsPerMm * 21;
        // Between the mount and the body's outside: 12 mm right of the axis, then 18 mm right and
        // 8 mm down: 10 mm apart.
        render.viewClicked(centreX + 4 * 12, centreY, false);
        render.renderBaseView(false, &root);
        QCOMPARE(g.global.measureClickState, 1);
        QCOMPARE(g.global.measuredPartSerial, design.body->serialNo());
        picture.paint(root);
        render.viewClicked(centreX + 4 * 18, centreY + 4 * 8, false);
        render.renderBaseView(false, &root);
        QCOMPARE(g.global.measureClickState, 0);
        QVERIFY2(std::abs(g.global.measureText.toDouble() - 10) < 1e-3, qPrintable(g.global.measureText));
    }
};

ORVEX_TEST(TestInteraction)
#include "tst_Interaction.moc"
