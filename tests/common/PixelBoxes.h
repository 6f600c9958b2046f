#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

#include <functional>

// Boxes of the pixels of a colour in a painted view, for checks that parts of a drawing (text,
// outlines, icons) do not cover each other.
namespace pixelboxes {

// Colours told apart by their strongest channel.
inline bool reddish(QRgb c)
{
    return qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 60;
}
inline bool bluish(QRgb c)
{
    return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 60;
}
inline bool greenish(QRgb c)
{
    return qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60;
}

// The box of the pixels wanted; empty when there are none.
inline QRect boxOf(const QImage &picture, const std::function<bool(QRgb)> &wanted)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (wanted(line[x]))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

inline QString describe(const QRect &box)
{
    return QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

} // namespace pixelboxes
