/*
 * Builds small rockets in memory, draws them through CRender and checks the text heading: its
 * title, dimension, mass and motor lines, plus the icon and the message for an empty design. Most
 * tests set the item bits of a CRenderOptions, render a view into an SVG tree and then compare
 * either the string from composeTextBlock or the elements found in the tree. Rendering comes
 * before composing, because composeTextBlock takes no view and works from the state the renderer
 * holds. Expected motor texts come from the same loadout description the fixtures use, so the
 * fixture numbers and the expectations have to change together.
 */
#include "DrawingFixture.h"

#include "appstate/COrvexGlobal.h"
#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "model/PartTreeWalk.h"
#include "render2d/CRender.h"
#include "svg/QzanGroup.h"
#include "svg/QzanImage.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"
#include "svg/QzanText.h"
#include "svg/QzanTspan.h"

#include <QTest>

using namespace drawingtest;

namespace {

// 300 mm long and 30 mm across, 40 mm across its fins.
void finnedTube(CRocket &rocket)
{
    rocket.setName(QStringLiteral("Sparrow"));
    CBodyTube *body = tube(30, 29, 300, QStringLiteral("Body"));
    body->attachedParts().append(trapezoidFins(4, 50, 30, 5, 10, 2, 250));
    // A single-stage design keeps its parts in the stage 3 list; twoStages puts its booster in the
    // stage 2 list.
    rocket.stage3Parts().append(body);
    settle(rocket);
}

// Two stages of tubes with a motor mount each; the sustainer's holds a motor.
void twoStages(CRocket &rocket, bool boosterLoaded)
{
    rocket.setName(QStringLiteral("Tandem"));
    rocket.setStageCount(2);
    CBodyTube *sustainer = tube(40, 39, 300, QStringLiteral("Sustainer"));
    CBodyTube *upperMount = tube(20, 19, 70, QStringLiteral("Upper mount"));
    upperMount->setIsMotorMount(true);
    // 230 + 70 = 300, so the mount ends level with the sustainer tube; the booster's mount does
    // the same with 130 + 70 = 200.
    upperMount->setXb(230);
    sustainer->attachedParts() << upperMount;
    CBodyTube *booster = tube(40, 39, 200, QStringLiteral("Booster"));
    CBodyTube *lowerMount = tube(20, 19, 70, QStringLiteral("Lower mount"));
    lowerMount->setIsMotorMount(true);
    lowerMount->setXb(130);
    booster->attachedParts() << lowerMount;
    rocket.stage3Parts() << sustainer;
    rocket.stage2Parts() << booster;
    // The figures 18, 70, 10 are repeated in motorText; if they differ, the expected descriptions
    // may no longer match the line.
    upperMount->applyLoadout(loadout(QStringLiteral("QX-E9"), 18, 70, 10));
    // Without this motor the lower tube is still a motor mount, which lets the tests show that an
    // empty mount adds no brackets to the line.
    if (boosterLoaded)
        lowerMount->applyLoadout(loadout(QStringLiteral("QX-C3"), 18, 70, 10));
    settle(rocket);
}

// Gets the expected text from the loadout's own describe, so the tests pin which motors are
// listed, their order and the brackets, not the wording of a description.
QString motorText(const QString &code)
{
    QString text;
    loadout(code, 18, 70, 10).describe(text, false);
    return text;
}

// The parts of the design's stage lists, each counted once.
qint64 partCount(const CRocket &rocket)
{
    // Serves as the upper limit for one walk of the design: a composition that collects more parts
    // than this has gone over some of them again.
    qint64 count = 0;
    for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
        parttree::forEach(*list, [&count](const CRocketPart *) { ++count; });
    return count;
}

// Renders first so that the text belongs to the requested view. The SVG tree is dropped on return;
// only the state left in the renderer matters here.
QString composed(CRender &render, bool side = true)
{
    QzanSvg root;
    if (side)
        render.renderSideView(false, &root);
    else
        render.renderBaseView(false, &root);
    QString text;
    render.composeTextBlock(text);
    return text;
}

} // namespace

class TestTextBlock : public QObject
{
    Q_OBJECT

private slots:
    void titleAloneWithoutLineItems()
    {
        CRocket rocket;
        finnedTube(rocket);
        CRenderOptions options;
        // Clears just these four bits and leaves the other defaults alone, so that no line follows
        // the title.
        options.sideViewItems &= ~uint32_t(CRenderOptions::Dimensions | CRenderOptions::Mass | CRenderOptions::Loadout
                                           | CRenderOptions::StabilityData);
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QCOMPARE(composed(render), QStringLiteral("Sparrow"));
        // Set on a renderer that has already composed once: the new title has to win over the
        // rocket's name, which is still Sparrow.
        render.setTitleText(QStringLiteral("Printed copy"));
        QCOMPARE(composed(render), QStringLiteral("Printed copy"));
    }

