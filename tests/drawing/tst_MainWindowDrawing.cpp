#include "render2d/DrawingFixture.h"

#include "app/ControllerFixture.h"
#include "appstate/OrvexRefresh.h"
#include "design/CRocketPartNode.h"
#include "design/CRocketPartTree.h"
#include "render2d/CRender.h"
#include "svg/QzanSvg.h"
#include "svg/widgets/QzanView.h"

#include <QDir>
#include <QSignalSpy>
#include <QTreeWidgetItem>
#include <QTest>

#include <cmath>

using namespace drawingtest;

namespace {

QString screenshot(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// The names of the part groups the document's drawing group holds, in order, without the groups of
// the markers and grids.
QStringList drawnParts(QzanSvg *document)
{
    static const QStringList decorations{"guideGrid", "stabilityGrid", "gridLabels", "CGReference", "StabilityPlot",
                                         "barrowmanCP", "orvexCP", "cuoutCP", "CPWorstCase", "CG"};
    QStringList names;
    if (QzanSvgBase *group = findById(document, QStringLiteral("DrawingGroup"))) {
        for (QzanSvgBase *part : childElements(group)) {
            if (!decorations.contains(part->getId()))
                names << part->getId();
        }
    }
    return names;
}

// The parts of the stage lists from the top, depth first.
QList<const CRocketPart *> partsOf(const CRocket &rocket, int stages)
{
    QList<const CRocketPart *> names;
    std::function<void(const CRocketPartList &)> walk = [&](const CRocketPartList &parts) {
        for (const CRocketPart *part : parts) {
            names << part;
            walk(part->attachedParts());
        }
    };
    const CRocketPartList *lists[] = {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()};
    for (int i = 0; i < stages; ++i)
        walk(*lists[i]);
    return names;
}

// The groups are the parts' in walk order: each named after its part and its serial number.
bool drawsParts(const QStringList &groups, const QList<const CRocketPart *> &parts, QString &message)
{
    if (groups.size() != parts.size()) {
        message = QStringLiteral("%1 groups for %2 parts: %3").arg(groups.size()).arg(parts.size()).arg(groups.join(' '));
        return false;
    }
    for (int i = 0; i < parts.size(); ++i) {
        const QString name = parts[i]->name().trimmed().replace(QLatin1Char(' '), QLatin1Char('_'));
        if (groups[i] != name + QStringLiteral("_%1").arg(parts[i]->serialNo())) {
            message = QStringLiteral("group %1 is %2 for the part %3").arg(i).arg(groups[i], name);
            return false;
        }
    }
    return true;
}

// The room of the view the rocket's drawing was given: the x, y, width and height of its document.
QRectF drawingRoom(QzanSvg *document, const CRocket &rocket)
{
    auto *drawing = dynamic_cast<QzanSvg *>(findById(document, QString(rocket.name()).replace(QLatin1Char(' '), QLatin1Char('_'))));
    if (!drawing)
        return QRectF();
    return QRectF(drawing->getX().doubleValue(), drawing->getY().doubleValue(), drawing->getWidth().doubleValue(),
                  drawing->getHeight().doubleValue());
}

// The side view as the view shows the rocket's drawing in its room: the drawing's view box, 1.05
// times the rocket's length and diameter at 100 units per millimetre, fitted into the room and
// centred, and the drawing group's 2 mm margin.
struct SideView
{
    double scale = 0; // pixels per view box unit
    double left = 0;
    double top = 0;
    double diameter = 0;

    SideView(const QRectF &room, const CRocket &rocket)
    {
        const double length = rocket.maxXExtent() - rocket.minXExtent();
        diameter = rocket.maxDiaWithFins();
        const double boxWidth = 105 * length;
        const double boxHeight = 105 * diameter;
        scale = std::min(room.width() / boxWidth, room.height() / boxHeight);
        left = room.x() + (room.width() - scale * boxWidth) / 2;
        top = room.y() + (room.height() - scale * boxHeight) / 2;
    }

    // The pixel of a model point (mm).
    QPoint pixel(double x, double y) const
    {
        return QPoint(int(std::lround(left + scale * 100 * (2 + x))),
                      int(std::lround(top + scale * 100 * (y + 1.05 * diameter / 2))));
    }
    double millimetresPerPixel() const { return 1 / (100 * scale); }
};

// The side view of the rocket as the view shows it now, its pending layout and painting done.
SideView shownSideView(QzanView &view, const CRocket &rocket)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    view.grab();
    return SideView(drawingRoom(view.document(), rocket), rocket);
}

} // namespace

Q_DECLARE_METATYPE(CRocketPart *)

// The design drawn in the main window's 2-D view and in the split screen, as the user opens it.
class TestMainWindowDrawing : public QObject
{
    Q_OBJECT

private slots:
    void theMainViewsShowTheOpenDesign()
    {
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design(QStringLiteral("three_stage_pod_ring_tail.rkt")));
        f.window().resize(1280, 800);
        f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        controller.viewStages3();
        QzanView *view = f.window().view2DWidget;
        QCOMPARE(controller.render2D()->objectName(), QStringLiteral("main"));

