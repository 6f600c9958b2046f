/*
 * Checks the body tube editor against a description of its form. contract() takes the common frame
 * rows, adds the tube's own rows, then adjusts texts and help, and finally lists the names that
 * must be missing and the tab order. createForm() and setupOn() give the base class two ways to
 * get the form, through the editor class and through the bare generated form. The one test slot
 * covers layout details that the rows do not express.
 */
#include "InternalPartRows.h"
#include "common/TestMain.h"
#include "editors/CBodyTubeEditor.h"

#include <QTest>

// The body tube form: the tube's sizes and motor mount under the prefix "body"; no location, no
// radial position and no template button; the static labels of the colour and texture pages end in
// "_3".
class TestCBodyTubeEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CBodyTubeEditor_gui";
        form.windowTitle = "Orvex - Body tube";
        form.size = QSize(711, 653);
        form.tabWidget = "compEditTabs";
        form.pages = editorPages({});
        // With no pages of its own the form has the five common ones, so index 4, counted from
        // zero, is "Texture".
        form.currentPage = 4;
        EditorFrameNames names = externalPartFrameNames();
        names.colorLabel = "compColorLabel_3";
        names.diffuseLabel = "compDiffuseLabel_3";
        names.ambientLabel = "compAmbientLabel_3";
        names.specularColorLabel = "compSpecularColorLabel_3";
        names.colorHeader = "colorHdrColor_3";
        names.valueHeader = "colorHdrValue_3";
        names.levelHeader = "colorHdrLevel_3";
        names.textureFileLabel = "compTextureFileLabel_3";
        names.texturePositionLabel = "compTexturePositionLabel_3";
        names.textureScaleLabel = "compTextureScaleLabel_3";
        names.textureXLabel = "compTextureXLabel_3";
        names.textureYLabel = "compTextureYLabel_3";
        names.singleColorText = "Use \"Diffuse color\" for \"Ambient color\" and \"Specular color\".";
        names.exportTemplate = false;
        names.databaseHelp = false;
        form.objects = editorFrameRows(names);
        // A reference, not a copy: everything added or changed through rows ends up in
        // form.objects.
        std::vector<FormObject> &rows = form.objects;
        appendValueRows(rows, "bodyOD", "OD:", true);
        appendValueRows(rows, "bodyID", "ID:", true);
        appendValueRows(rows, "bodyLen", "Length:", true);
        // Until the controller shows the values, the three sizes read "0.000".
        for (FormObject &row : rows) {
            // Whole names are compared, so "bodyODUnits" and "bodyODSlider" keep their texts. The
            // loop has to come after the three appendValueRows calls, which create the rows it
            // looks for.
            if (QStringList{"bodyODEdit", "bodyIDEdit", "bodyLenEdit"}.contains(row.name))
                row.text = "0.000";
        }
        // The motor diameter has a label, an edit and units but no slider, which is why
        // "bodyMotorDiaSlider" is among the absent names below.
        appendRows(rows, {
            formText("bodyIsMotorMount", "QCheckBox", "This is a motor mount."),
            fieldLabel("bodyMotorDiaLabel", "Motor diameter:"),
            formWidget("bodyMotorDiaEdit", "QLineEdit"),
            formWidget("bodyMotorDiaUnits", "QComboBox"),
            formText("bodyLoadEngine", "QPushButton", "Load an engine..."),
            formText("bodyUnloadEngine", "QPushButton", "Unload engine"),
        });
        // Help is attached by object name, after the rows have been added. editorFrameRows itself
        // sets no tip on these seven.
        giveHelp(rows, "compNameEdit", "", nullptr);
        giveHelp(rows, "compUseKnownCGCheck", "Enable mass override for this component.", nullptr);
        giveHelp(rows, "compDiffuseColorBtn", "Change the diffuse color.", nullptr);
        giveHelp(rows, "compTextureFileEdit", "Texture map file.", nullptr);
        giveHelp(rows, "compTextureBrowse", "Choose a texture file.", nullptr);
        giveHelp(rows, "compTextureScaleXEdit", "Texture R scale", nullptr);
        giveHelp(rows, "compTextureScaleYEdit", "Texture S scale.", nullptr);
        // Besides the radial position names, these are the template button that exportTemplate
        // turned off, the location row that appendLocationRows would add, and default label names
        // that this form replaces with "_3" ones.
        form.absent = radialPositionNames()
                      + QStringList{"exportTemplateButton", "compXbLabel", "compXbEdit", "compXbUnits",
                                    "compXbSlider", "compLocationModeCombo", "bodyMotorDiaSlider",
                                    "compColorLabel", "colorHdrColor_2", "compTextureXLabel_2"};
        // Written out in full because sharedPagesChain contains the three radial angle fields,
        // which this form lacks. The calculated mass comes between the General and Database
        // fields, and the tab widget itself closes the chain.
        form.tabOrder = QStringList{
            "compNameEdit", "bodyODEdit", "bodyODUnits", "bodyODSlider", "bodyIDEdit", "bodyIDUnits",
            "bodyIDSlider", "bodyLenEdit", "bodyLenUnits", "bodyLenSlider", "compMaterialCombo",
            "compFinishCodeCombo", "bodyIsMotorMount", "bodyMotorDiaEdit", "bodyMotorDiaUnits", "bodyLoadEngine",
            "bodyUnloadEngine", "compCalcMassEdit", "compCalcMassUnits", "compPartMfgEdit", "compPartNoEdit",
            "compPartDescEdit", "chooseFromDatabase", "saveToDatabase", "markAsCustom", "compUseKnownCGCheck",
            "compKnownMassEdit", "compKnownMassUnits", "compKnownCGEdit", "compKnownCGUnits", "compColorBtn",
            "compSimpleColorModel", "compUseSingleColor", "compDiffuseColorBtn", "compDiffuseEdit",
            "compAmbientColorBtn", "compAmbientEdit", "compSpecularColorBtn", "compSpecularEdit",
            "compSpecularPowerEdit", "compOpacityEdit", "compOpacitySlider", "compTextureFileEdit",
            "compTextureBrowse", "compTexturePositionXEdit", "compTexturePositionYEdit",
            "compTexturePositionZEdit", "compTextureScaleXEdit", "compTextureScaleYEdit",
            "compTextureScaleZEdit", "compTextureFlipR", "compTextureFlipS", "compTextureRepeat",
            "compTextureInterpolate", "compTexturePreventSeam", "okButton", "cancelButton", "helpButton",
            "compEditTabs"};
        return form;
    }
    // No parent is passed, so no parent widget will delete the dialog.
    QDialog *createForm(const char *name) const override { return new CBodyTubeEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        // The form object may be local: it only holds pointers, while the widgets it creates
        // belong to the dialog and outlive it.
        Ui_CBodyTubeEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void frameOfTheExternalForms()
    {
        // The dialog is never shown here, so the geometry compared below is the one set while it
        // was built, before any layout pass of a visible window.
        CBodyTubeEditor dialog;
        // The parent is compared by pointer, so an extra widget placed between the splitter and
        // either part would fail the test.
        QCOMPARE(dialog.layout66->parentWidget(), dialog.theSplitter);
        QCOMPARE(dialog.layout18->parentWidget(), dialog.theSplitter);
        QCOMPARE(dialog.WStackPage->geometry(), QRect(0, 0, 691, 100));
        QCOMPARE(dialog.viewButtonBar->minimumHeight(), 50);
        QCOMPARE(dialog.bodyLenUnits->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(dialog.bodyLenUnits->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(dialog.compNameLabel->buddy(), dialog.compNameEdit);
        // The database page's grid sits at the top left, pushed there by its spacers.
        QCOMPARE(dialog.gridLayout4->parentWidget(), dialog.database);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output must be included below, after the
// class is complete.
ORVEX_TEST(TestCBodyTubeEditor)
#include "tst_CBodyTubeEditor.moc"
