#pragma once

#include <QImage>
#include <QString>

namespace orvextest {

// A picture of few bytes on the disk whose header declares many pixels: a white 1-bit PNG of
// 12,000 x 12,000 pixels (some 17 KB), which decoded as a texture takes more than half a gigabyte.
constexpr int kHugePictureSide = 12000;

inline bool writeHugePicture(const QString &path)
{
    QImage picture(kHugePictureSide, kHugePictureSide, QImage::Format_Mono);
    picture.fill(1);
    return picture.save(path, "PNG");
}

} // namespace orvextest
