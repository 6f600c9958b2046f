#pragma once

#include <QStringList>

// What fstat reports of some files: the test program defines fstat ahead of the C library (the
// address sanitizer does not intercept it) and passes every call on to the system. A file made a
// twin is reported with one node number and one set of times for all twins, and a device of its own
// each: as files of two file systems may be.
namespace fileidentity {

// From now on, the files (which must exist) are reported as twins.
void makeTwins(const QStringList &files);
// Reports every file as it is again.
void stop();

} // namespace fileidentity
