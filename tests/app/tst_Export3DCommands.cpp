/*
 * Runs the two 3D export commands through their menu actions and checks both the closing prompt
 * and the file left on disk. Each test opens the single-stage design, queues the file name and
 * filter its prompt will need, then triggers the action. The image test also sets up drivers for
 * the two dialogs beforehand, because they are worked while the command runs.
 */
#include "SimulationFixture.h"

#include "common/ModalDriver.h"
#include "drawing/CExport3DImageDlg.h"
#include "view3d/C3DTempDlg.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

void trigger(OrvexMainWindow &window, const char *action)
{
    // The name must match an action's object name exactly: findChild gives null otherwise, and the
    // call goes through that pointer.
    window.findChild<QAction *>(QLatin1String(action))->trigger();
}

} // namespace

// File > Export > 3D Model ... and 3D Image ... in the running program, on the X server (xvfb-run).
class TestExport3DCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A skip in init() skips the test function about to run, so neither export is tried on
        // another platform.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("OpenGL views need the X server (xvfb-run)");
    }

    void modelExportWritesTheScene()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rocket.wrl"));
        f.prompts.answer(QStringList{path, QStringLiteral("VRML (*.wrl)")});
        trigger(f.window(), "export3Dmodel");
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        QCOMPARE(report.title, QStringLiteral("Orvex export 3D model"));
        QCOMPARE(report.text, QStringLiteral("Export completed.\nFile: %1").arg(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the VRML header is checked, not the geometry after it.
        QVERIFY(file.readAll().startsWith("#VRML V2.0 utf8"));
    }

    void imageExportSavesTheFramedPicture()
    {
        SimulationFixture f;
        QVERIFY(f.openSingleStage());
        f.global->exportRender3DOptions.imageWidth = 640;
        f.global->exportRender3DOptions.imageHeight = 480;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rocket.jpg"));
        f.prompts.answer(QStringList{path, QStringLiteral("JPEG (*.jpg)")});
        bool framed = false;
        // The options, then the temporary display that frames the image.
        ModalDriver options([&](QDialog &dialog) {
            auto *form = qobject_cast<CExport3DImageDlg *>(&dialog);
            QVERIFY(form);
            form->fileNameBrowse->click();
            form->buttonOk->click();
        });
        ModalDriver display([&](QDialog &dialog) {
            auto *temporary = qobject_cast<C3DTempDlg *>(&dialog);
            QVERIFY(temporary);
            // A failed QVERIFY in a driver leaves only the lambda, so this flag shows the test
            // body that the second dialog came up.
            framed = true;
            // The picture is saved only once the window is on screen.
            QVERIFY(QTest::qWaitForWindowExposed(temporary));
            temporary->saveImageBtn->click();
        });
        trigger(f.window(), "export3Dimage");
        QVERIFY(framed);
        const ScriptedPrompts::Call &report = f.prompts.calls().last();
        QCOMPARE(report.title, QStringLiteral("Orvex export 3D image"));
        QCOMPARE(report.text, QStringLiteral("Export completed.\nFile: %1").arg(path));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // The size must be the 640 by 480 set in the options above.
        QCOMPARE(reader.size(), QSize(640, 480));
    }
};

ORVEX_TEST(TestExport3DCommands)
#include "tst_Export3DCommands.moc"
