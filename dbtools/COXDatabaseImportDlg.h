#pragma once

#include "ui_COXDatabaseImportDlg.h"

#include <QDialog>

// The form of the database import: the folders to merge from and into, the manufacturer filter and
// the only-new-materials box.
class COXDatabaseImportDlg : public QDialog, public Ui_COXDatabaseImportDlg_gui
{
    Q_OBJECT
public:
    explicit COXDatabaseImportDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);
};
