#pragma once

#include "ui_COXDatabaseEditDlg.h"

#include <QDialog>

// The database editor's form: an editable database grid with Edit, Done, Delete, Add, OK and Cancel.
class COXDatabaseEditDlg : public QDialog, public Ui_COXDatabaseEditDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used; the dialog always runs modally.
    explicit COXDatabaseEditDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);
};
