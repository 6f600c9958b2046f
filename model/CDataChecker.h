#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

// The messages of a part's validation, in the order they were added.
class CDataChecker
{
public:
    struct Entry
    {
        QString elementName;
        QString message;
        int32_t code;
    };

    CDataChecker();
    virtual ~CDataChecker();

    virtual void clear();
    virtual int count() const;
    // Returns the new count.
    virtual int add(const QString &elementName, const QString &message, int32_t code);
    // "Errors detected:\n" and each message followed by "\n"; returns the count.
    virtual int text(QString &text) const;

    const QVector<Entry> &entries() const { return m_entries; }

private:
    QVector<Entry> m_entries;
};
