#include "common/SvgAsText.h"
#include "common/TestMain.h"

#include "DrawingFixture.h"

#include "appstate/COrvexGlobal.h"
#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "foundation/NoseShapeProfiles.h"
#include "render2d/CRender.h"
#include "svg/QzanGroup.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanPath.h"
#include "svg/QzanSvg.h"
#include "svg/QzanTspan.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

using namespace drawingtest;

namespace {

// A nose, a body with fins, a loaded mount, a mass object, a parachute and a pod with a tube, then a
// second body; the pod set 30 mm off the axis.
struct Design
{
    CRocket rocket;
    CNoseCone *tip = nullptr;
    CBodyTube *body = nullptr;
    CFinSet *fins = nullptr;
    CBodyTube *mount = nullptr;
    CMassObject *mass = nullptr;
    CParachute *chute = nullptr;
    CExternalPod *pod = nullptr;
    CBodyTube *podTube = nullptr;
    CBodyTube *tail = nullptr;

    Design()
    {
        rocket.setName(QStringLiteral("Kept"));
        tip = nose(NoseShape::Ogive, 120, 40, QStringLiteral("Tip"));
        body = tube(40, 39, 300, QStringLiteral("Body"));
        fins = trapezoidFins(3, 60, 30, 40, 20, 2, 240);
        fins->setName(QStringLiteral("Fins"));
        mount = tube(20, 19, 80, QStringLiteral("Mount"));
        mount->setXb(220);
        mount->setIsMotorMount(true);
        mount->applyLoadout(loadout(QStringLiteral("QX-D7"), 18, 70, 10));
        mass = new CMassObject;
        mass->setName(QStringLiteral("Payload"));
        mass->setXb(30);
        chute = new CParachute;
        chute->setName(QStringLiteral("Chute"));
        chute->setDia(300);
        chute->setXb(80);
        pod = new CExternalPod;
        pod->setName(QStringLiteral("Pod"));
        pod->setAutoCalcRadialDistance(false);
        pod->setAutoCalcRadialAngle(false);
        pod->setRadialLoc(30);
        pod->setXb(100);
        podTube = tube(10, 9, 60, QStringLiteral("Pod tube"));
        pod->attachedParts() << podTube;
        body->attachedParts() << fins << mount << mass << chute << pod;
        tail = tube(40, 39, 150, QStringLiteral("Tail"));
        rocket.stage3Parts() << tip << body << tail;
        settle(rocket);
    }
    // Recomputed after a change, the parts keeping their serial numbers.
    void recalculate()
    {
        rocket.updateParts(UpdateStep::AssignOwner);
        rocket.updateParts(UpdateStep::Recalculate);
    }
    int partCount() const { return 9; }
};

enum class ShownView { Side, Top, Base };

struct Window
{
    explicit Window(CRocket &rocket, QSize size = QSize(900, 400)) : render(&rocket, options(), LengthUnit::Millimeter, MassUnit::Gram)
    {
        render.setObjectName(QStringLiteral("main"));
        render.setKeepsParts(true);
        render.setViewSize(size);
    }
    static CRenderOptions options()
    {
        CRenderOptions options;
        options.sideViewItems |= CRenderOptions::TextBlock;
        options.baseViewItems |= CRenderOptions::TextBlock;
        return options;
    }
    void compose(ShownView view)
    {
        if (view == ShownView::Base)
            render.renderBaseView(false, &root);
        else if (view == ShownView::Top)
            render.renderTopView(false, &root);
        else
            render.renderSideView(false, &root);
    }

