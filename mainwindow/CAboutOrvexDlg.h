#pragma once

#include "ui_CAboutOrvexDlg.h"

#include <QDialog>

// The About box; CAboutOrvexController fills and runs it.
class CAboutOrvexDlg : public QDialog, public Ui_CAboutOrvexDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    explicit CAboutOrvexDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = Qt::WindowFlags());
};
