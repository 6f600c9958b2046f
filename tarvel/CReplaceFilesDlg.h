#pragma once

#include "ui_CReplaceFilesDlg.h"

#include <QDialog>

// Asks whether an existing file is replaced, for one file or all. A passive form: its controller runs it.
class CReplaceFilesDlg : public QDialog, public Ui::CReplaceFilesDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used: the object name is the form's.
    explicit CReplaceFilesDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void languageChange();
};
