#pragma once

#include <QString>

class QFile;
class QImage;

// The reason every reader gives for a name that leads to no plain file (a pipe, a folder, a device):
// "It is not a plain file."
QString notAPlainFileText();

// The one way the programs open a file for reading: the file's name is opened only when it names a
// regular file, so a pipe or a device never makes the program wait, also when one is put in the file's
// place meanwhile. False when it is no regular file (reason: notRegular) or cannot be opened (reason:
// the system's). The file is opened on its handle, so its fileName() is empty from then on (also after
// it is closed): the caller keeps the name.
bool openRegularFile(QFile &file, const QString &notRegular, QString &reason);
// The same with the reason notAPlainFileText().
bool openRegularFile(QFile &file, QString &reason);

// The picture of a file (a texture, an SVG image) read through openRegularFile, or of one of the
// program's resources (":/..."); a null image, with the reason, when the file is no plain file or holds
// no picture.
QImage readPictureFile(const QString &path, QString *reason = nullptr);
