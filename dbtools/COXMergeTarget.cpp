/*
 * Keeps one database file as lines plus a key index, so that a merge can look up and replace
 * records without going back to the file. load fills both and must run first, since it fixes the
 * key count and encoding the other methods use. findMatch searches through the index, setRecord
 * updates line and index together, and content joins the lines for writing.
 */
#include "dbtools/COXMergeTarget.h"

#include "motors/COXDatabase.h"

#include <algorithm>

bool COXMergeTarget::load(COXDatabase &database, int keyCount)
{
    m_lines.clear();
    m_index.clear();
    m_keyCount = keyCount;
    m_changed = false;
    if (!database.open(true))
        return false;
    const int records = database.recordCount();
    m_latin1 = database.readsAsLatin1();
    m_lines.reserve(records);
    for (int record = 0; record < records; ++record) {
        if (!database.ReadRecord(record, true))
            return false;
        m_lines.append({database.recordBytes(), database.recordFields()});
        indexRecord(record);
    }
    return true;
}

QStringList COXMergeTarget::fields(int record) const
{
    return record >= 0 && record < m_lines.size() ? m_lines.at(record).fields : QStringList();
}

void COXMergeTarget::setRecord(int record, const QStringList &fields)
{
    Line line;
    for (const QString &field : fields)
        line.fields.append(COXDatabase::storedFieldText(field));
    line.bytes = COXDatabase::encoded(line.fields.join(QLatin1Char(',')), m_latin1);
    if (record < m_lines.size()) {
        // The old key is computed from the fields still in m_lines, so the index entry has to go
        // before the line is overwritten.
        unindexRecord(record);
        m_lines[record] = line;
    } else {
        record = m_lines.size();
        m_lines.append(line);
    }
    indexRecord(record);
    m_changed = true;
}

int COXMergeTarget::findMatch(const QStringList &other, int &equalFields) const
{
    equalFields = 0;
    const auto candidates = m_index.constFind(COXDatabase::matchKey(other, m_keyCount));
    if (candidates == m_index.constEnd())
        return 0;
    for (int record : *candidates) {
        equalFields = COXDatabase::equalLeadingFields(m_lines.at(record).fields, other, m_keyCount);
        if (equalFields >= m_keyCount)
            return record;
    }
    return 0;
}

QByteArray COXMergeTarget::content() const
{
    QByteArray bytes;
    for (const Line &line : m_lines)
        bytes += line.bytes + '\n';
    return bytes;
}

void COXMergeTarget::indexRecord(int record)
{
    const QString key = COXDatabase::matchKey(m_lines.at(record).fields, m_keyCount);
    // Keeping the header out of the index is what lets findMatch use 0 for no match.
    if (record == 0 || key.isNull())
        return;
    QVector<int> &records = m_index[key];
    // Sorted insertion makes findMatch try the lowest record first: putting 3 back into 2, 5 gives
    // 2, 3, 5.
    records.insert(std::lower_bound(records.begin(), records.end(), record), record);
}

void COXMergeTarget::unindexRecord(int record)
{
    const auto records = m_index.find(COXDatabase::matchKey(m_lines.at(record).fields, m_keyCount));
    if (records != m_index.end())
        records->removeOne(record);
}
