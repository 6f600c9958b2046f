/*
 * Creates the editor's objects, runs the event loop and takes them down in reverse order; without
 * a home folder it returns 1.
 */
#include "foundation/HomeFolder.h"
#include "foundation/widgets/QzanDialogPrompts.h"
#include "tarvel/MainScreen.h"
#include "tarvel/TarvelApp.h"
#include "tarvel/TarvelController.h"
#include "tarvel/TarvelStartup.h"

#include <memory>

int main(int argc, char **argv)
{
    // The controller exists before the application object and is deleted last.
    auto controller = std::make_unique<TarvelController>();
    auto application = std::make_unique<TarvelApp>(argc, argv, controller.get());
    QzanDialogPrompts prompts;
    QzanPromptService::install(&prompts);
    if (!hasHomeFolder(QStringLiteral("Tarvel"))) {
        // prompts lives on this stack frame, so the service must let go of it before main()
        // returns.
        QzanPromptService::install(nullptr);
        return 1;
    }

    std::unique_ptr<MainScreen> window(startTarvel(*controller, *application, application->arguments()));
    const int exitCode = application->exec();

    // Widgets must be gone before the application object is.
    window.reset();
    QzanPromptService::install(nullptr);
    application.reset();
    controller.reset();
    return exitCode;
}
