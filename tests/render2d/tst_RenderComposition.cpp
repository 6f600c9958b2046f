/*
 * Draws small rockets through CRender into QzanSvg documents and checks how the drawing is put
 * together: its frame and coordinates, the size of the root, the order, ids, colours and pen
 * widths of the groups, and the settings and selection a render holds. The rockets are built from
 * the helpers of drawingtest and pass through settle() before they are drawn. Options, stage
 * selection and selected parts go to the render before the render call, and a selection made later
 * shows in the next one. The checks then find elements by id or walk the children of a group in
 * order, so both ids and order are part of what is pinned down here.
 */
#include "DrawingFixture.h"

#include "appstate/COrvexGlobal.h"
#include "common/TestMain.h"
#include "components/CFinSet.h"
#include "components/CNoseCone.h"
#include "foundation/NoseShapeProfiles.h"
#include "render2d/CRender.h"
#include "svg/QzanGroup.h"
#include "svg/QzanRect.h"
#include "svg/QzanSvg.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace drawingtest;

namespace {

// A rocket 300 mm long and 40 mm across its fins: a 300 mm tube of 30 mm with fins of 5 mm span
// over its last 50 mm.
void buildFinnedTube(CRocket &rocket)
{
    // The rocket's name is also the id of its document in the drawing, so the tests that use this
    // rocket look for "Lark".
    rocket.setName(QStringLiteral("Lark"));
    CBodyTube *body = tube(30, 29, 300, QStringLiteral("Body"));
    // The fins start at 250 mm and have a root of 50 mm, so they end flush with the tube at 300 mm
    // and leave the overall length alone. Across the fins the rocket measures 30 + 2 × 5 = 40 mm,
    // the figure behind the expected heights.
    body->attachedParts().append(trapezoidFins(4, 50, 30, 5, 10, 2, 250));
    rocket.stage3Parts().append(body);
    // Comes last, when the fins hang on the tube and the tube is in its stage, so that it sees the
    // complete rocket.
    settle(rocket);
}

// The translation of an element's transform list, if it has one.
std::optional<QPointF> translation(const QzanSvgBase *element)
{
    // The matrix is optional. Passing its absence on as nullopt lets a comparison with an expected
    // point fail in the ordinary way instead of reading a matrix that is not there.
    const std::optional<QTransform> matrix = element->getTransform().toMatrix();
    if (!matrix)
        return std::nullopt;
    return QPointF(matrix->dx(), matrix->dy());
}

// Finds the nested document of the rocket by id. The result is null both when no element has the
// id and when the element that has it is of another type, so a non-null result also proves that
// the id belongs to a document and not to a part group.
QzanSvg *rocketDocument(QzanSvg &root, const QString &id)
{
    return dynamic_cast<QzanSvg *>(findById(&root, id));
}

} // namespace

// Each test builds its own rocket and render, so no drawing or selection carries over from one to
// the next. A slot ending in _data fills the table of rows for the slot of the same name, which Qt
// Test then runs once per row.
class TestRenderComposition : public QObject
{
    Q_OBJECT

private slots:
    void sideViewFrame()
    {
        CRocket rocket;
        buildFinnedTube(rocket);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        // A root handed in is filled and returned as it is; the caller keeps it.
        QCOMPARE(render.renderSideView(false, &root), &root);

        // 1.05 × 300 mm and 1.05 × 40 mm at 100 units per millimetre.
        QzanSvg *drawing = rocketDocument(root, QStringLiteral("Lark"));
        QVERIFY(drawing);
        // The starting values differ from the expected ones, so an output that is never written
        // makes the comparison fail.
        double x = -1, y = -1, width = 0, height = 0;
        drawing->getViewbox(&x, &y, &width, &height);
        QCOMPARE(x, 0.0);
        QCOMPARE(y, 0.0);
        QCOMPARE(width, 31500.0);
        QCOMPARE(height, 4200.0);
        // The axis at half of 42 mm.
        double drawingX = -1, drawingY = -1;
        // The mapping adds half the drawing height to y and multiplies by 100: (0 + 21) × 100 =
        // 2100. In a side view x has no offset, so 0 stays 0.
        render.toDrawingPoint(0, 0, drawingX, drawingY);
        QCOMPARE(drawingX, 0.0);
        QCOMPARE(drawingY, 2100.0);
        double modelX = -1, modelY = -1;
        // The inverse of the above: 2500 / 100 = 25 and 600 / 100 − 21 = −15. A negative y lies
        // above the axis, since y grows downwards in the drawing.
        render.fromDrawingPoint(2500, 600, modelX, modelY);
        QCOMPARE(modelX, 25.0);
        QCOMPARE(modelY, -15.0);
        // The drawing group keeps a left margin of 2 mm.
        QzanSvgBase *group = findById(drawing, QStringLiteral("DrawingGroup"));
        QVERIFY(group);
        // The margin is a transform on the group and not part of toDrawingPoint(), which has just
        // mapped x = 0 to 0. On the page a point of the model therefore lies 200 units further
        // right than that method says.
        QCOMPARE(translation(group), std::optional<QPointF>(QPointF(200, 0)));
        QCOMPARE(render.xOffset(), 0.0);
    }

