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

// The translated long or short name of entry index among the count entries of table; empty for an
// index outside them.
QString &nameFromTable(const NamePair *table, int count, QString &text, int index, bool longName);

template<int N>
QString &nameFromTable(const NamePair (&table)[N], QString &text, int index, bool longName)
{
    return nameFromTable(table, N, text, index, longName);
}
