/*
 * Describes the transition dialog as data and checks a few details of its frame directly.
 * contract() starts from the rows shared by the editors, changes some of their help, adds the
 * transition's own widgets and derives the real tab walk from the ordered list. createForm() and
 * setupOn() supply the dialog by way of the editor class and of the generated form, and the one
 * test slot looks at geometry, parents, size policy and empty lists.
 */
#include "InternalPartRows.h"
#include "common/TestMain.h"
#include "editors/CTransitionEditor.h"

#include <QGroupBox>
#include <QTest>

// The transition form: shape, diameters, length, construction and the two shoulders under the
// prefix "trans", the shape and its parameter under "nose".
class TestCTransitionEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CTransitionEditor_gui";
        form.windowTitle = "Orvex - transition";
        form.size = QSize(700, 603);
        form.tabWidget = "compEditTabs";
        form.pages = editorPages({{"shoulder", "Shoulder"}});
        // Pages count from zero, so the form is expected to open on its sixth page.
        form.currentPage = 5;
        EditorFrameNames names = externalPartFrameNames();
        // Set before editorFrameRows() is called, since the rows are built from these names and a
        // later change would not reach them.
        names.noticeToolTip = "Mass overide is currently selected.";
        form.objects = editorFrameRows(names);
        std::vector<FormObject> &rows = form.objects;
        giveHelp(rows, "compNameEdit", "The name of this component.", "Component name");
        giveHelp(rows, "compMaterialCombo", "The material used.", "The component material specification.");
        giveHelp(rows, "compFinishCodeCombo", "The finish code.", "Component finish code.");
        // These rows are written out singly because their fields do not have the full set of edit,
        // units and slider: the shape parameter has no units, and the wall thickness and core
        // diameter have no slider.
        appendRows(rows, {
            fieldLabel("noseShapeCodeLabel", "Shape:"),
            formWidget("noseShapeCodeCombo", "QComboBox"),
            fieldLabel("noseShapeParameterLabel", "Shape control:"),
            formWidget("noseShapeParameterEdit", "QLineEdit"),
            formWidget("noseShapeParameterSlider", "QSlider"),
            fieldLabel("transConstructionTypeLabel", "Construction:"),
            formWidget("transConstructionTypeCombo", "QComboBox")
                .tip("Construction type.")
                .whatsThis("Construction: Solid ,  or Hollow"),
            fieldLabel("transWallThicknessLabel", "Wall thickness:"),
            formWidget("transWallThicknessEdit", "QLineEdit").tip("Uniform wall thickness.").whatsThis("Wall Thickness"),
            formWidget("transWallThicknessUnits", "QComboBox"),
            fieldLabel("transCoreDiaLabel", "Core diameter:"),
            formWidget("transCoreDiaEdit", "QLineEdit")
                .tip("The core diameter for solid transitions.")
                .whatsThis("Core Dia."),
            formWidget("transCoreDiaUnits", "QComboBox"),
            formText("transFrontGrp", "QGroupBox", "Front shoulder"),
            formText("transRearGrp", "QGroupBox", "Rear shoulder"),
            formText("transChooseFrontBodyTube", "QPushButton", "Choose a compatible body tube...")
                .tip("Choose front shoulder dimensions.")
                .whatsThis("Choose a compatible body tube"),
            formText("transChooseRearBodyTube", "QPushButton", "Choose a compatible body tube...")
                .tip("Choose rear shoulder dimensions.")
                .whatsThis("Choose a compatible body tube."),
            formText("transClearFrontShoulder", "QPushButton", "Clear front shoulder values"),
            formText("transClearRearShoulder", "QPushButton", "Clear rear shoulder values"),
        });
        // The last argument goes with a slider. The tab order below has transFrontDiaEdit,
        // transFrontDiaUnits and transFrontDiaSlider for a row given true, but stops at the units
        // for the shoulder rows given false.
        appendValueRows(rows, "transFrontDia", "Front Dia:", true);
        appendValueRows(rows, "transRearDia", "Rear Dia:", true);
        appendValueRows(rows, "transLen", "Length:", true);
        // Two sides with two values make four sets of rows; "Front" gives the prefixes
        // transFrontShoulderLen and transFrontShoulderDia.
        for (const char *side : {"Front", "Rear"}) {
            appendValueRows(rows, QString("trans%1ShoulderLen").arg(side), "Length:", false);
            appendValueRows(rows, QString("trans%1ShoulderDia").arg(side), "Diameter:", false);
        }
        // A transition has no location fields of its own in this form, so both the radial names
        // and the plain location names have to be missing, along with the units and sliders left
        // out above.
        form.absent = radialPositionNames()
                      + QStringList{"noseShapeParameterUnits", "transWallThicknessSlider", "transCoreDiaSlider",
                                    "compXbEdit", "compLocationModeCombo"};
        // The order in which the form chains its widgets. In both shoulders the button that
        // chooses a body tube stands between the length and the diameter, and the clear button
        // ends the group.
        form.tabOrder = QStringList{
            "compNameEdit", "noseShapeCodeCombo", "noseShapeParameterEdit", "noseShapeParameterSlider",
            "transFrontDiaEdit", "transFrontDiaUnits", "transFrontDiaSlider", "transRearDiaEdit",
            "transRearDiaUnits", "transRearDiaSlider", "transLenEdit", "transLenUnits", "transLenSlider",
            "compMaterialCombo", "transConstructionTypeCombo", "transWallThicknessEdit",
            "transWallThicknessUnits", "transCoreDiaEdit", "transCoreDiaUnits", "compFinishCodeCombo",
            "compCalcMassEdit", "compCalcMassUnits", "compPartMfgEdit", "compPartNoEdit", "compPartDescEdit",
            "chooseFromDatabase", "saveToDatabase", "markAsCustom", "transFrontShoulderLenEdit",
            "transFrontShoulderLenUnits", "transChooseFrontBodyTube", "transFrontShoulderDiaEdit",
            "transFrontShoulderDiaUnits", "transClearFrontShoulder", "transRearShoulderLenEdit",
            "transRearShoulderLenUnits", "transChooseRearBodyTube", "transRearShoulderDiaEdit",
            "transRearShoulderDiaUnits", "transClearRearShoulder", "compUseKnownCGCheck", "compKnownMassEdit",
            "compKnownMassUnits", "compKnownCGEdit", "compKnownCGUnits", "compColorBtn", "compSimpleColorModel",
            "compUseSingleColor", "compDiffuseColorBtn", "compDiffuseEdit", "compAmbientColorBtn",
            "compAmbientEdit", "compSpecularColorBtn", "compSpecularEdit", "compSpecularPowerEdit",
            "compOpacityEdit", "compOpacitySlider", "compTextureFileEdit", "compTextureBrowse",
            "compTexturePositionXEdit", "compTexturePositionYEdit", "compTexturePositionZEdit",
            "compTextureScaleXEdit", "compTextureScaleYEdit", "compTextureScaleZEdit", "compTextureFlipR",
            "compTextureFlipS", "compTextureRepeat", "compTextureInterpolate", "compTexturePreventSeam",
            "okButton", "cancelButton", "helpButton", "compEditTabs", "exportTemplateButton"};
        // The tab widget moves with the tab stops of the General page that follow it (the mass line
        // ends them), and the export button ordered after it lands behind the last of them.
        form.tabWalk = form.tabOrder;
        // The old entry goes first, because removeAll() after the insert would take out the new
        // one too. compCalcMassEdit has index 20 in the list, so the export button takes place 20,
        // right behind compFinishCodeCombo at 19, and the mass edit moves to 21. The mass edit
        // must stay in tabOrder, as indexOf() gives -1 for a name it cannot find.
        form.tabWalk.removeAll("exportTemplateButton");
        form.tabWalk.insert(int(form.tabWalk.indexOf("compCalcMassEdit")), "exportTemplateButton");
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CTransitionEditor(nullptr, name, true); }
    // Lays out the generated form without running the CTransitionEditor constructor, so what the
    // class adds can be told apart from what the form holds.
    void setupOn(QDialog *dialog) const override
    {
        Ui_CTransitionEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void frameOfTheTransition()
    {
        CTransitionEditor dialog;
        // The dialog is not shown in this slot, so the rectangle is the one it has straight after
        // construction, before a window system resizes anything.
        QCOMPARE(dialog.WStackPage->geometry(), QRect(0, 0, 680, 100));
        QCOMPARE(dialog.layout17->parentWidget(), dialog.theSplitter);
        QCOMPARE(dialog.layout242->parentWidget(), dialog.theSplitter);
        // Minimum lets the units box grow beyond its size hint but not shrink below it.
        QCOMPARE(dialog.transLenUnits->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        // Both lists start empty: an entry put into the form itself would make the count 1 or
        // more.
        QCOMPARE(dialog.noseShapeCodeCombo->count(), 0);
        QCOMPARE(dialog.transConstructionTypeCombo->count(), 0);
        // One field from each shoulder stands for its group: the length for the front, the
        // diameter for the rear. A widget placed over the box but parented elsewhere would not
        // hide or move with it.
        QCOMPARE(dialog.transFrontShoulderLenEdit->parentWidget(), dialog.transFrontGrp);
        QCOMPARE(dialog.transRearShoulderDiaEdit->parentWidget(), dialog.transRearGrp);
    }
};

ORVEX_TEST(TestCTransitionEditor)
#include "tst_CTransitionEditor.moc"
