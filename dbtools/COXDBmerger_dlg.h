#pragma once

#include "ui_COXDBmerger_dlg.h"

#include <QDialog>

// The merger's question whether a delivered record replaces the user's record of the same part.
class COXDBmerger_dlg : public QDialog, public Ui_COXDBmerger_dlg_gui
{
    Q_OBJECT
public:
    explicit COXDBmerger_dlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);
};
