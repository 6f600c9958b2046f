#pragma once

#include <QString>

// What keeps a program from starting for want of the user's home folder (the environment variable
// HOME), in which every per-user folder lies: the message naming the folder, or empty when it exists.
// Without one the per-user folders would be made under the root of the file system.
QString homeFolderProblem(const QString &program);

// For a program's start: true when the home folder exists; otherwise names it in a message box of
// the prompt service and returns false, and the program ends.
bool hasHomeFolder(const QString &program);