    // Seen from the base only the diameter counts: 1.05 × 40 = 42 mm both ways, and the 300 mm of
    // length play no part. Here x has an offset too, half of the 42 mm, so that the model's origin
    // falls at (0 + 21) × 100 = 2100 on both axes.
    void baseViewFrame()
    {
        CRocket rocket;
        buildFinnedTube(rocket);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderBaseView(false, &root);

        // The view is 1.05 × 40 mm wide and high, the axis at its centre.
        QCOMPARE(render.xOffset(), 21.0);
        double x = -1, y = -1, width = 0, height = 0;
        rocketDocument(root, QStringLiteral("Lark"))->getViewbox(&x, &y, &width, &height);
        QCOMPARE(width, 4200.0);
        QCOMPARE(height, 4200.0);
        QCOMPARE(render.toDrawingX(0), 2100.0);
        QCOMPARE(render.toDrawingY(0), 2100.0);
    }

    void rootSizeFollowsRealScaleExport_data()
    {
        QTest::addColumn<bool>("realScale");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("unit");
        // 1.05 × 300 mm.
        QTest::newRow("real scale") << true << 315.0 << int(QzanCoordinate::UnitMm);
        // Without real scale the root takes the whole of whatever holds it, so its size no longer
        // depends on the rocket.
        QTest::newRow("fitted to the view") << false << 100.0 << int(QzanCoordinate::UnitPercent);
    }
    void rootSizeFollowsRealScaleExport()
    {
        QFETCH(bool, realScale);
        QFETCH(double, size);
        QFETCH(int, unit);
        // The render is not handed this object, yet its flag decides the result, so it has to
        // exist and be set before the drawing starts. Declared first, it is also destroyed last,
        // after the render.
        COrvexGlobal global;
        global.realScaleExport = realScale;
        CRocket rocket;
        buildFinnedTube(rocket);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        // With no root passed in, the render makes one and the caller has to delete it, hence the
        // unique_ptr.
        std::unique_ptr<QzanSvg> root(render.renderSideView(false, nullptr));
        QVERIFY(root);
        // Width and height are held to the same value. At real scale the root is a square of 315
        // mm, although the rocket's own drawing is only 42 mm high.
        for (const QzanLength *length : {&root->getWidth(), &root->getHeight()}) {
            QCOMPARE(length->doubleValue(), size);
            QCOMPARE(length->unit(), unit);
        }
        // The background is the first child, so that everything after it is painted on top. On an
        // empty list value(0) gives null, which the check below reports instead of reading past
        // the end.
        auto *background = dynamic_cast<QzanRect *>(childElements(root.get()).value(0));
        QVERIFY(background);
        QCOMPARE(background->getWidth().doubleValue(), size);
        QCOMPARE(background->getWidth().unit(), unit);
    }

