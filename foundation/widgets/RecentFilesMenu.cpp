#include "foundation/widgets/RecentFilesMenu.h"

#include "foundation/ShownText.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

bool fillRecentMenu(QMenu *menu, const QString &list)
{
    menu->clear();
    const QStringList entries = list.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    menu->setEnabled(!entries.isEmpty());
    // An entry shows its name kept to a line's bound and holds the whole name.
    for (const QString &entry : entries)
        menu->addAction(shownText(entry, TextKind::Plain, ShownLength::Line))->setData(entry);
    return !entries.isEmpty();
}
