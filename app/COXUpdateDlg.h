#pragma once

#include "ui_COXUpdateDlg.h"

#include <QDialog>

// The update manager window; COXUpdateController drives it.
class COXUpdateDlg : public QDialog, public Ui_COXUpdateDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    explicit COXUpdateDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                          Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void languageChange();
};
