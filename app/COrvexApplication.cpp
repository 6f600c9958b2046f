/*
 * Installs the program-wide behaviours while the application object is built, gives other code the
 * controller through the running instance, and passes file-open events to that controller.
 */
#include "app/COrvexApplication.h"

#include "app/COrvexController.h"
#include "foundation/QzanNumberText.h"
#include "foundation/widgets/ButtonMnemonics.h"
#include "foundation/widgets/FieldNames.h"
#include "foundation/widgets/NumberItemEditors.h"
#include "foundation/widgets/ScreenFit.h"
#include "foundation/widgets/TableCellKeys.h"
#include "foundation/widgets/UnseenWindows.h"

#include <QFileOpenEvent>

COrvexApplication::COrvexApplication(int &argc, char **argv, COrvexController *controller)
    : QApplication(argc, argv)
    , m_controller(controller)
{
    // On Unix the QApplication constructor adopts the environment's locale, so a setting for the C
    // library's numbers has to follow it.
    useCNumbersInTheCLibrary();
    nameFieldsOfEveryWindow();
    editNumbersOfItemViewsAsWritten();
    closeDialogsNoOneSees();
    fitEveryWindowToItsScreen();
    pressEveryButtonByItsMnemonic();
    keepEnterInTableCells();
}

COrvexApplication::~COrvexApplication() = default;

COrvexController *COrvexApplication::runningController()
{
    // Null before an application exists as well as under a plain QApplication, so callers check
    // the result.
    auto *application = qobject_cast<COrvexApplication *>(QCoreApplication::instance());
    return application ? application->controller() : nullptr;
}

bool COrvexApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        // Without a controller the event is still consumed and the file is not opened.
        if (m_controller)
            m_controller->fileDropOpen(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    return QApplication::event(event);
}
