/*
 * Builds the calculator's form, registering its image resource once per process, before setupUi
 * creates the controls that may use it.
 */
#include "design/cEjectionChargeCalculatorDlg.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerCalculatorImages()
{
    Q_INIT_RESOURCE(ejectioncharge);
}

cEjectionChargeCalculatorDlg::cEjectionChargeCalculatorDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    static const bool registered = (registerCalculatorImages(), true);
    Q_UNUSED(registered);
    setupUi(this);
}