    void stageSelectionTakesOneToThree()
    {
        CRocket rocket;
        rocket.setViewStageCount(3);
        rocket.setViewStageCountEdit(1);
        CRender render;
        render.setRocket(&rocket);
        // Nothing is selected yet, so the count stored for the main views applies (3) and not the
        // one for the editors (1).
        QCOMPARE(render.stagesToDraw(), 3);
        // A value outside 1 to 3 is ignored, not clamped: 0 leaves the stored count in force, and
        // 4 and −1 further down leave the earlier selection of 2 in place. In particular −1 does
        // not undo a selection.
        render.setStageSelection(0);
        QCOMPARE(render.stagesToDraw(), 3);
        render.setStageSelection(2);
        QCOMPARE(render.stagesToDraw(), 2);
        render.setStageSelection(4);
        QCOMPARE(render.stagesToDraw(), 2);
        render.setStageSelection(-1);
        QCOMPARE(render.stagesToDraw(), 2);
    }

    void stagesDrawnFromTheTop_data()
    {
        QTest::addColumn<int>("selection");
        QTest::addColumn<bool>("editWindow");
        QTest::addColumn<QStringList>("drawn");
        // Counting starts at the top of the rocket, which is stage 3: a selection of 2 draws
        // stages 3 and 2 and leaves out stage 1, the lowest.
        QTest::newRow("selection 2") << 2 << false << QStringList{"Upper", "Middle"};
        QTest::newRow("selection 1") << 1 << false << QStringList{"Upper"};
        QTest::newRow("selection 3") << 3 << false << QStringList{"Upper", "Middle", "Lower"};
        // Without a selection, the stage counts stored with the design: 3 for the main views, 1 for
        // the editors.
        QTest::newRow("main views") << -1 << false << QStringList{"Upper", "Middle", "Lower"};
        QTest::newRow("editors") << -1 << true << QStringList{"Upper"};
    }
    void stagesDrawnFromTheTop()
    {
        QFETCH(int, selection);
        QFETCH(bool, editWindow);
        QFETCH(QStringList, drawn);
        CRocket rocket;
        rocket.setName(QStringLiteral("Triplet"));
        // Three separate counts: the stages the rocket has, those shown in the main views and
        // those shown in the editors. The last two differ so that the rows without a selection can
        // tell which one was used.
        rocket.setStageCount(3);
        rocket.setViewStageCount(3);
        rocket.setViewStageCountEdit(1);
        rocket.stage3Parts().append(tube(40, 39, 200, QStringLiteral("Upper")));
        rocket.stage2Parts().append(tube(40, 39, 150, QStringLiteral("Middle")));
        rocket.stage1Parts().append(tube(40, 39, 100, QStringLiteral("Lower")));
        settle(rocket);
        CRenderOptions options;
        // The markers would stand in the drawing group beside the parts and end up in the list
        // compared below.
        options.sideViewItems &= ~uint32_t(CRenderOptions::CGMarker | CRenderOptions::CPMarker);
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        // For the rows with −1 this call changes nothing, because the render is new and has no
        // selection to keep.
        render.setStageSelection(selection);
        QzanSvg root;
        render.renderSideView(editWindow, &root);

        // The part groups' ids without their serial numbers.
        QStringList groups;
        // Cuts off the last field only, so "Upper_12" becomes "Upper" and a "_" inside a name
        // would survive.
        for (QzanSvgBase *group : childElements(findById(&root, QStringLiteral("DrawingGroup"))))
            groups << group->getId().section(QLatin1Char('_'), 0, -2);
        QCOMPARE(groups, drawn);
    }

    void documentStructure()
    {
        CRocket rocket;
        rocket.setName(QStringLiteral("Lark"));
        auto *tip = nose(NoseShape::Conical, 80, 30, QStringLiteral("Nose"));
        CBodyTube *body = tube(30, 29, 220, QStringLiteral("Body"));
        CFinSet *fins = trapezoidFins(3, 50, 30, 5, 10, 2, 170);
        fins->setName(QStringLiteral("Fins"));
        CBodyTube *mount = tube(18, 17, 70, QStringLiteral("Mount"));
        // The order of attachment is the order of drawing, so the fins come before the mount in
        // the lists expected below.
        body->attachedParts() << fins << mount;
        rocket.stage3Parts() << tip << body;
        settle(rocket);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);

