// Files opened, parsed and written around openRegularFile and the file commit: each call must be
// named, with the function that makes it.
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QSaveFile>
#include <QSettings>

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <string>

bool openedInMode(QFile &file, QIODevice::OpenMode mode)
{
    return file.open(mode);
}

bool parsedUnopened(QDomDocument &document, const QString &path)
{
    QFile file(path);
    // setContent is handed a file still closed and opens it itself, so no open call shows here.
    return document.setContent(&file);
}

bool openedThroughPointer(const QString &path)
{
    QIODevice *device = new QFile(path, nullptr);
    // The call names only the base class; virtual dispatch takes it to QFile's open.
    const bool opened = device->open(QIODevice::ReadOnly);
    delete device;
    return opened;
}

FILE *libraryFile(const char *name)
{
    // The caller owns the stream and must close it; a failed open gives null.
    return std::fopen(name, "r");
}

int systemFile(const char *name)
{
    return ::open(name, O_RDONLY);
}

std::string firstLine(const std::string &name)
{
    std::ifstream in(name);
    std::string line;
    std::getline(in, line);
    // If the file cannot be opened or is empty, line is still the empty string.
    return line;
}

QString setting(const QString &path)
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("key")).toString();
}

bool emptied(const QString &path)
{
    return QFile::resize(path, 0);
}

bool renamed(const QString &from, const QString &to)
{
    // Returns false when a file named to already exists, since QFile does not overwrite it.
    return QFile::rename(from, to);
}

bool savedPicture(const QImage &image, const QString &path)
{
    return image.save(path);
}

void printedTo(QPrinter &printer, const QString &path)
{
    printer.setOutputFileName(path);
}

bool savedInPlace(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The order matters: commit, which puts the new file in place, runs only after every byte was
    // written. If a step fails, the rest is skipped and the target keeps its old content.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void copiedAndMoved(const std::string &from, const std::string &to)
{
    std::filesystem::copy_file(from, to);
    std::rename(from.c_str(), to.c_str());
    // Writes the name held in from, not that file's content; the temporary stream closes at the
    // end of the statement.
    std::ofstream(to) << from;
}
