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

// The groups are the parts' in walk order: each named after its part, or after the part and its
// serial number when the name was taken.
bool drawsParts(const QStringList &groups, const QList<const CRocketPart *> &parts, QString &message)
{
    if (groups.size() != parts.size()) {
        message = QStringLiteral("%1 groups for %2 parts: %3").arg(groups.size()).arg(parts.size()).arg(groups.join(' '));
        return false;
    }
    for (int i = 0; i < parts.size(); ++i) {
        const QString name = parts[i]->name().trimmed().replace(QLatin1Char(' '), QLatin1Char('_'));
        if (groups[i] != name && groups[i] != name + QStringLiteral("_%1").arg(parts[i]->serialNo())) {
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

// The pixel of a model point of the side view in the room of the view: the drawing's view box,
// 1.05 times the rocket's length and diameter at 100 units per millimetre, fitted into the room and
// centred, and the drawing group's 2 mm margin.
QPoint sidePixel(const QRectF &room, const CRocket &rocket, double x, double y)
{
    const double length = rocket.maxXExtent() - rocket.minXExtent();
    const double diameter = rocket.maxDiaWithFins();
    const double boxWidth = 105 * length;
    const double boxHeight = 105 * diameter;
    const double scale = std::min(room.width() / boxWidth, room.height() / boxHeight);
    const double left = room.x() + (room.width() - scale * boxWidth) / 2;
    const double top = room.y() + (room.height() - scale * boxHeight) / 2;
    return QPoint(int(std::lround(left + scale * 100 * (2 + x))),
                  int(std::lround(top + scale * 100 * (y + 1.05 * diameter / 2))));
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

        // Every part of the three stages has its group, part names being unique in this design.
        const QList<const CRocketPart *> expected = partsOf(f.rocket(), 3);
        QVERIFY(expected.size() > 10);
        QCOMPARE(f.rocket().viewType(), int(OX::ViewSide));
        QString message;
        QVERIFY2(drawsParts(drawnParts(view->document()), expected, message), qPrintable(message));
        QVERIFY(!controller.render2D()->isTopView());
        QVERIFY(view->grab().save(screenshot(QStringLiteral("side-view.png"))));

        controller.viewAs_2Dtop();
        QVERIFY(controller.render2D()->isTopView());
        QVERIFY2(drawsParts(drawnParts(view->document()), expected, message), qPrintable(message));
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

        // Halfway along the 120 mm nose, on the axis: the nose is the part selected everywhere.
        qRegisterMetaType<CRocketPart *>();
        QSignalSpy picked(controller.render2D(), &CRender::render2DPartSelected);
        QTest::mouseClick(view, Qt::LeftButton, {}, sidePixel(room, f.rocket(), 60, 0));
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
        view->grab();
        QTest::mouseClick(view, Qt::LeftButton, {}, sidePixel(room, f.rocket(), 200, 5));
        view->grab();
        QTest::mouseClick(view, Qt::LeftButton, {}, sidePixel(room, f.rocket(), 250, 5));
        QVERIFY(view->grab().save(screenshot(QStringLiteral("main-measuring.png"))));
        const QString prefix = QStringLiteral("Measured Distance: ");
        QVERIFY2(bar->measureLabel->text().startsWith(prefix), qPrintable(bar->measureLabel->text()));
        // Within a pixel of the view, here about 0.7 mm.
        const double shown = bar->measureLabel->text().mid(prefix.size()).toDouble();
        QVERIFY2(std::abs(shown - 50) < 1.5, qPrintable(bar->measureLabel->text()));

        f.prompts.answer(QzanPromptService::No);
        controller.fileExit();
        f.removeSettings();
    }
};

ORVEX_TEST(TestMainWindowDrawing)
#include "tst_MainWindowDrawing.moc"
