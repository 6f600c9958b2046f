#pragma once

#include "ui_CFileSplitDlg.h"

#include <QDialog>

// The output folder, file type and naming of a file split, with an example name. A passive form: its controller runs it.
class CFileSplitDlg : public QDialog, public Ui::CFileSplitDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used: the object name is the form's.
    explicit CFileSplitDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void languageChange();
};
