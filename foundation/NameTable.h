#pragma once

#include <QCoreApplication>
#include <QString>

// A long and a short user-visible name, translated at lookup with the plain QObject context.
struct NamePair
{
    const char *longName;
    const char *shortName;
};

inline QString translatedName(const char *name)
{
    return QCoreApplication::translate("QObject", name);
}

// The translated long or short name of index in the table; empty for an index outside it.
template<int N>
QString &nameFromTable(const NamePair (&table)[N], QString &text, int index, bool longName)
{
    if (index < 0 || index >= N)
        text.clear();
    else
        text = translatedName(longName ? table[index].longName : table[index].shortName);
    return text;
}
