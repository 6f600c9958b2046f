#pragma once

#include "ui_csimulationprogressdlg.h"

#include <QDialog>
#include <QWindow>


// The window that shows the progress of a series of simulation runs; CSimulationProgressController
// writes every value into it. Once the focus moves anywhere in the program it stays above the
// other windows.
class csimulationprogressdlg : public QDialog, public Ui_csimulationprogressdlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    explicit csimulationprogressdlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                    Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    void doStaysOnTopFlagProcessing(Qt::ApplicationState state);
    void windowFocusChanged(QWindow *window);
};
