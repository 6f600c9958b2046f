/*
 * Builds the form, then points displayWidget at the widget that replaces it.
 */
#include "view3d/C3DTempDlg.h"

#include "view3d/View3DWidgets.h"

C3DTempDlg::C3DTempDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    displayWidget = View3DWidgets::replace(displayWidget);
}
