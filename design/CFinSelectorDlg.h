#pragma once

#include "ui_CFinSelectorDlg.h"

#include <QDialog>

// The fin type chooser: one button per kind of fin set; a click adds that kind and closes it.
class CFinSelectorDlg : public QDialog, public Ui_CFinSelectorDlg_gui
{
    Q_OBJECT
public:
    // The name is not used.
    explicit CFinSelectorDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);
};
