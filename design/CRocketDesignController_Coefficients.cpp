// CRocketDesignController: the coefficient override grids of the four coefficients and three stage
// combinations.

#include "design/CRocketDesignController.h"

#include "appwidgets/CPolynomialTable.h"
#include "foundation/widgets/UICheckBoxValue.h"
#include "model/COrvexDoc.h"
#include "model/CRocket.h"
#include "simulation/CSimulationAeroServer.h"

#include <QAbstractButton>
#include <QTabWidget>

namespace {

// Ties the rocket's coefficient tables to the grids and buttons that edit them, and fills those
// tables with computed values. A coefficient and a combination index together pick both the
// widget, through the names in kGrids, and the data, through table(). bindCoefficientGrids joins
// the two and connects the buttons. A fill button leads to populateCurrentGrid, which fills the
// table of the visible tab page, while switching off an automatic calculation leads to
// fillEmptyTables, which fills only tables without rows. Both routes end in fillTable, which
// writes into the rocket's own data and then refreshes the grid.
constexpr int kCombinations = 3;

// The widgets of one coefficient, by stage combination "3", "32", "321", and the tab widget and
// pages they lie on.
struct CoefficientGrids
{
    // The index is the combination: 0 is "3", 1 is "32" and 2 is "321". The other arrays use the
    // same order, so a button and its grid share one index.
    const char *grids[kCombinations];
    const char *addButtons[kCombinations];
    const char *removeButtons[kCombinations];
    const char *fillButtons[kCombinations];
    // Cd and Cb name the same tab widget and pages, as do CNa and CP, so one visible page serves
    // two coefficients.
    const char *tabWidget;
    // These must equal the object names of the pages, since populateCurrentGrid finds the
    // combination by comparing them.
    const char *pages[kCombinations];
};

// Cd, Cb, CNa, CP.
const CoefficientGrids kGrids[] = {
    {{"rocket_cdtable3", "rocket_cdtable32", "rocket_cdtable321"},
     {"rocket_addCdTableButton3", "rocket_addCdTableButton32", "rocket_addCdTableButton321"},
     {"rocket_removeCdTableButton3", "rocket_removeCdTableButton32", "rocket_removeCdTableButton321"},
     {"rocket_fillCdTableButton3", "rocket_fillCdTableButton32", "rocket_fillCdTableButton321"},
     "cdTabWidget",
     {"cdTabPage3", "cdTabPage32", "cdTabPage321"}},
    {{"rocket_cbtable3", "rocket_cbtable32", "rocket_cbtable321"},
     {"rocket_addCbTableButton3", "rocket_addCbTableButton32", "rocket_addCbTableButton321"},
     {"rocket_removeCbTableButton3", "rocket_removeCbTableButton32", "rocket_removeCbTableButton321"},
     {"rocket_fillCbTableButton3", "rocket_fillCbTableButton32", "rocket_fillCbTableButton321"},
     "cdTabWidget",
     {"cdTabPage3", "cdTabPage32", "cdTabPage321"}},
    {{"rocket_cnatable3", "rocket_cnatable32", "rocket_cnatable321"},
     {"rocket_addCNaTableButton3", "rocket_addCNaTableButton32", "rocket_addCNaTableButton321"},
     {"rocket_removeCNaTableButton3", "rocket_removeCNaTableButton32", "rocket_removeCNaTableButton321"},
     {"rocket_fillCNaTableButton3", "rocket_fillCNaTableButton32", "rocket_fillCNaTableButton321"},
     "cnaTabWidget",
     {"cnaTabPage3", "cnaTabPage32", "cnaTabPage321"}},
    {{"rocket_cptable3", "rocket_cptable32", "rocket_cptable321"},
     {"rocket_addCPTableButton3", "rocket_addCPTableButton32", "rocket_addCPTableButton321"},
     {"rocket_removeCPTableButton3", "rocket_removeCPTableButton32", "rocket_removeCPTableButton321"},
     {"rocket_fillCPTableButton3", "rocket_fillCPTableButton32", "rocket_fillCPTableButton321"},
     "cnaTabWidget",
     {"cnaTabPage3", "cnaTabPage32", "cnaTabPage321"}},
};

} // namespace

