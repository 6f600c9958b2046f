#include "design/CFinSelectorDlg.h"

#include "mainwindow/widgets/OrvexImages.h"

CFinSelectorDlg::CFinSelectorDlg(QWidget *parent, const char *, bool modal)
    : QDialog(parent)
{
    initOrvexImages();
    setupUi(this);
    setModal(modal);
}
