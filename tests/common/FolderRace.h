#pragma once

// Another program that takes a name between a check and the mkdir that makes a folder of it: the
// library of FullDisk.h also stands between every caller and the C library's mkdir. While armed with a
// path, the next mkdir of exactly that path first finds there a file, or a folder, made by "another
// program"; then the real mkdir runs.

#ifdef __cplusplus
extern "C" {
#endif

enum OrvexRaceEntry { OrvexRaceFile, OrvexRaceFolder };

// The file made holds the bytes "taken"; a folder is made empty.
void orvex_folder_race_arm(const char *path, enum OrvexRaceEntry entry);
void orvex_folder_race_disarm(void);
// Whether the armed mkdir came (the race took place) since the arming.
int orvex_folder_race_ran(void);

#ifdef __cplusplus
}
#endif