        const QList<QzanSvgBase *> top = childElements(&root);
        QCOMPARE(top.size(), 4);
        QVERIFY(dynamic_cast<QzanRect *>(top[0]));
        QVERIFY(dynamic_cast<QzanSvg *>(top[1]));
        QCOMPARE(top[1]->getId(), QStringLiteral("textBlock1"));
        QVERIFY(dynamic_cast<QzanSvg *>(top[2]));
        QCOMPARE(top[2]->getId(), QStringLiteral("Lark"));
        QVERIFY(dynamic_cast<QzanGroup *>(top[3]));
        QCOMPARE(top[3]->getId(), QStringLiteral("CPCGdecorations"));
        // This group is present but empty: the CP and CG markers stand inside the drawing group,
        // after the parts.
        QVERIFY(top[3]->getChildren().empty());

        const QList<QzanSvgBase *> inRocket = childElements(top[2]);
        QCOMPARE(inRocket.size(), 1);
        QCOMPARE(inRocket[0]->getId(), QStringLiteral("DrawingGroup"));
        // Depth first: a part, then its attached parts; the markers of the own CP method and the CG
        // after them.
        const auto id = [](const CRocketPart *part) { return part->name() + '_' + QString::number(part->serialNo()); };
        QStringList walk;
        for (QzanSvgBase *group : childElements(inRocket[0]))
            walk << group->getId();
        QCOMPARE(walk, (QStringList{id(tip), id(body), id(fins), id(mount), "orvexCP", "CG"}));

