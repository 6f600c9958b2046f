#pragma once

#include <QString>
#include <QtGlobal>

// The limits the picture reader works under for a picture of a pixel bound: the memory it may take
// beyond what it holds when it starts (its address space; under the address sanitizer, whose shadow
// it holds from the start, its resident size too), the processor time it may spend, and the time the
// program waits for its reply before it ends it.
struct PictureLimits
{
    qint64 memoryBytes = 0;
    int processorSeconds = 0;
    int deadlineSeconds = 0;
};

namespace PictureLimit {

// The reader's exit status when it reached its memory limit.
constexpr int MemoryExitStatus = 86;

// The limits of a picture of byteCount bytes read within maxPixels: 64 MB, twice the bytes and 16
// bytes a pixel of the bound (a decoder's 8-byte pixels and the 4-byte picture sent, twice); two
// seconds and one more a 4 million pixels of the bound; four times that and 10 s to reply.
PictureLimits of(qint64 maxPixels, qint64 byteCount);

// The most bytes a picture file of the pixel bound (0 to its largest) may take: 8 bytes a pixel (16-bit
// RGBA) and 1 MB besides for its header and metadata.
qint64 mostFileBytes(qint64 maxPixels);

// "The picture takes more than 2 s of processor time to read."
QString processorTimeText(const PictureLimits &limits);
// "The picture takes more than 320 MB of memory to read."
QString memoryText(const PictureLimits &limits);
// "The picture is not read within 18 s."
QString deadlineText(const PictureLimits &limits);

} // namespace PictureLimit
