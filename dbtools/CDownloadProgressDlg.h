#pragma once

#include "ui_CDownloadProgressDlg.h"

#include <QDialog>

// The window of an online motor search or download: its log lines and a Cancel button.
class CDownloadProgressDlg : public QDialog, public Ui_CDownloadProgressDlg_GUI
{
    Q_OBJECT
public:
    explicit CDownloadProgressDlg(QWidget *parent = nullptr);
};
