// COrvexController: the Help menu.

#include "app/COrvexController.h"

#include "app/HelpPages.h"

#include "appstate/COrvexGlobal.h"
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

void COrvexController::showHelpPage(QString pageName)
{
    openHelpPage(pageName, m_mainWindow.get());
}

void COrvexController::tutorialVideos()
{
    QzanPlatformServices::current()->openUrl(QUrl(QString::fromLatin1(kTutorialVideosUrl)));
}

void COrvexController::helpCheckForUpdates()
{
    runUpdateCheck(QString(), false);
}