    void calculatorPromptReplacesTheName()
    {
        // Never passed to the rocket or the renderer, so the prompt can reach the text only
        // through shared state. Declared first, it is destroyed last and outlives both.
        COrvexGlobal global;
        global.ejectionChargeMode = true;
        global.calculatorPrompt = QStringLiteral("Click on a body tube.");
        CRocket rocket;
        finnedTube(rocket);
        CRenderOptions options;
        options.sideViewItems = CRenderOptions::TextBlock;
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QCOMPARE(composed(render), QStringLiteral("Click on a body tube."));
    }

    void dimensionAndMassLines()
    {
        CRocket rocket;
        finnedTube(rocket);
        // Pins the mass line to the calculated mass, which the expected text is built from.
        rocket.setUseKnownMass(false);
        CRenderOptions options;
        options.sideViewItems = CRenderOptions::TextBlock | CRenderOptions::Dimensions | CRenderOptions::Mass;
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        // One value fills both masses, since arg replaces every %1 and the only stage is also the
        // selected one.
        const QString mass = QString::number(rocket.calculatedMass(1), 'f', 3);
        // Each unit argument is a blank and the unit, after the blank of the text: two blanks.
        QCOMPARE(composed(render), QStringLiteral("Sparrow\nLength: 300.00  mm , Diameter: 30.00  mm , Span diameter: 40.00  mm\n"
                                                  "Mass %1 g , Selected stage mass %1 g")
                                       .arg(mass));
        // Only the suffix is compared, as the figure no longer has to be the calculated one. It
        // ends the whole text because the mass line comes last.
        rocket.setUseKnownMass(true);
        QVERIFY(composed(render).endsWith(QStringLiteral(" (User specified)")));

        // In inches and ounces: 300 mm = 11.8110 in.
        render.setUnits(LengthUnit::Inch, MassUnit::Ounce);
        // Inches carry four decimals where millimetres carry two: 30 / 25.4 = 1.18110, shown as
        // 1.1811. The mass line still follows, hence contains and not endsWith.
        QVERIFY(composed(render).contains(QStringLiteral("Length: 11.8110  In. , Diameter: 1.1811  In.")));
    }

    void baseViewSpansWithoutFinsWhenAsked()
    {
        CRocket rocket;
        finnedTube(rocket);
        CRenderOptions options;
        options.baseViewItems = CRenderOptions::TextBlock | CRenderOptions::Dimensions;
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.setBaseView(true, false);
        // The items assigned above leave this bit out, and setBaseView(true, false) must not bring
        // it in.
        QCOMPARE(render.options().baseViewItems & CRenderOptions::BaseViewWithFins, 0u);
        // The base view draws with its fins: their span is the drawing's diameter.
        QVERIFY(composed(render, false).endsWith(QStringLiteral("Span diameter: 40.00  mm")));
    }

