/*
 * Brings the editor up in a fixed order: names, settings, window, controller, file. The file comes
 * last so that openFile() finds the window attached.
 */
#include "tarvel/TarvelStartup.h"

#include "foundation/ProgramFolders.h"
#include "tarvel/MainScreen.h"
#include "tarvel/TarvelController.h"
#include "tarvel/TarvelVersion.h"

#include <QApplication>
#include <QDebug>

MainScreen *startTarvel(TarvelController &controller, QApplication &application, const QStringList &arguments)
{
    const TarvelVersion version;
    ProgramFolders::useProgramNames(version.versionText);
    controller.loadSettings();

    auto *window = new MainScreen;
    QPoint position;
    QSize size;
    controller.mainWindowGeometry(position, size);
    // Without a remembered size the window keeps its own geometry; the splitter is set only if
    // neither panel size is -1.
    if (size.width() > 0 && size.height() > 0) {
        window->move(position);
        window->resize(size);
        if (controller.topPanelSize() != -1 && controller.bottomPanelSize() != -1)
            window->horzSplitter->setSizes({controller.topPanelSize(), controller.bottomPanelSize()});
    }
    window->show();
    qDebug("tarvel main window shown");
    controller.attach(&application, window);

    // Argument 0 is the program itself, so a file is named only when there are at least two.
    if (arguments.size() > 1) {
        qDebug("tarvel parameters:");
        for (int i = 0; i < arguments.size(); ++i)
            qDebug("Param %d: \"%s\"", i, qUtf8Printable(arguments.at(i)));
        // A name of no motor file format is named by the reader.
        controller.openFile(arguments.at(1));
    }
    return window;
}
