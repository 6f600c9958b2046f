#include "mainwindow/CAboutOrvexDlg.h"

CAboutOrvexDlg::CAboutOrvexDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    // The text is shown, not edited.
    aboutInfo->setReadOnly(true);
}
