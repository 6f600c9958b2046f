/*
 * Keeps the dialog open during a run: reject() and closeEvent() then only note the request, which
 * the controller reads afterwards.
 */
#include "results/OptimalMassSimulationDialog.h"

#include <QCloseEvent>

OptimalMassSimulationDialog::OptimalMassSimulationDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
}

void OptimalMassSimulationDialog::reject()
{
    if (m_runInProgress) {
        m_closeRequested = true;
        return;
    }
    QDialog::reject();
}

void OptimalMassSimulationDialog::closeEvent(QCloseEvent *event)
{
    if (m_runInProgress) {
        m_closeRequested = true;
        // An event left accepted would close the window in the middle of the run.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
