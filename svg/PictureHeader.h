#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the bytes of a picture say of it before anything decodes them: the format, found by the
// content whatever the file's name, and for a raster format the size of the largest image its
// decoder makes of these bytes, read from the format's own headers.
struct PictureHeader
{
    enum class Kind {
        Raster,  // decoded by the image decoder named in decoder
        Drawing, // an SVG document, drawn by the program's own reader and player
        Refused, // a format that is not read, or no picture at all
    };

    Kind kind = Kind::Refused;
    // The image decoder's name of the format ("png", "jpeg", "bmp", "gif", "ico", "cur").
    QByteArray decoder;
    // The format as a user knows it ("PNG", "ICO", "XPM"); empty when the bytes are of no format known.
    QString format;
    // The decoded size; 0 x 0 when the headers do not give it. Counted in 64 bits: a header may claim
    // more than an int holds.
    qint64 width = 0;
    qint64 height = 0;

    bool saysItsSize() const { return width > 0 && height > 0; }
};

// The header of the bytes of a picture file:
// - PNG: the IHDR chunk;
// - JPEG: the first frame header (SOFn) before the first scan;
// - BMP: the info header (core or later);
// - GIF: the logical screen grown by every frame's rectangle, since each frame is drawn on it;
// - ICO and CUR: the largest image of the directory, each taken as the PNG or BMP it holds says (a
//   directory entry's size is no bound of what is decoded);
// - an XML document (an SVG drawing) is a drawing;
// - TIFF, WebP, XPM, XBM, the portable bitmaps and compressed SVG are refused, named; anything else
//   is refused unnamed.
PictureHeader readPictureHeader(const QByteArray &bytes);

// The image decoders' names of the formats read.
QList<QByteArray> pictureDecoders();
