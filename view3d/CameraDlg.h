#pragma once

#include "ui_CameraDlg.h"

#include <QDialog>

// The camera controller's window: the press-and-hold pad and the advanced pages of relative steps and
// absolute camera fields. It stays above the main window and is modal only when executed.
class CameraDlg : public QDialog, public Ui_CameraDlg_gui
{
    Q_OBJECT
public:
    explicit CameraDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false);
};
