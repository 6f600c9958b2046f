/*
 * Builds the form on the dialog; settingsTabs exists only after setupUi, so the scrolling comes
 * last.
 */
#include "mainwindow/applicationSettingsDlg.h"

#include "appwidgets/OrvexImages.h"
#include "foundation/widgets/ScreenFit.h"

applicationSettingsDlg::applicationSettingsDlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    initOrvexImages();
    setupUi(this);
    scrollInPlace(settingsTabs);
}
