/*
 * Builds the motor selector's form and puts the installed check before each close through done(),
 * which accept() and reject() also reach.
 */
#include "dbtools/CEngineDatabaseSelectorDlg.h"

CEngineDatabaseSelectorDlg::CEngineDatabaseSelectorDlg(QWidget *parent, const char *name, bool modal)
    : QDialog(parent)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
}

void CEngineDatabaseSelectorDlg::done(int result)
{
    if (m_closeCheck && !m_closeCheck(result))
        return;
    QDialog::done(result);
}
