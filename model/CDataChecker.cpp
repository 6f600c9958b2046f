/*
 * Collects validation messages in one vector, from which the counts and the report text both come.
 */
#include "model/CDataChecker.h"

#include <QCoreApplication>

CDataChecker::CDataChecker() = default;

CDataChecker::~CDataChecker() = default;

void CDataChecker::clear()
{
    m_entries.clear();
}

int CDataChecker::count() const
{
    return m_entries.size();
}

int CDataChecker::add(const QString &elementName, const QString &message, int32_t code)
{
    m_entries.append({elementName, message, code});
    return m_entries.size();
}

int CDataChecker::text(QString &text) const
{
    // The caller's string is replaced, not extended. Without entries it still holds the heading,
    // so test the returned count, not the text.
    text = QCoreApplication::translate("CDataChecker", "Errors detected:\n");
    for (const Entry &entry : m_entries)
        text += entry.message + QLatin1Char('\n');
    return m_entries.size();
}
