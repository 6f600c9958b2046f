#pragma once

#include <QImage>
#include <QString>

// The one way the programs read a picture of a file (a texture, the picture of an SVG image element)
// or of their resources (":/..."). The file is read through openRegularFile, at most 8 bytes a pixel
// of maxPixels and 1 MB besides, and the picture is decoded from the bytes read, only where the
// format's headers give the size it decodes to (readPictureHeader, whatever the file's name says) and
// it holds at most maxPixels: PNG, JPEG, BMP, GIF, ICO and CUR. An SVG picture is drawn by the
// program's own reader and player at the size its root gives (SvgPicture::draw), its images read
// through this gate. A null image, with the reason, when the file is no plain file, is larger, holds a
// larger picture ("The picture holds 12000 x 12000 pixels, more than the 16777216 that are read."),
// one of another format (named) or none.
//
// A picture is decoded once however many parts show it: it is kept while it is among the latest
// pictures read (at most PictureFile::MostKeptBytes of them), and given again while its file (and
// for an SVG picture every file it names) is as it was.
QImage readPictureFile(const QString &path, qint64 maxPixels, QString &reason);

// The largest pixel bound a reader may give, 16384 x 16384. A bound past it, or below 0, stands for
// no bound and is refused before the file is read: "No picture is read to a bound of %1 pixels, past
// the most, %2."
constexpr qint64 MostPicturePixels = qint64(16384) * 16384;

// "The picture holds %1 x %2 pixels, more than the %3 that are read."
QString pictureTooLargeText(qint64 width, qint64 height, qint64 maxPixels);
// "The picture does not say its size."
QString pictureWithoutSizeText();

namespace PictureFile {

// The decoded pictures kept for the next read of the same file: two textures at their bound.
constexpr qint64 MostKeptBytes = qint64(128) * 1024 * 1024;

} // namespace PictureFile
