#pragma once

#include <QString>

class QMenu;

// Rebuilds menu from a recent list ("|"-separated, empty entries skipped): one action per entry,
// in list order, whose text is the entry kept to a line's bound and whose data is the whole entry;
// the menu is enabled exactly when there are entries.
// Returns whether there were.
bool fillRecentMenu(QMenu *menu, const QString &list);
