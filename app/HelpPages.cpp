#include "app/HelpPages.h"

#include "app/global/COrvexGlobal.h"
#include "foundation/QzanPlatformServices.h"

#include <QDebug>
#include <QFileInfo>
#include <QUrl>

bool openHelpPage(const QString &pageName)
{
    const QString root = theOrvexGlobal ? theOrvexGlobal->installRoot : QString();
    QString path = QStringLiteral("%1Doc/html-orvex/%2.htm").arg(root, pageName);
    if (!QFileInfo::exists(path))
        path = QStringLiteral("%1doc-PROFESSIONAL/html-orvex/%2.htm").arg(root, pageName);
    const bool exists = QFileInfo::exists(path);
    if (exists && QzanPlatformServices::current()->openUrl(QUrl::fromLocalFile(path)))
        return true;
    qDebug().noquote() << QStringLiteral("Failed to open URL: %1\n%2")
                              .arg(path, exists ? QStringLiteral("The file exists")
                                                : QStringLiteral("The file doesn't exist"));
    return false;
}
