/*
 * Compares the 2-D and 3-D image export dialogs, and the item lists of ImageExportItems, with
 * expected values. k2DRows and k3DRows hold one entry per widget; addRows turns a table into test
 * rows that carry an index, and the test builds a dialog and passes it with that entry to
 * formtable::checkRow. Window properties, the tab order and the combo items have tests of their
 * own. The dialogs are built without a parent and are shown only for the screenshots.
 */
#include "FormTable.h"

#include "common/OutsideTools.h"
#include "common/TestMain.h"
#include "drawing/CExport2DImageDlg.h"
#include "drawing/CExport3DImageDlg.h"
#include "drawing/ImageExportItems.h"

#include <QTest>

using formtable::Row;

namespace {

// An entry begins with the widget's object name, class and caption; the caption is nullptr where
// none is listed and "" for the group box without a title. The last number is 0 or 1 for the radio
// buttons, the check boxes and the two heading groups, and -1 for the rest. The texts are literal,
// with mnemonics as in &OK, so a caption changed on the form has to change here too.
const Row k2DRows[] = {
    {"fileNameLabel", "QLabel", "File name:", nullptr, -1},
    {"fileNameEdit", "QLineEdit", nullptr, nullptr, -1},
    {"fileNameBrowse", "QPushButton", "Browse ...", nullptr, -1},
    {"imageSizeLabel", "QLabel", "Standard image sizes:", nullptr, -1},
    {"imageSizeCombo", "QComboBox", nullptr, nullptr, -1},
    {"imageWidthLabel", "QLabel", "Width:", nullptr, -1},
    {"roWidthEdit", "QLineEdit", nullptr, nullptr, -1},
    {"imageHeightLabel", "QLabel", "Height:", nullptr, -1},
    {"roHeightEdit", "QLineEdit", nullptr, nullptr, -1},
    {"imageDepthLabel", "QLabel", "Color depth in bits per pixel:", nullptr, -1},
    {"roBitsPerPixelCombo", "QComboBox", nullptr, nullptr, -1},
    {"imageQualityLabel", "QLabel", "Image quality:", nullptr, -1},
    {"roQPercentCombo", "QComboBox", nullptr, nullptr, -1},
    {"imageViewGroup", "QGroupBox", "", nullptr, -1},
    {"sideViewRadio", "QRadioButton", "Create side view", nullptr, 1},
    {"baseViewRadio", "QRadioButton", "Create base view", nullptr, 0},
    {"roSideViewHeadingGroup", "QGroupBox", "Side view headings", nullptr, 1},
    {"roSideRenderTitle", "QCheckBox", "Title", nullptr, 0},
    {"roSideRenderDimensions", "QCheckBox", "Dimensions", nullptr, 0},
    {"roSideRenderMass", "QCheckBox", "Mass", nullptr, 0},
    {"roSideRenderLoadout", "QCheckBox", "Loadout", nullptr, 0},
    {"roSideRenderStabilityData", "QCheckBox", "Stability", nullptr, 0},
    {"roBaseViewHeadingGroup", "QGroupBox", "Base view headings", nullptr, 1},
    {"roBaseRenderTitle", "QCheckBox", "Title", nullptr, 0},
    {"roBaseRenderDimensions", "QCheckBox", "Dimensions", nullptr, 0},
    {"roBaseRenderMass", "QCheckBox", "Mass", nullptr, 0},
    {"roBaseRenderLoadout", "QCheckBox", "Loadout", nullptr, 0},
    {"roBaseRenderStabilityData", "QCheckBox", "Stability", nullptr, 0},
    {"roCommonGroup_2", "QGroupBox", "Common settings", nullptr, -1},
    {"roUseDefaultPen", "QCheckBox", "Use default pen width", nullptr, 0},
    {"roPenWidthLabel", "QLabel", "Drawing pen width:", nullptr, -1},
    {"roPenWidthEdit", "QLineEdit", nullptr, nullptr, -1},
    {"roPenWidthUnits", "QComboBox", nullptr, nullptr, -1},
    {"rorgbBackgroundLabel_2", "QLabel", "Background color:", nullptr, -1},
    {"rorgbBackgroundBtn", "StyledButton", nullptr, nullptr, -1},
    {"rorgbDrawingLabel_2", "QLabel", "CG marker color:", nullptr, -1},
    {"rorgbDrawingBtn", "StyledButton", nullptr, nullptr, -1},
    {"rorgbOrvexLabel_2", "QLabel", "Orvex CP color:", nullptr, -1},
    {"rorgbOrvexBtn", "StyledButton", nullptr, "Orvex CP marker color.", -1},
    {"rorgbBarrowmanLabel_2", "QLabel", "Barrowman CP color:", nullptr, -1},
    {"rorgbBarrowmanBtn", "StyledButton", nullptr, "Barrowman CP marker color.", -1},
    {"rorgbCutoutLabel_2", "QLabel", "Carboard cutout CP color:", nullptr, -1},
    {"rorgbCutoutBtn", "StyledButton", nullptr, "Carboard CP marker color.", -1},
    {"rorgbNormalTextLabel_2", "QLabel", "Text color:", nullptr, -1},
    {"rorgbNormalTextBtn", "StyledButton", nullptr, nullptr, -1},
    {"roRenderTextFont_2", "QLabel", "Heading font:", nullptr, -1},
    {"roRenderTextFontBtn", "StyledButton", nullptr, nullptr, -1},
    {"roDimensionTextFont_2", "QLabel", "Dimension and drawing font:", nullptr, -1},
    {"roDimensionTextFontBtn", "StyledButton", nullptr, nullptr, -1},
    {"roSideViewGroup", "QGroupBox", "Side view decorations", nullptr, -1},
    {"roRenderCPMarker", "QCheckBox", "CP marker(s).", nullptr, 0},
    {"roRenderCP90Marker", "QCheckBox", "CP at 90 Deg. AOA", "Display a marker for the CP at 90 Deg. AOA", 0},
    {"roRenderCGMarker", "QCheckBox", "CG marker.", nullptr, 0},
    {"roBaseViewGroup", "QGroupBox", "Base view decorations", nullptr, -1},
    {"roRenderSGraph", "QCheckBox", "Stability graph overlay", nullptr, 0},
    {"roRenderSGraphGrid", "QCheckBox", "Show angle grid", nullptr, 0},
    {"rorgbSGraphGridLabel", "QLabel", "Grid color:", nullptr, -1},
    {"rorgbSGraphGridBtn", "StyledButton", nullptr, nullptr, -1},
    {"rorgbSGraphCGLabel", "QLabel", "CG color:", nullptr, -1},
    {"rorgbSGraphCGBtn", "StyledButton", nullptr, nullptr, -1},
    {"rorgbSGraphXNStableLabel", "QLabel", "Stable color:", nullptr, -1},
    {"rorgbSGraphXNStableBtn", "StyledButton", nullptr, nullptr, -1},
    {"rorgbSGraphXNUnstableLabel", "QLabel", "Unstable color:", nullptr, -1},
    {"rorgbSGraphXNUnstableBtn", "StyledButton", nullptr, nullptr, -1},
    {"roSGraphGridOpacityLabel", "QLabel", "Grid opacity:", nullptr, -1},
    {"roSGraphGridOpacityEdit", "QLineEdit", nullptr, nullptr, -1},
    {"roSGraphOpacityLabel", "QLabel", "Graph opacity:", nullptr, -1},
    {"roSGraphOpacityEdit", "QLineEdit", nullptr, nullptr, -1},
    {"buttonOk", "QPushButton", "&OK", nullptr, -1},
    {"buttonCancel", "QPushButton", "&Cancel", nullptr, -1},
};

// The three file name rows and the ten from imageSizeLabel to roQPercentCombo repeat those of
// k2DRows, so a change made to both forms needs an edit in both tables. No group box carries a 0
// or 1 here, unlike the heading groups of the 2-D form.
const Row k3DRows[] = {
    {"fileNameLabel", "QLabel", "File name:", nullptr, -1},
    {"fileNameEdit", "QLineEdit", nullptr, nullptr, -1},
    {"fileNameBrowse", "QPushButton", "Browse ...", nullptr, -1},
    {"imageSizeGroup", "QGroupBox", "", nullptr, -1},
    {"imageSizeLabel", "QLabel", "Standard image sizes:", nullptr, -1},
    {"imageSizeCombo", "QComboBox", nullptr, nullptr, -1},
    {"imageWidthLabel", "QLabel", "Width:", nullptr, -1},
    {"roWidthEdit", "QLineEdit", nullptr, nullptr, -1},
    {"imageHeightLabel", "QLabel", "Height:", nullptr, -1},
    {"roHeightEdit", "QLineEdit", nullptr, nullptr, -1},
    {"imageDepthLabel", "QLabel", "Color depth in bits per pixel:", nullptr, -1},
    {"roBitsPerPixelCombo", "QComboBox", nullptr, nullptr, -1},
    {"imageQualityLabel", "QLabel", "Image quality:", nullptr, -1},
    {"roQPercentCombo", "QComboBox", nullptr, nullptr, -1},
    {"vtkrgbBackgroundLabel", "QLabel", "Background color:", nullptr, -1},
    {"vtkrgbBackgroundBtn", "StyledButton", nullptr, nullptr, -1},
    {"vtkfRenderInternals", "QCheckBox", "Render internal surface details.", nullptr, 0},
    {"vtkfUseLODActors", "QCheckBox", "Use variable resolution parts.", nullptr, 0},
    {"vtkResolutionGroup", "QGroupBox", "Object resolution", nullptr, -1},
    {"vtkLowResBtn", "QPushButton", "Low Res.", nullptr, -1},
    {"vtkMedResBtn", "QPushButton", "Medium Res.", nullptr, -1},
    {"vtkHighResBtn", "QPushButton", "High Res.", nullptr, -1},
    {"vtkCircumferentialGroup", "QGroupBox", "Cylindrical (Centering rings, Etc.)", nullptr, -1},
    {"vtknCircumferentialResolutionLabel", "QLabel", "Circumferential:", nullptr, -1},
    {"vtknCircumferentialResolutionEdit", "QLineEdit", nullptr, nullptr, -1},
    {"vtknRadialResolutionLabel", "QLabel", "Radial:", nullptr, -1},
    {"vtknRadialResolutionEdit", "QLineEdit", nullptr, nullptr, -1},
    {"vtkExtrusionGroup", "QGroupBox", "Extrusion (Nose cones, Transitions, Etc.)", nullptr, -1},
    {"vtknExtrusionCurveResolutionLabel", "QLabel", "Curve:", nullptr, -1},
    {"vtknExtrusionCurveResolutionEdit", "QLineEdit", nullptr, nullptr, -1},
    {"vtknExtrusionFilterResolutionLabel", "QLabel", "Filter:", nullptr, -1},
    {"vtknExtrusionFilterResolutionEdit", "QLineEdit", nullptr, nullptr, -1},
    {"buttonOk", "QPushButton", "&OK", nullptr, -1},
    {"buttonCancel", "QPushButton", "&Cancel", nullptr, -1},
};

// The order is not that of k2DRows: the three side view markers come before the base view
// headings, and the pen and colors follow after both. The list does not name every widget that can
// take focus; baseViewRadio, roUseDefaultPen and the stability graph's fields, for example, are
// not in it.
const char *const k2DTabOrder[] = {
    "fileNameEdit", "fileNameBrowse", "imageSizeCombo", "roWidthEdit", "roHeightEdit", "roBitsPerPixelCombo",
    "roQPercentCombo", "sideViewRadio", "roSideRenderTitle", "roSideRenderDimensions", "roSideRenderMass",
    "roSideRenderLoadout", "roSideRenderStabilityData", "roRenderCPMarker", "roRenderCP90Marker", "roRenderCGMarker",
    "roBaseRenderTitle", "roBaseRenderDimensions", "roBaseRenderMass", "roBaseRenderLoadout",
    "roBaseRenderStabilityData", "roPenWidthEdit", "roPenWidthUnits", "rorgbBackgroundBtn", "rorgbDrawingBtn",
    "rorgbOrvexBtn", "rorgbBarrowmanBtn", "rorgbCutoutBtn", "rorgbNormalTextBtn", "roRenderTextFontBtn",
    "roDimensionTextFontBtn", "buttonOk", "buttonCancel"};

// Takes the array by reference so that the compiler works out N; a pointer would lose the length.
// The 34 entries of k3DRows give the indices 0 to 33, and a new entry needs no count changed. The
// widget's name becomes the tag of its test row.
template <size_t N> void addRows(const Row (&rows)[N])
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(N); ++i)
        QTest::newRow(rows[i].name) << i;
}

} // namespace

