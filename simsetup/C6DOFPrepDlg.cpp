#include "simsetup/C6DOFPrepDlg.h"

#include "appwidgets/OrvexImages.h"
#include "foundation/widgets/ScreenFit.h"

#include <QTabBar>

C6DOFPrepDlg::C6DOFPrepDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    initOrvexImages();
    setupUi(this);
    scrollInPlace(tabWidget);
    // The tab widget takes the focus through its tab bar, which stands in the focus chain between
    // Cancel and the base views. (Ordering the tab widget itself would move every widget of its pages.)
    setTabOrder(cancelButton, tabWidget->tabBar());
    setTabOrder(tabWidget->tabBar(), viewStages1);
    // At least as wide as the form says, and wide enough for every tab title.
    setMinimumWidth(qMax(minimumWidth(), vboxLayout->minimumSize().width()));
    resize(qMax(width(), minimumWidth()), height());
}
