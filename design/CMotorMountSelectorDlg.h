#pragma once

#include "ui_CMotorMountSelectorDlg.h"

#include <QDialog>

// The motor mount selector's form: the notice, the table of tubes and the buttons.
class CMotorMountSelectorDlg : public QDialog, public Ui_CMotorMountSelectorDlg_gui
{
    Q_OBJECT
public:
    // The name is not used: the object name comes from the form.
    explicit CMotorMountSelectorDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true,
                                    Qt::WindowFlags flags = Qt::WindowFlags());
};
