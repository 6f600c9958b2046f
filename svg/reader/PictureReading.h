#pragma once

#include "pictures/PictureRequest.h"

#include <QImage>
#include <QSize>

#include <functional>

// The reading of a picture in the process that calls it: the picture reader's, which runs under its
// limits; the program itself asks the reader (PictureProcess::read).
namespace PictureReading {

// Loads what reading any request needs from files before the reader is confined: the decoders of
// every format a picture or an SVG picture's images may have (their plug-ins) and the fonts of an SVG
// picture's texts' default.
void prepare();

// The request's picture within its pixel bound: decoded by the decoder of its format, which is asked
// the size it reads first, or drawn by the program's own SVG reader and player, with the files its
// images named. Only pixels are given, in the form the reply carries (PictureWire::sentFormOf).
PictureReply read(const PictureRequest &request);

// Where a decoder may put a picture of a size and form: a picture of them whose pixels lie where they
// are wanted, or a null picture.
using PictureRoom = std::function<QImage(const QSize &size, QImage::Format format)>;

// The same, a raster picture decoded into the room where it has one of the size and form the decoder
// reads.
PictureReply readInto(const PictureRequest &request, const PictureRoom &room);

} // namespace PictureReading
