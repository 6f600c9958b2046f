#include "app/HelpPages.h"

#include "appstate/COrvexGlobal.h"
#include "foundation/QzanPlatformServices.h"
#include "foundation/QzanPromptService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

QString helpPagePath(const QString &pageName)
{
    const QString root = theOrvexGlobal ? theOrvexGlobal->installRoot : QString();
    const QString path = QStringLiteral("%1Doc/html-orvex/%2.htm").arg(root, pageName);
    if (QFileInfo::exists(path))
        return path;
    return QStringLiteral("%1doc-PROFESSIONAL/html-orvex/%2.htm").arg(root, pageName);
}

bool openHelpPage(const QString &pageName, QWidget *messageParent)
{
    const QString path = helpPagePath(pageName);
    const bool exists = QFileInfo::exists(path);
    if (exists && QzanPlatformServices::current()->openUrl(QUrl::fromLocalFile(path)))
        return true;
    qDebug().noquote() << QStringLiteral("Failed to open URL: %1\n%2")
                              .arg(path, exists ? QStringLiteral("The file exists")
                                                : QStringLiteral("The file doesn't exist"));
    if (exists)
        QzanPromptService::current()->message(
            messageParent, QzanPromptService::Warning, QCoreApplication::translate("COrvexController", "Orvex"),
            QCoreApplication::translate("COrvexController",
                                        "No program to show the help page was found on this computer:\n%1")
                .arg(path));
    return false;
}
