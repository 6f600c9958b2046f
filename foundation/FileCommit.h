#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;
class QIODevice;
class QSaveFile;

// Writes every byte; false with the device's reason when a write fails. A short write sets no reason,
// so the rest is written again, which fails at once and names it. A file that fails is given up
// (failedWriteReason names its reason).
bool writeWhole(QIODevice &device, const QByteArray &bytes, QString *reason = nullptr);

// The system's text for a write that failed. A short write sets none, so one more byte is written
// straight to the file: it fails at once and names the reason. Only for a file being given up.
QString failedWriteReason(QFileDevice &file);

// Flushes a QSaveFile before its commit; a failure cancels it, as commitSaveFile does.
bool completeSaveFile(QSaveFile &file, QString *reason = nullptr);

// Commits a QSaveFile only when every byte was written. QSaveFile::commit() alone renames the
// temporary file over the old one even when the flush of its buffer fails, which leaves a truncated
// file in place of the old one; here the buffer is flushed first, and a failure cancels the write:
// the temporary file is removed, the old file stays byte for byte, and reason (when given) holds
// the operating system's text. The commit then forces the file to the disk once, before the rename.
bool commitSaveFile(QSaveFile &file, QString *reason = nullptr);

// Writes the bytes in place of the named file through writeWhole and commitSaveFile.
bool saveWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason = nullptr);

// Writes the bytes in place of the named file through a file of its name and ".orvex-new" in its folder,
// renamed over it once every byte was written; the old file stays until then. Nothing is forced to
// the disk: for files that are written on afterwards without syncs (the tables a run appends its
// records to). False with the reason when a write or the rename fails.
bool replaceWholeFile(const QString &fileName, const QByteArray &bytes, QString *reason = nullptr);
