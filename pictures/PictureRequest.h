#pragma once

#include "foundation/RegularFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>
#include <QtGlobal>

// A picture of a file to be read (decoded, or drawn for an SVG picture) by the picture reader: its
// bytes, already read through the file gate within the byte bound of its pixel bound.
struct PictureRequest
{
    enum class Kind : quint8 {
        Raster,  // decoded by the image decoder named in decoder
        Drawing, // an SVG document, drawn by the program's own reader and player
    };

    Kind kind = Kind::Raster;
    // The image decoder's name of the format ("png", "jpeg", "bmp", "gif", "ico", "cur").
    QByteArray decoder;
    // The most pixels the picture may hold.
    qint64 maxPixels = 0;
    // The folder the picture's file was read from, opened with it, the only place an SVG picture's
    // images are read from (by the program, PictureImages); it stays with the program.
    FolderHandle folder;
    QByteArray bytes;
};

// The reader's ask, while it draws an SVG picture, for the bytes of a file an image names.
struct PictureAsk
{
    QString name;
    // The most pixels the image's picture may hold.
    qint64 maxPixels = 0;
};

// The program's answer: the file's bytes, or why there are none.
struct PictureAnswer
{
    enum class Outcome : quint8 {
        Read,
        NotThere, // the name leads to nothing in the picture's folder
        Refused,  // the reason says why
    };

    Outcome outcome = Outcome::Refused;
    QString reason;
    // What tells the file's content apart (its device, node, size and times).
    QByteArray version;
    QByteArray bytes;
};

// A file an SVG picture named, with what told its content apart when the picture was drawn.
struct PictureNamedFile
{
    QString path;
    QByteArray version;
};

// A warning raised while the picture was read.
struct PictureMessage
{
    QtMsgType type = QtWarningMsg;
    QByteArray category;
    QString text;
};

// What the reader gives back: the picture's pixels only (no text, no metadata), or the reason it
// was refused.
struct PictureReply
{
    QImage picture;
    QString reason;
    // Whether the refusal belongs to the picture (its headers, its size past the bound, a limit of the
    // reader it reached), and stands while its file is as it was; otherwise the reading failed (a
    // reader that could not start or was ended from outside, a deadline passed on a busy machine,
    // memory that could not be made) and a next read tries again.
    bool lasting = false;
    // The files the program read for an SVG picture's images, or looked for in vain.
    QVector<PictureNamedFile> named;
    QVector<PictureMessage> messages;
};
