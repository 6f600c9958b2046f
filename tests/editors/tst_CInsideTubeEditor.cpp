/*
 * Checks the inside tube editor against a description of its form and tries out behaviour the
 * description cannot hold. contract() takes the default frame names, switches off the template
 * button and adds the tube, motor mount and radial controls; createForm() and setupOn() supply the
 * editor and the bare generated form. The slots turn the angle dial past its end, look for
 * controls filled too early and check sizes and parents, each on a fresh dialog.
 */
#include "EditorFrameRows.h"
#include "common/TestMain.h"
#include "editors/CInsideTubeEditor.h"

#include <QComboBox>
#include <QDial>
#include <QSlider>
#include <QTest>

#include <memory>

// The inside tube form: the frame without a template button, the tube's values under the prefix
// "body", the motor mount and a "Radial position" page whose angle has a dial instead of a slider.
class TestCInsideTubeEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CInsideTubeEditor_gui";
        form.windowTitle = "Orvex - Inside tube";
        form.size = QSize(747, 605);
        form.tabWidget = "compEditTabs";
        form.pages = editorPages({{"RadialPos", "Radial position"}});
        form.currentPage = 5;
        // This form starts from the default names, not from one of the part presets, and sets only
        // what differs. All changes must come before editorFrameRows() reads the names.
        EditorFrameNames names;
        names.textureHeadings[0] = "X";
        names.textureHeadings[1] = "Y";
        names.textureHeadings[2] = "Z";
        names.exportTemplate = false;
        form.objects = editorFrameRows(names);
        // The motor diameter is spelled out here and kept out of the table below because it has no
        // slider; the absent names confirm that.
        appendRows(form.objects, {
            formWidget("compLocationModeCombo", "QComboBox"),
            formText("bodyIsMotorMount", "QCheckBox", "This is a motor mount."),
            fieldLabel("bodyMotorDiaLabel", "Motor diameter:"),
            formWidget("bodyMotorDiaEdit", "QLineEdit"),
            formWidget("bodyMotorDiaUnits", "QComboBox"),
            formText("bodyLoadEngine", "QPushButton", "Load an engine..."),
            formText("bodyUnloadEngine", "QPushButton", "Unload engine"),
            fieldLabel("compRadialAngleLabel", "Radial angle:"),
            formWidget("compRadialAngleEdit", "QLineEdit"),
            formWidget("compRadialAngleUnits", "QComboBox"),
            formWidget("compRadialAngleDial", "QDial"),
        });
        const struct
        {
            const char *prefixKey;
            const char *text;
        } sliders[] = {{"bodyOD", "OD:"}, {"bodyID", "ID:"}, {"bodyLen", "Length:"},
                       {"compXb", "Location:"}, {"compRadialLoc", "Radial distance:"}};
        // Each prefix yields four objects: "bodyOD" gives bodyODLabel, bodyODEdit, bodyODUnits and
        // bodyODSlider, so the five entries add twenty rows. The prefix is turned into a QString
        // first because two plain C strings cannot be joined with +.
        for (const auto &value : sliders) {
            const QString prefixKey = value.prefixKey;
            appendRows(form.objects, {fieldLabel(prefixKey + "Label", value.text),
                                      formWidget(prefixKey + "Edit", "QLineEdit"),
                                      formWidget(prefixKey + "Units", "QComboBox"),
                                      formWidget(prefixKey + "Slider", "QSlider")});
        }
        // The motor controls are named bodyMotorDia, so the bodyMountDia spellings must not exist.
        // The angle has a dial, which rules out compRadialAngleSlider.
        form.absent = QStringList{"exportTemplateButton", "compRadialAngleSlider", "bodyMotorDiaSlider",
                                  "bodyMotorDiaDial", "bodyMountDiaLabel", "bodyMountDiaEdit",
                                  "bodyMountDiaUnits", "compTextureZLabel_2", "compPartDescLabel_2"};
        // The colour controls are split in this chain: the specular and opacity fields come after
        // the help button, with the opacity slider before its edit field. Sorting them next to
        // compSpecularColorBtn would describe a different order.
        form.tabOrder = QStringList{
            "compNameEdit", "bodyODEdit", "bodyODUnits", "bodyODSlider", "bodyIDEdit", "bodyIDUnits",
            "bodyIDSlider", "bodyLenEdit", "bodyLenUnits", "bodyLenSlider", "compXbEdit", "compXbUnits",
            "compXbSlider", "compLocationModeCombo", "compMaterialCombo", "compFinishCodeCombo",
            "bodyIsMotorMount", "bodyMotorDiaEdit", "bodyMotorDiaUnits", "bodyLoadEngine", "bodyUnloadEngine",
            "compCalcMassEdit", "compCalcMassUnits",
            "compPartMfgEdit", "compPartNoEdit", "compPartDescEdit", "chooseFromDatabase", "saveToDatabase",
            "markAsCustom",
            "compRadialLocEdit", "compRadialLocUnits", "compRadialLocSlider", "compRadialAngleEdit",
            "compRadialAngleUnits", "compRadialAngleDial",
            "compUseKnownCGCheck", "compKnownMassEdit", "compKnownMassUnits", "compKnownCGEdit",
            "compKnownCGUnits",
            "compColorBtn", "compSimpleColorModel", "compUseSingleColor", "compDiffuseColorBtn",
            "compDiffuseEdit", "compAmbientColorBtn", "compAmbientEdit", "compSpecularColorBtn",
            "compTextureFileEdit", "compTextureBrowse", "compTexturePositionXEdit",
            "compTexturePositionYEdit", "compTexturePositionZEdit", "compTextureScaleXEdit",
            "compTextureScaleYEdit", "compTextureScaleZEdit", "compTextureFlipR", "compTextureFlipS",
            "compTextureRepeat", "compTextureInterpolate", "compTexturePreventSeam",
            "okButton", "cancelButton", "helpButton",
            "compSpecularEdit", "compOpacitySlider", "compOpacityEdit", "compSpecularPowerEdit",
            "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CInsideTubeEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        Ui_CInsideTubeEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void radialAngleDialWraps()
    {
        CInsideTubeEditor dialog;
        QDial *dial = dialog.compRadialAngleDial;
        QVERIFY(dial->wrapping());
        // Turning past the end continues from the other end.
        dial->setRange(0, 360);
        // The range has to be set before the value, because a value outside the current range is
        // folded back into it at once.
        dial->setSingleStep(10);
        dial->setValue(355);
        // One step from 355 gives 365, which lies outside 0 to 360. A wrapping dial takes the
        // remainder over the span of 360 and lands on 5; without wrapping it would stop at 360.
        dial->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(dial->value(), 5);
    }

    void unitsAndSlidersWaitForTheirBinders()
    {
        CInsideTubeEditor dialog;
        // The search goes through nested widgets too, so the name prefixes limit the check to the
        // form's own value controls. A failure reports the name of the box that already has
        // entries.
        for (QComboBox *combo : dialog.findChildren<QComboBox *>()) {
            if (combo->objectName().startsWith("body") || combo->objectName().startsWith("comp"))
                QVERIFY2(combo->count() == 0, qPrintable(combo->objectName()));
        }
        // An untouched slider serves as the yardstick, so the test states that the form leaves the
        // ranges alone without writing Qt's default numbers into it.
        const QSlider defaults;
        for (QSlider *slider : dialog.findChildren<QSlider *>()) {
            if (!slider->objectName().startsWith("body") && !slider->objectName().startsWith("comp"))
                continue;
            QCOMPARE(slider->minimum(), defaults.minimum());
            QCOMPARE(slider->maximum(), defaults.maximum());
        }
    }

    void frameSizes()
    {
        CInsideTubeEditor dialog;
        QCOMPARE(dialog.viewButtonBar->minimumHeight(), 50);
        QCOMPARE(dialog.mainViewStack->minimumHeight(), 100);
        // The buddy is what lets a shortcut in the label move the focus to the name field.
        QCOMPARE(dialog.compNameLabel->buddy(), dialog.compNameEdit);
        QCOMPARE(dialog.layout19->parentWidget(), dialog.theSplitter);
        QCOMPARE(dialog.layout83->parentWidget(), dialog.theSplitter);
    }
};

ORVEX_TEST(TestCInsideTubeEditor)
#include "tst_CInsideTubeEditor.moc"
