/*
 * Sets up the generated form as soon as the dialog is constructed.
 */
#include "design/CGuideSettingsDlg.h"

CGuideSettingsDlg::CGuideSettingsDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
}
