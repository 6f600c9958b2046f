#include "foundation/widgets/RecentFilesMenu.h"

#include <QMenu>
#include <QStringList>

bool fillRecentMenu(QMenu *menu, const QString &list)
{
    menu->clear();
    const QStringList entries = list.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    menu->setEnabled(!entries.isEmpty());
    for (const QString &entry : entries)
        menu->addAction(entry);
    return !entries.isEmpty();
}