        // A selected part comes after all others; the others take the highlight colour.
        render.selectPart(body);
        // Draws into the root that already holds the first drawing. The lookup by id has to reach
        // the new group, otherwise the old order would still be read.
        render.renderSideView(false, &root);
        walk.clear();
        for (QzanSvgBase *group : childElements(findById(&root, QStringLiteral("DrawingGroup"))))
            walk << group->getId();
        // Only the selected tube moves; its fins and mount stay in their places and do not follow
        // it. As later elements of an SVG cover earlier ones, the selected part ends up above the
        // other parts, with the markers still on top.
        QCOMPARE(walk, (QStringList{id(tip), id(fins), id(mount), id(body), "orvexCP", "CG"}));
    }

    void selectionColoursTheGroups()
    {
        CRocket rocket;
        rocket.setName(QStringLiteral("Lark"));
        CBodyTube *body = tube(30, 29, 220, QStringLiteral("Body"));
        body->setColor(QzanColor(QStringLiteral("rgb(10,20,30)")));
        CBodyTube *mount = tube(18, 17, 70, QStringLiteral("Mount"));
        mount->setColor(QzanColor(QStringLiteral("rgb(200,100,50)")));
        body->attachedParts() << mount;
        rocket.stage3Parts() << body;
        settle(rocket);
        CRenderOptions options;
        // A grey that neither part has, so that a stroke of this colour can come only from the
        // highlight.
        options.rgbHighlight = QzanColor(QStringLiteral("rgb(128,128,128)"));
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;

        render.renderSideView(false, &root);
        QCOMPARE(partGroup(&root, *body)->getStroke().toString(), QStringLiteral("rgb(10,20,30)"));
        QCOMPARE(partGroup(&root, *mount)->getStroke().toString(), QStringLiteral("rgb(200,100,50)"));

        render.selectPart(mount);
        render.renderSideView(false, &root);
        // The highlight goes to the parts that are not selected: the body turns grey while the
        // selected mount keeps its own colour.
        QCOMPARE(partGroup(&root, *body)->getStroke().toString(), QStringLiteral("rgb(128,128,128)"));
        QCOMPARE(partGroup(&root, *mount)->getStroke().toString(), QStringLiteral("rgb(200,100,50)"));
    }

    void partGroupIdsAreUniqueAndWithoutBlanks()
    {
        CRocket rocket;
        rocket.setName(QStringLiteral("Body tube"));
        // Blanks at both ends are dropped before the id is formed, so both tubes and the rocket
        // arrive at the same "Body_tube" and only the serial numbers keep them apart.
        CBodyTube *first = tube(30, 29, 100, QStringLiteral("  Body tube "));
        CBodyTube *second = tube(30, 29, 100, QStringLiteral("Body tube"));
        CBodyTube *marker = tube(20, 19, 50, QStringLiteral("CG"));
        CBodyTube *unnamed = tube(20, 19, 50);
        unnamed->setName(QString());
        CBodyTube *grid = tube(20, 19, 50, QStringLiteral("guideGrid"));
        first->attachedParts() << marker << unnamed << grid;
        // Switches the guide grid on, so that the drawing's own "guideGrid" exists next to the
        // part of that name.
        rocket.setShowGridTypeSide(1);
        rocket.stage3Parts() << first << second;
        settle(rocket);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);

        const QStringList ids = idsOf(&root);
        // A set drops duplicates, so equal sizes mean that no id occurs twice.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        // The rocket's document takes its name first; the parts of that name get their serial numbers.
        QVERIFY(ids.contains("Body_tube"));
        QVERIFY(rocketDocument(root, "Body_tube"));
        QVERIFY(findById(&root, QStringLiteral("Body_tube_%1").arg(first->serialNo())));
        QVERIFY(findById(&root, QStringLiteral("Body_tube_%1").arg(second->serialNo())));
        // The drawing's own ids are never a part's.
        QVERIFY(findById(&root, QStringLiteral("CG_%1").arg(marker->serialNo())));
        QCOMPARE(ids.count(QStringLiteral("CG")), 1);
        // The last child is the CG marker and not the tube named "CG", whose id carries a serial
        // number.
        QCOMPARE(childElements(findById(&root, QStringLiteral("DrawingGroup"))).last()->getId(), QStringLiteral("CG"));
        QVERIFY(findById(&root, QStringLiteral("_%1").arg(unnamed->serialNo())));
        QVERIFY(findById(&root, QStringLiteral("guideGrid_%1").arg(grid->serialNo())));
        QCOMPARE(ids.count(QStringLiteral("guideGrid")), 1);
    }

    // The rocket's document is named after the rocket; a name that reads as a part group's id or as
    // one of the drawing's own ids gets a "_" more, so that no part group takes the same id.
    void theRocketsDocumentKeepsItsIdApart_data()
    {
        QTest::addColumn<QString>("rocketName");
        QTest::addColumn<QString>("partName");
        QTest::addColumn<QString>("id");
        QTest::newRow("a plain name") << "Lark" << "Body" << "Lark";
        QTest::newRow("blanks") << " Lark  II " << "Body" << "Lark__II";
        // "Body 7" turns into "Body_7", which is what a part "Body" with serial number 7 is
        // called. The added "_" ends the id in something other than a number, a form that no part
        // group's id has.
        QTest::newRow("as a part's id") << "Body 7" << "Body" << "Body_7_";
        QTest::newRow("as a negative serial's") << "Body_-7" << "Body" << "Body_-7_";
        QTest::newRow("digits without a blank") << "Lark7" << "Body" << "Lark7";
        QTest::newRow("one of the drawing's own") << "CG" << "Body" << "CG_";
        QTest::newRow("no name") << "" << "Body" << "_";
    }
    void theRocketsDocumentKeepsItsIdApart()
    {
        QFETCH(QString, rocketName);
        QFETCH(QString, partName);
        QFETCH(QString, id);
        CRocket rocket;
        rocket.setName(rocketName);
        CBodyTube *body = tube(30, 29, 100, partName);
        rocket.stage3Parts() << body;
        settle(rocket);
        // Fixes the serial number, so that the part group is "Body_7" in each row, the very id
        // that the rocket named "Body 7" would otherwise claim. When the two meet, the rocket's
        // document gives way and the part keeps its id.
        body->setSerialNo(7);
        CRender render(&rocket, CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        QzanSvg root;
        render.renderSideView(false, &root);
        QVERIFY(rocketDocument(root, id));
        const QStringList ids = idsOf(&root);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        QVERIFY(ids.contains(QStringLiteral("Body_7")));
    }

    void aPartSelectedInThe3DViewIsDrawnWideInTheMainDrawing_data()
    {
        QTest::addColumn<bool>("enable2DSelect");
        QTest::addColumn<int>("state3D");
        QTest::addColumn<QString>("renderName");
        QTest::addColumn<bool>("defaultPen");
        QTest::addColumn<bool>("wide");
        QTest::newRow("default pen") << true << 1 << "main" << true << true;
        QTest::newRow("own pen") << true << 1 << "main" << false << true;
        QTest::newRow("picking off") << false << 1 << "main" << true << false;
        // Only a highlight state of 1 marks the part itself as the selected one; 2 leaves its
        // width alone.
        QTest::newRow("another part selected in 3-D") << true << 2 << "main" << true << false;
        QTest::newRow("an editor's drawing") << true << 1 << "editor" << true << false;
    }
    void aPartSelectedInThe3DViewIsDrawnWideInTheMainDrawing()
    {
        QFETCH(bool, enable2DSelect);
        QFETCH(int, state3D);
        QFETCH(QString, renderName);
        QFETCH(bool, defaultPen);
        QFETCH(bool, wide);
        COrvexGlobal global;
        global.setOption(OrvexOption::Enable2DSelect, enable2DSelect);
        CRocket rocket;
        buildFinnedTube(rocket);
        rocket.stage3Parts().first()->setHighlight(state3D);
        CRenderOptions options;
        options.useDefaultPen = defaultPen;
        options.penWidth = QzanLength(0.5, QzanCoordinate::UnitMm);
        CRender render(&rocket, options, LengthUnit::Millimeter, MassUnit::Gram);
        // The object name decides whether this counts as the main drawing, so renaming that render
        // changes what is drawn wide.
        render.setObjectName(renderName);
        QzanSvg root;
        render.renderSideView(false, &root);

        QzanSvgBase *body = partGroup(&root, *rocket.stage3Parts().first());
        QzanSvgBase *drawing = findById(&root, QStringLiteral("Lark"));
        // With the default pen no width is written anywhere, and a wide part is marked by its
        // runtime flag instead. With an own pen it is the other way round: the flag stays off and
        // the width is written out, 0.5 mm × 10 = 5 for the drawing and 5 × 10 = 50 for the part.
        if (defaultPen) {
            QVERIFY(!drawing->getStrokeWidth().hasValue());
            QCOMPARE(body->getRuntimeFlag(), wide);
            QVERIFY(!body->getStrokeWidth().hasValue());
        } else {
            // The drawing's pen is ten times the option's, a wide part's ten times that.
            QCOMPARE(drawing->getStrokeWidth().doubleValue(), 5.0);
            QCOMPARE(drawing->getStrokeWidth().unit(), int(QzanCoordinate::UnitMm));
            QVERIFY(!body->getRuntimeFlag());
            // A part that is not wide has no width of its own and, by the rules of SVG, inherits
            // the one of the drawing.
            QCOMPARE(body->getStrokeWidth().hasValue(), wide);
            if (wide) {
                QCOMPARE(body->getStrokeWidth().doubleValue(), 50.0);
                QCOMPARE(body->getStrokeWidth().unit(), int(QzanCoordinate::UnitMm));
            }
        }
    }

    void constructorsAndSettings()
    {
        CRender bare;
        QCOMPARE(bare.rocket(), static_cast<CRocket *>(nullptr));
        QVERIFY(bare.hasNoRocket());
        // A render made without options sets colours of its own: its background is cyan, while
        // that of a plain CRenderOptions is white, as the check after setOptions() shows.
        QCOMPARE(bare.options().rgbBackground.toString(), QStringLiteral("rgb(0,255,255)"));
        QCOMPARE(bare.options().rgbOrvex.toString(), QStringLiteral("rgb(0,0,0)"));
        QCOMPARE(bare.options().rgbSpare2.toString(), QStringLiteral("rgb(255,0,0)"));
        // The three colours a drawing without options leaves open keep the record's defaults.
        const CRenderOptions defaults;
        QCOMPARE(bare.options().rgbHighlight.toString(), defaults.rgbHighlight.toString());
        QCOMPARE(bare.options().rgbBarrowman.toString(), defaults.rgbBarrowman.toString());
        QCOMPARE(bare.options().rgbCutout.toString(), defaults.rgbCutout.toString());

        CRocket rocket;
        CRenderOptions options;
        options.rgbBackground = QzanColor(QStringLiteral("rgb(1,2,3)"));
        // Differs from the unit passed to the constructor on purpose: the separate argument wins,
        // and the render reports centimetres.
        options.lengthUnits = LengthUnit::Inch;
        CRender render(&rocket, options, LengthUnit::Centimeter, MassUnit::Ounce);
        QCOMPARE(render.rocket(), &rocket);
        QVERIFY(!render.hasNoRocket());
        QCOMPARE(render.options().rgbBackground.toString(), QStringLiteral("rgb(1,2,3)"));
        QCOMPARE(render.lengthUnit(), int(LengthUnit::Centimeter));
        QCOMPARE(render.massUnit(), int(MassUnit::Ounce));
        render.setUnits(LengthUnit::Foot, MassUnit::Kilogram);
        // The units are kept in the options record itself, so setUnits() changes what options()
        // returns.
        QCOMPARE(render.options().lengthUnits, int(LengthUnit::Foot));
        QCOMPARE(render.options().massUnits, int(MassUnit::Kilogram));
        render.setOptions(CRenderOptions());
        QCOMPARE(render.options().rgbBackground.toString(), QStringLiteral("rgb(255,255,255)"));

        render.setTopView(true);
        QVERIFY(render.isTopView());
        // Top view and base view exclude each other: switching one on switches the other off. The
        // second argument sets or clears the BaseViewWithFins bit in the options.
        render.setBaseView(true, false);
        QVERIFY(render.isBaseView());
        QVERIFY(!render.isTopView());
        QCOMPARE(render.options().baseViewItems & CRenderOptions::BaseViewWithFins, 0u);
        render.setBaseView(true, true);
        QVERIFY(render.options().baseViewItems & CRenderOptions::BaseViewWithFins);
        render.setTopView(true);
        QVERIFY(!render.isBaseView());
    }

    void selectionOfSubAssembliesTakesTheirParts()
    {
        CRocket rocket;
        CRocketPart *assembly = rocket.createPart(PartType::SubAssembly, false);
        CBodyTube *outer = tube(30, 29, 100, QStringLiteral("Outer"));
        CBodyTube *inner = tube(20, 19, 50, QStringLiteral("Inner"));
        outer->attachedParts() << inner;
        assembly->attachedParts() << outer;
        rocket.stage3Parts() << assembly;
        // No rocket is set, since the selection works on the parts alone.
        CRender render;
        render.selectPart(assembly);
        // A sub-assembly stands for its contents. It is replaced by the parts below it, depth
        // first, and is not selected itself.
        QCOMPARE(render.selectedParts(), (CRocketPartList{outer, inner}));
        QVERIFY(render.isPartSelected(inner));
        QVERIFY(!render.isPartSelected(assembly));
        render.selectPart(inner);
        // selectPart() replaces the selection, whereas addPartsToSelection() appends to it. The
        // next list is therefore in order of selection, inner before outer, and not in the order
        // of the tree.
        QCOMPARE(render.selectedParts(), CRocketPartList{inner});
        render.addPartsToSelection({outer}, false);
        QCOMPARE(render.selectedParts(), (CRocketPartList{inner, outer}));
        QVERIFY(render.hasSelection());
        render.clearSelection();
        QVERIFY(!render.hasSelection());
    }
};

// The class is declared in a source file and uses Q_OBJECT, so the output of moc has to be
// included after it, at the end.
ORVEX_TEST(TestRenderComposition)
#include "tst_RenderComposition.moc"
