#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVector>

// A long and a short user-visible name, translated at lookup with the plain QObject context.
struct NamePair
{
    const char *longName;
    const char *shortName;
};

// The name translated as QCoreApplication::translate("QObject", name) gives it. Translations are
// kept per thread until the language changes (a translator installed or removed): the unit parsers
// look up every name of a table for each field they read. Names are kept by address, so name is a
// text of static storage, as the entries of the name tables are.
QString translatedName(const char *name);

// The translated names of the first count entries of table, kept as translatedName keeps them: the
// long name of entry i at 2i, its short name at 2i + 1. Valid until this thread's next call.
const QVector<QString> &translatedNames(const NamePair *table, int count);

// The translated long or short name of entry index among the count entries of table; empty for an
// index outside them.
QString &nameFromTable(const NamePair *table, int count, QString &text, int index, bool longName);

template<int N>
QString &nameFromTable(const NamePair (&table)[N], QString &text, int index, bool longName)
{
    return nameFromTable(table, N, text, index, longName);
}
