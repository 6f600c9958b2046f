/*
 * Tests the ring tail dialog, whose form differs from the common external part in its help texts,
 * its second material and its tab order. contract() starts from the shared rows and then corrects
 * them step by step, so the sequence of its calls matters. The base class compares that
 * description with dialogs from createForm() and setupOn(), and one slot checks size policies, the
 * angle dial and the parents of two layouts.
 */
#include "ExternalPartRows.h"
#include "common/TestMain.h"
#include "editors/CRingTailEditor.h"

#include <QTest>

// The ring tail form: the ring's sizes, its tube and the pylons under the prefix "ringtail".
class TestCRingTailEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CRingTailEditor_gui";
        form.windowTitle = "Orvex - ring tail";
        form.size = QSize(690, 613);
        form.tabWidget = "compEditTabs";
        form.pages = radialPositionPages();
        form.currentPage = 5;
        EditorFrameNames names = externalPartFrameNames();
        // Set before editorFrameRows(names) is called, since the rows are built from the options
        // as they are at that moment.
        names.noticeToolTip = "Mass overide is currently selected.";
        names.exportTemplate = false;
        form.objects = editorFrameRows(names);
        std::vector<FormObject> &rows = form.objects;
        appendLocationRows(rows);
        appendRadialPageRows(rows);
        giveHelp(rows, "compNameEdit", "The name of this component.", "Component name");
        giveHelp(rows, "compXbEdit", "Specifies the location of the component.", "Component Location");
        giveHelp(rows, "compLocationModeCombo", "", "Component Location reference");
        giveHelp(rows, "compFinishCodeCombo", "The finish code.", "Component finish code.");
        // The pylon material has no help of its own; the tube material has the material's.
        giveHelp(rows, "compMaterialCombo", "", nullptr);
        // The shared rows bring one material label with the common text. This form has two
        // materials, so the text is changed to tell the pylons from the tube. The loop variable
        // must be a reference; with a copy the new text would be lost.
        for (FormObject &row : rows) {
            if (row.name == "compMaterialLabel")
                row.text = "Pylon material:";
        }
        // The thickness label's object name is ringtailTicknessLabel, while its edit and units are
        // spelled ringtailThickness. The absent list below holds ringtailThicknessLabel, so
        // renaming the label in the form needs a change in both places.
        appendRows(rows, {
            formText("ringtailChooseATube", "QToolButton", "Choose a tube..."),
            fieldLabel("ringtailTubeMaterialLabel", "Tube material:"),
            formWidget("ringtailTubeMaterialCombo", "QComboBox")
                .tip("The material used.")
                .whatsThis("The component material specification."),
            fieldLabel("ringtailFinCountLabel", "Pylon count:"),
            formWidget("ringtailFinCountEdit", "QLineEdit"),
            fieldLabel("ringtailTicknessLabel", "Pylon thickness:"),
            formWidget("ringtailThicknessEdit", "QLineEdit"),
            formWidget("ringtailThicknessUnits", "QComboBox"),
        });
        // The three sizes have sliders, as the tab order shows. The pylon thickness has none and
        // is written out above as separate rows.
        appendValueRows(rows, "ringtailOD", "OD:", true);
        appendValueRows(rows, "ringtailID", "ID:", true);
        appendValueRows(rows, "ringtailLen", "Length:", true);
        form.absent = QStringList{"ringtailThicknessLabel", "ringtailThicknessSlider", "exportTemplateButton",
                                  "compRadialLocEdit", "radialPosition"};
        form.tabOrder = QStringList{
            "compNameEdit", "ringtailODEdit", "ringtailODUnits", "ringtailODSlider", "ringtailIDEdit",
            "ringtailIDUnits", "ringtailIDSlider", "ringtailChooseATube", "ringtailLenEdit", "ringtailLenUnits",
            "ringtailLenSlider", "compXbEdit", "compXbUnits", "compXbSlider", "compLocationModeCombo",
            "ringtailTubeMaterialCombo", "ringtailFinCountEdit", "compMaterialCombo", "ringtailThicknessEdit",
            "ringtailThicknessUnits", "compFinishCodeCombo", "compCalcMassEdit", "compCalcMassUnits"};
        // Adds the chain for the shared pages after the fields of the general page, which is why
        // compCalcMassUnits has to be the last name before it.
        form.tabOrder << sharedPagesChain();
        // In this form the opacity edit is reached after the help button, not among the colour
        // fields. It has to be removed before the next line adds it at its new place; the other
        // way round, removeAll() would delete both entries.
        form.tabOrder.removeAll("compOpacityEdit");
        form.tabOrder << QStringList{"okButton", "cancelButton", "helpButton", "compOpacityEdit", "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CRingTailEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        // The form object may go out of scope here, because the widgets belong to the dialog and
        // not to it.
        Ui_CRingTailEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void fieldsOfTheRing()
    {
        CRingTailEditor dialog;
        for (QWidget *widget : QList<QWidget *>{dialog.ringtailODEdit, dialog.ringtailIDEdit,
                                                dialog.ringtailLenEdit, dialog.compXbEdit}) {
            QCOMPARE(widget->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
            QCOMPARE(widget->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        }
        QCOMPARE(dialog.ringtailLenUnits->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(dialog.ringtailChooseATube->focusPolicy(), Qt::StrongFocus);
        // A wrapping dial runs on from its highest value to its lowest, as an angle does at a full
        // turn.
        QVERIFY(dialog.compRadialAngleDial->wrapping());
        // parentWidget() gives the direct parent, so both layouts must hang from the splitter
        // itself and not from a widget in between.
        QCOMPARE(dialog.layout118->parentWidget(), dialog.theSplitter);
        QCOMPARE(dialog.layout195->parentWidget(), dialog.theSplitter);
        // Without word wrap the notice stays on one line, and its text counts towards the width
        // the label asks for.
        QVERIFY(!dialog.massOverrideNotice->wordWrap());
    }
};

ORVEX_TEST(TestCRingTailEditor)
#include "tst_CRingTailEditor.moc"
