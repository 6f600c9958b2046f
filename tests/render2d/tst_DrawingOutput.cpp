/*
 * Draws the rocket designs of the test data through CRender and checks the results as pictures,
 * not as drawing commands. One test writes each view to an SVG file, has xmllint check it and
 * rsvg-convert turn it into a PNG; the other draws into a QzanView widget and saves what the
 * widget shows. Both send the view number of their row through draw(), which picks the render
 * call, and both count colours to tell a drawing from a blank area.
 */
#include "DrawingFixture.h"

#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "model/COrvexDoc.h"
#include "render2d/CRender.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"
#include "svg/widgets/QzanView.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>

#include <memory>

using namespace drawingtest;

namespace {

// ORVEX_TEST_DATA has to be a quoted string, since the compiler joins it with the literal that
// follows.
QString designPath(const QString &name)
{
    return QStringLiteral(ORVEX_TEST_DATA "/designs/") + name;
}

// The distinct colours of the image, up to limit.
int colourCount(const QImage &image, int limit)
{
    // Both loops stop at the limit, so a result equal to limit means "at least that many". Only a
    // picture with fewer colours is read to the end; an empty image gives 0.
    QSet<QRgb> seen;
    for (int y = 0; y < image.height() && seen.size() < limit; ++y) {
        for (int x = 0; x < image.width() && seen.size() < limit; ++x)
            seen.insert(image.pixel(x, y));
    }
    return seen.size();
}

// The test tables hold these as int and cast them back. The number also ends up in the SVG file
// name, so the order matters there.
enum View { Side, Top, Base };

// With a null document the caller keeps the returned one and must delete it, as the first test
// does through a unique_ptr. With a document passed in, the drawing goes there and the result can
// be ignored.
QzanSvg *draw(CRender &render, View view, QzanSvg *document)
{
    switch (view) {
    case Top: return render.renderTopView(false, document);
    case Base: return render.renderBaseView(false, document);
    default: return render.renderSideView(false, document);
    }
}

} // namespace

// What the drawing leaves for other programs and for the eye: SVG files that outside tools read
// and render, and pictures of the views.
class TestDrawingOutput : public QObject
{
    Q_OBJECT

private slots:
    void everyReferenceDesignGivesAValidPicture_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("view");
        const QStringList designs = QDir(QStringLiteral(ORVEX_TEST_DATA "/designs")).entryList({"*.rkt"});
        // Guards against a wrong or emptied folder, which would leave the test without rows and
        // hide the loss.
        QVERIFY(designs.size() >= 6);
        for (const QString &design : designs) {
            QTest::addRow("%s side", qPrintable(design)) << design << int(Side);
            QTest::addRow("%s top", qPrintable(design)) << design << int(Top);
            QTest::addRow("%s base", qPrintable(design)) << design << int(Base);
        }
    }
    void everyReferenceDesignGivesAValidPicture()
    {
        QFETCH(QString, design);
        QFETCH(int, view);
        REQUIRE_TOOL(xmllint, "xmllint");
        REQUIRE_TOOL(rsvg, "rsvg-convert");
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(designPath(design), errorText), 0);
        CRender render(&document.rocket(), CRenderOptions(), LengthUnit::Millimeter, MassUnit::Gram);
        std::unique_ptr<QzanSvg> root(draw(render, View(view), nullptr));
        QVERIFY(!render.hasNoRocket());
        // Either kind of shape is enough, so a view made up of circles alone also passes.
        QVERIFY(!render.partOutlines().isEmpty() || !render.partCircles().isEmpty());

        const QString folder = orvextest::scratchDir(QStringLiteral("svg"));
        // The base view of tube_fins.rkt goes to tube_fins.rkt-2.svg, so no two rows write the
        // same file.
        const QString svgFile = QStringLiteral("%1/%2-%3.svg").arg(folder, design).arg(view);
        QCOMPARE(QzanSvg_File().write(svgFile, root.get()), 0);
        const QString complaint = orvextest::xmllintComplaint(xmllint, svgFile);
        QVERIFY2(complaint.isEmpty(), qPrintable(complaint));

        const QString pngFile = svgFile + QStringLiteral(".png");
        QString output;
        QVERIFY2(orvextest::runTool(rsvg, {"--width", "800", "--height", "400", "--output", pngFile, svgFile}, output),
                 qPrintable(output));
        QImage picture(pngFile);
        QVERIFY(!picture.isNull());
        QVERIFY2(colourCount(picture, 2) == 2, "the rendered drawing is one flat colour");
    }

    void screenshotsOfTheViews_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("graph");
        QTest::newRow("side") << "three_stage_pod_ring_tail.rkt" << int(Side) << "drawing-side.png" << false;
        QTest::newRow("top") << "three_stage_pod_ring_tail.rkt" << int(Top) << "drawing-top.png" << false;
        QTest::newRow("cluster side") << "cluster_mount.rkt" << int(Side) << "drawing-cluster-side.png" << false;
        QTest::newRow("base") << "three_stage_pod_ring_tail.rkt" << int(Base) << "drawing-base.png" << false;
        QTest::newRow("base with graph and grid")
            << "three_stage_pod_ring_tail.rkt" << int(Base) << "drawing-base-stability.png" << true;
        QTest::newRow("cluster base") << "cluster_mount.rkt" << int(Base) << "drawing-cluster-base.png" << false;
        QTest::newRow("custom fins side") << "custom_fins_tab.rkt" << int(Side) << "drawing-custom-fins-side.png" << false;
        QTest::newRow("tube fins base") << "tube_fins.rkt" << int(Base) << "drawing-tube-fins-base.png" << false;
    }
    void screenshotsOfTheViews()
    {
        QFETCH(QString, design);
        QFETCH(int, view);
        QFETCH(QString, picture);
        QFETCH(bool, graph);
        COrvexDoc document;
        QString errorText;
        QCOMPARE(document.openFile(designPath(design), errorText), 0);
        // Set before drawing, so that the pictures take in all stages of the design.
        document.rocket().setViewStageCount(document.rocket().stageCount());
        CRenderOptions options;
        if (graph) {
            // The graph needs the options, which are handed to CRender, while the grid type is a
            // setting of the rocket itself; both are made before the view is drawn.
            options.baseViewItems |= CRenderOptions::StabilityGraph | CRenderOptions::StabilityGraphGrid;
            document.rocket().setShowGridTypeBase(1);
        }
        QzanView widget;
        widget.resize(1200, 420);
        widget.newDocument();
        CRender render(&document.rocket(), options, LengthUnit::Millimeter, MassUnit::Gram);
        draw(render, View(view), widget.document());
        // Checks both ways: the plot must be there when asked for and absent otherwise.
        QCOMPARE(findById(widget.document(), QStringLiteral("StabilityPlot")) != nullptr, graph);
        // Has to come after the drawing and before the grab, so that the picture shows the
        // finished document.
        widget.redraw();
        const QImage image = widget.grab().toImage();
        QVERIFY(colourCount(image, 3) >= 3);
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        // QImage::save() does not create folders, so the first run needs this step.
        QDir().mkpath(folder);
        QVERIFY(image.save(folder + QLatin1Char('/') + picture));
    }
};

ORVEX_TEST(TestDrawingOutput)
#include "tst_DrawingOutput.moc"
