/*
 * Checks the 2D drawing exports by running the real menu actions of a main window that has the
 * one-stage reference design open. A test queues the answers to the coming prompts first, since
 * triggering an action runs the whole command, then reads the recorded prompts and the written
 * file. SVG output is judged by its size, ids and placement, and also by rendering it with an
 * outside tool and comparing its drawn pixels with a grab of the window. The image export goes
 * through its own modal dialog, which a driver set up beforehand operates. Cancelled and failed
 * exports are judged by the prompts they leave.
 */
#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "drawing/CExport2DImageDlg.h"
#include "appstate/OrvexRefresh.h"
#include "model/PartTreeWalk.h"
#include "svg/widgets/QzanView.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QHash>
#include <QRectF>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Finds the action by its object name, which has to exist in the window because the result is used
// directly. The trigger is synchronous, so prompt answers and any modal driver must be in place
// before the call.
void triggerDrawingAction(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

// The root's width and height attributes and every id of an SVG file.
struct SvgSummary
{
    QString width;
    QString height;
    QStringList ids;
    QRectF drawing; // where the nested document with a view box (the rocket) is placed
};

// A file that cannot be opened gives an empty summary, so a caller's comparison of sizes or ids
// fails instead of the helper reporting an error.
SvgSummary summarise(const QString &path)
{
    SvgSummary summary;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return summary;
    QXmlStreamReader reader(&file);
    bool root = true;
    // readNextStartElement() also returns false at a closing tag, which is not the end of the
    // document. The second condition keeps the loop going past it, and the check below skips
    // whatever is not a start element.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (root) {
            summary.width = attributes.value(QStringLiteral("width")).toString();
            summary.height = attributes.value(QStringLiteral("height")).toString();
            root = false;
        }
        if (attributes.hasAttribute(QStringLiteral("id")))
            summary.ids << attributes.value(QStringLiteral("id")).toString();
        // A later match replaces an earlier one, so the last svg element with a view box counts. A
        // missing x or y reads as 0.
        if (reader.name() == QLatin1String("svg") && attributes.hasAttribute(QStringLiteral("viewBox")))
            summary.drawing = QRectF(attributes.value(QStringLiteral("x")).toDouble(),
                                     attributes.value(QStringLiteral("y")).toDouble(),
                                     attributes.value(QStringLiteral("width")).toDouble(),
                                     attributes.value(QStringLiteral("height")).toDouble());
    }
    return summary;
}

// The pixels of an image inside the box that differ from its background (its most common colour).
QVector<QPoint> drawnPixels(const QImage &image, const QRect &box)
{
    // In this format the alpha of a pixel is always 255, so colours are counted and compared by
    // red, green and blue alone.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[rgb.pixel(x, y)];
    // 0 has alpha 0 and so is no key of the counts: its count is 0, and the first colour looked at
    // replaces it.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    QVector<QPoint> pixels;
    // QRect's bottom() and right() are the last row and column inside the box, hence the inclusive
    // bounds. The box must lie within the image, as pixel() is not valid outside it.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            const int difference = qAbs(qRed(pixel) - qRed(background)) + qAbs(qGreen(pixel) - qGreen(background))
                + qAbs(qBlue(pixel) - qBlue(background));
            // The three channel differences are added, 0 to 765 in all. A grey 20 steps from the
            // background on each channel gives 60 and is ignored as too faint; 21 steps give 63
            // and count as drawn.
            if (difference > 60)
                pixels << QPoint(x, y);
        }
    }
    return pixels;
}

