/*
 * Runs the temporary display through its controller on a real X server and checks what saving,
 * cancelling and moving the camera leave behind. Each test makes a small design, hands a
 * ModalDriver the steps to do in the dialog, and then calls run() with a saving step that counts
 * its calls. The steps have to be in place before run(), which comes back only when the dialog has
 * closed. Results are carried out of the steps in local variables and checked afterwards, together
 * with the design's saved camera state.
 */
#include "PartDesigns.h"

#include "appstate/COrvexGlobal.h"
#include "common/ModalDriver.h"
#include "common/NumericCheck.h"
#include "common/ScriptedPrompts.h"
#include "common/TestMain.h"
#include "view3d/C3DTempController.h"
#include "view3d/C3DTempDlg.h"
#include "view3d/CameraDlg.h"
#include "view3d/RktRender3D.h"
#include "view3d/View3DWidgets.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cmath>

using namespace partdesign;

namespace {

// The picture of the view's render window, read back from the toolkit.
QImage pictureOf(RktRender3D &view)
{
    vtkRenderWindow *window = view.renderWindow();
    window->Render();
    auto grab = vtkSmartPointer<vtkWindowToImageFilter>::New();
    grab->SetInput(window);
    grab->SetInputBufferTypeToRGB();
    // Reads the back buffer, where the render has just drawn, so the picture does not depend on
    // what the screen shows at the moment.
    grab->ReadFrontBufferOff();
    grab->Update();
    vtkImageData *data = grab->GetOutput();
    int dims[3];
    data->GetDimensions(dims);
    QImage image(dims[0], dims[1], QImage::Format_RGB888);
    const auto *pixels = static_cast<const unsigned char *>(data->GetScalarPointer());
    for (int y = 0; y < dims[1]; ++y)
        memcpy(image.scanLine(dims[1] - 1 - y), pixels + 3 * dims[0] * y, size_t(3 * dims[0]));
    return image;
}

// A saving step that writes the view's picture to the path, as the 3-D image export does.
C3DTempController::SaveFunction savingTo(const QString &path, int *calls)
{
    // The counter is captured as a pointer, so the caller's variable has to outlive run(). It
    // counts attempts, failed ones too, and errorText is written only on failure.
    return [path, calls](RktRender3D *view, QString *errorText) {
        ++*calls;
        if (pictureOf(*view).save(path))
            return true;
        *errorText = QStringLiteral("The image could not be written to %1.").arg(path);
        return false;
    };
}

// Looks at every fourth pixel both ways, 80 by 50 samples for a 320 by 200 picture, and stops at
// the first that differs from the corner. The image must not be null, as the corner is read first.
bool isUniform(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// Degrees between two directions.
double degreesBetween(const double *a, const double *b)
{
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    // Rounding can bring the cosine of two equal directions slightly above 1, where acos gives
    // NaN, hence the clamp. Neither direction may have zero length.
    return std::acos(std::clamp(dot / (la * lb), -1.0, 1.0)) * 180 / M_PI;
}

// A copy of the camera's placing, taken by value so that later moves of the live camera do not
// change it.
struct CameraPose
{
    double position[3];
    double focalPoint[3];
    double viewUp[3];
    explicit CameraPose(vtkCamera *camera)
    {
        camera->GetPosition(position);
        camera->GetFocalPoint(focalPoint);
        camera->GetViewUp(viewUp);
    }
    // Compares exactly, without a tolerance: a camera nobody touched gives back the same doubles,
    // and even a tiny move should count.
    bool operator==(const CameraPose &other) const
    {
        return std::equal(position, position + 3, other.position)
            && std::equal(focalPoint, focalPoint + 3, other.focalPoint)
            && std::equal(viewUp, viewUp + 3, other.viewUp);
    }
};

// Creates the folder beside the test program if needed; mkpath() also succeeds when it is already
// there.
QString displayScreenshotPath(const QString &name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

struct TempDesign
{
    CRocket rocket;
    TempDesign()
    {
        CBodyTube *body = tube(40, 39, 300);
        rocket.stage3Parts() << cone(40, 100) << body;
        settle(rocket);
        // A marker text rather than a real camera: if the display wrote its own camera to the
        // design, the marker would be gone. It is set last, after settle(), so the tests start
        // from it.
        rocket.setCameraState(QStringLiteral("design camera"));
    }
};

} // namespace

// The temporary display of the 3-D image export on the X server (xvfb-run); skipped elsewhere.
class TestTempDisplayOnScreen : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test and every data row, so each gets new global options. On another
    // platform QSKIP leaves here before the global is made, and the test body does not run.
    void init()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("OpenGL views need the X server (xvfb-run)");
        m_global = std::make_unique<COrvexGlobal>();
        m_global->exportRender3DOptions.imageWidth = 320;
        m_global->exportRender3DOptions.imageHeight = 200;
    }
    void cleanup() { m_global.reset(); }

