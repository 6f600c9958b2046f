/*
 * Tests the streamer dialog against its written description, including a tab order in which three
 * widgets are placed after the tab widget. For that reason contract() fills both tabOrder, the
 * order as it is set, and tabWalk, the order in which focus is expected to travel. The base class
 * uses this data with the dialogs from createForm() and setupOn(). Two slots add the read-only
 * descent rate and the state of a dialog that has not been bound to a part.
 */
#include "InternalPartRows.h"
#include "common/TestMain.h"
#include "editors/CStreamerEditor.h"

#include <QTest>

// The streamer form: count, length, width, thickness, folding, location, the read-only descent rate
// and the drag coefficient under the prefix "str"; no finish row, no template button.
class TestCStreamerEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CStreamerEditor_gui";
        form.windowTitle = "Orvex - streamer";
        form.size = QSize(690, 671);
        form.tabWidget = "compEditTabs";
        form.pages = editorPages({});
        form.currentPage = 4;
        EditorFrameNames names = internalPartFrameNames();
        // These switches go together with finishNames() and exportTemplateButton in the absent
        // list; they have to be changed as a pair and before the rows are built.
        names.finish = false;
        names.exportTemplate = false;
        form.objects = editorFrameRows(names);
        std::vector<FormObject> &rows = form.objects;
        appendLocationRows(rows);
        giveGeneralPageHelp(rows);
        appendRows(rows, {
            fieldLabel("strStreamerCountLabel", "Streamer count:"),
            formWidget("strStreamerCountEdit", "QLineEdit"),
            formText("strIsFoldedCheck", "QCheckBox", "The streamer is folded."),
            formText("strAutoCalcCd", "QCheckBox", "Automatically calculate the Cd."),
            fieldLabel("strCdLabel", "Cd:"),
            formWidget("strCdEdit", "QLineEdit"),
            formText("strRecommendBtn", "QPushButton", "Recommend a streamer"),
        });
        appendValueRows(rows, "strLen", "Length:", true);
        appendValueRows(rows, "strWidth", "Width:", true);
        // Thickness and descent rate pass false and have no slider; strThicknessSlider and
        // strDescentRateSlider are listed as absent. Length and width pass true, and their sliders
        // stand in the tab order.
        appendValueRows(rows, "strThickness", "Thickness:", false);
        appendValueRows(rows, "strDescentRate", "Descent rate:", false);
        // Follows the appendValueRows() call for strDescentRate, which brings in the row this help
        // is meant for.
        giveHelp(rows, "strDescentRateEdit", "The calculated descent rate based on the current configuration.",
                 nullptr);
        form.absent = finishNames() + radialPositionNames()
                      + QStringList{"exportTemplateButton", "strThicknessSlider", "strThicknessDial",
                                    "strDescentRateSlider", "strDescentRateDial", "strCalcDescentMassEdit"};
        // The descent rate edit is in the chain although it is read-only, but its units combo is
        // not. The last three names stand after compEditTabs, which is what makes the separate
        // walk below necessary.
        form.tabOrder = QStringList{
            "compNameEdit", "strStreamerCountEdit", "strLenEdit", "strLenUnits", "strLenSlider", "strWidthEdit",
            "strWidthUnits", "strWidthSlider", "strThicknessEdit", "strThicknessUnits", "strIsFoldedCheck",
            "compXbEdit", "compXbUnits", "compXbSlider", "compLocationModeCombo", "strDescentRateEdit",
            "compMaterialCombo", "strAutoCalcCd", "strCdEdit", "strRecommendBtn", "compPartMfgEdit",
            "compPartNoEdit", "compPartDescEdit", "chooseFromDatabase", "saveToDatabase", "markAsCustom",
            "compUseKnownCGCheck", "compKnownMassEdit", "compKnownMassUnits", "compKnownCGEdit",
            "compKnownCGUnits", "compColorBtn", "compSimpleColorModel", "compUseSingleColor",
            "compDiffuseColorBtn", "compDiffuseEdit", "compAmbientColorBtn", "compAmbientEdit",
            "compSpecularColorBtn", "compSpecularEdit", "compSpecularPowerEdit", "compOpacityEdit",
            "compOpacitySlider", "compTextureFileEdit", "compTextureBrowse", "compTexturePositionXEdit",
            "compTexturePositionYEdit", "compTexturePositionZEdit", "compTextureScaleXEdit",
            "compTextureScaleYEdit", "compTextureScaleZEdit", "compTextureFlipR", "compTextureFlipS",
            "compTextureRepeat", "compTextureInterpolate", "compTexturePreventSeam", "okButton",
            "cancelButton", "helpButton", "compEditTabs", "compCalcMassUnits", "whatsThisButton",
            "compCalcMassEdit"};
        // The three widgets ordered after the tab widget land behind the last widget of its pages.
        form.tabWalk = form.tabOrder;
        // The walk starts as a copy of the order, so the three names have to be taken out before
        // they are put in elsewhere; otherwise they would be listed twice.
        form.tabWalk.removeAll("compCalcMassUnits");
        form.tabWalk.removeAll("whatsThisButton");
        form.tabWalk.removeAll("compCalcMassEdit");
        // Looked up after the removals, so the index fits the shortened list. okButton follows the
        // last texture field, which makes its index the end of the page widgets.
        const int ok = int(form.tabWalk.indexOf("okButton"));
        // Inserting at one fixed index pushes the earlier entries back, so the three calls run in
        // reverse. The result reads compTexturePreventSeam, compCalcMassUnits, whatsThisButton,
        // compCalcMassEdit, okButton.
        form.tabWalk.insert(ok, "compCalcMassEdit");
        form.tabWalk.insert(ok, "whatsThisButton");
        form.tabWalk.insert(ok, "compCalcMassUnits");
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CStreamerEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        Ui_CStreamerEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    // Typing changes nothing; a value its binder sets is shown.
    void descentRateIsReadOnly()
    {
        CStreamerEditor dialog;
        dialog.compEditTabs->setCurrentIndex(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The page is in front and the window exposed by now, so the edit can take focus and the
        // keys reach it as a user's would. Without that, an empty field would prove little.
        dialog.strDescentRateEdit->setFocus();
        QTest::keyClicks(dialog.strDescentRateEdit, "12");
        QCOMPARE(dialog.strDescentRateEdit->text(), QString());
        // setText() is not held back by the read-only flag, which is how a calculated value gets
        // into the field.
        dialog.strDescentRateEdit->setText("4.25");
        QCOMPARE(dialog.strDescentRateEdit->text(), QString("4.25"));
        // The drag coefficient edit is the contrast: it accepts typing.
        QVERIFY(!dialog.strCdEdit->isReadOnly());
    }

    void defaultsUntilBound()
    {
        CStreamerEditor dialog;
        QVERIFY(!dialog.strIsFoldedCheck->isChecked());
        QVERIFY(!dialog.strAutoCalcCd->isChecked());
        QCOMPARE(dialog.compMaterialCombo->count(), 0);
        QCOMPARE(dialog.strLenUnits->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        // The button carries an icon in place of a caption, so an empty text is expected and the
        // icon must not be null.
        QCOMPARE(dialog.whatsThisButton->text(), QString());
        QVERIFY(!dialog.whatsThisButton->icon().isNull());
        // Both must be direct children of the splitter, since parentWidget() does not look further
        // up.
        QCOMPARE(dialog.layout24->parentWidget(), dialog.theSplitter);
        QCOMPARE(dialog.layout215->parentWidget(), dialog.theSplitter);
    }
};

ORVEX_TEST(TestCStreamerEditor)
#include "tst_CStreamerEditor.moc"
