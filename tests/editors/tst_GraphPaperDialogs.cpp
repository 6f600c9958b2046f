/*
 * Tests two small dialogs of the fin outline's graph paper, with one contract class for the grid
 * style and one for the chamfer. Both contracts list all their rows by hand instead of starting
 * from the shared editor frame. They differ in what the buttons should do: the style dialog's OK
 * and Cancel do nothing by themselves, while the chamfer dialog's accept and reject it. The extra
 * slots look at what the forms set up before any controller fills them.
 */
#include "common/FormContract.h"
#include "common/TestMain.h"
#include "editors/graphPaperChamfer.h"
#include "editors/graphPaperFinSetStyle.h"

#include <QGridLayout>
#include <QTest>

// The grid style dialog of the fin outline: two axis tables and eight style buttons; its OK and
// Cancel wait for the controller.
class TestGraphPaperFinSetStyle : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "graphPaperFinSetStyle_gui";
        form.windowTitle = "Custom fin set grid style.";
        form.size = QSize(712, 600);
        form.tabWidget = "tabWidget";
        form.pages = {{"gridSettings", "Grid settings"}, {"colorSettings", "Color and font settings"}};
        form.currentPage = 0;
        form.objects = {
            formWidget("tabWidget", "AmbrixTabWidget"),
            formText("xAxisGroup", "QGroupBox", "X axis"),
            formText("yAxisGroup", "QGroupBox", "Y axis"),
            formWidget("finXAxis", "CCustomFinSetTable"),
            formWidget("finYAxis", "CCustomFinSetTable"),
            fieldLabel("globalBackgroundColorLabel", "Background color:"),
            fieldLabel("globalGridLabelFontLabel", "Grid label font:"),
            fieldLabel("globalGridLabelColorLabel", "Grid label color:"),
            fieldLabel("globalGridColorLabel", "Grid color:"),
            fieldLabel("globalPointColorLabel", "Point color:"),
            fieldLabel("globalSelectedPointColorLabel", "Selected point color:"),
            fieldLabel("globalLineColorLabel", "Line color:"),
            fieldLabel("globalSelectedLineColorLabel", "Selected line color:"),
            formText("okButton", "QPushButton", "OK"),
            formText("cancelButton", "QPushButton", "Cancel"),
        };
        // The names match the labels above without their "Label" ending. The rows are made with
        // formWidget() and so give no text for these buttons.
        for (const char *name : {"globalBackgroundColor", "globalGridLabelFont", "globalGridLabelColor",
                                 "globalGridColor", "globalPointColor", "globalSelectedPointColor",
                                 "globalLineColor", "globalSelectedLineColor"})
            form.objects.push_back(formWidget(name, "StyledButton"));
        // The form orders finXAxis ... cancelButton, tabWidget, yAxisGroup; a widget is placed after the
        // last widget inside the one before it, so the Y axis group follows the tab widget's last button.
        form.tabOrder = QStringList{"finXAxis", "finYAxis", "globalBackgroundColor", "globalGridLabelFont",
                                    "globalGridLabelColor", "globalGridColor", "globalPointColor",
                                    "globalSelectedPointColor", "globalLineColor", "globalSelectedLineColor",
                                    "yAxisGroup", "okButton", "cancelButton", "tabWidget"};
        // The expected result of pressing OK or Cancel is that nothing happens to the dialog; a
        // connection to accept() or reject() in the form would break this.
        form.buttons = FormContract::Buttons::Nothing;
        return form;
    }
    QDialog *createForm(const char *name) const override { return new graphPaperFinSetStyle(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        Ui_graphPaperFinSetStyle_gui form;
        form.setupUi(dialog);
    }

private slots:
    void everyStyleButtonEditsAColour()
    {
        graphPaperFinSetStyle dialog;
        const QList<StyledButton *> buttons = dialog.findChildren<StyledButton *>();
        // findChildren() searches both pages at any depth. The count also keeps the loop below
        // from passing over an empty list without a single check.
        QCOMPARE(buttons.size(), 8);
        for (StyledButton *button : buttons) {
            // Holds for globalGridLabelFont too: the font button is in colour mode like the other
            // seven.
            QCOMPARE(button->mode(), StyledButton::ModeColor);
            QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
        }
    }

    // The grid colour spans two rows, so the point colour sits in row 5.
    void gridColourSpansTwoRows()
    {
        graphPaperFinSetStyle dialog;
        // The cast gives null if the page has no layout or one of another kind, and the QVERIFY
        // then ends the slot before the grid is used.
        auto *grid = qobject_cast<QGridLayout *>(dialog.colorSettings->layout());
        QVERIFY(grid);
        int row, column, rowSpan, columnSpan;
        // A layout finds positions by item index, so the widget is first turned into its index.
        grid->getItemPosition(grid->indexOf(dialog.globalGridColor), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, 3);
        QCOMPARE(rowSpan, 2);
        // Rows 3 and 4 belong to the grid colour, so the next free row is 3 + 2 = 5. Selected
        // point, line and selected line follow in 6, 7 and 8, and the last check confirms that
        // nothing else was pushed down.
        QCOMPARE(grid->itemAtPosition(5, 0)->widget(), dialog.globalPointColorLabel);
        QCOMPARE(grid->itemAtPosition(5, 1)->widget(), dialog.globalPointColor);
        QCOMPARE(grid->itemAtPosition(8, 1)->widget(), dialog.globalSelectedLineColor);
    }

    void axisTablesStartEmpty()
    {
        graphPaperFinSetStyle dialog;
        // One dimension of each table is enough to show that it has no cells: no rows in the one,
        // no columns in the other.
        QCOMPARE(dialog.finXAxis->rowCount(), 0);
        QCOMPARE(dialog.finYAxis->columnCount(), 0);
        // A plain QGroupBox takes no focus, so the form has to set this for the group to be a tab
        // stop.
        QCOMPARE(dialog.yAxisGroup->focusPolicy(), Qt::StrongFocus);
    }
};