// The share of the drawn pixels of one image that have a drawn pixel of the other within two pixels.
double coveredShare(const QVector<QPoint> &pixels, const QVector<QPoint> &others, const QSize &size)
{
    // Avoids a division by zero, and makes a blank picture fail the callers' thresholds instead of
    // passing for full agreement.
    if (pixels.isEmpty())
        return 0;
    // A mask in which each point of the other image is widened to a 5 × 5 square, so one lookup
    // per pixel replaces a search through all the points. An offset of (2, 2) still matches, one
    // of (3, 0) does not.
    QImage near(size, QImage::Format_Grayscale8);
    near.fill(0);
    for (const QPoint &point : others)
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (near.rect().contains(point + QPoint(dx, dy)))
                    near.setPixel(point + QPoint(dx, dy), qRgb(255, 255, 255));
    int covered = 0;
    // A point outside the mask counts as not covered but stays in the divisor, so it lowers the
    // share.
    for (const QPoint &point : pixels)
        covered += near.rect().contains(point) && qGray(near.pixel(point)) > 0;
    return double(covered) / pixels.size();
}

// QFile::copy() does not overwrite, so the picture of an earlier run is removed first. The results
// are not checked: a picture that could not be kept does not fail the test.
void keepScreenshot(const QString &path, const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QFile::remove(folder + QLatin1Char('/') + name);
    QFile::copy(path, folder + QLatin1Char('/') + name);
}

} // namespace

