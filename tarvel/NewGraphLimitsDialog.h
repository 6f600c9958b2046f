#pragma once

#include "ui_NewGraphLimitsDialog.h"

#include <QDialog>

// Asks for a burn time and a peak thrust. A passive form: the editor's controller runs it.
class NewGraphLimitsDialog : public QDialog, public Ui::NewGraphLimitsDialog_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used: the object name is the form's.
    explicit NewGraphLimitsDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void languageChange();
};