// The coefficient's integer value is the row in kGrids, so the rows must stay in the order of the
// enumeration. The callers accept a null result for a grid that is not there.
CPolynomialTable *CRocketDesignController::grid(Coefficient coefficient, int combination) const
{
    return widget<CPolynomialTable>(kGrids[int(coefficient)].grids[combination]);
}

// Gives a pointer into the current rocket, not a copy, so writing through it changes the design.
// It is null when there is no rocket.
CPolynomialData *CRocketDesignController::table(Coefficient coefficient, int combination) const
{
    CRocket *design = rocket();
    if (!design)
        return nullptr;
    // Built anew on each call because the addresses belong to whichever rocket is current. The
    // rows must keep the order of kGrids, as both are indexed by the same value.
    CPolynomialData *tables[][kCombinations] = {
        {&design->cd3(), &design->cd32(), &design->cd321()},
        {&design->cb3(), &design->cb32(), &design->cb321()},
        {&design->cna3(), &design->cna32(), &design->cna321()},
        {&design->cp3(), &design->cp32(), &design->cp321()},
    };
    return tables[int(coefficient)][combination];
}

// Meant to run once for a set of widgets: Qt keeps duplicate connections, so a second call would
// make one click on an add button append two rows.
void CRocketDesignController::bindCoefficientGrids(Coefficient coefficient)
{
    CRocket *design = rocket();
    if (coefficient == Coefficient::CNa) {
        // elementAddress gives an untyped address, so the cast holds only while this element is
        // stored as a bool.
        auto *binder = new UICheckBoxValue(this, QStringLiteral("procalccn"),
                                           widget<QAbstractButton>("rocket_procalculatecna"),
                                           static_cast<bool *>(design->elementAddress(RocketElement::ProCalculateCN)));
        m_binders.append(binder);
        connect(binder, &UIDataMapBase::valueChanged, this, &CRocketDesignController::calculateProCNChanged);
    }
    if (coefficient == Coefficient::Cb) {
        // Set before the loop below hands the tables to their grids, so each Cb grid receives a
        // table that is already in this mode.
        for (int combination = 0; combination < kCombinations; ++combination)
            table(coefficient, combination)->setUseXYOnly(true);
    }
    for (int combination = 0; combination < kCombinations; ++combination) {
        if (CPolynomialTable *shown = grid(coefficient, combination))
            shown->setPolynomialData(table(coefficient, combination), m_binders);
    }
    const CoefficientGrids &names = kGrids[int(coefficient)];
    // Pairs each button with the grid of the same combination and skips the pair if either is
    // missing. The connection itself is passed in, so adding and removing rows share one loop.
    const auto connectButtons = [this, coefficient](const char *const(&buttons)[kCombinations], auto slot) {
        for (int combination = 0; combination < kCombinations; ++combination) {
            auto *button = widget<QAbstractButton>(buttons[combination]);
            CPolynomialTable *shown = grid(coefficient, combination);
            if (button && shown)
                slot(button, shown);
        }
    };
    connectButtons(names.addButtons, [](QAbstractButton *button, CPolynomialTable *shown) {
        // The grid is the receiver, so Qt drops the connection by itself when the grid is
        // destroyed.
        QObject::connect(button, &QAbstractButton::clicked, shown, &CPolynomialTable::appendNewRow);
    });
    connectButtons(names.removeButtons, [](QAbstractButton *button, CPolynomialTable *shown) {
        QObject::connect(button, &QAbstractButton::clicked, shown, &CPolynomialTable::removeCurrentRow);
    });
    // All three fill buttons of a coefficient share one slot. The slot is not told which button
    // was clicked; it works out the combination from the visible tab page.
    void (CRocketDesignController::*fill)() = nullptr;
    switch (coefficient) {
    case Coefficient::Cd: fill = &CRocketDesignController::populateCDData; break;
    case Coefficient::Cb: fill = &CRocketDesignController::populateCBData; break;
    case Coefficient::CNa: fill = &CRocketDesignController::populateCNaData; break;
    case Coefficient::CP: fill = &CRocketDesignController::populateCPData; break;
    }
    for (const char *name : names.fillButtons) {
        if (auto *button = widget<QAbstractButton>(name))
            connect(button, &QAbstractButton::clicked, this, fill);
    }
}

