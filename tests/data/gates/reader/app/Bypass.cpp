// Ways a picture reader could read a file itself, around the program's answers; the reader's link
// check must name each.
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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
