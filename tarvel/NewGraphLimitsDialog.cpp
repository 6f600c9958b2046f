/*
 * Builds the form's widgets at construction and renews their texts when the language changes.
 */
#include "tarvel/NewGraphLimitsDialog.h"

NewGraphLimitsDialog::NewGraphLimitsDialog(QWidget *parent, const char *, bool, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
}

void NewGraphLimitsDialog::languageChange()
{
    retranslateUi(this);
}
