#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class COXDatabase;

// The user's database file of one merge, held in memory: its lines with their fields, and an index
// of the key fields by which the merge matches records. Changes stay here until the whole file is
// written once, when its merge ends.
class COXMergeTarget
{
public:
    // Reads every line of the database; false, with the record left current, when one cannot be
    // read. keyCount: as COXDatabase::findMatchingRecord takes it.
    bool load(COXDatabase &database, int keyCount);
    // Lines, the header line 0 included.
    int recordCount() const { return m_lines.size(); }
    // The fields of a line; none past the end.
    QStringList fields(int record) const;
    // The line's fields become these, each stored as COXDatabase::setFieldText stores it; the record
    // count adds a line at the end.
    void setRecord(int record, const QStringList &fields);
    // The first data record whose key fields match the other record's, as
    // COXDatabase::findMatchingRecord finds it, and its count of equal leading fields; 0 when none.
    int findMatch(const QStringList &other, int &equalFields) const;
    bool isChanged() const { return m_changed; }
    // Unchanged lines as read, set ones joined with "," in the encoding the file was read in (UTF-8
    // when Latin-1 cannot hold them); each ends with a line feed.
    QByteArray content() const;

private:
    struct Line
    {
        QByteArray bytes; // as read, or as written
        QStringList fields;
    };
    void indexRecord(int record);
    void unindexRecord(int record);

    QVector<Line> m_lines;
    // Data records by their key, each list ascending.
    QHash<QString, QVector<int>> m_index;
    int m_keyCount = 1;
    bool m_changed = false;
    bool m_latin1 = false;
};
