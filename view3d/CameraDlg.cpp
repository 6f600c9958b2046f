/*
 * Builds the camera window; initView3DImages runs before setupUi, and a null name keeps the
 * form's.
 */
#include "view3d/CameraDlg.h"

#include "view3d/View3DImages.h"

CameraDlg::CameraDlg(QWidget *parent, const char *name, bool modal)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    initView3DImages();
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
}
