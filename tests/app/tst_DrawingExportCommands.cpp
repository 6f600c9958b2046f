#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "common/OutsideTools.h"
#include "drawing/CExport2DImageDlg.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

void trigger(OrvexMainWindow &window, const char *action)
{
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

// The root's width and height attributes and every id of an SVG file.
struct SvgSummary
{
    QString width;
    QString height;
    QStringList ids;
};

SvgSummary summarise(const QString &path)
{
    SvgSummary summary;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return summary;
    QXmlStreamReader reader(&file);
    bool root = true;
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
    }
    return summary;
}

} // namespace

// File > Export > 2D Model ... and 2D Model (100% scale) write the main drawing as SVG.
class TestDrawingExportCommands : public QObject
{
    Q_OBJECT
private slots:
    // The one-stage reference design is a 100 mm nose cone on a 400 mm tube: the real-scale drawing
    // is 1.05 × 500 mm square; the other fits its view.
    void exportWritesAValidDrawing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("size");
        QTest::newRow("fitted") << "export2Dvector" << "100%";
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
        f.prompts.answer(QStringList{dir.filePath(QStringLiteral("drawing.png")), QStringLiteral("SVG (*.svg)")});
        trigger(f.window(), action.toLatin1().constData());
        const ScriptedPrompts::Call &dialog = f.prompts.calls().at(f.prompts.calls().size() - 2);
        QCOMPARE(dialog.kind, QStringLiteral("saveFileName"));
        QCOMPARE(QFileInfo(dialog.text).fileName(), QStringLiteral("single_stage_three_fins.svg"));
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        QCOMPARE(report.title, QStringLiteral("Orvex export 2D model"));
        QCOMPARE(report.text, QStringLiteral("Export completed.\nFile: %1").arg(path));
        QCOMPARE(report.initial.toInt(), int(QzanPromptService::Information));
        QVERIFY(!f.global->realScaleExport);

        const SvgSummary svg = summarise(path);
        QCOMPARE(svg.width, size);
        QCOMPARE(svg.height, size);
        // The drawing's fixed groups and a group per part, named after it.
        for (const char *id : {"DrawingGroup", "textBlock1", "CG", "orvexCP", "Nose_cone", "Body_tube", "Fins",
                               "Motor_mount", "Launch_lug", "Parachute"})
            QVERIFY2(svg.ids.contains(QLatin1String(id)), id);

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

    // File > Export > 2D Image ... writes the drawing of the design as the chosen image.
    void imageExportWritesTheChosenImage()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        f.global->exportRenderOptions.imageWidth = 800;
        f.global->exportRenderOptions.imageHeight = 600;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("drawing.png"));
        f.prompts.answer(QStringList{path, QStringLiteral("PNG (*.png)")});
        bool shown = false;
        whenModal([&shown](QDialog &dialog) {
            auto *form = qobject_cast<CExport2DImageDlg *>(&dialog);
            if (!form)
                return;
            shown = true;
            form->fileNameBrowse->click();
            form->buttonOk->click();
        });
        trigger(f.window(), "export2Dimage");
        QVERIFY(shown);
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        QCOMPARE(report.title, QStringLiteral("Orvex export 2D image"));
        QCOMPARE(report.text, QStringLiteral("Export completed.\nFile: %1").arg(path));
        const QImage image(path, "PNG");
        QCOMPARE(image.size(), QSize(800, 600));
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        QFile::remove(folder + QStringLiteral("/export-2d-image-output.png"));
        QVERIFY(QFile::copy(path, folder + QStringLiteral("/export-2d-image-output.png")));
    }

    void aCancelledDialogWritesNothing()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        const int calls = f.prompts.calls().size();
        f.prompts.cancel();
        trigger(f.window(), "action2Dvector_RealScale");
        QCOMPARE(f.prompts.calls().size(), calls + 1);
        QCOMPARE(f.prompts.calls().last().kind, QStringLiteral("saveFileName"));
        QVERIFY(!f.global->realScaleExport);
    }

    void aFailedWriteIsReported()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/drawing.svg"));
        f.prompts.answer(QStringList{path, QStringLiteral("SVG (*.svg)")});
        trigger(f.window(), "export2Dvector");
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        QCOMPARE(report.title, QStringLiteral("Orvex export 2D model"));
        QCOMPARE(report.initial.toInt(), int(QzanPromptService::Warning));
        QVERIFY2(report.text.contains(path), qPrintable(report.text));
        QVERIFY(!QFile::exists(path));
    }
};

ORVEX_TEST(TestDrawingExportCommands)
#include "tst_DrawingExportCommands.moc"
