/*
 * Builds the dialog's widgets from its Designer form during construction.
 */
#include "reports/CKMLSettingsDlg.h"

CKMLSettingsDlg::CKMLSettingsDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
}
