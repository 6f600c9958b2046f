/*
 * Checks a freshly built engineSelectionDlg against a table of expected widgets, with their types,
 * layout cells, texts and tips, and against a list of names for the tab order. No engineSelector
 * takes part, so what is tested is the state the form has before any loadout is put into it. Each
 * test gets its own dialog from init and loses it in cleanup, so the tests share nothing and can
 * run in any order. The widget table feeds a data-driven test with one row per widget, while the
 * other tests look at the window, the opening state, the signal, the translation context and a
 * screenshot.
 */
#include "FormContract.h"
#include "TranslationContexts.h"
#include "common/TestMain.h"
#include "simsetup/engineSelectionDlg.h"

#include <QSignalSpy>
#include <QTest>

#include <iterator>
#include <memory>

namespace {

// clang-format off
const FormObject kChooserObjects[] = {
    {"engselMotorMountLabel", "QLabel", "gridLayout", 0, 0, 1, 1, "Motor mount:", "", ""},
    {"engselMotorMountEdit", "QLineEdit", "gridLayout", 0, 1, 1, 1, "", "The target motor mount description.", ""},
    {"engselMfgFilterLabel", "QLabel", "gridLayout", 1, 0, 1, 1, "Manufacturer filter:", "", ""},
    {"engselMfgFilterCombo", "QComboBox", "gridLayout", 1, 1, 1, 1, nullptr, "Engine manufacturer name filter", "Manufacturer filter"},
    {"engselEngineMfgFilterExact", "QCheckBox", "gridLayout", 1, 2, 1, 1, "Exact match.", "Match manufacturer filter exactly.", "Exact match"},
    {"engselDiaFilterLabel", "QLabel", "gridLayout", 2, 0, 1, 1, "Diameter filter:", "", ""},
    {"engselDiaFilterCombo", "QComboBox", "gridLayout", 2, 1, 1, 1, nullptr, "Engine diameter selection.", "Engine diameter display"},
    {"nEngineTypeFilterLabel", "QLabel", "gridLayout", 3, 0, 1, 1, "Type filter:", "", ""},
    {"engselEngineTypeFilterCombo", "QComboBox", "gridLayout", 3, 1, 1, 1, nullptr, "", ""},
    {"nEngineSearchBarLabel", "QLabel", "gridLayout", 4, 0, 1, 1, "Search Engine Code:", "", ""},
    {"engselSearchEngineEdit", "QLineEdit", "gridLayout", 4, 1, 1, 1, "", "", ""},
    {"tableCheck", "QCheckBox", "hboxLayout", 0, -1, 1, 1, "", "Update the engine selection.", "Update engine selection"},
    {"table", "CEngineTable", "hboxLayout", 1, -1, 1, 1, nullptr, "", ""},
    {"engselDelayCheck", "QCheckBox", "gridLayout1", 0, 0, 1, 1, "", "Update the ejection delay.", "Update the ejection delay"},
    {"engselDelayLabel", "QLabel", "gridLayout1", 0, 1, 1, 1, "Ejection delay in seconds:", "", ""},
    {"engselDelayCombo", "QComboBox", "gridLayout1", 0, 2, 1, 1, nullptr, "Ejection delay in seconds.", "Ejection delay in seconds."},
    {"engselIDelayCheck", "QCheckBox", "gridLayout1", 1, 0, 1, 1, "", "Update ignition delay", "Update ignition delay"},
    {"engselIDelayLabel", "QLabel", "gridLayout1", 1, 1, 1, 1, "Ignition delay in seconds:", "", ""},
    {"engselIDelayEdit", "QLineEdit", "gridLayout1", 1, 2, 1, 1, "", "Ignition delay in seconds.", "Ignition delay in seconds."},
    {"engselOverhangCheck", "QCheckBox", "gridLayout1", 2, 0, 1, 1, "", "Update engine overhang", "Update engine overhang"},
    {"engselOverhangLabel", "QLabel", "gridLayout1", 2, 1, 1, 1, "Engine overhang:", "", ""},
    {"engselOverhangEdit", "QLineEdit", "gridLayout1", 2, 2, 1, 1, "", "Engine overhang", "Engine overhang"},
    {"engselOverhangUnits", "QComboBox", "gridLayout1", 2, 3, 1, 1, nullptr, "Engine overhang units.", ""},
    {"engselRotateXAboutYCheck", "QCheckBox", "gridLayout1", 3, 0, 1, 1, "", "", ""},
    {"engselRotateXAboutYLabel", "QLabel", "gridLayout1", 3, 1, 1, 1, "Thrust axis rotation about the Y axis:", "", ""},
    {"engselRotateXAboutYEdit", "QLineEdit", "gridLayout1", 3, 2, 1, 1, "", "Thrust axis alignment error", "Thrust axis rotation about the Y axis"},
    {"engselRotateXAboutYUnits", "QComboBox", "gridLayout1", 3, 3, 1, 1, nullptr, "", ""},
    {"engselRotateEAboutXCheck", "QCheckBox", "gridLayout1", 4, 0, 1, 1, "", "", ""},
    {"engselRotateEAboutXLabel", "QLabel", "gridLayout1", 4, 1, 1, 1, "Thrust axis rotation about the X axis:", "", ""},
    {"engselRotateEAboutXEdit", "QLineEdit", "gridLayout1", 4, 2, 1, 1, "", "Thust axis alignment error", "Thrust axis rotation about the X axis"},
    {"engselRotateEAboutXUnits", "QComboBox", "gridLayout1", 4, 3, 1, 1, nullptr, "", ""},
    {"helpButton", "QPushButton", "hboxLayout2", 0, -1, 1, 1, "&Help", "", ""},
    {"whatsThisBtn", "QToolButton", "hboxLayout2", 1, -1, 1, 1, "", "Begin what's this help mode.", "Begin what's this help mode"},
    {"okButton", "QPushButton", "hboxLayout2", 3, -1, 1, 1, "&OK", "", ""},
    {"cancelButton", "QPushButton", "hboxLayout2", 4, -1, 1, 1, "&Cancel", "", ""},
};
// clang-format on

const char *const kChooserTabOrder[] = {
    "engselMotorMountEdit", "engselMfgFilterCombo", "engselEngineMfgFilterExact", "engselDiaFilterCombo",
    "engselEngineTypeFilterCombo", "tableCheck", "table", "engselDelayCheck", "engselDelayCombo",
    "engselIDelayCheck", "engselIDelayEdit", "engselOverhangCheck", "engselOverhangEdit", "engselOverhangUnits",
    "engselRotateXAboutYCheck", "engselRotateXAboutYEdit", "engselRotateXAboutYUnits", "engselRotateEAboutXCheck",
    "engselRotateEAboutXEdit", "engselRotateEAboutXUnits", "helpButton", "whatsThisBtn", "okButton", "cancelButton",
};

} // namespace