    // The picture has the export's size, whatever the window's, and shows the rocket.
    void saveImageWritesThePictureOfTheChosenSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << "picture.png";
        QTest::newRow("jpg") << "picture.jpg";
    }

    void saveImageWritesThePictureOfTheChosenSize()
    {
        QFETCH(QString, name);
        TempDesign design;
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        int calls = 0;
        C3DTempController controller;
        bool stayedShown = false;
        QString stateWhileShown;
        ModalDriver driver([&](QDialog &) {
            C3DTempDlg *dialog = controller.dialog();
            // A failed QVERIFY in here leaves only this callback, not the test, which is why the
            // other results are checked after run().
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // Framing the picture moves only this view's camera.
            controller.view()->activeCamera()->Azimuth(30);
            // Saving the camera right after turning it is the moment when the design could be
            // overwritten, so its state is read at once, and again after the dialog has closed.
            controller.view()->saveCamera();
            stateWhileShown = design.rocket.cameraState();
            if (name.endsWith(QLatin1String(".png")))
                dialog->grab().save(displayScreenshotPath(QStringLiteral("temporary-3d-display.png")));
            dialog->saveImageBtn->click();
            // Read inside the callback, straight after the click: once run() has returned the
            // dialog is closed in any case, and the value would prove nothing about the save.
            stayedShown = dialog->isVisible();
        });
        controller.run(nullptr, &design.rocket, savingTo(path, &calls));
        QCOMPARE(calls, 1);
        QVERIFY(!stayedShown);
        const QImage saved(path);
        // A null image means that no readable file was written; this has to be checked before
        // isUniform() reads pixels.
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.size(), QSize(320, 200));
        QVERIFY(!isUniform(saved));
        QCOMPARE(stateWhileShown, QStringLiteral("design camera"));
        QCOMPARE(design.rocket.cameraState(), QStringLiteral("design camera"));
    }

    // The camera button opens the camera dialog on the display's own view: its relative step turns
    // that camera, while the main view's camera and the design's saved camera stay as they were.
    void cameraDialogMovesOnlyTheDisplaysCamera()
    {
        TempDesign design;
        // Declared before mainView, so the view is destroyed first, while the widget it is
        // attached to still exists.
        std::unique_ptr<QWidget> mainWidget(View3DWidgets::create());
        mainWidget->resize(320, 240);
        mainWidget->show();
        RktRender3D mainView(nullptr, RktRender3D::TextureBytesPerDraw);
        mainView.setRocket(&design.rocket);
        mainView.attachToWidget(mainWidget.get());
        QVERIFY(QTest::qWaitForWindowExposed(mainWidget.get()));
        mainView.regenerateScene(true);
        mainView.reRender();
        // Taken after the first drawing, so whatever that does to the camera is already part of
        // the pose and does not count as a move.
        const CameraPose mainBefore(mainView.activeCamera());
        const QString savedBefore = design.rocket.cameraState();

        C3DTempController controller;
        double directionBefore[3] = {0, 0, 0}, directionAfter[3] = {0, 0, 0};
        double distanceBefore = 0, distanceAfter = 0;
        bool cameraDialogShown = false;
        bool cameraDialogModal = false;
        ModalDriver driver([&](QDialog &) {
            C3DTempDlg *dialog = controller.dialog();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            vtkCamera *camera = controller.view()->activeCamera();
            camera->GetDirectionOfProjection(directionBefore);
            distanceBefore = camera->GetDistance();
            // The inner driver has to exist before the click on the camera button, since the
            // camera dialog is modal and is dealt with from inside that click, up to its reject().
            ModalDriver inner([&](QDialog &shown) {
                auto *cameraDialog = qobject_cast<CameraDlg *>(&shown);
                cameraDialogShown = cameraDialog != nullptr;
                if (!cameraDialog)
                    return;
                cameraDialogModal = cameraDialog->isModal();
                QTest::mouseClick(cameraDialog->advancedMode, Qt::LeftButton);
                // The angle checked after run() is the one typed here, so the two have to be
                // changed together.
                cameraDialog->findChild<QLineEdit *>(QStringLiteral("relAzimuthEdit"))->setText(QStringLiteral("40"));
                QTest::mouseClick(cameraDialog->relAzimuthBtn, Qt::LeftButton);
                cameraDialog->grab().save(displayScreenshotPath(QStringLiteral("temporary-3d-display-camera.png")));
                cameraDialog->reject();
            });
            QTest::mouseClick(dialog->cameraController, Qt::LeftButton);
            // The camera is asked for again instead of reusing the pointer, so the reading comes
            // from whichever camera the view has after the dialog.
            camera = controller.view()->activeCamera();
            camera->GetDirectionOfProjection(directionAfter);
            distanceAfter = camera->GetDistance();
            dialog->cancelBtn->click();
        });
        int calls = 0;
        controller.run(nullptr, &design.rocket, savingTo(QStringLiteral("unused.png"), &calls));
        QCOMPARE(calls, 0);
        // Comes before the angle check: had the camera dialog not appeared, the directions could
        // still be the zeros they start with, which degreesBetween() can't take.
        QVERIFY(cameraDialogShown);
        QVERIFY(cameraDialogModal);
        // An azimuth step turns the camera about its view-up axis through the focal point. The
        // direction turns by the full 40 degrees only if it is perpendicular to that axis; with a
        // tilted axis the angle would be smaller.
        QVERIFY_ABSOLUTE(degreesBetween(directionBefore, directionAfter), 40.0, 1e-6);
        // The slack grows with the distance: at 1000 it is 0.001.
        QVERIFY_ABSOLUTE(distanceAfter, distanceBefore, 1e-6 * distanceBefore);
        QVERIFY(CameraPose(mainView.activeCamera()) == mainBefore);
        QCOMPARE(design.rocket.cameraState(), savedBefore);
    }

    void failedSaveIsShownAndTheWindowStays()
    {
        TempDesign design;
        ScriptedPrompts prompts;
        // QImage::save() does not create folders, so writing here fails and the saving step takes
        // its error branch.
        const QString path = QStringLiteral("/nonexistent-folder/picture.png");
        int calls = 0;
        C3DTempController controller;
        bool stayedShown = false;
        ModalDriver driver([&](QDialog &) {
            C3DTempDlg *dialog = controller.dialog();
            dialog->saveImageBtn->click();
            stayedShown = dialog->isVisible();
            // After a failed save the dialog is still open, so it has to be cancelled here for
            // run() to return.
            dialog->cancelBtn->click();
        });
        controller.run(nullptr, &design.rocket, savingTo(path, &calls));
        QCOMPARE(calls, 1);
        QVERIFY(stayedShown);
        // The whole list is compared, so a second message would fail the test as well as a wrong
        // or absent one.
        QCOMPARE(prompts.texts(QStringLiteral("message")),
                 QStringList{QStringLiteral("The image could not be written to %1.").arg(path)});
    }

    void cancelWritesNothing()
    {
        TempDesign design;
        QTemporaryDir dir;
        int calls = 0;
        C3DTempController controller;
        ModalDriver driver([&](QDialog &) { controller.dialog()->cancelBtn->click(); });
        controller.run(nullptr, &design.rocket, savingTo(dir.filePath("picture.png"), &calls));
        QCOMPARE(calls, 0);
        QVERIFY(QDir(dir.path()).isEmpty());
        // The view lasts no longer than the display, so the controller has none to give after
        // run().
        QVERIFY(!controller.view());
        QCOMPARE(design.rocket.cameraState(), QStringLiteral("design camera"));
    }

private:
    std::unique_ptr<COrvexGlobal> m_global;
};

ORVEX_TEST(TestTempDisplayOnScreen)
#include "tst_TempDisplayOnScreen.moc"
