#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The write calls of this process on one file: the test program defines write ahead of the address
// sanitizer's (a weak one) and the full-disk library's, keeps the bytes of each call whose descriptor
// is open on the watched file and passes every call on to the next write (the full disk's, then the C
// library's).
namespace filewrites {

// Keeps from now on the writes to the file (an existing file; links are followed).
void watch(const QString &path);
// Keeps nothing again.
void stop();
// The bytes of each write kept since watch, in order.
QList<QByteArray> writes();

} // namespace filewrites
