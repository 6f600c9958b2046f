// COrvexController: the Help menu and the design description.

#include "app/COrvexController.h"

#include "app/HelpPages.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanPlatformServices.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/CAboutOrvexController.h"
#include "mainwindow/CRocketDescriptionDialog.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/CRocket.h"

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

void COrvexController::fileDescription()
{
    CRocket *current = rocket();
    if (!current)
        return;
    CRocketDescriptionDialog dialog(m_mainWindow.get());
    dialog.rocket_Comments_edit->setText(current->comments());
    dialog.rocket_Designer_edit->setText(current->designer());
    dialog.rocket_revisions_edit->setText(current->revisions());
    if (dialog.exec() != QDialog::Accepted)
        return;
    current->setComments(dialog.rocket_Comments_edit->toPlainText());
    current->setDesigner(dialog.rocket_Designer_edit->toPlainText());
    current->setRevisions(dialog.rocket_revisions_edit->toPlainText());
}
