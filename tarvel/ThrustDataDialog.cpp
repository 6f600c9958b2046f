/*
 * Builds the form and sets its texts again after a language change.
 */
#include "tarvel/ThrustDataDialog.h"

ThrustDataDialog::ThrustDataDialog(QWidget *parent, const char *, bool, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}

void ThrustDataDialog::languageChange()
{
    retranslateUi(this);
}
