#pragma once

#include "ui_OXDatabaseSelect.h"

#include <QDialog>

// The select dialog's form: a database grid, the carry-over check box, OK and Cancel.
class OXDatabaseSelect : public QDialog, public Ui_OXDatabaseSelect_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used; the dialog always runs modally.
    explicit OXDatabaseSelect(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);
};
