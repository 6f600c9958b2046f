#pragma once

// A disk without a free block for the files of one folder, with no rights needed: the test executables
// are linked with a small library of the tests (FullDisk.c, built without the sanitizers) that stands
// between every caller and the C library's write calls. While a folder is armed, each call that would
// add bytes to a file in it (write, writev, pwrite and their kin, sendfile, copy_file_range, splice,
// fallocate, a reflink clone) fails with ENOSPC, as on a full file system; opening, renaming, removing
// and syncing go on as there. Other files and the calls of other threads to them are not touched.
// Calls that the C library makes inside itself (fwrite through stdio) are not seen.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Makes writes into files under the folder fail; 0 once armed, else the errno of resolving its path.
int orvex_full_disk_arm(const char *folder);
// The same, the disk taking the room's bytes first: a write of one range (write, pwrite) that passes
// the room writes its part and returns the count, as a file system that fills during a write does,
// and the next write fails. The other calls take their bytes whole while they fit the room.
int orvex_full_disk_arm_with_room(const char *folder, size_t room);
// Lets writes through again.
void orvex_full_disk_disarm(void);

#ifdef __cplusplus
}
#endif
