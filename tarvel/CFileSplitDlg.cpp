/*
 * Builds the split form, whose fields the controller binds to settings.
 */
#include "tarvel/CFileSplitDlg.h"

CFileSplitDlg::CFileSplitDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}

void CFileSplitDlg::languageChange()
{
    retranslateUi(this);
}
