#pragma once

#include <QString>

// Lists of recently used files: one text of entries joined with "|", newest first.
namespace RecentList {
enum Mode : int { Add = 0, Remove = 1 };
}

// Adds item at the front (moving it there when it is already listed), or removes its first
// occurrence; an empty item changes nothing. A changed list keeps at most maximum entries.
// Returns whether the list changed.
bool updateRecentList(const QString &item, QString &list, int maximum, int mode);
bool addRecentItem(const QString &item, QString &list, int maximum);
bool removeRecentItem(const QString &item, QString &list);
