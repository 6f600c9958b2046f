/*
 * Checks the mass object editor against a description of its form, with weight on what this form
 * leaves out. contract() switches off the finish, mass override and template parts of the shared
 * frame, adds the classification, length, known mass and hide controls, and lists the dropped
 * names as absent. createForm() and setupOn() supply the editor and the bare generated form, and a
 * single slot checks the state of a new dialog.
 */
#include "InternalPartRows.h"
#include "common/TestMain.h"
#include "editors/CMassObjectEditor.h"

#include <QTest>

// The mass object form: classification, material, length, known mass, location and the show/hide
// box under the prefix "mass"; the known mass replaces the mass override page.
class TestCMassObjectEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CMassObjectEditor_gui";
        form.windowTitle = "Orvex - mass object";
        form.size = QSize(690, 613);
        form.tabWidget = "compEditTabs";
        // The empty list adds no pages of its own. The false goes together with names.massOverride
        // below and massOverrideNames() among the absent names; the three have to change together.
        form.pages = editorPages({}, false);
        form.currentPage = 3;
        EditorFrameNames names = internalPartFrameNames();
        names.finish = false;
        names.massOverride = false;
        names.exportTemplate = false;
        form.objects = editorFrameRows(names);
        std::vector<FormObject> &rows = form.objects;
        appendLocationRows(rows);
        giveGeneralPageHelp(rows);
        // The empty tip on compHidden is stated on purpose as part of the expectation: the box is
        // to have no tool tip.
        appendRows(rows, {
            fieldLabel("massTypeLabel", "Classification:"),
            formWidget("massTypeCombo", "QComboBox"),
            formText("compHidden", "QCheckBox", "Hide").tip(""),
        });
        appendValueRows(rows, "massLen", "Length:", true);
        // The known mass is a typed value with units and no slider, hence false; the absent names
        // rule out both a slider and a dial for it.
        appendValueRows(rows, "massKnownMass", "Mass:", false);
        form.absent = massOverrideNames() + finishNames() + radialPositionNames()
                      + QStringList{"exportTemplateButton", "massKnownMassSlider", "massKnownMassDial"};
        // The known mass stands among the general fields here, right after the length.
        // massTypeCombo comes second, but compHidden is not part of the order although it is an
        // expected object.
        form.tabOrder = QStringList{
            "compNameEdit", "massTypeCombo", "compMaterialCombo", "massLenEdit", "massLenUnits",
            "massLenSlider", "massKnownMassEdit", "massKnownMassUnits", "compXbEdit", "compXbUnits",
            "compXbSlider", "compLocationModeCombo", "compCalcMassEdit", "compCalcMassUnits",
            "compPartMfgEdit", "compPartNoEdit", "compPartDescEdit", "chooseFromDatabase", "saveToDatabase",
            "markAsCustom", "compColorBtn", "compSimpleColorModel", "compUseSingleColor",
            "compDiffuseColorBtn", "compDiffuseEdit", "compAmbientColorBtn", "compAmbientEdit",
            "compSpecularColorBtn", "compSpecularEdit", "compSpecularPowerEdit", "compOpacityEdit",
            "compOpacitySlider", "compTextureFileEdit", "compTextureBrowse", "compTexturePositionXEdit",
            "compTexturePositionYEdit", "compTexturePositionZEdit", "compTextureScaleXEdit",
            "compTextureScaleYEdit", "compTextureScaleZEdit", "compTextureFlipR", "compTextureFlipS",
            "compTextureRepeat", "compTextureInterpolate", "compTexturePreventSeam", "okButton",
            "cancelButton", "helpButton", "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CMassObjectEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        Ui_CMassObjectEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    // A new dialog must have no classifications and an unticked hide box; entries placed in the
    // form itself would fail here. The comparison with QString() accepts an empty text as well as
    // a null one, since Qt treats them as equal.
    void classificationWaitsForItsBinder()
    {
        CMassObjectEditor dialog;
        QCOMPARE(dialog.massTypeCombo->count(), 0);
        QVERIFY(!dialog.compHidden->isChecked());
        QCOMPARE(dialog.compHidden->whatsThis(), QString());
        QCOMPARE(dialog.massLenUnits->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(dialog.massLenUnits->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output included below must
// follow the class definition; without it the slots would have no meta-object code.
ORVEX_TEST(TestCMassObjectEditor)
#include "tst_CMassObjectEditor.moc"
