/*
 * Keeps a text file in a folder that tells which motor each downloaded file belongs to, together
 * with the file's size and SHA-256. The constructor reads it and keeps only entries whose files
 * are still as recorded; add changes the entries in memory, and they reach the disk only through
 * save.
 */
#include "dbtools/MotorDownloadRecord.h"

#include "foundation/FileCommit.h"
#include "foundation/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

const char *const MotorDownloadRecord::FileName = "TCO_DOWNLOADED_ENGINES.txt";

namespace {

const int kSha256HexSize = 64;

QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A name the record can hold on its line that names a file directly in the folder.
bool isRecordableName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('\t'))
        && !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r'));
}

} // namespace

MotorDownloadRecord::MotorDownloadRecord(const QString &folder) : m_folder(folder)
{
    read();
}

void MotorDownloadRecord::read()
{
    RegularFile file(QDir(m_folder).filePath(QLatin1String(FileName)));
    QString reason;
    if (!openRegularFile(file, MaxRecordBytes, reason))
        return;
    const QByteArray text = file.read(MaxRecordBytes);
    // A line is motor id, size, digest and name, parted by tabs. The empty piece after the last
    // line feed has one field and is skipped like a damaged line.
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 4)
            continue;
        bool idRead = false;
        bool sizeRead = false;
        const Entry entry{fields.at(0).toInt(&idRead), fields.at(1).toLongLong(&sizeRead), fields.at(2),
                          QString::fromUtf8(fields.at(3))};
        if (idRead && sizeRead && entry.sha256.size() == kSha256HexSize && isRecordableName(entry.fileName)
            && isAsWritten(entry)) {
            m_entries.insert(entry.fileName, entry);
            m_motorsByFile.insert(entry.fileName, entry.motorId);
        }
    }
}

// Compares the size first, which spares hashing a file that has plainly changed. The digest must
// be in lower case, as toHex writes it.
bool MotorDownloadRecord::isAsWritten(const Entry &entry) const
{
    RegularFile file(QDir(m_folder).filePath(entry.fileName));
    QString reason;
    if (file.size() != entry.size || !openRegularFile(file, entry.size, reason))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) && hash.result().toHex() == entry.sha256;
}

// Hashes the bytes passed in and does not look at the file, so they must be the ones written under
// that name. A name that would break the line format or leave the folder is ignored.
void MotorDownloadRecord::add(const QString &fileName, int32_t motorId, const QByteArray &bytes)
{
    if (!isRecordableName(fileName))
        return;
    m_entries.insert(fileName, Entry{motorId, bytes.size(), sha256Hex(bytes), fileName});
    m_motorsByFile.insert(fileName, motorId);
}

bool MotorDownloadRecord::save(QString *reason) const
{
    const QString path = QDir(m_folder).filePath(QLatin1String(FileName));
    // With no entries, no file is created, but an existing one is rewritten empty so that its old
    // lines do not remain.
    if (m_entries.isEmpty() && !QFile::exists(path))
        return true;
    QByteArray text;
    for (const Entry &entry : m_entries) {
        text += QByteArray::number(entry.motorId) + '\t' + QByteArray::number(entry.size) + '\t' + entry.sha256
            + '\t' + entry.fileName.toUtf8() + '\n';
    }
    return saveWholeFile(path, text, reason);
}
