#pragma once

#include "ui_CEngineDatabaseSortDlg.h"

#include <QDialog>

// The sort keys and order of a motor file. A passive form: its controller runs it.
class CEngineDatabaseSortDlg : public QDialog, public Ui::CEngineDatabaseSortDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used: the object name is the form's.
    explicit CEngineDatabaseSortDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void languageChange();
};
