/*
 * Compares the sub-assembly dialog with a written description of it and then tries some behaviour
 * the description has no room for. contract() fills in a FormContract with title, size, page,
 * widgets, absent names and tab order, while createForm() builds the whole editor class and
 * setupOn() lays the plain generated form on a dialog it is given. The test slots build their own
 * dialogs, so no state passes from one to the next.
 */
#include "InternalPartRows.h"
#include "common/TestMain.h"
#include "editors/CSubAssemblyEditor.h"

#include <QGridLayout>
#include <QTest>

// The sub-assembly form: one page with the name, the file, its load and save buttons and the
// location under the prefix "sa"; the buttons OK, Cancel and Help only.
class TestCSubAssemblyEditor : public FormContractTest
{
    Q_OBJECT
protected:
    FormContract contract() const override
    {
        FormContract form;
        form.objectName = "CSubAssemblyEditor_gui";
        form.windowTitle = "Orvex - sub assembly";
        form.size = QSize(690, 542);
        form.tabWidget = "compEditTabs";
        form.pages = {{"general", "General"}};
        form.currentPage = 0;
        form.objects = editorPaneRows(internalPartFrameNames());
        // A reference into the form, so rows appended through it end up in the returned contract.
        // The assignment above replaces the whole list and therefore has to come before the
        // appends.
        std::vector<FormObject> &rows = form.objects;
        giveHelp(rows, "compNameEdit", "The name of this component.", "Component name");
        appendRows(rows, {
            fieldLabel("saFileNameLabel", "File name:"),
            formWidget("saFileNameEdit", "QLineEdit"),
            formText("saLoadFromFile", "QPushButton", "Load parts from a file...").tip(""),
            formText("saSaveToFile", "QPushButton", "Save parts to a file...").tip("Save parts to a file..."),
            formText("saLocationNotes", "QLabel",
                     "Changing the location below will reposition all parts owned by this sub assembly."),
        });
        appendValueRows(rows, "saXb", "Location:", true);
        giveHelp(rows, "saXbEdit", "Specifies the location of the component.", "Component Location");
        // The location fields carry the prefix "saXb" here, so the "compXb" names of the same
        // fields are among those that must not exist.
        form.absent = massOverrideNames() + finishNames() + radialPositionNames()
                      + QStringList{"database", "color", "texture", "whatsThisButton", "exportTemplateButton",
                                    "compMaterialLabel", "compMaterialCombo", "compXbLabel", "compXbEdit",
                                    "compXbUnits", "compXbSlider", "compLocationModeCombo", "compPartMfgEdit",
                                    "chooseFromDatabase", "compColorBtn", "compTextureFileEdit"};
        // Help comes before Cancel in this chain, although the button row shows Cancel in column 2
        // and Help in column 3.
        form.tabOrder = QStringList{"compNameEdit", "saXbEdit", "saXbUnits", "saXbSlider", "compCalcMassEdit",
                                    "compCalcMassUnits", "compEditTabs", "okButton", "helpButton",
                                    "cancelButton"};
        // The tab widget moves with the name and location fields of its page behind the mass line, and
        // the buttons ordered after it land behind the last widget of that page.
        form.tabWalk = QStringList{"compNameEdit", "saXbEdit", "saXbUnits", "saXbSlider", "okButton",
                                   "helpButton", "cancelButton", "compCalcMassEdit", "compCalcMassUnits",
                                   "compEditTabs"};
        return form;
    }
    QDialog *createForm(const char *name) const override { return new CSubAssemblyEditor(nullptr, name, true); }
    void setupOn(QDialog *dialog) const override
    {
        // The Ui object may go at the end of the call: it just holds pointers, and the widgets
        // belong to the dialog.
        Ui_CSubAssemblyEditor_gui form;
        form.setupUi(dialog);
    }

private slots:
    void buttonsBehindASpacer()
    {
        CSubAssemblyEditor dialog;
        auto *row = dialog.findChild<QGridLayout *>("gridLayoutButtons");
        QVERIFY(row);
        QCOMPARE(row->rowCount(), 1);
        // spacerItem() is null for an item that holds a widget, so a button moved into column 0
        // fails here. The 400 below is the spacer's size hint, not the width it gets in a shown
        // window.
        QVERIFY(row->itemAtPosition(0, 0)->spacerItem());
        QCOMPARE(row->itemAtPosition(0, 0)->spacerItem()->sizeHint().width(), 400);
        QCOMPARE(row->itemAtPosition(0, 1)->widget(), dialog.okButton);
        QCOMPARE(row->itemAtPosition(0, 2)->widget(), dialog.cancelButton);
        QCOMPARE(row->itemAtPosition(0, 3)->widget(), dialog.helpButton);
    }

    void locationHelpShowsItsDrawing()
    {
        CSubAssemblyEditor dialog;
        QCOMPARE(helpPictures(dialog.saXbEdit).size(), 1);
        QVERIFY(!dialog.saLocationNotes->wordWrap());
        QCOMPARE(dialog.saXbUnits->count(), 0);
    }

    // The controller hides the location and its note for a sub-assembly that sits in a stage.
    void locationHidesWithoutMovingTheFileRows()
    {
        CSubAssemblyEditor dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Read after the window is exposed, because the layout has placed the rows by then.
        const QRect file = dialog.saFileNameEdit->geometry();
        const QRect load = dialog.saLoadFromFile->geometry();
        for (QWidget *widget : QList<QWidget *>{dialog.saXbLabel, dialog.saXbEdit, dialog.saXbUnits,
                                                dialog.saXbSlider, dialog.saLocationNotes})
            widget->hide();
        // Hiding a widget just posts a layout request. Without handling it here, the old positions
        // would still stand and the comparisons would pass whatever the layout does.
        QCoreApplication::processEvents();
        QCOMPARE(dialog.saFileNameEdit->geometry().top(), file.top());
        QCOMPARE(dialog.saLoadFromFile->geometry().top(), load.top());
    }
};

ORVEX_TEST(TestCSubAssemblyEditor)
#include "tst_CSubAssemblyEditor.moc"
