/*
 * Fills the lighting dialogs from their generated forms; setModal comes after setupUi so that the
 * caller's choice replaces whatever modality the form itself sets.
 */
#include "view3d/QzanLightDialogs.h"

#include "view3d/View3DImages.h"

QzanLightManagerDlg::QzanLightManagerDlg(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    initView3DImages();
    setupUi(this);
    setModal(modal);
}

QzanLightEditDlg::QzanLightEditDlg(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    setModal(modal);
}

QzanLightKitEditDlg::QzanLightKitEditDlg(QWidget *parent, const char *, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    initView3DImages();
    setupUi(this);
    setModal(modal);
}
