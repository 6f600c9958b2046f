/*
 * Fills the dialog with the widgets of the generated form class.
 */
#include "results/CSimulationPlotSelectDlg.h"

CSimulationPlotSelectDlg::CSimulationPlotSelectDlg(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
}
