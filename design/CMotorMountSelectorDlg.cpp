/*
 * Prepares the images before the form, then applies the caller's choice of modality.
 */
#include "design/CMotorMountSelectorDlg.h"

#include "appwidgets/OrvexImages.h"

CMotorMountSelectorDlg::CMotorMountSelectorDlg(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    initOrvexImages();
    setupUi(this);
    setModal(modal);
}
