#pragma once

#include "ui_ThrustDataDialog.h"

#include <QDialog>

// The table of a motor's curve points, with a row for a new point. A passive form: the editor's controller runs it.
class ThrustDataDialog : public QDialog, public Ui::ThrustDataDialog_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used: the object name is the form's.
    explicit ThrustDataDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void languageChange();
};
