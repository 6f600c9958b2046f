// Ways a picture reader could read a file itself, around the program's answers; the reader's link
// check must name each.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What open() becomes under _FORTIFY_SOURCE when its flags are not known when compiling.
extern "C" int __open_2(const char *name, int flags);

int openedImage(const char *name)
{
    return ::open(name, O_RDONLY);
}

std::FILE *streamedImage(const char *name)
{
    return std::fopen(name, "rb");
}

QByteArray imageBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool intoTheFolder(const QString &folder)
{
    return QDir::setCurrent(folder);
}

bool imageThere(const QString &name)
{
    return QFile::exists(name);
}

qint64 imageSize(const QString &name)
{
    QFileInfo info;
    info.setFile(name);
    return info.size();
}

int imagesIn(const QString &folder)
{
    int count = 0;
    for (QDirIterator entries(folder); entries.hasNext(); entries.next())
        ++count;
    return count;
}

int fortifiedOpen(const char *name, int flags)
{
    return __open_2(name, flags);
}

bool statedImage(const char *name)
{
    struct stat status;
    return ::fstatat(AT_FDCWD, name, &status, 0) == 0;
}

bool statedImageSize(const char *name)
{
    struct statx status;
    return ::statx(AT_FDCWD, name, 0, STATX_SIZE, &status) == 0;
}
