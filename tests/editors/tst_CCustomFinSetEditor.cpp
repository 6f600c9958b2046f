/*
 * Checks the free-form fin set editor in two steps. contract() describes the whole form as rows,
 * pages, missing names and tab order, built from the common frame, a table of tool buttons and the
 * fin's own values. The test slots then look at what the rows do not carry, such as icons, the
 * order of the tool row, splitter and dial behaviour, and whether hiding the location row moves
 * its neighbours. Each slot builds its own dialog, so no slot depends on what another one did.
 */
#include "EditorFrameRows.h"
#include "common/TestMain.h"
#include "editors/CCustomFinSetEditor.h"

#include <QComboBox>
#include <QDial>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A value with units of the fin form: label, edit, units and, where given, a slider or a dial.
void appendValue(std::vector<FormObject> &rows, const QString &prefixKey, const char *labelText,
                 const char *last = nullptr)
{
    rows.push_back(fieldLabel(prefixKey + "Label", labelText));
    rows.push_back(formWidget(prefixKey + "Edit", "QLineEdit"));
    rows.push_back(formWidget(prefixKey + "Units", "QComboBox"));
    // The widget class decides the ending of the name: "finCantAngle" with "QDial" gives
    // "finCantAngleDial", and any other class gives a name ending in "Slider". With nullptr the
    // value has only its label, edit and units, as the fin thickness has.
    if (last)
        rows.push_back(formWidget(prefixKey + (QString(last) == "QDial" ? "Dial" : "Slider"), last));
}

// One expected tool button. The contract uses the name, text and tool tip; the toolButtons test
// uses the name, picture and checkable flag.
struct ToolButton
{
    const char *name;
    // A resource path, or nullptr for a button that must have no icon, as "graphUndo".
    const char *picture;
    bool checkable;
    const char *toolTip;
    const char *text;
};

// The tool row of the "Plan points" page, in its order.
const ToolButton kToolButtons[] = {
    {"graphShowGrid", ":/images/grid.png", true, "Grid display on/off", ""},
    {"graphShowGridLabels", ":/images/GridLabels.png", true, "Grid labels on/off", ""},
    {"graphSnapTo", ":/images/Snapto.png", true, "Snap to grid on/off", ""},
    {"graphShowEndPoints", ":/images/Id_gtb_s.png", true, "Display points on/off", ""},
    {"graphZoomToFit", ":/images/camera_reset.png", false, "Zoom to fit", ""},
    {"graphZoomIn", ":/images/camera_zoom_in.png", false, "Zoom in", ""},
    {"graphZoomOut", ":/images/camera_zoom_out.png", false, "Zoom out", ""},
    {"graphScale", ":/images/scalepoints.png", false, "Scale all points.", "..."},
    {"graphChamfer", ":/images/Chamferpt.png", false, "Chamfer at selected point", ""},
    {"graphDeleteMode", ":/images/graphDeleteMode.png", true, "Select this option to use delete mode.", ""},
    {"graphUndo", nullptr, false, "Undo last change", "Undo last"},
};

} // namespace

