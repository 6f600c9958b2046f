/*
 * Builds the sort form; its buttons get their behaviour from the controller.
 */
#include "tarvel/CEngineDatabaseSortDlg.h"

CEngineDatabaseSortDlg::CEngineDatabaseSortDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}

void CEngineDatabaseSortDlg::languageChange()
{
    retranslateUi(this);
}
