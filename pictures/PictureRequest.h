#pragma once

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
    // The folder of the picture's file, where the relative names of an SVG picture's images start.
    QString folder;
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
    QVector<PictureNamedFile> named;
    QVector<PictureMessage> messages;
};
