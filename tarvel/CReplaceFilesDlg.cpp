/*
 * Builds the replace question form; the controller interprets its buttons.
 */
#include "tarvel/CReplaceFilesDlg.h"

CReplaceFilesDlg::CReplaceFilesDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}

void CReplaceFilesDlg::languageChange()
{
    retranslateUi(this);
}
