#pragma once

#include <QString>

class QFile;

// Opens the file's name for reading when it names a regular file. Nothing else is opened, so a pipe
// or a device never makes the program wait, also when one is put in the file's place meanwhile.
// False when it is no regular file (reason: notRegular) or cannot be opened (reason: the system's).
bool openRegularFile(QFile &file, const QString &notRegular, QString &reason);
