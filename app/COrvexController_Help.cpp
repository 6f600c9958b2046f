// COrvexController: the Help menu and the design description.

#include "app/COrvexController.h"

#include "app/global/COrvexGlobal.h"
#include "foundation/QzanPlatformServices.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/CAboutOrvexController.h"
#include "mainwindow/CRocketDescriptionDialog.h"
#include "mainwindow/OrvexMainWindow.h"
#include "model/CRocket.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QUrl>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("COrvexController", text);
}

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

QString COrvexController::helpPagePath(const QString &pageName) const
{
    const QString root = theOrvexGlobal ? theOrvexGlobal->installRoot : QString();
    const QString path = QStringLiteral("%1Doc/html-orvex/%2.htm").arg(root, pageName);
    if (QFileInfo::exists(path))
        return path;
    return QStringLiteral("%1doc-PROFESSIONAL/html-orvex/%2.htm").arg(root, pageName);
}

// A page missing from both folders is only logged; an existing page that no program on this
// machine can show is named to the user.
void COrvexController::showHelpPage(QString pageName)
{
    const QString path = helpPagePath(pageName);
    const bool exists = QFileInfo::exists(path);
    if (exists && QzanPlatformServices::current()->openUrl(QUrl::fromLocalFile(path)))
        return;
    qDebug("Failed to open URL: %s\n%s", qPrintable(path), exists ? "The file exists" : "The file doesn't exist");
    if (exists)
        QzanPromptService::current()->message(
            m_mainWindow.get(), QzanPromptService::Warning, translated("Orvex"),
            translated("No program to show the help page was found on this computer:\n%1").arg(path));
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
