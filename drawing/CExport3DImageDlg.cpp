/*
 * Lets the generated setupUi build the form's widgets on the dialog.
 */
#include "drawing/CExport3DImageDlg.h"

CExport3DImageDlg::CExport3DImageDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}
