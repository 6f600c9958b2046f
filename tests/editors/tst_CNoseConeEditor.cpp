/*
 * Checks the nose cone dialog against a written list of the widgets, texts, pages and tab order it
 * must have, and then tests a few properties that list does not hold. The base class supplies the
 * comparison: contract() gives it the expected data, createForm() the editor itself, and setupOn()
 * lays the bare generated form on a dialog passed in. The other tests are private slots that Qt
 * Test finds and runs by itself. Those build their own dialogs and share no state, so they can run
 * alone or in a different order.
 */
#include "EditorFrameRows.h"
#include "common/TestMain.h"
#include "editors/CNoseConeEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <memory>

// The nose cone form: the frame with a "Shoulder" page and the nose's own rows under the prefix
// "nose"; no location and no radial position.
class TestCNoseConeEditor : public FormContractTest
{
    Q_OBJECT
protected:
    // The expected values are literals, not read from the form, so a change to the form has to be
    // repeated here by hand. Object names must match exactly, because other rows, the tab order
    // and the findChild() lookups below refer to widgets by these strings.
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CNoseConeEditor_gui";
        form.windowTitle = "Orvex - nose cone";
        form.size = QSize(737, 587);
        form.tabWidget = "compEditTabs";
        form.pages = editorPages({{"shoulder", "Shoulder"}});
        // One higher than the 4 expected by the forms that call editorPages({}); the extra
        // Shoulder page goes with the higher number.
        form.currentPage = 5;
        form.objects = editorFrameRows(noseConeFrameNames());
        // Comes after the assignment above, which replaces the whole list and would throw away
        // rows appended earlier. The nose rows use three shapes: edit, units and slider for the
        // length; edit and slider for the shape control; edit and units for the wall thickness.
        appendRows(form.objects, {
            fieldLabel("noseShapeCodeLabel", "Shape:"),
            formWidget("noseShapeCodeCombo", "QComboBox"),
            fieldLabel("noseShapeParameterLabel", "Shape control:"),
            formWidget("noseShapeParameterEdit", "QLineEdit"),
            formWidget("noseShapeParameterSlider", "QSlider"),
            fieldLabel("noseLenLabel", "Length:"),
            formWidget("noseLenEdit", "QLineEdit"),
            formWidget("noseLenUnits", "QComboBox"),
            formWidget("noseLenSlider", "QSlider").tip("Nose cone length."),
            fieldLabel("noseBaseDiaLabel", "Diameter:"),
            formWidget("noseBaseDiaEdit", "QLineEdit"),
            formWidget("noseBaseDiaUnits", "QComboBox"),
            formWidget("noseBaseDiaSlider", "QSlider"),
            fieldLabel("noseBaseExtensionLenLabel", "Base length:"),
            formWidget("noseBaseExtensionLenEdit", "QLineEdit"),
            formWidget("noseBaseExtensionLenUnits", "QComboBox"),
            formWidget("noseBaseExtensionLenSlider", "QSlider"),
            fieldLabel("noseConstructionTypeLabel", "Construction:"),
            formWidget("noseConstructionTypeCombo", "QComboBox"),
            fieldLabel("noseWallThicknessLabel", "Wall thickness:"),
            formWidget("noseWallThicknessEdit", "QLineEdit"),
            formWidget("noseWallThicknessUnits", "QComboBox"),
            fieldLabel("noseCoreLenLabel", "Core length:"),
            formWidget("noseCoreLenEdit", "QLineEdit"),
            formWidget("noseCoreLenUnits", "QComboBox"),
            fieldLabel("noseCoreDiaLabel", "Core diameter:"),
            formWidget("noseCoreDiaEdit", "QLineEdit"),
            formWidget("noseCoreDiaUnits", "QComboBox"),
            fieldLabel("noseShoulderLenLabel", "Length:"),
            formWidget("noseShoulderLenEdit", "QLineEdit"),
            formWidget("noseShoulderLenUnits", "QComboBox"),
            fieldLabel("noseShoulderODLabel", "Diameter:"),
            formWidget("noseShoulderODEdit", "QLineEdit"),
            formWidget("noseShoulderODUnits", "QComboBox"),
            formText("noseChooseBodyTube", "QPushButton", "Choose a compatible body tube..."),
            formText("noseClearShoulder", "QPushButton", "Clear shoulder values"),
        });
        // Records which companions a field lacks, as well as the location and radial rows. The
        // shape control has an edit and a slider above, so its units combo is listed here; the
        // wall thickness has an edit and units, so its slider is listed.
        form.absent = QStringList{
            "compXbLabel", "compXbEdit", "compXbUnits", "compXbSlider", "compLocationModeCombo",
            "compRadialAngleLabel", "compRadialAngleEdit", "compRadialAngleUnits", "compRadialAngleDial",
            "noseShapeParameterUnits", "noseWallThicknessSlider", "noseCoreLenSlider", "noseCoreDiaSlider",
            "noseShoulderLenSlider", "noseShoulderODSlider", "compPartDescLabel", "colorHdrColor_3"};
        // Order matters here, unlike in a plain set of names. The shoulder fields stand between
        // the database buttons and the known mass and CG fields, the dialog buttons follow the
        // texture fields, and the tab widget itself closes the list.
        form.tabOrder = QStringList{
            "compNameEdit", "noseShapeCodeCombo", "noseShapeParameterEdit", "noseShapeParameterSlider",
            "noseLenEdit", "noseLenUnits", "noseLenSlider", "noseBaseDiaEdit", "noseBaseDiaUnits",
            "noseBaseDiaSlider", "noseBaseExtensionLenEdit", "noseBaseExtensionLenUnits",
            "noseBaseExtensionLenSlider", "compMaterialCombo", "noseConstructionTypeCombo",
            "noseWallThicknessEdit", "noseWallThicknessUnits", "noseCoreLenEdit", "noseCoreLenUnits",
            "noseCoreDiaEdit", "noseCoreDiaUnits", "compFinishCodeCombo",
            "compCalcMassEdit", "compCalcMassUnits",
            "compPartMfgEdit", "compPartNoEdit", "compPartDescEdit", "chooseFromDatabase", "saveToDatabase",
            "markAsCustom",
            "noseShoulderLenEdit", "noseShoulderLenUnits", "noseShoulderODEdit", "noseShoulderODUnits",
            "noseChooseBodyTube", "noseClearShoulder",
            "compUseKnownCGCheck", "compKnownMassEdit", "compKnownMassUnits", "compKnownCGEdit",
            "compKnownCGUnits",
            "compColorBtn", "compSimpleColorModel", "compUseSingleColor", "compDiffuseColorBtn",
            "compDiffuseEdit", "compAmbientColorBtn", "compAmbientEdit", "compSpecularColorBtn",
            "compSpecularEdit", "compSpecularPowerEdit", "compOpacityEdit", "compOpacitySlider",
            "compTextureFileEdit", "compTextureBrowse", "compTexturePositionXEdit",
            "compTexturePositionYEdit", "compTexturePositionZEdit", "compTextureScaleXEdit",
            "compTextureScaleYEdit", "compTextureScaleZEdit", "compTextureFlipR", "compTextureFlipS",
            "compTextureRepeat", "compTextureInterpolate", "compTexturePreventSeam",
            "okButton", "cancelButton", "helpButton", "exportTemplateButton", "compEditTabs"};
        return form;
    }
    // The null parent means no parent widget will delete the dialog, so the caller has to own it.
    // The last argument asks for a modal dialog, as aModalDialogByItsFlag() shows.
    QDialog *createForm(const char *name) const override { return new CNoseConeEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        // A local is enough: setupUi() creates the widgets as children of the dialog, and this
        // object holds just pointers to them.
        Ui_CNoseConeEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void aModalDialogByItsFlag()
    {
        // The temporaries live until the end of the statement, and modality can be read without
        // showing them.
        QVERIFY(CNoseConeEditor(nullptr, nullptr, true).isModal());
        QVERIFY(!CNoseConeEditor(nullptr, nullptr, false).isModal());
    }

    void combosAreEmptyUntilBound()
    {
        CNoseConeEditor dialog;
        // The search is recursive, so combos on pages that are not in front are found too. Combos
        // whose names start with neither prefix are passed over, and the name goes into the
        // failure message because the loop alone would not tell which combo had entries.
        for (QComboBox *combo : dialog.findChildren<QComboBox *>()) {
            if (combo->objectName().startsWith("nose") || combo->objectName().startsWith("comp"))
                QVERIFY2(combo->count() == 0, qPrintable(combo->objectName()));
        }
    }

    void slidersAreHorizontalAndTakeFocus_data()
    {
        QTest::addColumn<QString>("name");
        // The slider's name serves both as the row's tag and as its value, so a failure report
        // names the slider at once.
        for (const char *name : {"noseShapeParameterSlider", "noseLenSlider", "noseBaseDiaSlider",
                                 "noseBaseExtensionLenSlider"})
            QTest::newRow(name) << QString(name);
    }
    void slidersAreHorizontalAndTakeFocus()
    {
        QFETCH(QString, name);
        CNoseConeEditor dialog;
        auto *slider = dialog.findChild<QSlider *>(name);
        // A QSlider made without an orientation is vertical, so this holds just when the form sets
        // it. StrongFocus lets the slider take focus by Tab as well as by a click, which its place
        // in the tab order relies on.
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->focusPolicy(), Qt::StrongFocus);
    }

    void frameSizes()
    {
        CNoseConeEditor dialog;
        QCOMPARE(dialog.viewButtonBar->minimumHeight(), 50);
        QCOMPARE(dialog.mainViewStack->minimumHeight(), 100);
        // The dialog is not shown, so this is the geometry the form itself gives the page; showing
        // it first would let the layouts resize the page and change the numbers.
        QCOMPARE(dialog.WStackPage->geometry(), QRect(0, 0, 717, 100));
        QVERIFY(!dialog.WStackPage->layout());
        QCOMPARE(dialog.theSplitter->orientation(), Qt::Vertical);
        QCOMPARE(dialog.theSplitter->count(), 2);
        QCOMPARE(dialog.mainViewStack->count(), 1);
        // The buddy is the widget that receives focus when the label's mnemonic is used.
        QCOMPARE(dialog.compNameLabel->buddy(), dialog.compNameEdit);
    }
};

// The class is declared in a source file, so its moc output has to be included here, after the
// class, for the slots and the meta-object to be compiled in.
ORVEX_TEST(TestCNoseConeEditor)
#include "tst_CNoseConeEditor.moc"
