/*
 * Sets up the About form and can retranslate its texts.
 */
#include "tarvel/CAboutTarvelDlg.h"

CAboutTarvelDlg::CAboutTarvelDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}

void CAboutTarvelDlg::languageChange()
{
    retranslateUi(this);
}
