#pragma once

#include "ui_OXDatabaseSave.h"

#include <QDialog>

// The save dialog's form: a database grid, the three catalogue texts with copy buttons, OK and Cancel.
class OXDatabaseSave : public QDialog, public Ui_OXDatabaseSave_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used; the dialog always runs modally.
    explicit OXDatabaseSave(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);
};
