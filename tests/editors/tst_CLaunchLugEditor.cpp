/*
 * Checks the launch lug editor against a description of its form and makes sure the view tool bar
 * keeps enough room. contract() assembles the description mostly from shared helpers for external
 * parts, and createForm() and setupOn() supply the editor and the bare generated form. One slot
 * reads sizes from a dialog that is not shown; the other has to show it, because it judges the
 * finished layout.
 */
#include "ExternalPartRows.h"
#include "appwidgets/ViewControlButtonBar.h"
#include "common/TestMain.h"
#include "editors/CLaunchLugEditor.h"

#include <QTest>

// The launch lug form: the lug's sizes under the prefix "lug", with a view tool bar that may shrink
// to 16 pixels.
class TestCLaunchLugEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CLaunchLugEditor_gui";
        form.windowTitle = "Orvex - launch lug";
        form.size = QSize(690, 553);
        form.tabWidget = "compEditTabs";
        form.pages = radialPositionPages();
        form.currentPage = 5;
        // The preset is changed first and read by editorFrameRows() afterwards, so the notice text
        // and the dropped template button take effect in the rows.
        EditorFrameNames names = externalPartFrameNames();
        names.noticeToolTip = "Mass overide is currently selected.";
        names.exportTemplate = false;
        form.objects = editorFrameRows(names);
        std::vector<FormObject> &rows = form.objects;
        appendLocationRows(rows);
        appendRadialPageRows(rows);
        giveGeneralPageHelp(rows);
        giveHelp(rows, "compFinishCodeCombo", "The finish code.", "Component finish code.");
        appendValueRows(rows, "lugOD", "OD:", true);
        appendValueRows(rows, "lugID", "ID:", true);
        appendValueRows(rows, "lugLen", "Length:", true);
        form.absent = QStringList{"exportTemplateButton", "compRadialLocEdit", "radialPosition"};
        form.tabOrder = QStringList{
            "compNameEdit", "lugODEdit", "lugODUnits", "lugODSlider", "lugIDEdit", "lugIDUnits", "lugIDSlider",
            "lugLenEdit", "lugLenUnits", "lugLenSlider", "compXbEdit", "compXbUnits", "compXbSlider",
            "compLocationModeCombo", "compMaterialCombo", "compFinishCodeCombo", "compCalcMassEdit",
            "compCalcMassUnits"};
        form.tabOrder << sharedPagesChain();
        // This form visits compDiffuseEdit late, between the help button and the tab widget. It is
        // therefore taken out of the shared chain and added again in the next line. The removal
        // must come first, since removeAll() would also delete the new entry.
        form.tabOrder.removeAll("compDiffuseEdit");
        form.tabOrder << QStringList{"okButton", "cancelButton", "helpButton", "compDiffuseEdit", "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CLaunchLugEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        Ui_CLaunchLugEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void viewBarMayShrink()
    {
        CLaunchLugEditor dialog;
        QCOMPARE(dialog.viewButtonBar->minimumHeight(), 16);
        QCOMPARE(dialog.lugODUnits->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(dialog.lugODUnits->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(dialog.layout41->parentWidget(), dialog.theSplitter);
        QCOMPARE(dialog.layout102->parentWidget(), dialog.theSplitter);
    }

    // At the dialog's own size the view tool bar is as high as its buttons: none is cut.
    void viewButtonsHaveTheirRoomAtTheDefaultSize()
    {
        CLaunchLugEditor dialog;
        dialog.show();
        // The wait fails the test if the window is not exposed in time, so the heights below are
        // not read from an unfinished layout.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.height(), 553);
        ViewControlButtonBar *bar = dialog.viewButtonBar;
        // The minimum height of 16 allows the layout to squeeze the bar, so its real height is
        // held against what it asks for. A bar of 16 with a hint of 30 would fail with "16 of 30
        // pixels".
        QVERIFY2(bar->height() >= bar->sizeHint().height(),
                 qPrintable(QStringLiteral("%1 of %2 pixels").arg(bar->height()).arg(bar->sizeHint().height())));
        // A child's geometry is given in the coordinates of its parent, so only direct children
        // can be compared with the bar's own rectangle.
        for (QWidget *child : bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                QVERIFY2(bar->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
    }
};

ORVEX_TEST(TestCLaunchLugEditor)
#include "tst_CLaunchLugEditor.moc"
