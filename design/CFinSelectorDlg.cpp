/*
 * Sets up the fin type dialog from its form, modal by default.
 */
#include "design/CFinSelectorDlg.h"

#include "appwidgets/OrvexImages.h"

CFinSelectorDlg::CFinSelectorDlg(QWidget *parent, const char *, bool modal)
    : QDialog(parent)
{
    initOrvexImages();
    setupUi(this);
    setModal(modal);
}
