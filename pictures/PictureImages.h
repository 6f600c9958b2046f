#pragma once

#include "foundation/RegularFile.h"
#include "pictures/PictureRequest.h"

#include <QByteArray>
#include <QString>
#include <QVector>

struct stat;

// What tells one content of a file from another: the file (device and node) with its size and the
// times of its last change of content and of state.
QByteArray fileVersionOf(const struct stat &status);

// The files an SVG picture's images name, as the program reads them for the picture reader, which
// opens no file: only beneath the folder the picture was read from, through openRegularFileIn (no
// absolute name, no ".." or link that leads out, nothing of /proc), at most MostImages of them, each
// within the byte bound of its pixel bound (no more than the picture's own) and all of them within
// mostBytes. A name that leads to no file is left out without a word, unless it is written as a URL
// ("file:...", "%2e%2e/..."), which is not read as one: it is refused, so that the warnings name it.
class PictureImages
{
public:
    // The most files a picture's images may ask for.
    static constexpr int MostImages = 256;

    // The images of the picture of maxPixels whose file was read from the folder.
    PictureImages(const FolderHandle &folder, qint64 maxPixels, qint64 mostBytes);

    // The answer to the reader's ask: the file's bytes, or why there are none.
    PictureAnswer answer(const PictureAsk &ask);

    // The files read or looked for in vain, each with what told its content apart then.
    const QVector<PictureNamedFile> &named() const { return m_named; }

private:
    FolderHandle m_folder;
    qint64 m_maxPixels;
    qint64 m_bytesLeft;
    int m_asks = 0;
    QVector<PictureNamedFile> m_named;
};
