#pragma once

#include "ui_csimulationprogressdlg.h"

#include <QDialog>
#include <QWindow>


// The window that shows the progress of a series of simulation runs; CSimulationProgressController
// writes every value into it. A tool window of its parent, it stays above the main window.
class csimulationprogressdlg : public QDialog, public Ui_csimulationprogressdlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    explicit csimulationprogressdlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                    Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    // Both do nothing: the window type alone keeps the window above its parent.
    void doStaysOnTopFlagProcessing(Qt::ApplicationState state);
    void windowFocusChanged(QWindow *window);
};
