#pragma once

#include "ui_engineSelectionDlg.h"

#include <QDialog>

// The motor chooser's dialog: filters, the motor list and the loadout values to copy into the selected
// mounts. A passive form; engineSelector binds and runs it.
class engineSelectionDlg : public QDialog, public Ui_engineSelectionDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    explicit engineSelectionDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                Qt::WindowFlags flags = Qt::WindowFlags());

signals:
    // Connected to accept() by the chooser when it edits several mounts; never emitted here.
    void selectionMade();
};
