#include "simsetup/C6DOFPrepDlg.h"

#include "appwidgets/OrvexImages.h"
#include "foundation/widgets/ScreenFit.h"

#include <QTabBar>
#include <QTableWidget>

namespace {

// The table's cell widgets that take the focus by Tab, row by row.
QWidgetList cellStops(const QTableWidget &table)
{
    QWidgetList stops;
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            if (QWidget *cell = table.cellWidget(row, column); cell && (cell->focusPolicy() & Qt::TabFocus))
                stops.append(cell);
    return stops;
}

} // namespace

C6DOFPrepDlg::C6DOFPrepDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    initOrvexImages();
    setupUi(this);
    // The form's chain runs from the first base view to Cancel, page by page.
    for (QWidget *stop = viewStages1; stop != cancelButton->nextInFocusChain(); stop = stop->nextInFocusChain())
        m_formStops.append(stop);
    scrollInPlace(tabWidget);
    orderFocusChain();
    // At least as wide as the form says, and wide enough for every tab title.
    setMinimumWidth(qMax(minimumWidth(), vboxLayout->minimumSize().width()));
    resize(qMax(width(), minimumWidth()), height());
}

// The tab bar leads into the page shown: the form's chain follows it, each table followed by the cells
// its controller made, so that Tab walks the page, the comments and the buttons and comes back to it.
// (Ordering the tab widget itself would move the widgets of its pages as one block.)
void C6DOFPrepDlg::orderFocusChain()
{
    QWidget *previous = tabWidget->tabBar();
    QWidgetList stops = previous->findChildren<QWidget *>(); // its scroll buttons
    stops += m_formStops;
    for (QWidget *stop : qAsConst(stops)) {
        setTabOrder(previous, stop);
        previous = stop;
        if (const auto *table = qobject_cast<QTableWidget *>(stop))
            for (QWidget *cell : cellStops(*table)) {
                setTabOrder(previous, cell);
                previous = cell;
            }
    }
}

void C6DOFPrepDlg::showEvent(QShowEvent *event)
{
    orderFocusChain(); // the tables have made their cells by now
    QDialog::showEvent(event);
}
