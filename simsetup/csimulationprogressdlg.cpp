#include "simsetup/csimulationprogressdlg.h"

#include <QGuiApplication>

csimulationprogressdlg::csimulationprogressdlg(QWidget *parent, const char *, bool, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &csimulationprogressdlg::doStaysOnTopFlagProcessing);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &csimulationprogressdlg::windowFocusChanged);
}

void csimulationprogressdlg::doStaysOnTopFlagProcessing(Qt::ApplicationState)
{
}

// Setting a window flag hides the window, so it is shown again at once.
void csimulationprogressdlg::windowFocusChanged(QWindow *)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
}
