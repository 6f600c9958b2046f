/*
 * Calls initOrvexImages before setupUi, so the form is built after it.
 */
#include "simsetup/engineSelectionDlg.h"

#include "appwidgets/OrvexImages.h"

engineSelectionDlg::engineSelectionDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    initOrvexImages();
    setupUi(this);
}
