#include "DrawingFixture.h"

#include "app/ControllerFixture.h"
#include "app/global/OrvexRefresh.h"
#include "drawing/render/CRender.h"
#include "svg/QzanSvg.h"
#include "svg/widgets/QzanView.h"

#include <QDir>
#include <QTest>

using namespace drawingtest;

namespace {

QString screenshot(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// The names of the part groups the document's drawing group holds, in order.
QStringList drawnParts(QzanSvg *document)
{
    QStringList names;
    if (QzanSvgBase *group = findById(document, QStringLiteral("DrawingGroup"))) {
        for (QzanSvgBase *part : childElements(group))
            names << part->getId();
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

} // namespace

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
};

ORVEX_TEST(TestMainWindowDrawing)
#include "tst_MainWindowDrawing.moc"
