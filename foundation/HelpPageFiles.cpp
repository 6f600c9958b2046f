/*
 * Picks a help page from candidate paths and passes it to the desktop, reporting failure in both
 * the log and a message box. The chosen path may be missing, so existence is checked again before
 * opening.
 */
#include "foundation/HelpPageFiles.h"

#include "foundation/QzanPlatformServices.h"
#include "foundation/QzanPromptService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString helpText(const char *text)
{
    return QCoreApplication::translate("HelpPageFiles", text);
}

} // namespace

QString installedHelpPage(const QStringList &candidates)
{
    for (const QString &path : candidates)
        if (QFileInfo::exists(path))
            return path;
    // Falling back to the last candidate still gives callers a path to name.
    return candidates.isEmpty() ? QString() : candidates.last();
}

bool openHelpPageFile(const QStringList &candidates, QObject *messageParent, const QString &title)
{
    const QString path = installedHelpPage(candidates);
    const bool exists = QFileInfo::exists(path);
    if (exists && QzanPlatformServices::current()->openUrl(QUrl::fromLocalFile(path)))
        return true;
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path stays as it
    // is.
    qDebug().noquote() << QStringLiteral("Failed to open URL: %1\n%2")
                              .arg(path, exists ? QStringLiteral("The file exists")
                                                : QStringLiteral("The file doesn't exist"));
    // A missing page is reported under the first, preferred candidate, while the log names the
    // last one.
    const QString text =
        exists ? helpText("No program to show the help page was found on this computer:\n%1")
                     .arg(QDir::toNativeSeparators(path))
               : helpText("This help page is not installed:\n%1")
                     .arg(QDir::toNativeSeparators(candidates.isEmpty() ? path : candidates.first()));
    QzanPromptService::current()->message(messageParent, QzanPromptService::Warning, title, text);
    return false;
}
