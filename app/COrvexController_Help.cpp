// COrvexController: the Help menu.

#include "app/COrvexController.h"

#include "app/COrvexController_Shared.h"
#include "app/HelpPages.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/ServiceAddress.h"
#include "foundation/QzanPlatformServices.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/CAboutOrvexController.h"
#include "mainwindow/OrvexMainWindow.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

// The maker's page of video tutorials.
const char *const kTutorialVideosUrl = "https://www.ambrix-components.example/orvex/tutorials";

} // namespace

// The about box is a local object, so it lives only for this call and is gone once exec has
// returned.
void COrvexController::helpAbout()
{
    CAboutOrvexController about;
    about.exec(m_mainWindow.get());
}

void COrvexController::helpContents()
{
    showHelpPage(QStringLiteral("overview1"));
}

void COrvexController::helpIndex()
{
    showHelpPage(QStringLiteral("index"));
}

// Shared way to the help pages: the contents and index entries come here with fixed page names,
// and the preferences dialog comes through its host with names of its own. The main window goes
// along to openHelpPage.
void COrvexController::showHelpPage(QString pageName)
{
    openHelpPage(pageName, m_mainWindow.get());
}

void COrvexController::tutorialVideos()
{
    const QString address = QString::fromLatin1(kTutorialVideosUrl);
    // The address is tested before a QUrl is made of it. When it counts as not set, the user gets
    // a message and openUrl is not reached.
    if (!ServiceAddress::isSet(address)) {
        QzanPromptService::current()->message(
            m_mainWindow.get(), QzanPromptService::Information, translated("Orvex"),
            translated("No address of the tutorial videos is set in this version of Orvex."));
        return;
    }
    QzanPlatformServices::current()->openUrl(QUrl(address));
}

void COrvexController::helpCheckForUpdates()
{
    runUpdateCheck(QString(), false);
}
