#pragma once

#include "pictures/PictureRequest.h"

#include <QImage>
#include <QString>
#include <QVector>

// The one way the programs read a picture of a file (a texture, the picture of an SVG image element)
// or of their resources (":/..."). The file is read through openRegularFile, at most 8 bytes a pixel
// of maxPixels and 1 MB besides. Its headers are a first refusal (readPictureHeader, whatever the
// file's name says): a picture whose headers give no size, or one past maxPixels, is refused before
// anything decodes it. Otherwise the bytes go to the picture reader (PictureProcess), which decodes
// them in a process of its own under limits of memory and processor time, or draws an SVG picture
// there by the program's own reader and player at the size its root gives (SvgPicture::draw), its
// images read through this gate in that process from the bytes the program reads for it, by relative
// names beneath the folder the picture was read from, opened with it (PictureImages); it gives back at most maxPixels pixels: PNG, JPEG, BMP, GIF, ICO and CUR. A null image, with the reason,
// when the file is no plain file, is larger, holds a larger picture ("The picture holds 12000 x
// 12000 pixels, more than the 16777216 that are read."), one of another format (named) or none, or
// when the reader passed a limit (named) or stopped. Warnings the reader raised are raised here.
// The program's own pictures, in its resources, are decoded in the program.
//
// A picture is read once however many parts show it: it is kept while it is among the latest
// pictures read (at most PictureFile::MostKeptBytes of them), and given again while its file (and
// for an SVG picture every file it names) is as it was; so is the refusal of a picture to a bound,
// where it belongs to the picture (PictureReply::lasting). A reading that failed otherwise (a reader
// that could not start or was ended from outside, a deadline passed) is tried again at the next read.
QImage readPictureFile(const QString &path, qint64 maxPixels, QString &reason);

// The picture of the file within maxPixels, or its refusal, as readPictureFile keeps it for the file
// as it is now, without reading the file: true with the picture or the reason where one is kept (the
// program's own pictures always are), false otherwise.
bool keptPictureFile(const QString &path, qint64 maxPixels, QImage &picture, QString &reason);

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

// What reads the bytes of a picture that passed the first refusal: the picture reader's process
// (PictureProcess::read) unless the picture reader itself, reading in its own process, sets another.
using Reader = PictureReply (*)(const PictureRequest &request);
void setReader(Reader reader);

// Where readPictureFile takes the bytes of a file in the picture reader, which opens no file: the
// program's answer to the reader's ask (PictureImages), for the images of the SVG picture it draws,
// read by the program within the picture's folder. The program's own pictures (":/...") are not read
// there. Unset (null) in the program, which reads a file through openRegularFile.
using FileSource = PictureAnswer (*)(const PictureAsk &ask);
void setFileSource(FileSource source);

// Whether the name of a picture readPictureFile did not give leads to no file at all, which an SVG
// picture's image leaves out without a word.
bool leadsToNoFile(const QString &path);

} // namespace PictureFile
