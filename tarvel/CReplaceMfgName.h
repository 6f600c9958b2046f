#pragma once

#include "ui_CReplaceMfgName.h"

#include <QDialog>

// Asks for the manufacturer name that every motor of the file takes. A passive form: its controller runs it.
class CReplaceMfgName : public QDialog, public Ui::CReplaceMfgName_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used: the object name is the form's.
    explicit CReplaceMfgName(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void languageChange();
};
