/*
 * Hands parent and window flags to QDialog, then lets setupUi create the widgets.
 */
#include "drawing/CExportSimulationDataDlg.h"

CExportSimulationDataDlg::CExportSimulationDataDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
}
