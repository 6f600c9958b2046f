// Pictures of files (textures, the pictures of SVG image elements): read through the picture gate
// within a bound of 512 x 512 pixels, decoded or drawn as the 3-D view and the drawings take them, by
// the picture reader's own reading, here in the fuzzer's process.
#include "fuzz/FuzzSupport.h"
#include "svg/PictureFile.h"
#include "svg/reader/PictureReading.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    PictureFile::setReader(&PictureReading::read);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString reason;
    readPictureFile(orvexfuzz::inputFile(data, size, QStringLiteral("picture.png")), 512 * 512, reason);
    return 0;
}