    void loadoutLine_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("boosterLoaded");
        QTest::addColumn<int>("stages");
        QTest::addColumn<QString>("line");
        // Qt Test stores a plain literal streamed into a row as a QString, so it fits the line
        // column. This row uses the finned tube, which has no mount at all, and boosterLoaded is
        // ignored.
        QTest::newRow("no motors") << false << false << 2 << "Shown without engines.";
        QTest::newRow("sustainer motor only") << true << false << 2 << "Engines: [" + motorText("QX-E9") + "]";
        QTest::newRow("both stages") << true << true << 2
                                     << "Engines: [" + motorText("QX-E9") + "][" + motorText("QX-C3") + "]";
        // Both motors are loaded, but a selection of one stage has to drop the booster's from the
        // line.
        QTest::newRow("upper stage drawn alone") << true << true << 1 << "Engines: [" + motorText("QX-E9") + "]";
    }
    void loadoutLine()
    {
        QFETCH(bool, loaded);
        QFETCH(bool, boosterLoaded);
        QFETCH(int, stages);
        QFETCH(QString, line);
        CRocket rocket;
        if (loaded) {
            twoStages(rocket, boosterLoaded);
        } else {
            finnedTube(rocket);
        }
        CRenderOptions options;
        options.sideViewItems = CRenderOptions::TextBlock | CRenderOptions::Loadout;
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        render.setStageSelection(stages);
        const QString text = composed(render);
        // Section -1 is the text after the last line break, so the title above it does not enter
        // the comparison.
        QCOMPARE(text.section(QLatin1Char('\n'), -1), line);
    }

    // The line finds the motor mounts in one walk of the design per composition, and a motor
    // loaded, removed or a loaded mount added shows in the next one.
    void loadoutLineFollowsTheMotorsWithOneWalkPerComposition()
    {
        CRocket rocket;
        twoStages(rocket, false);
        CRenderOptions options;
        options.sideViewItems = CRenderOptions::TextBlock | CRenderOptions::Loadout;
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        render.setStageSelection(2);
        // Composes without rendering again, so the part counts below measure the composition
        // alone. It relies on the composed call that follows to have rendered the side view first.
        const auto lastLine = [&render] {
            QString text;
            render.composeTextBlock(text);
            return text.section(QLatin1Char('\n'), -1);
        };
        const QString upper = motorText(QStringLiteral("QX-E9"));
        QCOMPARE(composed(render).section(QLatin1Char('\n'), -1), "Engines: [" + upper + "]");
        for (int composition = 0; composition < 3; ++composition) {
            // partsCollected is a running total, so each composition is measured as a difference.
            // One walk over two tubes and their two mounts adds at most 4; a second full walk
            // would break the limit.
            const qint64 walked = rocket.partsCollected();
            QCOMPARE(lastLine(), "Engines: [" + upper + "]");
            QVERIFY(rocket.partsCollected() - walked <= partCount(rocket));
        }

        // The unchecked cast depends on twoStages: the booster is first in its list and the lower
        // mount is its first attached part. Reordering the fixture breaks this and the upper
        // mount's lookup below.
        auto *lowerMount = static_cast<CBodyTube *>(rocket.stage2Parts().at(0)->attachedParts().at(0));
        // No settle call follows, so loading a motor has to show in the next composition without
        // recalculating the design.
        lowerMount->applyLoadout(loadout(QStringLiteral("QX-C3"), 18, 70, 10));
        QCOMPARE(lastLine(), "Engines: [" + upper + "][" + motorText(QStringLiteral("QX-C3")) + "]");
        auto *upperMount = static_cast<CBodyTube *>(rocket.stage3Parts().at(0)->attachedParts().at(0));
        upperMount->unloadMotor(true);
        lowerMount->unloadMotor(true);
        // Here both mounts still exist but are empty, unlike the table's row without motors, and
        // the wording has to be the same.
        QCOMPARE(lastLine(), QStringLiteral("Shown without engines."));

        // A second mount, loaded, in the sustainer: the design recalculated after the new part.
        CBodyTube *secondMount = tube(20, 19, 70, QStringLiteral("Second mount"));
        secondMount->setIsMotorMount(true);
        // Added behind the now empty upper mount, so the single bracket expected below also shows
        // that the empty one is passed over.
        rocket.stage3Parts().at(0)->attachedParts() << secondMount;
        settle(rocket);
        secondMount->applyLoadout(loadout(QStringLiteral("QX-D5"), 18, 70, 10));
        QCOMPARE(lastLine(), "Engines: [" + motorText(QStringLiteral("QX-D5")) + "]");
        // Read after the first composition that follows the change, so only the repeat is held to
        // the limit, now one part higher.
        const qint64 afterChange = rocket.partsCollected();
        QCOMPARE(lastLine(), "Engines: [" + motorText(QStringLiteral("QX-D5")) + "]");
        QVERIFY(rocket.partsCollected() - afterChange <= partCount(rocket));
    }

    void headerGroupHoldsOneSpanPerLine()
    {
        CRocket rocket;
        finnedTube(rocket);
        CRenderOptions options;
        options.sideViewItems = CRenderOptions::TextBlock | CRenderOptions::Dimensions | CRenderOptions::Mass;
        options.rgbNormalText = QzanColor(QStringLiteral("rgb(20,30,40)"));
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        QzanSvgBase *block = findById(&root, QStringLiteral("textBlock1"));
        QVERIFY(block);
        // value(0) gives a null pointer for an empty list and the cast passes null on, so a
        // missing child fails the QVERIFY instead of crashing.
        auto *header = dynamic_cast<QzanGroup *>(childElements(block).value(0));
        QVERIFY(header);
        QCOMPARE(header->getId(), QStringLiteral("header"));
        QCOMPARE(header->getStroke().toString(), QStringLiteral("rgb(20,30,40)"));
        QCOMPARE(header->getFill().toString(), QStringLiteral("rgb(20,30,40)"));
        QCOMPARE(header->getTransform().toMatrix()->dx(), 3.0);
        auto *text = dynamic_cast<QzanText *>(childElements(header).value(0));
        QVERIFY(text);
        QString block3;
        render.composeTextBlock(block3);
        const QStringList lines = block3.split(QLatin1Char('\n'));
        // Title, dimensions and mass make three lines. Both sizes are checked before the loop,
        // which indexes the two lists by the same i.
        QCOMPARE(lines.size(), 3);
        const QList<QzanSvgBase *> spans = childElements(text);
        QCOMPARE(spans.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(static_cast<QzanTspan *>(spans[i])->getContent(), lines[i]);
    }

    void iconOnlyWithAPictureAndItsItem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<uint>("items");
        QTest::addColumn<QString>("parent");
        // 1023 sets the low ten bits and Icon is added separately, because it lies outside them:
        // the row with 1023 alone expects no icon. A parent of "-" means that no icon element may
        // exist.
        QTest::newRow("in the text block") << ":/media/stages.png" << uint(1023 | CRenderOptions::Icon) << "textBlock1";
        QTest::newRow("without the text block")
            << ":/media/stages.png" << uint((1023 & ~CRenderOptions::TextBlock) | CRenderOptions::Icon) << "";
        QTest::newRow("item off") << ":/media/stages.png" << 1023u << "-";
        QTest::newRow("no picture") << "" << uint(1023 | CRenderOptions::Icon) << "-";
    }
    void iconOnlyWithAPictureAndItsItem()
    {
        QFETCH(QString, path);
        QFETCH(uint, items);
        QFETCH(QString, parent);
        CRocket rocket;
        finnedTube(rocket);
        CRenderOptions options;
        options.sideViewItems = items;
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        // The last two lengths are height, then width, as the checks below show: 40 comes back as
        // the height and 80 as the width.
        render.setIcon(path, QzanLength(5), QzanLength(6), QzanLength(40), QzanLength(80));
        QzanSvg root;
        render.renderSideView(false, &root);
        QzanSvgBase *icon = findById(&root, QStringLiteral("icon"));
        if (parent == QLatin1String("-")) {
            QVERIFY(!icon);
            return;
        }
        QVERIFY(icon);
        // With the text block switched off the icon hangs directly under the root, so an empty
        // parent is compared with the root's own id.
        QCOMPARE(icon->getParent()->getId(), parent.isEmpty() ? root.getId() : parent);
        auto *image = dynamic_cast<QzanImage *>(childElements(icon).value(0));
        QVERIFY(image);
        QCOMPARE(image->getXlinkHref(), path);
        QCOMPARE(image->getX().doubleValue(), 5.0);
        QCOMPARE(image->getY().doubleValue(), 6.0);
        QCOMPARE(image->getHeight().doubleValue(), 40.0);
        QCOMPARE(image->getWidth().doubleValue(), 80.0);
    }

    void aRocketWithoutPartsShowsTheMessageOnly()
    {
        CRocket rocket;
        // The design has a name but no parts; the name alone must not produce a heading.
        rocket.setName(QStringLiteral("Empty"));
        CRenderOptions options;
        options.rgbNormalText = QzanColor(QStringLiteral("rgb(1,2,3)"));
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        QVERIFY(render.hasNoRocket());
        const QList<QzanSvgBase *> top = childElements(&root);
        // Exactly two children, the rectangle first: SVG paints in document order, so the message
        // lies on top of it.
        QCOMPARE(top.size(), 2);
        QVERIFY(dynamic_cast<QzanRect *>(top[0]));
        QCOMPARE(top[1]->getId(), QStringLiteral("norocket"));
        QCOMPARE(top[1]->getFill().toString(), QStringLiteral("rgb(1,2,3)"));
        auto *text = dynamic_cast<QzanText *>(childElements(top[1]).value(0));
        QVERIFY(text);
        QCOMPARE(static_cast<QzanTspan *>(childElements(text).value(0))->getContent(),
                 QStringLiteral("There is no rocket defined."));
        // Checked after the drawing, which must leave no part outlines behind when there are no
        // parts.
        QVERIFY(render.partOutlines().isEmpty());
    }
};

// The class is defined in a source file, so its moc output has to be included below, after the
// definition it refers to.
ORVEX_TEST(TestTextBlock)
#include "tst_TextBlock.moc"
