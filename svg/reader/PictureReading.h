#pragma once

#include "pictures/PictureRequest.h"

// The reading of a picture in the process that calls it: the picture reader's, which runs under its
// limits; the program itself asks the reader (PictureProcess::read).
namespace PictureReading {

// The request's picture within its pixel bound: decoded by the decoder of its format, which is asked
// the size it reads first, or drawn by the program's own SVG reader and player, with the files its
// images named. Only pixels are given, in the form the reply carries (PictureWire::sentForm).
PictureReply read(const PictureRequest &request);

} // namespace PictureReading