void CRocketDesignController::refreshGridRows(int combination)
{
    for (Coefficient coefficient : {Coefficient::Cd, Coefficient::Cb, Coefficient::CNa, Coefficient::CP}) {
        if (CPolynomialTable *shown = grid(coefficient, combination))
            shown->refreshRowStates();
    }
}

// The server writes straight into the rocket's table. The grid is only refreshed afterwards, so
// the table is filled even when its grid is missing.
void CRocketDesignController::fillTable(CSimulationAeroServer &server, Coefficient coefficient, int combination)
{
    CPolynomialData *target = table(coefficient, combination);
    if (!target)
        return;
    switch (coefficient) {
    case Coefficient::Cd: server.fillDragTable(combination, target); break;
    case Coefficient::Cb: server.fillBaseDragTable(combination, target); break;
    case Coefficient::CNa: server.fillNormalForceTable(combination, target, true); break;
    case Coefficient::CP: server.fillCenterOfPressureTable(combination, target); break;
    }
    if (CPolynomialTable *shown = grid(coefficient, combination))
        shown->refreshRowStates();
}

void CRocketDesignController::populateCurrentGrid(Coefficient coefficient)
{
    const CoefficientGrids &names = kGrids[int(coefficient)];
    const auto *tabs = widget<QTabWidget>(names.tabWidget);
    // currentWidget() is null for a tab widget without pages, which ends the call just as a
    // missing tab widget does.
    const QWidget *page = tabs ? tabs->currentWidget() : nullptr;
    if (!page)
        return;
    for (int combination = 0; combination < kCombinations; ++combination) {
        // With "cdTabPage32" in front, the loop stops at index 1 and fills the "32" table of Cd or
        // Cb, whichever was asked for. A page with none of the three names fills nothing.
        if (page->objectName() == QLatin1String(names.pages[combination])) {
            CSimulationAeroServer server;
            server.setRocket(rocket());
            if (coefficient == Coefficient::Cd || coefficient == Coefficient::Cb)
                server.setDragBreakdown(true);
            fillTable(server, coefficient, combination);
            return;
        }
    }
}

void CRocketDesignController::populateCDData()
{
    populateCurrentGrid(Coefficient::Cd);
}

void CRocketDesignController::populateCBData()
{
    populateCurrentGrid(Coefficient::Cb);
}

void CRocketDesignController::populateCNaData()
{
    populateCurrentGrid(Coefficient::CNa);
}

void CRocketDesignController::populateCPData()
{
    populateCurrentGrid(Coefficient::CP);
}

// Needs a rocket, which both callers test before they call. One server, set up once, serves up to
// six tables.
void CRocketDesignController::fillEmptyTables(Coefficient first, Coefficient second)
{
    CSimulationAeroServer server;
    server.setRocket(rocket());
    server.setDragBreakdown(true);
    const int stages = rocket()->stageCount();
    // A rocket has only as many combinations as stages: with two stages, indexes 0 and 1 are
    // visited and the "321" tables stay untouched.
    for (int combination = 0; combination < kCombinations && combination < stages; ++combination) {
        for (Coefficient coefficient : {first, second}) {
            // Tables that already have rows are skipped, so values entered by hand survive
            // switching the automatic calculation on and off.
            if (table(coefficient, combination)->count() == 0)
                fillTable(server, coefficient, combination);
        }
    }
}

void CRocketDesignController::calculateProCDChanged()
{
    // Acts only when the calculation has just been found off, so that the drag grids do not start
    // out empty.
    if (rocket() && !rocket()->proCalculateCD())
        fillEmptyTables(Coefficient::Cd, Coefficient::Cb);
}

void CRocketDesignController::calculateProCNChanged()
{
    if (rocket() && !rocket()->proCalculateCN())
        fillEmptyTables(Coefficient::CNa, Coefficient::CP);
}
