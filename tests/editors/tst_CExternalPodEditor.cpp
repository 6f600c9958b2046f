/*
 * Checks the external pod editor against a written description of its form and pins some details
 * by hand. contract() builds that description as plain data, createForm() makes the real editor
 * and setupOn() puts the bare generated form on a given dialog, which gives the base class two
 * ways to obtain the form. The private slots each build their own dialog on the stack, so they
 * share no state and do not depend on their order.
 */
#include "InternalPartRows.h"
#include "common/TestMain.h"
#include "editors/CExternalPodEditor.h"

#include <QGridLayout>
#include <QTest>

// The external pod form: name, group, the eject flags and the location on "General", the radial
// position with its automatic flags on the second page; no shared pages and no what's-this button.
class TestCExternalPodEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CExternalPodEditor_gui";
        form.windowTitle = "Orvex - external pod";
        form.size = QSize(690, 619);
        form.tabWidget = "compEditTabs";
        form.pages = {{"general", "General"}, {"tab", "Radial position"}};
        // Page indices count from zero, so 1 expects the second page, "Radial position", to be in
        // front.
        form.currentPage = 1;
        form.objects = editorPaneRows(internalPartFrameNames());
        // This is a reference, so rows appended below land in form.objects itself; with a copy the
        // returned contract would lack them.
        std::vector<FormObject> &rows = form.objects;
        appendLocationRows(rows);
        giveHelp(rows, "compNameEdit", "The name of this component.", "Component name");
        giveHelp(rows, "compXbEdit", "Specifies the location of the component.", "Component Location");
        giveHelp(rows, "compLocationModeCombo", "", "Component Location reference");
        appendRows(rows, {
            fieldLabel("compGroupLabel", "Group:"),
            formWidget("compGroupEdit", "QLineEdit"),
            formText("extpodDetachableCheck", "QCheckBox", "This pod can be ejected during simulations.")
                .tip("These pods can be detached during a simulation run. This is used to create strap on boosters."),
            formText("extpodEjectedCheck", "QCheckBox", "Mark this pod as ejected.")
                .tip("Mark this pod as ejected and recalculate rocket data."),
            formText("extpodAutoCalcRadialDistanceCheck", "QCheckBox", "Automatically calculate the Radial distance.")
                .tip("Select this to calculate the radial positioning of this external pod.")
                .whatsThis("Automatically calculate Radial distance."),
            formText("extPodAutoCalcRadialAngleCheck", "QCheckBox", "Automatically calculate the Radial angle.")
                .whatsThis("Automatically calculate the Radial angle."),
            fieldLabel("compRadialAngleLabel", "Radial angle:"),
            formWidget("compRadialAngleEdit", "QLineEdit"),
            formWidget("compRadialAngleUnits", "QComboBox"),
            formWidget("compRadialAngleDial", "QDial"),
        });
        appendValueRows(rows, "compRadialLoc", "Radial distance:", true);
        // Object names are case-sensitive, and the two automatic flags differ in their prefix:
        // "extpod" for the distance, "extPod" for the angle. The swapped spellings are listed
        // here, so renaming either box to match the other breaks the contract.
        form.absent = massOverrideNames() + finishNames()
                      + QStringList{"database", "color", "texture", "whatsThisButton", "exportTemplateButton",
                                    "compMaterialLabel", "compMaterialCombo", "compPartMfgEdit", "compColorBtn",
                                    "compTextureFileEdit", "extpodAutoCalcRadialAngleCheck",
                                    "extPodAutoCalcRadialDistanceCheck", "compRadialAngleSlider"};
        // The buttons come before the fields of the radial page, and the tab widget closes the
        // chain. The ejected flag, the automatic angle flag and the angle dial are expected as
        // objects above but have no place in this order.
        form.tabOrder = QStringList{
            "compNameEdit", "compGroupEdit", "extpodDetachableCheck", "compXbEdit", "compXbUnits",
            "compXbSlider", "compLocationModeCombo", "okButton", "cancelButton", "helpButton",
            "extpodAutoCalcRadialDistanceCheck", "compRadialLocEdit", "compRadialLocUnits",
            "compRadialLocSlider", "compRadialAngleEdit", "compRadialAngleUnits", "compCalcMassEdit",
            "compCalcMassUnits", "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CExternalPodEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        // The struct only holds pointers. The widgets become children of the dialog, so they
        // outlive this local variable.
        Ui_CExternalPodEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void frameOfThePod()
    {
        CExternalPodEditor dialog;
        QCOMPARE(dialog.viewButtonBar->maximumHeight(), 23);
        // The dialog is not shown in this test, so this is the geometry it has after construction,
        // before any showing could lay it out again.
        QCOMPARE(dialog.WStackPage->geometry(), QRect(0, 0, 670, 142));
        QCOMPARE(dialog.layout20->parentWidget(), dialog.theSplitter);
        QCOMPARE(dialog.layout222->parentWidget(), dialog.theSplitter);
        QVERIFY(dialog.compRadialAngleDial->wrapping());
        // The status tip must match character for character, while the what's-this text below only
        // has to contain its sentence and may carry more around it.
        QCOMPARE(dialog.extpodAutoCalcRadialDistanceCheck->statusTip(),
                 QString("Calculate Radial distance and angle based on the externa pod attachment point and components."));
        QVERIFY(dialog.extpodEjectedCheck->whatsThis().contains("Mark this pod as ejected and recalculate rocket data."));
    }

    void buttonsBehindASpacer()
    {
        CExternalPodEditor dialog;
        auto *row = dialog.findChild<QGridLayout *>("gridLayoutButtons");
        QVERIFY(row);
        QCOMPARE(row->rowCount(), 1);
        // spacerItem() gives null for a cell that holds a widget, so this fails if a button moves
        // into the first column.
        QVERIFY(row->itemAtPosition(0, 0)->spacerItem());
        QCOMPARE(row->itemAtPosition(0, 1)->widget(), dialog.okButton);
        QCOMPARE(row->itemAtPosition(0, 2)->widget(), dialog.cancelButton);
        QCOMPARE(row->itemAtPosition(0, 3)->widget(), dialog.helpButton);
    }
};

ORVEX_TEST(TestCExternalPodEditor)
#include "tst_CExternalPodEditor.moc"