    CRender render;
    QzanSvg root;
};

// The paths and circles each part answers clicks with, counted.
QMap<const CRocketPart *, int> pickables(const CRender &render)
{
    QMap<const CRocketPart *, int> counts;
    for (auto outline = render.partOutlines().begin(); outline != render.partOutlines().end(); ++outline)
        counts[outline.key()] += outline.value().size();
    for (auto circle = render.partCircles().begin(); circle != render.partCircles().end(); ++circle)
        counts[circle.key()] += 100 * circle.value().size();
    return counts;
}

// The window's document is the one a drawing composed anew makes, for the same design, selection
// and zoom, and its parts answer clicks alike.
void compareWithComposedAnew(Window &window, CRocket &rocket, ShownView view)
{
    Window anew(rocket, window.render.viewSize());
    anew.render.addPartsToSelection(window.render.selectedParts(), false);
    anew.root.setCurrentscale(window.root.getCurrentscale());
    anew.compose(view);
    compareSvgText(window.root, anew.root);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(window.root.equalsContent(anew.root));
    QCOMPARE(pickables(window.render), pickables(anew.render));
}

// The document painted as the view paints it, into the screenshots folder.
void keepPicture(QzanSvg &root, const QSize &size, const QString &name)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QzanPainterPlayer player(&painter);
    QCOMPARE(player.paintElement(&root, DrawingPaintBound), 0);
    painter.end();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QVERIFY(image.save(folder + QLatin1Char('/') + name));
}

enum class Change { None, LongerBody, SelectedIn3D, Selected, PodSelected, Recoloured, Renamed, Added, Deleted,
                    PodMoved, Scaled, TopView, BaseView };

} // namespace

