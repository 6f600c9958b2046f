/*
 * Checks the fin set editor against a description of its pages, objects, texts and tab order, then
 * tests what such a list does not express. contract() starts from the frame rows of an external
 * part, adjusts them and adds the fin's own controls; createForm() and setupOn() supply the editor
 * and the bare generated form. The slots look at single properties such as focus policy, dial
 * wrapping and the real focus chain, each on a dialog of its own.
 */
#include "InternalPartRows.h"
#include "common/TestMain.h"
#include "editors/CFinSetEditor.h"

#include <QDial>
#include <QSlider>
#include <QTest>

// The trapezoidal and elliptical fin set form: planform, thickness, radial position, cant and the
// through-the-wall tab under the prefix "fin", with the mass of one fin under the set's mass.
class TestCFinSetEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CFinSetEditor_gui";
        form.windowTitle = "Orvex - Fin Set";
        form.size = QSize(746, 726);
        form.tabWidget = "compEditTabs";
        form.pages = editorPages({{"radialPosition", "Radial position"}, {"TTWfinmount", "TTW Fin mount"}});
        form.currentPage = 0;
        // The names have to be adjusted before editorFrameRows() reads them below; a change made
        // afterwards would not reach the rows. The new caption tells the mass of the whole set
        // from "Calculated fin mass:", which belongs to a single fin.
        EditorFrameNames names = externalPartFrameNames();
        names.calcMassText = "Calculated fin set mass:";
        form.objects = editorFrameRows(names);
        std::vector<FormObject> &rows = form.objects;
        appendLocationRows(rows);
        giveGeneralPageHelp(rows);
        giveHelp(rows, "compFinishCodeCombo", "The finish code.", "Component finish code.");
        // Two controls here break the usual naming. The caption of the maximum thickness is called
        // finLocMaxThick, without "Label", and the constant thickness box has an empty text
        // because UseConstThicknessLabel carries its caption. The button text of calculateFinTab
        // has two spaces before "for me", and they are part of the expected text.
        appendRows(rows, {
            fieldLabel("finFinCountLabel", "Fin count and shape:"),
            formWidget("finFinCountCombo", "QComboBox").tip("The number of fins contained in this fin set."),
            formWidget("finShapeCombo", "QComboBox").tip("The fin shape: Trapezoidal or Elliptical"),
            fieldLabel("finTipShapeCodeLabel", "Cross section:"),
            formWidget("finTipShapeCodeCombo", "QComboBox"),
            fieldLabel("finLocMaxThick", "Location of Max Thickness (%):"),
            formWidget("finLocMaxThickEdit", "QLineEdit"),
            formWidget("finLocMaxThickSlider", "QSlider"),
            fieldLabel("UseConstThicknessLabel", "Use Constant Thickness:"),
            formText("UseConstThickness", "QCheckBox", ""),
            formText("calculateFinTab", "QPushButton", "Calculate the fin tab depth  for me")
                .tip("Calculate the tab depth based on the current design.")
                .whatsThis("Calculate the fin tab depth"),
            fieldLabel("compCalcMassFinLabel", "Calculated fin mass:"),
            formWidget("compCalcMassFinEdit", "QLineEdit"),
            fieldLabel("compRadialAngleLabel", "Radial angle:"),
            formWidget("compRadialAngleEdit", "QLineEdit"),
            formWidget("compRadialAngleUnits", "QComboBox"),
            formWidget("compRadialAngleDial", "QDial"),
            fieldLabel("finCantAngleLabel", "Fin cant angle:"),
            formWidget("finCantAngleEdit", "QLineEdit")
                .tip("Fin cant angle from the centerline.")
                .whatsThis("Fin cant angle"),
            formWidget("finCantAngleUnits", "QComboBox"),
            formWidget("finCantAngleDial", "QDial"),
            fieldLabel("finCantPivotPointLabel", "Fin cant pivot point:"),
            formWidget("finCantPivotPointEdit", "QLineEdit")
                .tip("The pivot point along the root edge.")
                .whatsThis("Fin cant pivot point"),
            formWidget("finCantPivotPointUnits", "QComboBox"),
            formWidget("finCantPivotPointSlider", "QSlider"),
        });
        // These are the values that come with a slider. Each prefix stands for a family of
        // objects: "finRootChord" covers finRootChordEdit, finRootChordUnits and
        // finRootChordSlider, the names the tab order below uses. A further value of this kind
        // needs an entry here and its three names in the tab order.
        const struct
        {
            const char *prefixKey;
            const char *text;
        } planform[] = {{"finRootChord", "Root chord Len:"}, {"finTipChord", "Tip chord Len:"},
                        {"finSweepDistance", "Sweep Len:"},   {"finSweepAngle", "Sweep angle:"},
                        {"finSemiSpan", "Semi span:"},        {"finTabOffset", "Tab offset:"},
                        {"finTabLength", "Tab length:"},      {"finTabDepth", "Tab depth:"}};
        for (const auto &value : planform)
            appendValueRows(rows, value.prefixKey, value.text, true);
        // The last argument is false because thickness has no slider; finThicknessSlider and
        // finThicknessDial are accordingly among the absent names below.
        appendValueRows(rows, "finThickness", "Thickness:", false);
        // These names guard against near misses. The location of the maximum thickness is a
        // percentage, so it has no units box; the radial angle uses a dial, not a slider; and the
        // page is called radialPosition with a capital P, so the lower-case spelling must not turn
        // up.
        form.absent = QStringList{"finThicknessSlider", "finThicknessDial", "finLocMaxThickUnits",
                                  "finLocMaxThickLabel", "compRadialLocEdit", "compRadialAngleSlider",
                                  "radialposition", "colorHdrColor_2", "compSpecularPowerLabel_2"};
        // The order follows the work on the form: planform, location, material and thickness
        // first, then the radial, tab, mass, colour and texture controls, and at the end the
        // buttons and the tab widget. The single fin's mass, the maximum thickness controls and
        // the constant thickness box are expected as objects but left out here.
        form.tabOrder = QStringList{
            "compNameEdit", "finFinCountCombo", "finShapeCombo", "finRootChordEdit", "finRootChordUnits",
            "finRootChordSlider", "finTipChordEdit", "finTipChordUnits", "finTipChordSlider",
            "finSweepDistanceEdit", "finSweepDistanceUnits", "finSweepDistanceSlider", "finSweepAngleEdit",
            "finSweepAngleUnits", "finSweepAngleSlider", "finSemiSpanEdit", "finSemiSpanUnits",
            "finSemiSpanSlider", "compXbEdit", "compXbUnits", "compXbSlider", "compLocationModeCombo",
            "compMaterialCombo", "finThicknessEdit", "finThicknessUnits", "finTipShapeCodeCombo",
            "compFinishCodeCombo", "compCalcMassEdit", "compCalcMassUnits", "compPartMfgEdit", "compPartNoEdit",
            "compPartDescEdit", "chooseFromDatabase", "saveToDatabase", "markAsCustom", "compRadialAngleEdit",
            "compRadialAngleUnits", "compRadialAngleDial", "finCantAngleEdit", "finCantAngleUnits",
            "finCantAngleDial", "finCantPivotPointEdit", "finCantPivotPointUnits", "finCantPivotPointSlider",
            "finTabOffsetEdit", "finTabOffsetUnits", "finTabOffsetSlider", "finTabLengthEdit",
            "finTabLengthUnits", "finTabLengthSlider", "finTabDepthEdit", "finTabDepthUnits",
            "finTabDepthSlider", "calculateFinTab", "compUseKnownCGCheck", "compKnownMassEdit",
            "compKnownMassUnits", "compKnownCGEdit", "compKnownCGUnits", "compColorBtn", "compSimpleColorModel",
            "compUseSingleColor", "compDiffuseColorBtn", "compDiffuseEdit", "compAmbientColorBtn",
            "compAmbientEdit", "compSpecularColorBtn", "compSpecularEdit", "compSpecularPowerEdit",
            "compOpacityEdit", "compOpacitySlider", "compTextureFileEdit", "compTextureBrowse",
            "compTexturePositionXEdit", "compTexturePositionYEdit", "compTexturePositionZEdit",
            "compTextureScaleXEdit", "compTextureScaleYEdit", "compTextureScaleZEdit", "compTextureFlipR",
            "compTextureFlipS", "compTextureRepeat", "compTextureInterpolate", "compTexturePreventSeam",
            "okButton", "cancelButton", "helpButton", "exportTemplateButton", "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CFinSetEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        // Only the pointers live in this local struct; the widgets belong to the dialog and stay
        // after the function returns.
        Ui_CFinSetEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void constantThicknessIsCaptionedByItsLabel()
    {
        CFinSetEditor dialog;
        QCOMPARE(dialog.UseConstThickness->text(), QString());
        QVERIFY(dialog.UseConstThickness->isEnabled());
        // Qt mirrors left and right alignment by this direction, so it affects how the caption
        // sits beside its box.
        QCOMPARE(dialog.UseConstThicknessLabel->layoutDirection(), Qt::RightToLeft);
    }

    // Neither the maximum thickness nor the constant thickness is a tab stop of the form's order.
    void thicknessControlsOutsideTheChain()
    {
        CFinSetEditor dialog;
        // The focus chain is a ring through the widgets of the window, including those that Tab
        // skips. The two end points are neighbours in the contract's tab order, yet other widgets
        // could sit between them, so the walk inspects each one on the way. It starts after
        // finThicknessUnits and stops at finTipShapeCodeCombo; the rest of the ring is not
        // examined.
        for (QWidget *next = dialog.finThicknessUnits->nextInFocusChain(); next != dialog.finTipShapeCodeCombo;
             next = next->nextInFocusChain()) {
            QVERIFY(next != dialog.finLocMaxThickEdit);
            QVERIFY(next != dialog.UseConstThickness);
        }
    }

    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // per row, here three times. The column name and type must agree with the QFETCH there.
    void tabSlidersTakeTheWheel_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"finTabOffsetSlider", "finTabLengthSlider", "finTabDepthSlider"})
            QTest::newRow(name) << QString(name);
    }
    void tabSlidersTakeTheWheel()
    {
        QFETCH(QString, name);
        CFinSetEditor dialog;
        // The comparison is exact. WheelFocus is StrongFocus plus the wheel, so a slider that
        // takes focus only by Tab and click would fail.
        QCOMPARE(dialog.findChild<QSlider *>(name)->focusPolicy(), Qt::WheelFocus);
    }

    // Apart from the dials, this pins the fixed size of the single fin's mass field and that the
    // constructor leaves the count and shape boxes empty. Entries added in the form or the
    // constructor would break the last two checks.
    void dialsWrap()
    {
        CFinSetEditor dialog;
        QVERIFY(dialog.compRadialAngleDial->wrapping());
        QVERIFY(dialog.finCantAngleDial->wrapping());
        QCOMPARE(dialog.compCalcMassFinEdit->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(dialog.compCalcMassFinEdit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(dialog.finFinCountCombo->count(), 0);
        QCOMPARE(dialog.finShapeCombo->count(), 0);
    }
};

ORVEX_TEST(TestCFinSetEditor)
#include "tst_CFinSetEditor.moc"
