#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

#include <cstdint>

// Which motor each file that downloads wrote into a folder holds, kept in the folder's file
// "TCO_DOWNLOADED_ENGINES.txt": a line per file with the motor id, the size and SHA-256 digest of the
// bytes written, and the file name. A file still holding exactly those bytes holds that motor; a
// file changed since, or not named there, is the user's own.
class MotorDownloadRecord
{
public:
    static const char *const FileName;
    // A larger record is not read: every file then counts as the user's.
    static constexpr qint64 MaxRecordBytes = 4 * 1024 * 1024;

    // Reads the record of the folder, keeping the files still as they were written.
    explicit MotorDownloadRecord(const QString &folder);

    // The files still as written, by exact name (a file of another letter case is another file),
    // with the motor id each holds.
    const QHash<QString, int32_t> &motorsByFile() const { return m_motorsByFile; }
    // A download wrote the bytes of the motor into the file of the folder.
    void add(const QString &fileName, int32_t motorId, const QByteArray &bytes);
    // Writes the record in place of the old one; false with the reason when it cannot be written.
    bool save(QString *reason = nullptr) const;

private:
    struct Entry
    {
        int32_t motorId;
        qint64 size;
        QByteArray sha256; // hexadecimal
        QString fileName;
    };

    void read();
    bool isAsWritten(const Entry &entry) const;

    QString m_folder;
    QMap<QString, Entry> m_entries; // by exact name
    QHash<QString, int32_t> m_motorsByFile;
};
