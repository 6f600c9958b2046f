// orvex: the program's entry point.

#include "app/COrvexApplication.h"
#include "app/COrvexController.h"
#include "app/ProgramStartup.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/CVersionInfo.h"
#include "design/CPartTemplateWriters.h"
#include "foundation/HomeFolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/QzanLog.h"
#include "foundation/QzanPromptService.h"
#include "foundation/RegularFile.h"
#include "foundation/widgets/QzanDialogPrompts.h"
#include "mainwindow/OrvexMainWindow.h"
#include "view3d/View3DWidgets.h"

#include <QAction>
#include <QDebug>
#include <QFileInfo>
#include <QToolBar>
#include <QWhatsThis>

#include <memory>

// Starts the program, runs its event loop and takes everything down in a fixed order. The global
// object and the controller come before the application object, which receives the controller;
// prompts, home folder check, template writers and log follow, then paths, plugins and the main
// window. After the loop the controller goes before the global object, and the installed services
// are withdrawn while the local objects behind them still exist.
int main(int argc, char **argv)
{
    using namespace ProgramStartup;

    // Qt reads this variable when the application object is constructed, so it must be set before
    // that.
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    View3DWidgets::setDefaultFormat();

    auto global = std::make_unique<COrvexGlobal>();
    auto controller = std::make_unique<COrvexController>();
    if (argc > 1) {
        const QString argument = QString::fromLocal8Bit(argv[1]);
        // The path is made absolute at once, so a relative name keeps its meaning if the working
        // directory changes later.
        if (isDesignFileArgument(argument))
            controller->setCommandLineFile(QFileInfo(argument).absoluteFilePath());
    }

    COrvexApplication application(argc, argv, controller.get());
    QzanDialogPrompts dialogs;
    QzanPromptService::install(&dialogs);
    if (!hasHomeFolder(QStringLiteral("Orvex"))) {
        // The prompts object is a local that dies on return, so its pointer must not stay
        // installed.
        QzanPromptService::install(nullptr);
        return 1;
    }
    CPartTemplateWriters templateWriters;
    CTemplateWriters::install(&templateWriters);
    const CVersionInfo version;
    ProgramFolders::useProgramNames(version.versionText);
    QzanLog::start(QStringLiteral("orvex"));
    qDebug() << "orvex.controller allocated";
    // After the log's start: where no window can show the warning, the log keeps it.
    if (View3DWidgets::isEnabled())
        warnAboutOldOpenGL(probeOpenGLVersion());

    // Fills installRoot, which the plugin path on the next line is built from.
    global->resolvePaths();
    QCoreApplication::addLibraryPath(global->installRoot + QStringLiteral("Program/Plugins"));
    registerProgramClasses(*global);

    controller->initialise();
    QAction *whatsThis = QWhatsThis::createAction(controller->mainWindow());
    whatsThis->setIcon(resourceIcon(":/images/whats_this.png"));
    controller->mainWindow()->toolBar->addAction(whatsThis);
    controller->updateMainform();
    QObject::connect(&application, &QApplication::lastWindowClosed, &application, &QApplication::quit);

    const int result = application.exec();

    // The pending installer's path is held by the global object, so this must come before the
    // resets.
    startPendingInstaller(*global);
    controller.reset();
    global.reset();
    QzanPromptService::install(nullptr);
    CTemplateWriters::install(nullptr);
    QzanLog::destroy();
    return result;
}
