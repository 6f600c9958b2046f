/*
 * Fills both stability windows with the widgets of their generated forms on construction.
 */
#include "results/CRocketStabilityDialog.h"

CRocketStabilityDialog::CRocketStabilityDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
}

CRocketStabilityStyleDialog::CRocketStabilityStyleDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
}