        // Every part of the three stages has its group, part names being unique in this design; in the
        // main view but the pod, which draws nothing while it is not selected.
        const QList<const CRocketPart *> expected = partsOf(f.rocket(), 3);
        QVERIFY(expected.size() > 10);
        QList<const CRocketPart *> drawing;
        for (const CRocketPart *part : expected) {
            if (part->partType() != PartType::ExternalPod)
                drawing << part;
        }
        QCOMPARE(drawing.size(), expected.size() - 1);
        QCOMPARE(f.rocket().viewType(), int(OX::ViewSide));
        QString message;
        QVERIFY2(drawsParts(drawnParts(view->document()), drawing, message), qPrintable(message));
        QVERIFY(!controller.render2D()->isTopView());
        QVERIFY(view->grab().save(screenshot(QStringLiteral("side-view.png"))));

        controller.viewAs_2Dtop();
        QVERIFY(controller.render2D()->isTopView());
        QVERIFY2(drawsParts(drawnParts(view->document()), drawing, message), qPrintable(message));
        QVERIFY(view->grab().save(screenshot(QStringLiteral("top-view.png"))));

        // The base view, with the stability graph when the options ask for it.
        CRenderOptions options = controller.render2D()->options();
        options.baseViewItems |= CRenderOptions::StabilityGraph | CRenderOptions::StabilityGraphGrid;
        controller.render2D()->setOptions(options);
        controller.viewAs_2Dbase();
        QVERIFY(controller.render2D()->isBaseView());
        QVERIFY(findById(view->document(), QStringLiteral("StabilityPlot")));
        QVERIFY(!controller.render2D()->partOutlines().isEmpty());
        QVERIFY(view->grab().save(screenshot(QStringLiteral("base-view.png"))));

        // The split screen draws the three views of its own.
        f.rocket().setViewType(OX::ViewSplit);
        controller.forceRefresh(OX::Refresh_All);
        for (QzanView *split : {f.window().splitSideWidget, f.window().splitTopWidget})
            QVERIFY2(drawsParts(drawnParts(split->document()), expected, message), qPrintable(message));
        QVERIFY(f.window().mainViewStack->currentWidget()->grab().save(screenshot(QStringLiteral("split-view.png"))));

        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        f.removeSettings();
    }

    void clicksInTheMainViewSelectAndMeasure()
    {
        ControllerFixture f;
        f.removeSettings();
        COrvexController &controller = f.start();
        controller.fileRead(ControllerFixture::design(QStringLiteral("two_stage_boattail.rkt")));
        f.window().resize(1280, 800);
        f.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
        QzanView *view = f.window().view2DWidget;
        view->grab();
        // The rocket is drawn in the room the text block leaves, inside the view.
        const QRectF room = drawingRoom(view->document(), f.rocket());
        QVERIFY(!room.isEmpty());
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(view->size())).contains(room));
        CRocketPart *nose = f.rocket().stage3Parts().first();
        QCOMPARE(nose->partType(), int(PartType::NoseCone));
        // Each click goes where the drawing shows the point at the time of the click: the view's size,
        // and with it the drawing's scale, follows the window's layout and its fonts.
        const auto clickAt = [&](double x, double y) {
            const SideView shown = shownSideView(*view, f.rocket());
            QTest::mouseClick(view, Qt::LeftButton, {}, shown.pixel(x, y));
            return shown;
        };

        // Halfway along the 120 mm nose, on the axis: the nose is the part selected everywhere.
        qRegisterMetaType<CRocketPart *>();
        QSignalSpy picked(controller.render2D(), &CRender::render2DPartSelected);
        clickAt(60, 0);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked[0][0].value<CRocketPart *>(), nose);
        QCOMPARE(nose->highlight(), 1);
        QCOMPARE(f.rocket().stage3Parts()[1]->highlight(), 2);
        // The component tree makes the nose's node current once the design controller has filled it.
        CRocketPartTree *tree = f.window().rocket_comp_tree;
        if (CRocketPartNode *node = tree->findPartItem(nose))
            QCOMPARE(tree->currentItem(), static_cast<QTreeWidgetItem *>(node));

        // Two points 50 mm apart on the body tube behind the nose, shown in millimetres.
        controller.measureDimensions();
        ViewControlButtonBar *bar = f.window().viewButtonBar;
        QVERIFY(bar->measureUnitComboBox->isVisible());
        bar->measureUnitComboBox->setCurrentIndex(1);
        const SideView first = clickAt(200, 5);
        const SideView second = clickAt(250, 5);
        QCOMPARE(second.scale, first.scale);
        QVERIFY(view->grab().save(screenshot(QStringLiteral("main-measuring.png"))));
        const QString prefix = QStringLiteral("Measured Distance: ");
        QVERIFY2(bar->measureLabel->text().startsWith(prefix), qPrintable(bar->measureLabel->text()));
        // The clicks and the ends of the tube lie on whole pixels, each within half a pixel of its
        // point: the distance of d pixels on a tube of W pixels and L mm is measured as at most
        // (d ± 1) / (W ∓ 1) · L.
        const double shown = bar->measureLabel->text().mid(prefix.size()).toDouble();
        const CRocketPart *tube = f.rocket().stage3Parts()[1];
        QCOMPARE(tube->partType(), int(PartType::BodyTube));
        const double tubePx = tube->len() / second.millimetresPerPixel();
        const double distancePx = 50 / second.millimetresPerPixel();
        const double toleranceMm = tube->len() * (tubePx + distancePx) / (tubePx * (tubePx - 1)) + 0.001;
        QVERIFY2(std::abs(shown - 50) <= toleranceMm,
                 qPrintable(QStringLiteral("%1, a pixel is %2 mm").arg(bar->measureLabel->text()).arg(second.millimetresPerPixel())));

        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        f.removeSettings();
    }
};

ORVEX_TEST(TestMainWindowDrawing)
#include "tst_MainWindowDrawing.moc"
