/*
 * Works out the memory, processor time and deadline from a picture's pixel bound and byte count,
 * and words the messages that quote them. The deadline is derived from the processor time, so of()
 * must set that first. mostFileBytes stands apart from these and bounds the size of a file by its
 * pixels alone.
 */
#include "pictures/PictureLimits.h"

#include "foundation/RegularFile.h"

#include <QCoreApplication>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kBaseBytes = 64 * kMegabyte;
constexpr qint64 kBytesPerPixel = 16;
constexpr int kBaseSeconds = 2;
constexpr qint64 kPixelsPerSecond = 4 * 1000 * 1000;
constexpr int kDeadlineFactor = 4;
constexpr int kDeadlineSeconds = 10;
constexpr qint64 kFileBytesPerPixel = 8;
constexpr qint64 kFileHeaderBytes = kMegabyte;

QString limitText(const char *text)
{
    return QCoreApplication::translate("PictureLimits", text);
}

} // namespace

namespace PictureLimit {

PictureLimits of(qint64 maxPixels, qint64 byteCount)
{
    PictureLimits limits;
    // For 10,000,000 pixels and 1,000,000 bytes this is 229,108,864 bytes, which the rounding up
    // makes 219 MB.
    const qint64 memory = kBaseBytes + 2 * byteCount + kBytesPerPixel * maxPixels;
    // Whole megabytes, as the texts name them.
    limits.memoryBytes = (memory + kMegabyte - 1) / kMegabyte * kMegabyte;
    // A begun block of 4 million pixels counts as a whole one: 10,000,000 pixels make 3, so 5 s
    // here and a deadline of 4 * 5 + 10 = 30 s.
    limits.processorSeconds = kBaseSeconds + int((maxPixels + kPixelsPerSecond - 1) / kPixelsPerSecond);
    limits.deadlineSeconds = kDeadlineFactor * limits.processorSeconds + kDeadlineSeconds;
    return limits;
}

qint64 mostFileBytes(qint64 maxPixels)
{
    return maxPixels * kFileBytesPerPixel + kFileHeaderBytes;
}

QString processorTimeText(const PictureLimits &limits)
{
    return limitText("The picture takes more than %1 s of processor time to read.").arg(limits.processorSeconds);
}

QString memoryText(const PictureLimits &limits)
{
    return limitText("The picture takes more than %1 of memory to read.").arg(byteCountText(limits.memoryBytes));
}

QString deadlineText(const PictureLimits &limits)
{
    return limitText("The picture is not read within %1 s.").arg(limits.deadlineSeconds);
}

} // namespace PictureLimit
