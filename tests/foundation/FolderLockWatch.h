#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The flock calls of this process on one folder, each with the sizes some files had as it was made:
// the test program defines flock ahead of the C library (the address sanitizer does not intercept
// it), records each call on the watched folder and passes every call on to the system. It defines
// nanosleep too, and adds up the sleeps a thread asks for between an attempt at the folder's lock
// that found it held and its next attempt: how long a writer waits for the lock, whatever the clock.
namespace folderlocks {

// Records from now on the locks taken on the folder and given back, with the sizes of the files.
void watch(const QString &folder, const QStringList &files);
// Records nothing again.
void stop();
// The calls recorded since watch or the last take, as "taken: 34 -1" and "given back: 163 -1" (the
// sizes of the files as the lock was taken or as it was still held, -1 where there is none).
QStringList take();
// The sleeps asked for between a refused attempt at the lock and the next attempt, since watch, in
// milliseconds.
double waitedMs();
// The sizes of the files now, -1 where there is none.
QVector<qint64> sizesOf(const QStringList &files);

} // namespace folderlocks