class TestEngineSelectionDlg : public QObject
{
    Q_OBJECT
private slots:
    // The name given here is not the one the dialog ends up with: theFrame expects the object name
    // engineSelectionDlg_gui. There is no parent, so the unique_ptr is the only owner.
    void init() { m_dialog = std::make_unique<engineSelectionDlg>(nullptr, "engineSelectorDlg", true); }
    void cleanup() { m_dialog.reset(); }

    // Qt Test calls this before the test of the same name and then runs that test once per row,
    // with init and cleanup around each run. The widget's name is the row's tag, so a failure
    // names the widget.
    void everyObjectOfTheForm_data()
    {
        // The index travels instead of the FormObject itself, so the struct needs no metatype. The
        // type must stay int, as QFETCH in the test asks for the same type.
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(kChooserObjects)); ++row)
            QTest::newRow(kChooserObjects[row].name) << row;
    }
    void everyObjectOfTheForm()
    {
        QFETCH(int, row);
        // The helper returns the difference as text and an empty string stands for a match, so
        // QCOMPARE prints what differs when a widget is wrong.
        QCOMPARE(formObjectDifference(m_dialog.get(), kChooserObjects[row]), QString());
    }

    void theFrame()
    {
        engineSelectionDlg &d = *m_dialog;
        QCOMPARE(d.objectName(), QString("engineSelectionDlg_gui"));
        QCOMPARE(d.windowTitle(), QString("Orvex - engine selections"));
        QCOMPARE(d.size(), QSize(676, 616));
        QVERIFY(d.isSizeGripEnabled());
        // The form itself is not modal. QDialog::exec makes a dialog modal for the time it runs,
        // which is how the chooser can still block its parent.
        QVERIFY(!d.isModal());
        // Hints are compared as whole flag sets, so an additional flag fails as a missing one
        // does.
        QCOMPARE(d.inputMethodHints(), Qt::ImhNoPredictiveText);
        QCOMPARE(d.engselSearchEngineEdit->inputMethodHints(), Qt::ImhSensitiveData | Qt::ImhUppercaseOnly);
        // Return presses OK when the dialog opens. Cancel is only autoDefault, so it takes that
        // role while it has the focus.
        QVERIFY(d.okButton->isDefault());
        QVERIFY(d.okButton->autoDefault());
        QVERIFY(d.cancelButton->autoDefault());
        QVERIFY(!d.cancelButton->isDefault());
        // Setting a button text with an ampersand also sets its mnemonic as the shortcut where the
        // platform has mnemonics. F1 on "&Help" and the empty shortcut on "&OK" therefore have to
        // be set after the texts, in retranslateUi too.
        QCOMPARE(d.helpButton->shortcut(), QKeySequence(Qt::Key_F1));
        QVERIFY(d.okButton->shortcut().isEmpty());
        QCOMPARE(d.whatsThisBtn->iconSize(), QSize(25, 25));
        QVERIFY(!d.whatsThisBtn->icon().isNull());
        QCOMPARE(d.whatsThisBtn->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(d.table->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(d.table->minimumSize(), QSize(100, 200));
        QCOMPARE(d.table->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(d.table->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        // Must stay editable: custom and typed delays are shown as free text, and lineEdit()
        // returns null for a box that is not editable.
        QVERIFY(d.engselDelayCombo->isEditable());
    }

    void opensWithEveryUpdateBoxCheckedAndTheMountDisabled()
    {
        engineSelectionDlg &d = *m_dialog;
        // These are the boxes that say which values are copied to the mounts; the form starts with
        // the whole loadout chosen.
        for (QCheckBox *box : {d.tableCheck, d.engselDelayCheck, d.engselIDelayCheck, d.engselOverhangCheck,
                               d.engselRotateXAboutYCheck, d.engselRotateEAboutXCheck})
            QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
        QVERIFY(!d.engselMotorMountEdit->isEnabled());
        for (QCheckBox *box : {d.tableCheck, d.engselDelayCheck, d.engselIDelayCheck, d.engselOverhangCheck}) {
            QCOMPARE(box->minimumSize(), QSize(16, 0));
            QCOMPARE(box->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        }
        for (QLabel *label : {d.engselMotorMountLabel, d.engselDelayLabel, d.engselRotateEAboutXLabel}) {
            QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
            QVERIFY(!label->wordWrap());
        }
    }

    void theTabOrder()
    {
        QStringList expected;
        for (const char *name : kChooserTabOrder)
            expected << name;
        // Compares the focus chain and not real Tab presses, which would skip the disabled mount
        // field at its start. Only as many names as are expected are compared, so widgets after
        // cancelButton do not matter, but one in between, such as the search field, would fail.
        QCOMPARE(tabChainFrom(m_dialog->engselMotorMountEdit).mid(0, expected.size()), expected);
    }

    void theSignalIsNeverEmittedByTheDialog()
    {
        QSignalSpy made(m_dialog.get(), &engineSelectionDlg::selectionMade);
        // Proves that the spy is connected; otherwise a count of 0 below would say nothing.
        QVERIFY(made.isValid());
        QTest::mouseClick(m_dialog->okButton, Qt::LeftButton);
        QCOMPARE(made.count(), 0);
    }

    void theTextsUseTheFormsContext()
    {
        // Created before the texts are set again, so that the lookups of retranslateUi are seen.
        // One text looked up in another context would add a second name to the set and fail the
        // comparison.
        TranslationContexts contexts;
        m_dialog->retranslateUi(m_dialog.get());
        QCOMPARE(contexts.ownContexts(), QSet<QString>({"engineSelectionDlg_gui"}));
    }

    void screenshot()
    {
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        QVERIFY(m_dialog->grab().save(screenshotFolder() + "/engineSelectionDlg.png"));
    }

private:
    std::unique_ptr<engineSelectionDlg> m_dialog;
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// it has to follow the class.
ORVEX_TEST(TestEngineSelectionDlg)
#include "tst_engineSelectionDlg.moc"