class TestImageExportForms : public QObject
{
    Q_OBJECT
private slots:
    // QTest pairs a test with the function of the same name plus _data: that one fills the table,
    // and the test then runs once for each row.
    void form2D_data() { addRows(k2DRows); }
    void form2D()
    {
        QFETCH(int, row);
        // A new dialog for each row, so no row depends on what an earlier one did to the form.
        CExport2DImageDlg dialog(nullptr);
        formtable::checkRow(dialog, k2DRows[row]);
    }

    void form3D_data() { addRows(k3DRows); }
    void form3D()
    {
        // The index fits only the table its data came from: 3 is imageSizeGroup in k3DRows but
        // imageSizeLabel in k2DRows.
        QFETCH(int, row);
        CExport3DImageDlg dialog(nullptr);
        formtable::checkRow(dialog, k3DRows[row]);
    }

    void windowsAndTheirSizes()
    {
        CExport2DImageDlg twoD(nullptr);
        QCOMPARE(twoD.objectName(), QStringLiteral("CExport2DImageDlg_gui"));
        QCOMPARE(twoD.windowTitle(), QStringLiteral("Export 2D image"));
        // Read before the dialog is shown, while the size is still the form's own; a window
        // manager could change it later.
        QCOMPARE(twoD.size(), QSize(663, 651));
        QVERIFY(twoD.isSizeGripEnabled());
        // The default button of a QDialog is the one that Enter presses.
        QVERIFY(twoD.buttonOk->isDefault());
        // The two blanks after CP belong to the expected text. Since contains is used, markup or
        // other words around the sentence do not matter.
        QVERIFY(twoD.roRenderCP90Marker->whatsThis().contains(QStringLiteral("Display CP  at 90 Deg. AOA marker")));
        CExport3DImageDlg threeD(nullptr);
        QCOMPARE(threeD.objectName(), QStringLiteral("CExport3DImageDlg_gui"));
        QCOMPARE(threeD.windowTitle(), QStringLiteral("Export 3D image"));
        QCOMPARE(threeD.size(), QSize(715, 376));
        QVERIFY(threeD.isSizeGripEnabled());
        QVERIFY(threeD.buttonOk->isDefault());
        // Each resolution label leads to its edit.
        QCOMPARE(threeD.vtknCircumferentialResolutionLabel->buddy(), threeD.vtknCircumferentialResolutionEdit);
        QCOMPARE(threeD.vtknRadialResolutionLabel->buddy(), threeD.vtknRadialResolutionEdit);
        QCOMPARE(threeD.vtknExtrusionCurveResolutionLabel->buddy(), threeD.vtknExtrusionCurveResolutionEdit);
        QCOMPARE(threeD.vtknExtrusionFilterResolutionLabel->buddy(), threeD.vtknExtrusionFilterResolutionEdit);
    }

