#pragma once

#include "ui_CEngineDatabaseSelectorDlg.h"

#include <QDialog>

#include <functional>

// The motor data selector's form: the motor files of a folder on one page, the online motor search
// and download on the other.
class CEngineDatabaseSelectorDlg : public QDialog, public Ui_CEngineDatabaseSelectorDlg_gui
{
    Q_OBJECT
public:
    explicit CEngineDatabaseSelectorDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);

    // Asked before the dialog closes with the result; a false answer keeps it open.
    void setCloseCheck(std::function<bool(int)> check) { m_closeCheck = std::move(check); }
    void done(int result) override;

private:
    std::function<bool(int)> m_closeCheck;
};
