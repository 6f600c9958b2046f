#include "tarvel/TarvelStartup.h"

#include "tarvel/MainScreen.h"
#include "tarvel/TarvelController.h"
#include "tarvel/TarvelVersion.h"

#include <QApplication>
#include <QDebug>

namespace {

// The endings of a motor file named on the command line, compared with their case.
const char *const kMotorFileEndings[] = {".eng", ".ENG", ".oxe", ".OXE", ".edx", ".EDX"};

bool isMotorFileName(const QString &name)
{
    for (const char *ending : kMotorFileEndings) {
        if (name.endsWith(QLatin1String(ending)))
            return true;
    }
    return false;
}

} // namespace

MainScreen *startTarvel(TarvelController &controller, QApplication &application, const QStringList &arguments)
{
    const TarvelVersion version;
    QCoreApplication::setOrganizationName(TarvelVersion::organizationName());
    QCoreApplication::setApplicationName(version.applicationName());
    controller.loadSettings();

    auto *window = new MainScreen;
    QPoint position;
    QSize size;
    controller.mainWindowGeometry(position, size);
    if (size.width() > 0 && size.height() > 0) {
        window->move(position);
        window->resize(size);
        if (controller.topPanelSize() != -1 && controller.bottomPanelSize() != -1)
            window->horzSplitter->setSizes({controller.topPanelSize(), controller.bottomPanelSize()});
    }
    window->show();
    controller.attach(&application, window);

    if (arguments.size() > 1) {
        qDebug("tarvel parameters:");
        for (int i = 0; i < arguments.size(); ++i)
            qDebug("Param %d: \"%s\"", i, qUtf8Printable(arguments.at(i)));
        if (isMotorFileName(arguments.at(1)))
            controller.openFile(arguments.at(1));
    }
    return window;
}
