#pragma once

#include "ui_OptimalMassSimulationDialog.h"

#include <QDialog>

// The optimal-mass search dialog.
class OptimalMassSimulationDialog : public QDialog, public Ui_OptimalMassSimulationDialog_gui
{
    Q_OBJECT
public:
    explicit OptimalMassSimulationDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

    // While a run is going, Esc and the title bar only ask for the dialog to close after it.
    void setRunInProgress(bool running) { m_runInProgress = running; }
    bool closeRequested() const { return m_closeRequested; }
    void reject() override;

signals:
    void closeDialog();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_runInProgress = false;
    bool m_closeRequested = false;
};
