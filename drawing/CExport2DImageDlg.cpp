/*
 * Builds the widgets of the image export form through setupUi.
 */
#include "drawing/CExport2DImageDlg.h"

CExport2DImageDlg::CExport2DImageDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}
