#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Commits a QSaveFile only when every byte reached the disk. QSaveFile::commit() alone renames the
// temporary file over the old one even when the flush of its buffer fails, which leaves a truncated
// file in place of the old one; here the buffer is flushed and synced first, and a failure cancels
// the write: the temporary file is removed, the old file stays byte for byte, and reason (when
// given) holds the operating system's text.
bool commitSaveFile(QSaveFile &file, QString *reason = nullptr);

// Writes the bytes in place of the named file through commitSaveFile.
bool saveWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason = nullptr);
