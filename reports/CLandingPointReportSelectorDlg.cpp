/*
 * Sets up the chooser's widgets from its generated Qt Designer form.
 */
#include "reports/CLandingPointReportSelectorDlg.h"

CLandingPointReportSelectorDlg::CLandingPointReportSelectorDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
}
