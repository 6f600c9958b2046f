/*
 * Makes the process-wide settings once at construction, then hands the path of a file-open event
 * to the controller and leaves other events to QApplication.
 */
#include "tarvel/TarvelApp.h"

#include "foundation/QzanNumberText.h"
#include "foundation/widgets/ButtonMnemonics.h"
#include "foundation/widgets/FieldNames.h"
#include "foundation/widgets/NumberItemEditors.h"
#include "foundation/widgets/ScreenFit.h"
#include "foundation/widgets/TableCellKeys.h"
#include "foundation/widgets/UnseenWindows.h"
#include "tarvel/TarvelController.h"

#include <QFileOpenEvent>

TarvelApp::TarvelApp(int &argc, char **argv, TarvelController *controller)
    : QApplication(argc, argv), m_controller(controller)
{
    // On Unix the QApplication constructor adopts the system's locale for the C library, so the
    // number format is set after it.
    useCNumbersInTheCLibrary();
    nameFieldsOfEveryWindow();
    editNumbersOfItemViewsAsWritten();
    closeDialogsNoOneSees();
    fitEveryWindowToItsScreen();
    pressEveryButtonByItsMnemonic();
    keepEnterInTableCells();
}

bool TarvelApp::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        m_controller->dropOpen(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    return QApplication::event(event);
}
