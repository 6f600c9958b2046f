/*
 * Checks the print selection dialog against tables of what its form must hold. One table lists the
 * widgets with their class and texts, the other gives names in tab order; formtable::checkRow and
 * formtable::checkTabOrder do the comparing. Each test builds its own dialog without a parent and
 * does not show it, so the checks see the state the constructor leaves. A widget renamed in the
 * form or moved in its tab order needs the matching change in these tables.
 */
#include "FormTable.h"

#include "common/TestMain.h"
#include "drawing/CPrintSelectionDialog.h"

#include <QTest>

using formtable::Row;

namespace {

// everyObject_data makes one test case of each row and takes the first string as its tag, so the
// names must stay unique for a failure to point at one widget. The order of the rows sets only the
// order of the cases.
const Row kRows[] = {
    {"tabWidget", "AmbrixTabWidget", nullptr, nullptr, -1},
    {"printSelections", "QWidget", nullptr, nullptr, -1},
    {"additionalSettings", "QWidget", nullptr, nullptr, -1},
    {"printRocketGroup", "QGroupBox", "Rocket information", "Print rocket design information", 1},
    {"printRocketDrawingsGroup", "QGroupBox", "Rocket drawings", "Print rocket design drawings", 1},
    {"printRocketSideViewCheck", "QCheckBox", "Side view", "Print the 2D side view.", 0},
    {"printRocketTopViewCheck", "QCheckBox", "Top view", "Print the 2D top view.", 0},
    {"printRocketBaseViewCheck", "QCheckBox", "Base view", "Print the 2D base view.", 0},
    {"printFinPlacementGuideGroup", "QGroupBox", "Placement Guide Wrap", "Print placement guides", 1},
    {"printFinsCheck", "QCheckBox", "Fins", "Print fin's placements markings", 0},
    {"printTubeFinsCheck", "QCheckBox", "Tube Fins", "Print tube fin's placements markings", 0},
    {"printLaunchLugsCheck", "QCheckBox", "Launch Lugs", "Print launch lug's placements markings", 0},
    {"printRingTailsCheck", "QCheckBox", "Ring Tails", "Print ring tail's placements markings", 0},
    {"printPodsCheck", "QCheckBox", "Pods", "Include pod's placements markings", 0},
    {"printRocketPartsListCheck", "QCheckBox", "Parts list", "Print the parts list for the design.", 0},
    {"printRocketTemplatesGroup", "QGroupBox", "Templates", "Print component templates", 0},
    {"templateTable", "QTableWidget", nullptr, "Template selections.", -1},
    {"printSimulationsGroup", "QGroupBox", "Simulation information", "Print simulation results", 1},
    {"simButtonGroup", "QGroupBox", "", nullptr, -1},
    {"printSimSelected", "QRadioButton", "Selected simulations", "Print results for only the selected simulations", 0},
    {"printSimAll", "QRadioButton", "All simulations", "Print results for all simulations", 0},
    {"printRecSims", "QCheckBox", "Recommended Motors Table", nullptr, 0},
    {"printSimSummaryCheck", "QCheckBox", "Simulation summary", "Print the simulation summary table", 0},
    {"printSimDetailsCheck", "QCheckBox", "Simulation details.", "Print simulation details", 0},
    {"printSimGraphs", "QCheckBox", "Simulation graphs.", "Print simulation graphs", 0},
    {"rgbTemplateOutlineLabel", "QLabel", "Template outline color:", nullptr, -1},
    {"rgbTemplateOutline", "StyledButton", nullptr, nullptr, -1},
    {"rgbTemplateFillLabel", "QLabel", "Template fill color:", nullptr, -1},
    {"rgbTemplateFill", "StyledButton", nullptr, nullptr, -1},
    {"rgbTemplateHoleFillLabel", "QLabel", "Template hole fill color:", nullptr, -1},
    {"rgbTemplateHoleFill", "StyledButton", nullptr, nullptr, -1},
    {"rgbTemplateRegistrationLabel", "QLabel", "Template registration mark color:", nullptr, -1},
    {"rgbTemplateRegistration", "StyledButton", nullptr, nullptr, -1},
    {"dTemplateRegistrationSizeLabel", "QLabel", "Template registration mark size:", nullptr, -1},
    {"dTemplateRegistrationSizeEdit", "QLineEdit", nullptr, "Registration marker size", -1},
    {"dTemplateRegistrationSizeUnits", "QComboBox", nullptr, nullptr, -1},
    {"margineSizeLabel", "QLabel", "Margin size:", nullptr, -1},
    {"marginSizeEdit", "QLineEdit", nullptr, "The page margin size.", -1},
    {"marginSizeUnits", "QComboBox", nullptr, nullptr, -1},
    {"tableFontSize", "QComboBox", nullptr, "Table Font Size", -1},
    {"printUseDefaultPen", "QCheckBox", "Use the default pen for drawings", nullptr, 0},
    {"printLineWidthLabel", "QLabel", "Line width for drawings:", nullptr, -1},
    {"printLineWidthEdit", "QLineEdit", nullptr, "Pen size for printed 2D drawings.", -1},
    {"printLineWidthUnits", "QComboBox", nullptr, nullptr, -1},
    {"printPDF", "QCheckBox", "Print to PDF Format", nullptr, 0},
    {"buttonHelp", "QPushButton", "&Help", nullptr, -1},
    {"whatsThisBtn", "QPushButton", nullptr, nullptr, -1},
    {"buttonOk", "QPushButton", "&OK", nullptr, -1},
    {"buttonCancel", "QPushButton", "&Cancel", nullptr, -1},
};

// Here the order is the content. It differs from kRows: printSimSummaryCheck comes before
// printSimSelected and printSimAll. Some widgets of kRows, such as printPDF and tableFontSize, are
// left out, so this list says nothing of their place. Each name here also has its row in kRows, so
// a rename touches both tables.
const char *const kTabOrder[] = {
    "printRocketGroup", "printRocketDrawingsGroup", "printRocketSideViewCheck", "printRocketTopViewCheck",
    "printRocketBaseViewCheck", "printRocketPartsListCheck", "printRocketTemplatesGroup", "templateTable",
    "printSimulationsGroup", "printSimSummaryCheck", "printSimSelected", "printSimAll", "printSimDetailsCheck",
    "printSimGraphs", "rgbTemplateOutline", "rgbTemplateFill", "rgbTemplateHoleFill", "rgbTemplateRegistration",
    "dTemplateRegistrationSizeEdit", "dTemplateRegistrationSizeUnits", "marginSizeEdit", "marginSizeUnits",
    "printUseDefaultPen", "printLineWidthEdit", "printLineWidthUnits", "buttonHelp", "whatsThisBtn", "buttonOk",
    "buttonCancel"};

} // namespace