// The free-form fin set form: the frame with the outline editor, the radial position and the fin
// tab pages, under the prefix "fin" and, for location and radial angle, "comp".
class TestCCustomFinSetEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CCustomFinSetEditor_gui";
        form.windowTitle = "Orvex - custom fin set";
        form.size = QSize(772, 960);
        form.tabWidget = "compEditTabs";
        // Page names are case-sensitive strings: this form says "radialPosition", while
        // radialPositionPages says "radialposition", so that helper cannot be used here.
        form.pages = editorPages({{"Plan_points", "Plan points"},
                                  {"radialPosition", "Radial position"},
                                  {"TabPage", "TTW Fin mount"}});
        // Two opening pages, three of the form's own and three closing ones make eight, so index 7
        // is "Texture".
        form.currentPage = 7;
        // Only two texts differ from the defaults. The label names stay as they are and
        // exportTemplate stays true, so the template button is expected and appears in the tab
        // order.
        EditorFrameNames names;
        names.singleColorText = "Use \"Diffuse color\" for \"Ambient color\" and \"Specular color\".";
        names.calcMassText = "Calculated fin set mass:";
        form.objects = editorFrameRows(names);
        std::vector<FormObject> &rows = form.objects;
        appendRows(rows, {
            fieldLabel("compCalcMassFinLabel", "Calculated fin mass:"),
            formWidget("compCalcMassFinEdit", "QLineEdit"),
            fieldLabel("finFinCountLabel", "Fin count:"),
            formWidget("finFinCountCombo", "QComboBox"),
            formWidget("compLocationModeCombo", "QComboBox"),
            fieldLabel("finTipShapeCodeLabel", "Cross section:"),
            formWidget("finTipShapeCodeCombo", "QComboBox"),
            // Plan points.
            fieldLabel("finCurXLabel", "Selected X:"),
            formWidget("finCurXEdit", "QLineEdit").tip("Selected point X"),
            fieldLabel("finCurYLabel", "Y:"),
            formWidget("finCurYEdit", "QLineEdit").tip("Selected point Y"),
            formText("warningLabel", "QLabel", ""),
            formText("graphPreferences", "QToolButton", "Preferences...").tip("Fin plan preferences"),
            formText("graphPointsCurrentXYLabel", "QLabel", "Current:"),
            formText("graphPointsCurrentXY", "QLabel", "(0,0)").tip("The current X,Y position"),
            formWidget("graphSplitter", "QSplitter"),
            formWidget("graphPaper1", "GraphPaper"),
            formWidget("verticalScrollBar", "QScrollBar"),
            formWidget("horizontalScrollBar", "QScrollBar"),
            formWidget("pointTable", "CGPointTable"),
            formText("deletePointBtn", "QPushButton", "Delete point"),
            formText("graphUnitsLabel", "QLabel", "<units label goes here>"),
            // Fin tab.
            formText("calculateFinTab", "QPushButton", "Calculate the fin tab depth  for me")
                .tip("Calculate the tab depth based on the current design.")
                .whatsThis("Calculate the fin tab depth"),
        });
        // The table supplies the rows, so a button added to it enters both the contract and the
        // toolButtons test. The order in toolRowInItsOrder is written out separately and has to be
        // changed as well.
        for (const ToolButton &tool : kToolButtons)
            rows.push_back(formText(tool.name, "QToolButton", tool.text).tip(tool.toolTip));
        // Angles get a dial and lengths along the part a slider. The combo for the location mode
        // is not part of the value and is added with the rows above.
        appendValue(rows, "compXb", "Location:", "QSlider");
        appendValue(rows, "finThickness", "Thickness:");
        appendValue(rows, "finTabOffset", "Tab offset:", "QSlider");
        appendValue(rows, "finTabLength", "Tab length:", "QSlider");
        appendValue(rows, "finTabDepth", "Tab depth:", "QSlider");
        appendValue(rows, "compRadialAngle", "Radial angle:", "QDial");
        appendValue(rows, "finCantAngle", "Fin cant angle:", "QDial");
        appendValue(rows, "finCantPivotPoint", "Fin cant pivot point:", "QSlider");
        // appendValue returns nothing to chain a tip to, so the two rows are found again by name
        // once they exist. The loop variable is a reference, so that the help reaches the rows in
        // form.objects.
        for (FormObject &row : rows) {
            if (row.name == "finCantAngleEdit")
                row.tip("Fin cant angle from the centerline.").whatsThis("Fin cant angle");
            if (row.name == "finCantPivotPointEdit")
                row.tip("The pivot point along the root edge.").whatsThis("Fin cant pivot point");
        }
        form.absent = QStringList{"finThicknessSlider", "finThicknessDial", "finlThicknessLabel",
                                  "compRadialAngleSlider", "finCantAngleSlider", "finCantPivotPointDial",
                                  "compPartDescLabel_2", "compDiffuseLabel_2", "compTextureScaleLabel_2"};
        // The chain is not simply page by page in row order. The cant angle and pivot point fields
        // are interleaved, with the angle's dial after the pivot's edit, and the calculated mass
        // comes after the texture page. The closing buttons run help, template, OK, cancel, unlike
        // the body tube form, where help follows cancel.
        form.tabOrder = QStringList{
            "compNameEdit", "finFinCountCombo", "compXbEdit", "compXbUnits", "compXbSlider",
            "compLocationModeCombo", "compMaterialCombo", "finThicknessEdit", "finThicknessUnits",
            "finTipShapeCodeCombo", "compFinishCodeCombo",
            "compPartMfgEdit", "compPartNoEdit", "compPartDescEdit", "chooseFromDatabase", "saveToDatabase",
            "markAsCustom",
            "finCurXEdit", "finCurYEdit", "graphPaper1", "verticalScrollBar", "horizontalScrollBar",
            "compRadialAngleEdit", "compRadialAngleUnits", "compRadialAngleDial", "finCantAngleEdit",
            "finCantAngleUnits", "finCantPivotPointEdit", "finCantAngleDial", "finCantPivotPointSlider",
            "finCantPivotPointUnits",
            "finTabOffsetEdit", "finTabOffsetUnits", "finTabOffsetSlider", "finTabLengthEdit",
            "finTabLengthUnits", "finTabLengthSlider", "finTabDepthEdit", "finTabDepthUnits",
            "finTabDepthSlider", "calculateFinTab",
            "compUseKnownCGCheck", "compKnownMassEdit", "compKnownMassUnits", "compKnownCGEdit",
            "compKnownCGUnits",
            "compColorBtn", "compSimpleColorModel", "compUseSingleColor", "compDiffuseColorBtn",
            "compDiffuseEdit", "compAmbientColorBtn", "compAmbientEdit", "compSpecularColorBtn",
            "compSpecularEdit", "compSpecularPowerEdit", "compOpacityEdit", "compOpacitySlider",
            "compTextureFileEdit", "compTextureBrowse", "compTexturePositionXEdit",
            "compTexturePositionYEdit", "compTexturePositionZEdit", "compTextureScaleXEdit",
            "compTextureScaleYEdit", "compTextureScaleZEdit", "compTextureFlipR", "compTextureFlipS",
            "compTextureRepeat", "compTextureInterpolate", "compTexturePreventSeam",
            "compCalcMassEdit", "compCalcMassUnits",
            "helpButton", "exportTemplateButton", "okButton", "cancelButton", "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override
    {
        return new CCustomFinSetEditor(nullptr, name, true);
    }
    void setupOn(QDialog *dialog) const override
    {
        // As with any generated form, the local object holds only pointers; the widgets stay with
        // the dialog after it is gone.
        Ui_CCustomFinSetEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void toolButtons_data()
    {
        // The data is the index into kToolButtons, since a plain int needs no registration as a
        // meta type. The button's name labels the row, so a failure tells which button it was.
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(kToolButtons)); ++row)
            QTest::newRow(kToolButtons[row].name) << row;
    }
    void toolButtons()
    {
        QFETCH(int, row);
        const ToolButton &expected = kToolButtons[row];
        CCustomFinSetEditor dialog;
        auto *tool = dialog.findChild<QToolButton *>(expected.name);
        QCOMPARE(tool->isCheckable(), expected.checkable);
        // Works in both directions: a button with a picture must have an icon, and "graphUndo",
        // whose picture is nullptr, must have none.
        QCOMPARE(tool->icon().isNull(), expected.picture == nullptr);
        if (expected.picture) {
            QCOMPARE(tool->iconSize(), QSize(25, 25));
            // The picture is one of the program's resources, not an empty icon.
            QVERIFY(!QPixmap(expected.picture).isNull());
            // An icon that is not null may still be unable to produce a picture, for instance when
            // its file cannot be read, so a pixmap is actually requested.
            QVERIFY(!tool->icon().pixmap(25, 25).isNull());
        }
    }

    void toolRowInItsOrder()
    {
        CCustomFinSetEditor dialog;
        QStringList shown;
        // An item that holds no widget, such as a spacer, is recorded as "|", so the list shows
        // the gaps between the groups as well as the buttons.
        for (int i = 0; i < dialog.hboxLayout->count(); ++i) {
            if (QWidget *widget = dialog.hboxLayout->itemAt(i)->widget())
                shown << widget->objectName();
            else
                shown << "|";
        }
        // The buttons come in the order of kToolButtons, with the fields for the selected point
        // after them. A missing or additional gap fails the comparison just as a swapped button
        // does.
        QCOMPARE(shown, QStringList({"graphShowGrid", "graphShowGridLabels", "graphSnapTo",
                                     "graphShowEndPoints", "|", "graphZoomToFit", "graphZoomIn",
                                     "graphZoomOut", "|", "graphScale", "graphChamfer", "|",
                                     "graphDeleteMode", "|", "graphUndo", "finCurXLabel", "finCurXEdit",
                                     "finCurYLabel", "finCurYEdit"}));
        // The status tip is checked by hand because ToolButton has no field for it.
        QCOMPARE(dialog.graphScale->statusTip(), QString("Select a scale factor."));
    }

    void outlineNeverCollapses()
    {
        CCustomFinSetEditor dialog;
        QCOMPARE(dialog.graphSplitter->orientation(), Qt::Horizontal);
        // QSplitter lets its children collapse by default, so the form has to switch this off.
        QVERIFY(!dialog.graphSplitter->childrenCollapsible());
        QCOMPARE(dialog.graphPaper1->minimumHeight(), 200);
        QCOMPARE(dialog.pointTable->minimumHeight(), 200);
        QCOMPARE(dialog.graphPaper1->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(dialog.pointTable->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(dialog.deletePointBtn->maximumWidth(), 200);
        // A push button in a dialog is auto-default unless told otherwise, and Enter could then
        // press it and delete a point.
        QVERIFY(!dialog.deletePointBtn->autoDefault());
        QCOMPARE(dialog.verticalScrollBar->orientation(), Qt::Vertical);
        QCOMPARE(dialog.horizontalScrollBar->orientation(), Qt::Horizontal);
        QCOMPARE(dialog.pointTable->rowCount(), 0);
    }

    void dialsWrap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("radial angle") << "compRadialAngleDial";
        QTest::newRow("cant angle") << "finCantAngleDial";
    }
    void dialsWrap()
    {
        QFETCH(QString, name);
        CCustomFinSetEditor dialog;
        // QDial does not wrap by default. Wrapping lets an angle dial turn past its end and go on
        // from its start.
        QVERIFY(dialog.findChild<QDial *>(name)->wrapping());
    }

    void combosAreEmptyUntilBound()
    {
        CCustomFinSetEditor dialog;
        // A newly built dialog has no choices in these three combos; filling them is left to the
        // code that binds the form, so items set in the form itself would fail here.
        QCOMPARE(dialog.finFinCountCombo->count(), 0);
        QCOMPARE(dialog.finTipShapeCodeCombo->count(), 0);
        QCOMPARE(dialog.compLocationModeCombo->count(), 0);
    }

    // The controller hides the location row of a fin set on a pod; the other rows keep their places.
    void locationRowHidesWithoutMovingTheOthers()
    {
        CCustomFinSetEditor dialog;
        // Layout positions settle only once the window is shown, so the test waits for it before
        // it records any.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The form opens on its last page. Widgets on a page that is not current are not visible,
        // so "General" has to be in front before the geometry is read and isVisible() is checked.
        dialog.compEditTabs->setCurrentIndex(0);
        QCoreApplication::processEvents();
        // The order matters: the last loop starts at index 2, so the name edit and the fin count
        // are checked only for their top edge, while the four from the material combo on must keep
        // their whole rectangle.
        const QList<QWidget *> others{dialog.compNameEdit, dialog.finFinCountCombo, dialog.compMaterialCombo,
                                      dialog.finThicknessEdit, dialog.finTipShapeCodeCombo,
                                      dialog.compFinishCodeCombo};
        QList<QRect> before;
        for (QWidget *widget : others)
            before << widget->geometry();
        for (QWidget *widget : QList<QWidget *>{dialog.compXbLabel, dialog.compXbEdit, dialog.compXbUnits,
                                                dialog.compXbSlider, dialog.compLocationModeCombo})
            widget->hide();
        // Hiding a widget only requests a new layout. Without this the old geometry would be read
        // again and the test would pass without proving anything.
        QCoreApplication::processEvents();
        for (int i = 0; i < others.size(); ++i) {
            QCOMPARE(others[i]->geometry().top(), before[i].top());
            QVERIFY(others[i]->isVisible());
        }
        // The right-hand fields stay where they were.
        for (int i = 2; i < others.size(); ++i)
            QCOMPARE(others[i]->geometry(), before[i]);
    }

    void frameSizes()
    {
        CCustomFinSetEditor dialog;
        QCOMPARE(dialog.viewButtonBar->minimumHeight(), 35);
        // The sizes are this form's own; the body tube form has 691 for the width here and 50 for
        // the button bar.
        QCOMPARE(dialog.WStackPage->geometry(), QRect(0, 0, 718, 100));
        QCOMPARE(dialog.whatsThisButton->iconSize(), QSize(25, 25));
        QCOMPARE(dialog.compCalcMassFinEdit->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(dialog.compNameLabel->buddy(), dialog.compNameEdit);
        // Plain text shows angle brackets as typed, as in the contract's "<units label goes
        // here>".
        QCOMPARE(dialog.graphUnitsLabel->textFormat(), Qt::PlainText);
        QCOMPARE(dialog.graphUnitsLabel->alignment(), Qt::AlignCenter);
    }
};

ORVEX_TEST(TestCCustomFinSetEditor)
#include "tst_CCustomFinSetEditor.moc"
