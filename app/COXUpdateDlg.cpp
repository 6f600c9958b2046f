/*
 * Builds the update dialog's widgets from its form and retranslates them on request.
 */
#include "app/COXUpdateDlg.h"

COXUpdateDlg::COXUpdateDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}

void COXUpdateDlg::languageChange()
{
    retranslateUi(this);
}
