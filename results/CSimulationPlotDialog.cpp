/*
 * Builds the plot window's widgets from its generated form on construction.
 */
#include "results/CSimulationPlotDialog.h"

CSimulationPlotDialog::CSimulationPlotDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
}
