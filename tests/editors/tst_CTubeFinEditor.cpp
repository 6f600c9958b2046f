/*
 * Checks the tube fin dialog against its description and then the keyboard use of its buttons.
 * contract() adjusts the shared frame, adds the location and radial pages and the tube fields, and
 * joins the tab order from three pieces. The shortcut slot needs a real active window and skips
 * itself where there is none; the other slot reads properties of a dialog that is not shown.
 */
#include "ExternalPartRows.h"
#include "common/EventWaits.h"
#include "common/TestMain.h"
#include "editors/CTubeFinEditor.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// The tube fin set form: the tube count with its maximize button and the tubes' sizes under the
// prefix "tubefin", with the mass of one tube under the set's mass.
class TestCTubeFinEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CTubeFinEditor_gui";
        form.windowTitle = "Orvex - tube fin";
        form.size = QSize(690, 680);
        form.tabWidget = "compEditTabs";
        form.pages = radialPositionPages();
        form.currentPage = 5;
        EditorFrameNames names = externalPartFrameNames();
        names.calcMassText = "Calculated fin set mass:";
        // Goes together with "exportTemplateButton" in the absent list below; the two have to
        // change together.
        names.exportTemplate = false;
        names.databaseHelp = false;
        form.objects = editorFrameRows(names);
        std::vector<FormObject> &rows = form.objects;
        appendLocationRows(rows);
        appendRadialPageRows(rows);
        giveGeneralPageHelp(rows);
        giveHelp(rows, "compFinishCodeCombo", "The finish code.", "Component finish code.");
        appendRows(rows, {
            fieldLabel("tubefinTubeCountLabel", "Tube count:"),
            formWidget("tubefinTubeCountEdit", "QLineEdit"),
            formText("tubefinMaximizeTubeCount", "QToolButton", "&Maximize the tube count"),
            formText("tubefinChooseATube", "QToolButton", "Choose a tube..."),
            fieldLabel("compCalcMassFinLabel", "Calculated fin mass:"),
            formWidget("compCalcMassFinEdit", "QLineEdit"),
        });
        appendValueRows(rows, "tubefinOD", "OD:", true);
        appendValueRows(rows, "tubefinID", "ID:", true);
        appendValueRows(rows, "tubefinLen", "Length:", true);
        form.absent = QStringList{"exportTemplateButton", "compRadialLocEdit", "tubefinTubeCountUnits"};
        form.tabOrder = QStringList{
            "compNameEdit", "tubefinTubeCountEdit", "tubefinMaximizeTubeCount", "tubefinODEdit", "tubefinODUnits",
            "tubefinODSlider", "tubefinIDEdit", "tubefinIDUnits", "tubefinIDSlider", "tubefinChooseATube",
            "tubefinLenEdit", "tubefinLenUnits", "tubefinLenSlider", "compXbEdit", "compXbUnits", "compXbSlider",
            "compLocationModeCombo", "compMaterialCombo", "compFinishCodeCombo", "compCalcMassEdit",
            "compCalcMassUnits"};
        // The chain of the shared pages belongs between the General page's last stop, the mass
        // units, and the closing buttons, so the order of these appends matters.
        form.tabOrder << sharedPagesChain();
        form.tabOrder << QStringList{"okButton", "cancelButton", "helpButton", "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CTubeFinEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        Ui_CTubeFinEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void maximizeAnswersAltM()
    {
        CTubeFinEditor dialog;
        // The form opens on page 5, and a shortcut reaches a button only while it is visible, so
        // the page with the tube count is brought to the front first.
        dialog.compEditTabs->setCurrentIndex(0);
        // Qt derives this shortcut from the ampersand in "&Maximize the tube count"; a changed
        // text can change the key.
        QCOMPARE(dialog.tubefinMaximizeTubeCount->shortcut(), QKeySequence("Alt+M"));
        dialog.show();
        dialog.activateWindow();
        // Shortcuts go to the active window, so without one the key press would prove nothing
        // about the form.
        if (!QTest::qWaitForWindowActive(&dialog) || QApplication::activeWindow() != &dialog)
            QSKIP("The platform gives no active window; the test runs on the X server (editors_onscreen).");
        QSignalSpy clicks(dialog.tubefinMaximizeTubeCount, &QToolButton::clicked);
        QTest::keySequence(&dialog, QKeySequence("Alt+M"));
        // A shortcut presses the button down at once and lets it go after a short timer, and
        // clicked() comes with the release. That is why the click count is waited for instead of
        // read directly.
        QVERIFY(dialog.tubefinMaximizeTubeCount->isDown());
        QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), 1, orvextest::kEventWaitMs);
    }

    void toolButtonsTakeFocus()
    {
        CTubeFinEditor dialog;
        // A QToolButton takes focus by Tab alone unless told otherwise; StrongFocus adds the mouse
        // click.
        QCOMPARE(dialog.tubefinMaximizeTubeCount->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(dialog.tubefinChooseATube->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(dialog.tubefinODUnits->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        // Fixed holds the mass field at its size hint, while the units box above may grow.
        QCOMPARE(dialog.compCalcMassFinEdit->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(dialog.layout22->parentWidget(), dialog.theSplitter);
        QCOMPARE(dialog.layout261->parentWidget(), dialog.theSplitter);
    }
};

ORVEX_TEST(TestCTubeFinEditor)
#include "tst_CTubeFinEditor.moc"
