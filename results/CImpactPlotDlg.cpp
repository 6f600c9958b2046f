/*
 * Builds the plot dialog's widgets and applies its optional object name and modality.
 */
#include "results/CImpactPlotDlg.h"

CImpactPlotDlg::CImpactPlotDlg(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
}
