#pragma once

#include "ui_applicationSettingsDlg.h"

#include <QDialog>

// The preferences dialog. It computes nothing: the preferences controller reaches every widget
// through the form's public members, named like their object names, binds them and connects the
// action buttons.
class applicationSettingsDlg : public QDialog, public Ui_applicationSettingsDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    explicit applicationSettingsDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                    Qt::WindowFlags flags = {});
};
