/*
 * Checks the camera dialog against the CameraViewState it edits. A controller owns the dialog;
 * bindValues() ties the rows to a record, updateDialog() writes the record into the fields and
 * readDialog() takes typed text back, so binding has to come first. Lengths are stored in
 * millimetres and shown in the unit of the global settings, which init() sets to inches. One test
 * goes through Render3D, which creates and drops the controller itself.
 */
#include "LightFixtures.h"
#include "common/TestMain.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/UnitConversion.h"
#include "view3d/CameraController.h"
#include "view3d/CameraDlg.h"
#include "view3d/CameraViewState.h"
#include "view3d/Render3D.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// A missing field gives -1e300, a number no row expects, so a wrong name fails the comparison. A
// text that is no number reads as 0.
double shownNumber(const CameraDlg &dialog, const QString &edit)
{
    auto *field = dialog.findChild<QLineEdit *>(edit);
    return field ? field->text().toDouble() : -1e300;
}

// Changes the field only; the record follows when the controller's readDialog() is called.
void type(CameraDlg &dialog, const QString &edit, const QString &text)
{
    auto *field = dialog.findChild<QLineEdit *>(edit);
    QVERIFY(field);
    field->setText(text);
}

} // namespace

// The camera dialog and its controller without a renderer (QT_QPA_PLATFORM=offscreen).
class TestCameraDialog : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test, so none inherits another's settings. The expected numbers below rely
    // on inches.
    void init()
    {
        m_global = std::make_unique<COrvexGlobal>();
        m_global->lengthUnit = LengthUnit::Inch;
    }
    void cleanup() { m_global.reset(); }

    void windowStaysOnTopAndStartsCompact()
    {
        CameraController controller;
        // The checks below expect the compact form, so the mode is reset before the window is
        // shown.
        controller.resetAdvancedMode();
        CameraDlg *dialog = controller.dialog();
        QCOMPARE(dialog->windowTitle(), QString("Camera controller"));
        QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!dialog->isModal());
        controller.show();
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->extensionTab->isVisible());
        QCOMPARE(dialog->advancedMode->text(), QString("Advanced >>"));
    }

    void advancedToggleChangesTextAndSize()
    {
        CameraController controller;
        controller.resetAdvancedMode();
        controller.show();
        CameraDlg *dialog = controller.dialog();
        // Measured after show(), when the layout has settled; the second click has to bring back
        // exactly this size.
        const QSize compact = dialog->size();
        QTest::mouseClick(dialog->advancedMode, Qt::LeftButton);
        QVERIFY(controller.isAdvanced());
        QCOMPARE(dialog->advancedMode->text(), QString("Advanced <<"));
        QVERIFY(dialog->extensionTab->isVisible());
        QVERIFY(dialog->width() > compact.width() + 100);
        QTest::mouseClick(dialog->advancedMode, Qt::LeftButton);
        QCOMPARE(dialog->advancedMode->text(), QString("Advanced >>"));
        QVERIFY(!dialog->extensionTab->isVisible());
        QCOMPARE(dialog->size(), compact);
    }

    void bindValuesTwiceBindsOnce()
    {
        CameraViewState state;
        CameraController controller;
        controller.bindValues(state);
        // A repeated binding must not add a second set: the list below has 15 names, and viewup
        // stands there three times because its three coordinates share one name.
        controller.bindValues(state);
        QStringList names;
        for (const UIDataMapBase *binder : controller.binders())
            names << binder->objectName();
        QCOMPARE(names, (QStringList{"positionX", "positionY", "positionZ", "focalpointX", "focalpointY",
                                     "focalpointZ", "viewup", "viewup", "viewup", "roll", "distance", "dDolly",
                                     "dRoll", "dAzimuth", "dElevation"}));
    }

    // Each row of the three groups shows its own coordinate, in inches.
    void rowsShowTheirCoordinate_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<double>("shown");
        // Stored: position (25.4, 50.8, 76.2) mm, focal point (254, 508, 762) mm.
        QTest::newRow("position X") << "positionXEdit" << 1.0;
        QTest::newRow("position Y") << "positionYEdit" << 2.0;
        QTest::newRow("position Z") << "positionZEdit" << 3.0;
        QTest::newRow("focal point X") << "focalpointXEdit" << 10.0;
        QTest::newRow("focal point Y") << "focalpointYEdit" << 20.0;
        QTest::newRow("focal point Z") << "focalpointZEdit" << 30.0;
        // Directions and the dolly factor are plain numbers.
        QTest::newRow("view up X") << "viewupXEdit" << 0.25;
        QTest::newRow("view up Y") << "viewupYEdit" << 1.0;
        QTest::newRow("view up Z") << "viewupZEdit" << -0.5;
        // 101.6 mm divided by 25.4 is 4 inches: the distance is a length and is converted, unlike
        // the roll below.
        QTest::newRow("distance") << "distanceEdit" << 4.0;
        QTest::newRow("roll in degrees") << "rollEdit" << -35.0;
        QTest::newRow("dolly factor") << "relDollyEdit" << 1.5;
        QTest::newRow("roll step") << "relRollEdit" << 5.0;
        QTest::newRow("azimuth step") << "relAzimuthEdit" << 10.0;
        QTest::newRow("elevation step") << "relElevationEdit" << -15.0;
    }

    void rowsShowTheirCoordinate()
    {
        QFETCH(QString, edit);
        QFETCH(double, shown);
        // Every coordinate gets a different value, so a row bound to the wrong one shows a wrong
        // number.
        CameraViewState state;
        const double position[3] = {25.4, 50.8, 76.2};
        const double focal[3] = {254, 508, 762};
        const double up[3] = {0.25, 1, -0.5};
        std::copy(position, position + 3, state.position);
        std::copy(focal, focal + 3, state.focalPoint);
        std::copy(up, up + 3, state.viewUp);
        state.distance = 101.6;
        state.roll = -35;
        state.dollyStep = 1.5;
        state.rollStep = 5;
        state.azimuthStep = 10;
        state.elevationStep = -15;
        CameraController controller;
        controller.bindValues(state);
        // Binding comes before this call, which copies the record's values into the bound fields.
        controller.updateDialog();
        QCOMPARE(shownNumber(*controller.dialog(), edit), shown);
    }

    // Typed values reach the record in its units: inches to millimetres, plain numbers as typed.
    void typedValuesAreRead()
    {
        CameraViewState state;
        CameraController controller;
        controller.bindValues(state);
        // Fills all rows from the record first, so those not typed into below hold its own values
        // when the dialog is read.
        controller.updateDialog();
        CameraDlg &dialog = *controller.dialog();
        type(dialog, "positionZEdit", "2");
        type(dialog, "viewupYEdit", "1");
        type(dialog, "relDollyEdit", "1.5");
        type(dialog, "relAzimuthEdit", "12");
        controller.readDialog();
        // 2 inches times 25.4 is 50.8 mm.
        QCOMPARE(state.position[2], 50.8);
        QCOMPARE(state.viewUp[1], 1.0);
        QCOMPARE(state.dollyStep, 1.5);
        QCOMPARE(state.azimuthStep, 12.0);
    }

    void closeButtonKeepsTheDialog()
    {
        CameraController controller;
        controller.show();
        // A QPointer turns null when its object is destroyed, so it tells a hidden dialog from a
        // deleted one.
        QPointer<CameraDlg> dialog = controller.dialog();
        QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        controller.show();
        QCOMPARE(controller.dialog(), dialog.data());
        QVERIFY(dialog->isVisible());
    }

    // Hidden by the view, the dialog comes back as a new one showing the current record.
    void hideThenShowBuildsANewDialog()
    {
        Render3D view;
        view.showCameraController();
        QPointer<CameraDlg> first = view.cameraController()->dialog();
        QVERIFY(view.isCameraDialogVisible());
        view.hideCameraController();
        // Unlike the close button, hiding through the view destroys the dialog, and at once: no
        // events are processed in between.
        QVERIFY(!first);
        QVERIFY(!view.cameraController());
        QVERIFY(view.wasCameraControllerHidden());
        // The record belongs to the view and can change while there is no controller. 254 mm must
        // appear as 10 inches in the new dialog.
        view.cameraViewState().position[0] = 254;
        view.showCameraController();
        QVERIFY(!view.wasCameraControllerHidden());
        QVERIFY(view.isCameraDialogVisible());
        QCOMPARE(shownNumber(*view.cameraController()->dialog(), "positionXEdit"), 10.0);
    }

    void screenshots()
    {
        CameraController controller;
        controller.resetAdvancedMode();
        CameraViewState state;
        state.position[2] = 1000;
        state.viewUp[1] = 1;
        state.dollyStep = 1.1;
        controller.bindValues(state);
        controller.updateDialog();
        controller.show();
        // Waits until the window is exposed, so that the pictures show a dialog that is laid out.
        QVERIFY(QTest::qWaitForWindowExposed(controller.dialog()));
        QVERIFY(controller.dialog()->grab().save(lightfixture::screenshotFolder() + "/camera-dialog.png"));
        controller.toggleAdvancedMode();
        QVERIFY(controller.dialog()->grab().save(lightfixture::screenshotFolder() + "/camera-dialog-advanced.png"));
        // The extension's tabs are visible only in advanced mode, so the second tab is chosen
        // after the toggle.
        controller.dialog()->extensionTab->setCurrentIndex(1);
        QVERIFY(controller.dialog()->grab().save(lightfixture::screenshotFolder() + "/camera-dialog-absolute.png"));
    }

private:
    // Lives from init() to cleanup(); the controllers are local to the tests and are gone before
    // it is reset.
    std::unique_ptr<COrvexGlobal> m_global;
};

ORVEX_TEST(TestCameraDialog)
#include "tst_CameraDialog.moc"
