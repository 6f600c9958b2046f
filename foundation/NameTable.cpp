#include "foundation/NameTable.h"

QString &nameFromTable(const NamePair *table, int count, QString &text, int index, bool longName)
{
    if (index < 0 || index >= count) {
        text.clear();
        return text;
    }
    const NamePair &entry = table[index];
    text = translatedName(longName ? entry.longName : entry.shortName);
    return text;
}
