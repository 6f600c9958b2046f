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
// images read through this gate in that process, relative names from the picture's folder; it gives
// back at most maxPixels pixels: PNG, JPEG, BMP, GIF, ICO and CUR. A null image, with the reason,
// when the file is no plain file, is larger, holds a larger picture ("The picture holds 12000 x
// 12000 pixels, more than the 16777216 that are read."), one of another format (named) or none, or
// when the reader passed a limit (named) or stopped. Warnings the reader raised are raised here.
// The program's own pictures, in its resources, are decoded in the program.
//
// A picture is read once however many parts show it: it is kept while it is among the latest
// pictures read (at most PictureFile::MostKeptBytes of them), and given again while its file (and
// for an SVG picture every file it names) is as it was; so is the refusal of a picture to a bound.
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

// What reads the bytes of a picture that passed the first refusal: the picture reader's process
// (PictureProcess::read) unless the picture reader itself, reading in its own process, sets another.
using Reader = PictureReply (*)(const PictureRequest &request);
void setReader(Reader reader);

// The files readPictureFile is asked for on this thread while the object lives (the images of an SVG
// picture being drawn), each with what told its content apart then, by its absolute path.
class NamedFiles
{
public:
    NamedFiles();
    ~NamedFiles();
    NamedFiles(const NamedFiles &) = delete;
    NamedFiles &operator=(const NamedFiles &) = delete;

    const QVector<PictureNamedFile> &files() const { return m_files; }

    // The file that readPictureFile is asked for, to the object of this thread, if one lives.
    static void add(const QString &path);

private:
    QVector<PictureNamedFile> m_files;
    NamedFiles *m_outer;
};

} // namespace PictureFile
