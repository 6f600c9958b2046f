/*
 * Builds the plot window from its form; it has an object name only if given.
 */
#include "results/OptimalMassSimulationPlotDialog.h"

OptimalMassSimulationPlotDialog::OptimalMassSimulationPlotDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
}
