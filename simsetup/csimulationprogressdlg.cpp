#include "simsetup/csimulationprogressdlg.h"

#include <QGuiApplication>

// A tool window of its parent: it stays above the main window without being forced above other
// programs, and focus changes never touch its flags.
csimulationprogressdlg::csimulationprogressdlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, (flags & ~Qt::WindowType_Mask) | Qt::Tool)
{
    setupUi(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &csimulationprogressdlg::doStaysOnTopFlagProcessing);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &csimulationprogressdlg::windowFocusChanged);
}

void csimulationprogressdlg::doStaysOnTopFlagProcessing(Qt::ApplicationState)
{
}

// Setting a flag on a visible window re-creates it hidden; the window type already keeps it on top.
void csimulationprogressdlg::windowFocusChanged(QWindow *)
{
}