// File > Export > 2D Model ... and 2D Model (100% scale) write the main drawing as SVG.
class TestDrawingExportCommands : public QObject
{
    Q_OBJECT
private slots:
    // The one-stage reference design is a 100 mm nose cone on a 400 mm tube: the real-scale drawing
    // is 1.05 × 500 mm square; the other is the view's size.
    void exportWritesAValidDrawing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("size");
        QTest::newRow("fitted") << "export2Dvector" << "";
        // 1.05 × 500 mm = 525 mm, expected for both width and height. The empty size in the row
        // above stands for the view's own size in pixels.
        QTest::newRow("real scale") << "action2Dvector_RealScale" << "525mm";
    }
    void exportWritesAValidDrawing()
    {
        QFETCH(QString, action);
        QFETCH(QString, size);
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("drawing.svg"));
        // The answer deliberately names a .png while the SVG filter is chosen: the export has to
        // end up in drawing.svg, the path expected in the report and read below.
        f.prompts.answer(QStringList{dir.filePath(QStringLiteral("drawing.png")), QStringLiteral("SVG (*.svg)")});
        triggerDrawingAction(f.window(), action.toLatin1().constData());
        // The command's last two prompts are the file dialog and then the report, so the dialog is
        // the last but one.
        const ScriptedPrompts::Call &dialog = f.prompts.calls().at(f.prompts.calls().size() - 2);
        QCOMPARE(dialog.kind, QStringLiteral("saveFileName"));
        QCOMPARE(QFileInfo(dialog.text).fileName(), QStringLiteral("single_stage_three_fins.svg"));
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        QCOMPARE(report.title, QStringLiteral("Orvex export 2D model"));
        QCOMPARE(report.text, QStringLiteral("Export completed.\nFile: %1").arg(path));
        QCOMPARE(report.initial.toInt(), int(QzanPromptService::Information));
        // The real-scale flag is global state, so it has to be off once the command is done, or it
        // would carry over to later exports.
        QVERIFY(!f.global->realScaleExport);

        const SvgSummary svg = summarise(path);
        const QSize view = f.window().view2DWidget->size();
        QCOMPARE(svg.width, size.isEmpty() ? QStringLiteral("%1px").arg(view.width()) : size);
        QCOMPARE(svg.height, size.isEmpty() ? QStringLiteral("%1px").arg(view.height()) : size);
        // The drawing's fixed groups and a group per part, named after it and its serial number.
        for (const char *id : {"DrawingGroup", "textBlock1", "CG", "orvexCP"})
            QVERIFY2(svg.ids.contains(QLatin1String(id)), id);
        int parts = 0;
        parttree::forEach(f.rocket().stage3Parts(), [&](const CRocketPart *part) {
            // Trimming comes before the replacement, so outer blanks do not turn into underscores.
            // A part "Payload tube" with serial number 3 is looked for as "Payload_tube_3".
            const QString id = part->name().trimmed().replace(' ', '_') + '_' + QString::number(part->serialNo());
            // A failure here returns from the lambda only: the walk goes on to the next part, with
            // the test already marked as failed and this part left out of the count.
            QVERIFY2(svg.ids.contains(id), qPrintable(id));
            ++parts;
        });
        // Without the count, a walk that visited no parts would pass.
        QCOMPARE(parts, 6);

        // The checks that need outside programs come last, so those above have already run when a
        // tool is not there.
        REQUIRE_TOOL(xmllint, "xmllint");
        QCOMPARE(orvextest::xmllintComplaint(xmllint, path), QString());
        REQUIRE_TOOL(rsvg, "rsvg-convert");
        QString output;
        const QString png = dir.filePath(QStringLiteral("drawing-rendered.png"));
        QVERIFY2(orvextest::runTool(rsvg, {QStringLiteral("-w"), QStringLiteral("400"), QStringLiteral("-o"), png, path},
                                    output),
                 qPrintable(output));
        QVERIFY(QFileInfo(png).size() > 0);
    }

    // A viewer of SVG files shows the exported drawing as the window shows it: the outlines drawn one
    // pixel wide, the rocket beside or below the text block.
    void aViewerShowsTheExportedDrawingAsTheWindowDoes()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        QzanView *view = f.window().view2DWidget;
        // The fixed size makes the SVG's pixel size, the rendered picture and the window grab
        // agree, which the pixel comparison needs. The refresh comes after it so that the drawing
        // is brought up to date at this size before the export.
        view->setFixedSize(900, 420);
        f.controller->forceRefresh(OX::Refresh_All);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("drawing.svg"));
        f.prompts.answer(QStringList{path, QStringLiteral("SVG (*.svg)")});
        triggerDrawingAction(f.window(), "export2Dvector");
        QCOMPARE(f.prompts.calls().last().initial.toInt(), int(QzanPromptService::Information));

        REQUIRE_TOOL(rsvg, "rsvg-convert");
        QString output;
        const QString rendered = dir.filePath(QStringLiteral("rendered.png"));
        // No width is passed here, so the tool renders at the document's own size, one picture
        // pixel for each pixel of the view.
        QVERIFY2(orvextest::runTool(rsvg, {QStringLiteral("-o"), rendered, path}, output), qPrintable(output));
        keepScreenshot(rendered, QStringLiteral("export-2d-svg-rendered.png"));
        keepScreenshot(path, QStringLiteral("export-2d-svg.svg"));
        const SvgSummary svg = summarise(path);
        QCOMPARE(svg.width, QStringLiteral("900px"));
        QCOMPARE(svg.height, QStringLiteral("420px"));
        const QImage viewer(rendered);
        QCOMPARE(viewer.size(), QSize(900, 420));
        const QImage screen = view->grab().toImage();
        screen.save(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/export-2d-svg-window.png"));
        // The shares below use one size for both images. On a screen with a device pixel ratio of
        // 2 the grab would be 1800 × 840 and stop here.
        QCOMPARE(screen.size(), viewer.size());

        // The rocket's room lies below the text block; the outlines in it, the view's frame left out,
        // are drawn in the same places.
        QVERIFY(svg.drawing.top() > 100);
        // toAlignedRect() rounds outwards, so fractions of a pixel at the edges are kept. The
        // intersection limits the box to columns 2 to 897 and rows 2 to 417, which also keeps
        // drawnPixels() inside both images.
        const QRect room = svg.drawing.toAlignedRect().intersected(QRect(QPoint(0, 0), screen.size()).adjusted(2, 2, -2, -2));
        const QVector<QPoint> onScreen = drawnPixels(screen, room);
        const QVector<QPoint> inViewer = drawnPixels(viewer, room);
        // Enough pixels must be drawn for a share of them to mean something.
        QVERIFY2(onScreen.size() > 2000, qPrintable(QString::number(onScreen.size())));
        // Both directions are needed: the first finds outlines the viewer lacks, the second finds
        // extra ones it drew. A room filled completely by the viewer would score 1 in the first
        // and fail the second. Of 2001 pixels, at most 100 may lie off.
        const double shownInViewer = coveredShare(onScreen, inViewer, screen.size());
        const double shownOnScreen = coveredShare(inViewer, onScreen, screen.size());
        QVERIFY2(shownInViewer > 0.95, qPrintable(QString::number(shownInViewer)));
        QVERIFY2(shownOnScreen > 0.95, qPrintable(QString::number(shownOnScreen)));
    }

    // File > Export > 2D Image ... writes the drawing of the design as the chosen image.
    void imageExportWritesTheChosenImage()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        f.global->exportRenderOptions.imageWidth = 800;
        f.global->exportRenderOptions.imageHeight = 600;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("drawing.png"));
        // This answer is for the file dialog that the form's browse button opens, not for the form
        // itself.
        f.prompts.answer(QStringList{path, QStringLiteral("PNG (*.png)")});
        bool shown = false;
        // The driver has to exist before the action is triggered, because the trigger returns only
        // after the modal dialog has closed.
        ModalDriver driver([&shown](QDialog &dialog) {
            // Another kind of dialog is left untouched and the flag stays false, so the check
            // after the trigger fails.
            auto *form = qobject_cast<CExport2DImageDlg *>(&dialog);
            if (!form)
                return;
            shown = true;
            // Browsing comes before OK, as it takes the queued answer and so gives the form the
            // path that OK writes to.
            form->fileNameBrowse->click();
            form->buttonOk->click();
        });
        triggerDrawingAction(f.window(), "export2Dimage");
        QVERIFY(shown);
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        QCOMPARE(report.title, QStringLiteral("Orvex export 2D image"));
        QCOMPARE(report.text, QStringLiteral("Export completed.\nFile: %1").arg(path));
        const QImage image(path, "PNG");
        QCOMPARE(image.size(), QSize(800, 600));
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        // The copy below is checked, unlike in keepScreenshot(), and would fail on a file left by
        // an earlier run.
        QFile::remove(folder + QStringLiteral("/export-2d-image-output.png"));
        QVERIFY(QFile::copy(path, folder + QStringLiteral("/export-2d-image-output.png")));
    }

    void aCancelledDialogWritesNothing()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        // Opening the design may already have recorded prompts, so only the increase is compared.
        // Exactly one more means the file dialog came and no report followed it.
        const int calls = f.prompts.calls().size();
        f.prompts.cancel();
        triggerDrawingAction(f.window(), "action2Dvector_RealScale");
        QCOMPARE(f.prompts.calls().size(), calls + 1);
        QCOMPARE(f.prompts.calls().last().kind, QStringLiteral("saveFileName"));
        // The real-scale action is the one used here because a cancel must not leave its flag set
        // either.
        QVERIFY(!f.global->realScaleExport);
    }

    void aFailedWriteIsReported()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        QTemporaryDir dir;
        // The folder "missing" is not created in the fresh temporary directory, so the file cannot
        // be opened for writing. The report keeps the title of a successful export but comes as a
        // warning that names the path.
        const QString path = dir.filePath(QStringLiteral("missing/drawing.svg"));
        f.prompts.answer(QStringList{path, QStringLiteral("SVG (*.svg)")});
        triggerDrawingAction(f.window(), "export2Dvector");
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        QCOMPARE(report.title, QStringLiteral("Orvex export 2D model"));
        QCOMPARE(report.initial.toInt(), int(QzanPromptService::Warning));
        QVERIFY2(report.text.contains(path), qPrintable(report.text));
        QVERIFY(!QFile::exists(path));
    }
};

// The test class is declared in a source file, not a header, so the code moc generates for it is
// included below, after the class.
ORVEX_TEST(TestDrawingExportCommands)
#include "tst_DrawingExportCommands.moc"
