#pragma once

#include <QString>

// The file-system calls of this process that name a path under one folder: the test program defines
// statx, access, renameat2 and unlink ahead of the C library (none of them is one the address
// sanitizer intercepts; rename is tst_QzanFileSet's), counts each whose path lies under the watched
// folder and passes it on to the system. Qt looks at, renames and removes files through them.
namespace pathcalls {

// Counts from now on the calls under the folder (an absolute path, as the code under test names it).
void watch(const QString &folder);
// Counts nothing again.
void stop();
// The calls counted since watch.
int calls();

} // namespace pathcalls
