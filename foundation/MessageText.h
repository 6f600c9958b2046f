#pragma once

#include <QString>
#include <QStringList>

// What messages quote of files and names, and the lists they name, kept short whatever they hold:
// a message box stays within the screen and is quick to lay out.

// Characters of a text a message quotes at most.
constexpr int kQuotedLength = 60;

// At most maxCharacters of the text, each character that is not printable shown as "?"; a text that
// was cut gets "..." where its rest was: after it (Qt::ElideRight) or, for a path whose end names
// the file, before it (Qt::ElideLeft).
QString quotedText(const QString &text, int maxCharacters = kQuotedLength, Qt::TextElideMode cut = Qt::ElideRight);

// A path as a message names it: each folder or file name of more than kPathPartLength characters cut
// in its middle, and the whole cut at its start to kPathLength characters; unprintable characters
// as "?". A message box can break the path at its "/".
constexpr int kPathPartLength = 40;
constexpr int kPathLength = 200;
QString quotedPath(const QString &path);

// The items of a list a message names: the first few of them, then "and N more" for the rest. An item
// is kept only while it is named, so a caller builds the text of an item only when namesNext().
class NamedList
{
public:
    // Items named at most.
    static constexpr int kNamedItems = 10;

    explicit NamedList(int namedAtMost = kNamedItems);
    // The next item added is named.
    bool namesNext() const { return m_count < m_namedAtMost; }
    // Counts the item; keeps its text while items are named.
    void add(const QString &item);
    // Counts an item whose text is not needed (namesNext() is false).
    void addUnnamed() { ++m_count; }
    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The named items joined by the separator, and "and N more" after them when items were left out.
    QString text(const QString &separator = QStringLiteral("\n")) const;

private:
    int m_namedAtMost;
    int m_count = 0;
    QStringList m_named;
};
