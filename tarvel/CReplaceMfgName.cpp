/*
 * Builds the manufacturer name form and retranslates it on request.
 */
#include "tarvel/CReplaceMfgName.h"

CReplaceMfgName::CReplaceMfgName(QWidget *parent, const char *, bool, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}

void CReplaceMfgName::languageChange()
{
    retranslateUi(this);
}
