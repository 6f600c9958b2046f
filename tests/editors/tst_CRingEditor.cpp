/*
 * Tests the ring dialog against its written description and then checks how the drilled-hole row
 * behaves on screen. The base class gets the expected data from contract() and its dialogs from
 * createForm() and setupOn(). The slots that show the dialog bring page 0 to the front and wait
 * for exposure before they type or measure. The hole row can be hidden by painting it transparent;
 * this is tested by comparing widget geometries and by counting the colours that the label really
 * draws.
 */
#include "InternalPartRows.h"
#include "common/TestMain.h"
#include "editors/CRingEditor.h"

#include <QSet>
#include <QTest>

namespace {

// Renders the widget into an image and counts the distinct pixel values. A result of 1 means one
// flat fill with nothing visible drawn on it, and an empty picture gives 0. Smoothed text edges
// add many shades that depend on the font, so callers compare with 1 and not with an exact higher
// number.
int colourCount(QWidget *widget)
{
    const QImage picture = widget->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    }
    return colours.size();
}

} // namespace

// The form of the five ring kinds: auto-size, diameters, length, location, material, finish and the
// drilled-hole table under the prefix "ring".
class TestCRingEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CRingEditor_gui";
        form.windowTitle = "Orvex - Ring component";
        form.size = QSize(809, 630);
        form.tabWidget = "compEditTabs";
        form.pages = editorPages({});
        form.currentPage = 4;
        // The frame options are used unchanged here, so the finish row and the template button
        // stay in; both also appear in the tab order below.
        form.objects = editorFrameRows(internalPartFrameNames());
        std::vector<FormObject> &rows = form.objects;
        appendLocationRows(rows);
        giveGeneralPageHelp(rows);
        giveHelp(rows, "compFinishCodeCombo", "The finish code.", "Component finish code.");
        giveHelp(rows, "exportTemplateButton", "", nullptr);
        appendRows(rows, {
            formText("ringAutoSizeCheck", "QCheckBox", "Automatically calculate known values."),
            fieldLabel("ringDrilledHolesLabel", "Drilled holes:"),
            formWidget("ringDrilledHolesEdit", "QTextEdit").tip(""),
        });
        // Passing true goes with a slider for each of the three sizes, and ringODSlider,
        // ringIDSlider and ringLenSlider are expected in the tab order.
        appendValueRows(rows, "ringOD", "OD:", true);
        appendValueRows(rows, "ringID", "ID:", true);
        appendValueRows(rows, "ringLen", "Length:", true);
        form.absent = radialPositionNames()
                      + QStringList{"ringUsageCodeCombo", "ringUsageCodeLabel", "compTextureXLabel_2",
                                    "compPartDescLabel_2"};
        // The hole table has a place in the chain although it is read-only: it can still take
        // focus, for scrolling or copying its text.
        form.tabOrder = QStringList{
            "compNameEdit", "ringAutoSizeCheck", "ringODEdit", "ringODUnits", "ringODSlider", "ringIDEdit",
            "ringIDUnits", "ringIDSlider", "ringLenEdit", "ringLenUnits", "ringLenSlider", "compXbEdit",
            "compXbUnits", "compXbSlider", "compLocationModeCombo", "compMaterialCombo", "compFinishCodeCombo",
            "ringDrilledHolesEdit", "compCalcMassEdit", "compCalcMassUnits", "compPartMfgEdit",
            "compPartNoEdit", "compPartDescEdit", "chooseFromDatabase", "saveToDatabase", "markAsCustom",
            "compUseKnownCGCheck", "compKnownMassEdit", "compKnownMassUnits", "compKnownCGEdit",
            "compKnownCGUnits", "compColorBtn", "compSimpleColorModel", "compUseSingleColor",
            "compDiffuseColorBtn", "compDiffuseEdit", "compAmbientColorBtn", "compAmbientEdit",
            "compSpecularColorBtn", "compSpecularEdit", "compSpecularPowerEdit", "compOpacityEdit",
            "compOpacitySlider", "compTextureFileEdit", "compTextureBrowse", "compTexturePositionXEdit",
            "compTexturePositionYEdit", "compTexturePositionZEdit", "compTextureScaleXEdit",
            "compTextureScaleYEdit", "compTextureScaleZEdit", "compTextureFlipR", "compTextureFlipS",
            "compTextureRepeat", "compTextureInterpolate", "compTexturePreventSeam", "okButton",
            "cancelButton", "helpButton", "exportTemplateButton", "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CRingEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        Ui_CRingEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void drilledHolesAreReadOnly()
    {
        CRingEditor dialog;
        dialog.compEditTabs->setCurrentIndex(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Being read-only blocks the user's input, not calls from code, so the table can still be
        // filled this way.
        dialog.ringDrilledHolesEdit->setHtml("<table><tr><td>Hole</td><td>Diameter</td></tr></table>");
        // The text is read back instead of written out here, because the plain form of an HTML
        // table depends on how Qt separates the cells. The later comparison then asks just whether
        // typing changed it.
        const QString shown = dialog.ringDrilledHolesEdit->toPlainText();
        dialog.ringDrilledHolesEdit->setFocus();
        QTest::keyClicks(dialog.ringDrilledHolesEdit, "typed");
        QCOMPARE(dialog.ringDrilledHolesEdit->toPlainText(), shown);
        QVERIFY(dialog.ringDrilledHolesEdit->isReadOnly());
        QCOMPARE(dialog.ringDrilledHolesEdit->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(dialog.ringDrilledHolesEdit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    // Made transparent, the drilled-hole row keeps its space: nothing else of the grid moves.
    void transparentHoleRowKeepsItsPlace()
    {
        CRingEditor dialog;
        dialog.compEditTabs->setCurrentIndex(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<QWidget *> others{dialog.compMaterialLabel, dialog.compMaterialCombo,
                                      dialog.compFinishCodeLabel, dialog.compFinishCodeCombo};
        const QList<QWidget *> holeRow{dialog.ringDrilledHolesLabel, dialog.ringDrilledHolesEdit};
        // The order is the same on each call, four neighbours and then the two hole widgets, so
        // two lists can be compared entry by entry. Including the hole row shows that it keeps its
        // own rectangle as well.
        auto geometries = [&]() {
            QList<QRect> found;
            for (QWidget *widget : others + holeRow)
                found << widget->geometry();
            return found;
        };
        // Lets pending layout work finish before the first measurement; a late pass would
        // otherwise look like a move caused by the style.
        QCoreApplication::processEvents();
        const QList<QRect> before = geometries();
        // Shows that the label draws something to begin with. Without this, a label that was blank
        // from the start would pass the later check for a single colour.
        QVERIFY(colourCount(dialog.ringDrilledHolesLabel) > 1);
        // The #name selector limits the rule to this one widget. Colour is changed rather than
        // visibility because a layout gives the space of a hidden widget to its neighbours by
        // default.
        dialog.ringDrilledHolesLabel->setStyleSheet(
            "#ringDrilledHolesLabel{color: transparent; background-color: transparent;}");
        dialog.ringDrilledHolesEdit->setStyleSheet(
            "#ringDrilledHolesEdit{color: transparent; background-color: transparent;}");
        // A style change can post a new layout request; it has to be handled before measuring, or
        // the old rectangles would be compared with themselves.
        QCoreApplication::processEvents();
        QCOMPARE(geometries(), before);
        // The label's text is drawn in no colour at all.
        QCOMPARE(colourCount(dialog.ringDrilledHolesLabel), 1);
        // An empty style sheet takes the rule away again, and the last comparison checks that the
        // way back moves nothing either.
        dialog.ringDrilledHolesLabel->setStyleSheet(QString());
        dialog.ringDrilledHolesEdit->setStyleSheet(QString());
        QCoreApplication::processEvents();
        QCOMPARE(geometries(), before);
    }

    void locationFieldsGrow()
    {
        CRingEditor dialog;
        for (QWidget *widget : QList<QWidget *>{dialog.compXbEdit, dialog.compXbSlider}) {
            QCOMPARE(widget->minimumWidth(), 100);
            // MinimumExpanding treats the size hint as the least width and takes spare room beyond
            // it, so edit and slider grow together.
            QCOMPARE(widget->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
            QCOMPARE(widget->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        }
        QCOMPARE(dialog.ringODUnits->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QVERIFY(!dialog.ringAutoSizeCheck->isChecked());
        QCOMPARE(dialog.WStackPage->geometry(), QRect(0, 0, 670, 100));
    }
};

ORVEX_TEST(TestCRingEditor)
#include "tst_CRingEditor.moc"