// A window's drawing keeps the groups of its parts: composed again, it makes anew only the parts whose
// outlines changed, and shows what a drawing composed anew shows; a part under a pixel of the view
// whose pixel another part covers is left out, and the text block says so.
class TestKeptParts : public QObject
{
    Q_OBJECT
private slots:
    void aChangeComposesTheChangedPartsOnly_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("composed");
        QTest::newRow("nothing changed") << int(Change::None) << 0;
        // The parts behind it move; their groups are kept and moved.
        QTest::newRow("the body longer") << int(Change::LongerBody) << 1;
        QTest::newRow("a part selected in the 3-D view") << int(Change::SelectedIn3D) << 0;
        QTest::newRow("a part selected") << int(Change::Selected) << 0;
        // A selected pod shows its mark.
        QTest::newRow("the pod selected") << int(Change::PodSelected) << 1;
        QTest::newRow("a part's colour") << int(Change::Recoloured) << 0;
        QTest::newRow("a part's name") << int(Change::Renamed) << 0;
        QTest::newRow("a tube added") << int(Change::Added) << 1;
        QTest::newRow("the parachute deleted") << int(Change::Deleted) << 0;
        // The pod's tube moves across the axis: its outline changes.
        QTest::newRow("the pod further out") << int(Change::PodMoved) << 1;
        // Every part but the pod, which draws nothing unselected.
        QTest::newRow("every part scaled") << int(Change::Scaled) << 8;
        // Turned about the axis, only the fins and the pod's tube look otherwise.
        QTest::newRow("the top view") << int(Change::TopView) << 2;
        // The mass object and the parachute draw nothing seen along the axis.
        QTest::newRow("the base view") << int(Change::BaseView) << 6;
    }
    void aChangeComposesTheChangedPartsOnly()
    {
        QFETCH(int, change);
        QFETCH(int, composed);
        COrvexGlobal global;
        global.setOption(OrvexOption::Enable2DSelect, true);
        Design design;
        Window window(design.rocket);
        window.compose(ShownView::Side);
        // The pod, which draws nothing unselected, shows without a group.
        QCOMPARE(window.render.composedPartCount(), design.partCount() - 1);
        QCOMPARE(window.render.drawnPartCount(), design.partCount());
        QVERIFY(!partGroup(&window.root, *design.pod));

        ShownView view = ShownView::Side;
        switch (Change(change)) {
        case Change::None: break;
        case Change::LongerBody:
            design.body->setLen(350);
            design.recalculate();
            break;
        case Change::SelectedIn3D: design.mount->setHighlight(1); break;
        case Change::Selected: window.render.selectPart(design.mount); break;
        case Change::PodSelected: window.render.selectPart(design.pod); break;
        case Change::Recoloured: design.tail->setColor(QzanColor(QStringLiteral("rgb(200,30,30)"))); break;
        case Change::Renamed: design.tail->setName(QStringLiteral("Booster")); break;
        case Change::Added: {
            CBodyTube *added = tube(40, 39, 100, QStringLiteral("Added"));
            design.rocket.stage3Parts().append(added);
            design.rocket.assignSerialNumbers(added);
            design.recalculate();
            break;
        }
        case Change::Deleted:
            design.body->attachedParts().removeOne(design.chute);
            delete design.chute;
            design.recalculate();
            break;
        case Change::PodMoved:
            design.pod->setRadialLoc(45);
            design.recalculate();
            break;
        case Change::Scaled:
            for (CRocketPart *part : {static_cast<CRocketPart *>(design.tip), static_cast<CRocketPart *>(design.body),
                                      static_cast<CRocketPart *>(design.tail)}) {
                part->scaleBy(1.5);
                for (CRocketPart *attached : part->attachedParts()) {
                    attached->scaleBy(1.5);
                    for (CRocketPart *inner : attached->attachedParts())
                        inner->scaleBy(1.5);
                }
            }
            design.recalculate();
            break;
        case Change::TopView: view = ShownView::Top; break;
        case Change::BaseView: view = ShownView::Base; break;
        }
        window.compose(view);
        QCOMPARE(window.render.composedPartCount(), composed);
        compareWithComposedAnew(window, design.rocket, view);
    }

    // Composed for a file the drawing makes every part anew and keeps its groups for the window.
    void aDrawingForAFileComposesEveryPart()
    {
        Design design;
        Window window(design.rocket);
        window.compose(ShownView::Side);
        window.render.setForFile(true);
        window.compose(ShownView::Side);
        QCOMPARE(window.render.composedPartCount(), design.partCount());
        QVERIFY(partGroup(&window.root, *design.pod));
        window.render.setForFile(false);
        window.compose(ShownView::Side);
        QCOMPARE(window.render.composedPartCount(), 0);
        compareWithComposedAnew(window, design.rocket, ShownView::Side);
    }

    // A hundred rings 0.1 mm long side by side in the first 10 mm of a rocket a metre long, drawn
    // about one pixel to the millimetre: each is smaller than a pixel, and the ten millimetres hold
    // about ten pixels. Zoomed in twenty times each is two pixels long.
    void partsUnderAPixelShareItsPixel_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("forFile");
        QTest::addColumn<int>("fewest");
        QTest::addColumn<int>("most");
        QTest::addColumn<QString>("picture");
        QTest::newRow("the whole rocket") << 1.0 << false << 10 + 1 << 12 + 1 << "drawing-parts-under-a-pixel.png";
        QTest::newRow("zoomed in") << 20.0 << false << 101 << 101 << "drawing-parts-under-a-pixel-zoomed.png";
        QTest::newRow("for a file") << 1.0 << true << 101 << 101 << QString();
    }
    void partsUnderAPixelShareItsPixel()
    {
        QFETCH(double, zoom);
        QFETCH(bool, forFile);
        QFETCH(int, fewest);
        QFETCH(int, most);
        QFETCH(QString, picture);
        CRocket rocket;
        rocket.setName(QStringLiteral("Slices"));
        for (int n = 1; n <= 100; ++n)
            rocket.stage3Parts() << tube(1, 0.5, 0.1, QStringLiteral("slice %1").arg(n));
        rocket.stage3Parts() << tube(40, 39, 1000, QStringLiteral("Body"));
        settle(rocket);
        // 1.05 × 1010 mm across 1050 pixels.
        Window window(rocket, QSize(1050, 200));
        window.render.setForFile(forFile);
        QzanNumber scale;
        scale.setValue(zoom);
        window.root.setCurrentscale(scale);
        window.compose(ShownView::Side);

        QCOMPARE(window.render.shownPartCount(), 101);
        const int drawn = window.render.drawnPartCount();
        QVERIFY2(drawn >= fewest && drawn <= most, qPrintable(QString::number(drawn)));
        QVERIFY(partGroup(&window.root, *rocket.stage3Parts().last()));
        int groups = 0;
        for (CRocketPart *part : rocket.stage3Parts())
            groups += partGroup(&window.root, *part) ? 1 : 0;
        QCOMPARE(groups, drawn);
        const QString note = drawn < 101 ? QStringLiteral("The view shows %1 of the 101 parts of the design: parts "
                                                          "smaller than a pixel are left out where another covers "
                                                          "the pixel. Zoom in to see them; exports and prints draw "
                                                          "every part.")
                                               .arg(drawn)
                                         : QString();
        QCOMPARE(window.render.partsLeftOutText(), note);
        QzanSvgBase *header = findById(&window.root, QStringLiteral("header"));
        QVERIFY(header && !header->getChildren().empty());
        auto *last = static_cast<QzanTspan *>(header->getChildren().front()->getChildren().back().get());
        if (!note.isEmpty()) {
            QCOMPARE(last->getContent(), note);
            QCOMPARE(last->getFill().toString(), QzanColor(QStringLiteral("red")).toString());
        } else {
            QVERIFY(!last->getContent().startsWith(QLatin1String("The view shows")));
        }
        if (!forFile)
            compareWithComposedAnew(window, rocket, ShownView::Side);
        if (!picture.isEmpty())
            keepPicture(window.root, window.render.viewSize(), picture);
    }

    // A selected part is drawn whatever its size, and takes its pixel: of the slices under a pixel, a
    // selected one left out before is drawn in place of the one drawn there, and as many parts are
    // drawn as before.
    void aSelectedPartUnderAPixelTakesItsPixel()
    {
        COrvexGlobal global;
        global.setOption(OrvexOption::Enable2DSelect, true);
        CRocket rocket;
        rocket.setName(QStringLiteral("Slices"));
        for (int n = 1; n <= 100; ++n)
            rocket.stage3Parts() << tube(1, 0.5, 0.1, QStringLiteral("slice %1").arg(n));
        rocket.stage3Parts() << tube(40, 39, 1000, QStringLiteral("Body"));
        settle(rocket);
        Window window(rocket, QSize(1050, 200));
        window.compose(ShownView::Side);
        const int drawn = window.render.drawnPartCount();
        QVERIFY(drawn < 101);
        CRocketPart *leftOut = nullptr;
        for (CRocketPart *part : rocket.stage3Parts())
            leftOut = leftOut || partGroup(&window.root, *part) ? leftOut : part;
        QVERIFY(leftOut);

        window.render.selectPart(leftOut);
        window.compose(ShownView::Side);
        QVERIFY(partGroup(&window.root, *leftOut));
        QCOMPARE(window.render.drawnPartCount(), drawn);
        compareWithComposedAnew(window, rocket, ShownView::Side);
    }

    // A part a pixel long or a pixel high is drawn, however thin it is the other way: a hundred rings
    // 0.1 mm long and 40 mm high side by side, and three rods 0.4 mm thick and 100 mm long inside the
    // body at one place, drawn about one pixel to the millimetre.
    void aPartAPixelLongOrHighIsDrawn_data()
    {
        QTest::addColumn<bool>("rods");
        QTest::newRow("rings as high as the body") << false;
        QTest::newRow("rods inside the body") << true;
    }
    void aPartAPixelLongOrHighIsDrawn()
    {
        QFETCH(bool, rods);
        CRocket rocket;
        rocket.setName(QStringLiteral("Thin"));
        CBodyTube *body = tube(40, 39, 1000, QStringLiteral("Body"));
        for (int n = 1; n <= (rods ? 3 : 100); ++n) {
            if (rods) {
                CBodyTube *rod = tube(0.4, 0.2, 100, QStringLiteral("rod %1").arg(n));
                rod->setXb(400);
                body->attachedParts() << rod;
            } else {
                rocket.stage3Parts() << tube(40, 39, 0.1, QStringLiteral("ring %1").arg(n));
            }
        }
        rocket.stage3Parts() << body;
        settle(rocket);
        Window window(rocket, QSize(1050, 200));
        window.compose(ShownView::Side);
        const int parts = rods ? 4 : 101;
        QCOMPARE(window.render.shownPartCount(), parts);
        QCOMPARE(window.render.drawnPartCount(), parts);
        QCOMPARE(window.render.partsLeftOutText(), QString());
    }
};

ORVEX_TEST(TestKeptParts)
#include "tst_KeptParts.moc"
