#pragma once

#include "ui_CAboutTarvelDlg.h"

#include <QDialog>

// The About box of the motor data editor: a version text and an OK button.
class CAboutTarvelDlg : public QDialog, public Ui::CAboutTarvelDlg_gui
{
    Q_OBJECT
public:
    explicit CAboutTarvelDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void languageChange();
};
