/*
 * Edits a recent-files list held as one "|"-joined text by splitting it, moving or removing one
 * entry and joining it again; both helpers go through updateRecentList.
 */
#include "foundation/RecentList.h"

#include <QStringList>

namespace {

// The limit of removeRecentItem.
constexpr int kRemoveMaximum = 10;

} // namespace

bool updateRecentList(const QString &item, QString &list, int maximum, int mode)
{
    QStringList entries = list.split(QLatin1Char('|'));
    bool changed = false;
    if (!item.isEmpty()) {
        const int found = entries.indexOf(item);
        if (found >= 0) {
            entries.removeAt(found);
            if (mode == RecentList::Add)
                entries.prepend(item);
            changed = true;
        } else if (mode == RecentList::Add) {
            entries.prepend(item);
            changed = true;
        }
    }
    // Adding b to a|b|c with a maximum of 2 gives b|a. The floor of 0 matters because mid takes a
    // length of -1 as everything.
    if (changed)
        list = entries.mid(0, qMax(0, qMin(maximum, entries.size()))).join(QLatin1Char('|'));
    return changed;
}

bool addRecentItem(const QString &item, QString &list, int maximum)
{
    return updateRecentList(item, list, maximum, RecentList::Add);
}

bool removeRecentItem(const QString &item, QString &list)
{
    return updateRecentList(item, list, kRemoveMaximum, RecentList::Remove);
}