class TestPrintSelectionForm : public QObject
{
    Q_OBJECT
private slots:
    void everyObject_data()
    {
        QTest::addColumn<int>("row");
        // The column is declared as int and Qt Test wants a value of just that type, so the size
        // is cast and the loop counts in int. Passing an index also spares making Row known as a
        // meta type.
        for (int i = 0; i < int(std::size(kRows)); ++i)
            QTest::newRow(kRows[i].name) << i;
    }

    // Builds a new dialog for each row, so nothing done to one dialog can reach the next check,
    // and one wrong widget does not keep the others from being tested.
    void everyObject()
    {
        QFETCH(int, row);
        CPrintSelectionDialog dialog(nullptr);
        formtable::checkRow(dialog, kRows[row]);
    }

    // Covers what belongs to the window as a whole. A failed check leaves the method at once, so
    // the checks after it do not run.
    void windowPagesAndSize()
    {
        CPrintSelectionDialog dialog(nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("CPrintSelectionDialog_gui"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvex print selections"));
        QCOMPARE(dialog.size(), QSize(544, 662));
        QVERIFY(dialog.isSizeGripEnabled());
        QCOMPARE(dialog.tabWidget->count(), 2);
        QCOMPARE(dialog.tabWidget->tabText(0), QStringLiteral("Print selections"));
        QCOMPARE(dialog.tabWidget->tabText(1), QStringLiteral("Additional settings"));
        QCOMPARE(dialog.tabWidget->currentIndex(), 0);
        QCOMPARE(dialog.templateTable->columnCount(), 3);
        QVERIFY(dialog.buttonOk->isDefault());
        // Setting a button's text replaces its shortcut with the one from the ampersand, Alt+H for
        // "&Help". F1 therefore has to be set after the text, and this check fails if that order
        // is turned round.
        QCOMPARE(dialog.buttonHelp->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void tabOrder()
    {
        CPrintSelectionDialog dialog(nullptr);
        QStringList order;
        for (const char *name : kTabOrder)
            order << QLatin1String(name);
        formtable::checkTabOrder(dialog, order);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc makes for it has to be
// included here, after the class.
ORVEX_TEST(TestPrintSelectionForm)
#include "tst_PrintSelectionForm.moc"