// The chamfer dialog: a radius with its units and a point count; OK and Cancel close it.
class TestGraphPaperChamfer : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "graphPaperChamfer_gui";
        form.windowTitle = "Orvex chamfer data";
        form.size = QSize(313, 129);
        // The dialog has no tabs, so tabWidget, pages and currentPage keep their defaults.
        form.objects = {
            fieldLabel("chamferRadiusLabel", "Chamfer radius:"),
            formWidget("chamferRadiusEdit", "QLineEdit"),
            formWidget("chamferRadiusUnits", "QComboBox"),
            fieldLabel("chamferPointCountLabel", "Number of points:"),
            formWidget("chamferPointCountEdit", "QLineEdit"),
            formText("okButton", "QPushButton", "OK"),
            formText("cancelButton", "QPushButton", "Cancel"),
        };
        // The radius has an edit and units but no slider or dial, and the point count is a bare
        // number without units.
        form.absent = QStringList{"chamferRadiusSlider", "chamferRadiusDial", "chamferPointCountUnits"};
        form.tabOrder = QStringList{"chamferRadiusEdit", "chamferRadiusUnits", "chamferPointCountEdit",
                                    "okButton", "cancelButton"};
        // Here OK must accept the dialog and Cancel must reject it, without help from a
        // controller.
        form.buttons = FormContract::Buttons::AcceptAndReject;
        return form;
    }
    QDialog *createForm(const char *name) const override { return new graphPaperChamfer(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        Ui_graphPaperChamfer_gui form;
        form.setupUi(dialog);
    }

private slots:
    void unitsWaitForTheRadiusBinder()
    {
        graphPaperChamfer dialog;
        // The form brings no entries of its own; units listed in it would end up beside those a
        // binder adds.
        QCOMPARE(dialog.chamferRadiusUnits->count(), 0);
    }
};

ORVEX_TEST(TestGraphPaperFinSetStyle)
ORVEX_TEST(TestGraphPaperChamfer)
#include "tst_GraphPaperDialogs.moc"
