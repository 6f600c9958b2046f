#pragma once

#include "ui_CPrintSelectionDialog.h"

#include <QDialog>

// "Orvex print selections": the form only; its controller binds and runs it.
class CPrintSelectionDialog : public QDialog, public Ui_CPrintSelectionDialog_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    CPrintSelectionDialog(QWidget *parent, const char *name = nullptr, bool modal = true, Qt::WindowFlags flags = {});
};