    void tabOrderOf2D()
    {
        // The expected names are copied into a QStringList in the order of the array, so a
        // widget's position in k2DTabOrder is its expected place in the chain.
        CExport2DImageDlg dialog(nullptr);
        QStringList order;
        for (const char *name : k2DTabOrder)
            order << QLatin1String(name);
        formtable::checkTabOrder(dialog, order);
    }

    // The stored default of 24 bits has its item, between 16 and 32.
    void comboItems()
    {
        using ImageExportItems::Item;
        // The parentheses around the expected list are needed: QCOMPARE is a macro, and the
        // preprocessor would otherwise split its arguments at the commas inside the braces. The
        // order of the items counts in the comparison as well.
        QCOMPARE(ImageExportItems::bitsPerPixel(),
                 (QList<Item>{{"2 Colors (1 bit)", 1}, {"16 Colors (4 bit)", 4}, {"256 Colors (8 bit)", 8},
                              {"32K Colors (16 bit)", 16}, {"16M Colors (24 bit)", 24}, {"16M Colors (32 bit)", 32}}));
        // The count and one sample stand for the whole size list; the sample's value 2 is also its
        // position.
        QCOMPARE(ImageExportItems::standardSizes().size(), 6);
        QCOMPARE(ImageExportItems::standardSizes()[2], Item("640 X 480", 2));
        const QList<Item> quality = ImageExportItems::quality();
        // Default and the 101 values from 0 to 100 make 102 items, so the value q sits at index q
        // + 1: 50 at 51, 75 at 76 and 100 at 101. Using the combo index as the quality would be
        // off by one.
        QCOMPARE(quality.size(), 102);
        // Default has -1 because 0 is a quality of its own, the one with maximum compression.
        QCOMPARE(quality.first(), Item("Default", -1));
        QCOMPARE(quality[1], Item("0 Maximum compression", 0));
        // The samples 1 and 75 are bare numbers, while 0, 50 and 100 have words added, so the
        // quality has to be taken from the item's value and not from its text.
        QCOMPARE(quality[2], Item("1", 1));
        QCOMPARE(quality[51], Item("50 Medium compression", 50));
        QCOMPARE(quality[76], Item("75", 75));
        QCOMPARE(quality.last(), Item("100 Minimum compression", 100));
    }

    // The forms alone, unbound; the bound dialogs' pictures are the export tests' own.
    void screenshots()
    {
        CExport2DImageDlg twoD(nullptr);
        twoD.show();
        // show only asks for the window. The picture is taken once the window is exposed, and the
        // test stops here if that does not happen within QTest's time limit.
        QVERIFY(QTest::qWaitForWindowExposed(&twoD));
        // The two pictures have names of their own, so the second does not replace the first.
        QVERIFY(orvextest::saveScreenshot(twoD.grab().toImage(), QStringLiteral("export-2d-image-form.png")));
        CExport3DImageDlg threeD(nullptr);
        threeD.show();
        QVERIFY(QTest::qWaitForWindowExposed(&threeD));
        QVERIFY(orvextest::saveScreenshot(threeD.grab().toImage(), QStringLiteral("export-3d-image-form.png")));
    }
};

ORVEX_TEST(TestImageExportForms)
#include "tst_ImageExportForms.moc"
