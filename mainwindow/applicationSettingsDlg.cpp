#include "mainwindow/applicationSettingsDlg.h"

#include "appwidgets/OrvexImages.h"

applicationSettingsDlg::applicationSettingsDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    initOrvexImages();
    setupUi(this);
}
