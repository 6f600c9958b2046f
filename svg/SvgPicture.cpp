#include "svg/SvgPicture.h"

#include "foundation/QzanErrors.h"
#include "foundation/RegularFile.h"
#include "svg/PictureFile.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvgMember.h"
#include "svg/QzanSvg_File.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace {

// The resolution of a new image, which the player draws absolute units at.
constexpr double kPictureDpi = 96;

// Set while a picture is drawn on this thread.
thread_local bool t_drawing = false;

QString tr(const char *text)
{
    return QCoreApplication::translate("SvgPicture", text);
}

// A length of the root in pixels; 0 for a unit that needs a viewport (percent, em, ex) or no value.
double rootLength(const QzanCoordinate &length, bool hasValue)
{
    switch (length.unit()) {
    case QzanCoordinate::UnitPercent:
    case QzanCoordinate::UnitEm:
    case QzanCoordinate::UnitEx:
        return 0;
    default:
        return hasValue ? QzanCoordinate::absoluteUnitPixels(length.unit(), length.doubleValue(), kPictureDpi) : 0;
    }
}

// Whole pixels of a size given in pixels, 0 for none; a size past the 64-bit range counts as its end.
qint64 wholePixels(double pixels)
{
    if (!(pixels > 0))
        return 0;
    return pixels < 4e18 ? qint64(std::ceil(pixels)) : qint64(4e18);
}

// Restores the flag of drawing at the end of a draw, however it ends.
class DrawingScope
{
public:
    DrawingScope() { t_drawing = true; }
    ~DrawingScope() { t_drawing = false; }
    DrawingScope(const DrawingScope &) = delete;
    DrawingScope &operator=(const DrawingScope &) = delete;
};

} // namespace

namespace SvgPicture {

QImage draw(const QByteArray &document, qint64 maxPixels, QString &reason)
{
    if (t_drawing) {
        reason = tr("An SVG picture is not read inside another SVG picture.");
        return QImage();
    }
    if (document.size() > MostBytes) {
        reason = fileTooLargeText(MostBytes);
        return QImage();
    }
    if (document.count('<') > MostTags) {
        reason = tr("The SVG picture holds more than %1 tags, the most that are read.").arg(MostTags);
        return QImage();
    }
    const DrawingScope scope;
    QzanSvg root;
    QzanSvg_ParseManager manager(&root);
    QBuffer buffer;
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    if (manager.parse(&buffer, QzanSvg_File::MostTextLength, reason) != QzanResult::Ok)
        return QImage();

    const QzanQuadBase &viewBox = *QzanSvgMember::find<QzanQuadBase>(root, "viewBox");
    double width = rootLength(root.getWidth(), root.getWidth().hasValue());
    double height = rootLength(root.getHeight(), root.getHeight().hasValue());
    if ((width <= 0 || height <= 0) && viewBox.hasValue()) {
        width = viewBox.getWidth();
        height = viewBox.getHeight();
    }
    const qint64 pixelsWide = wholePixels(width);
    const qint64 pixelsHigh = wholePixels(height);
    if (pixelsWide == 0 || pixelsHigh == 0) {
        reason = pictureWithoutSizeText();
        return QImage();
    }
    if (double(pixelsWide) * double(pixelsHigh) > double(maxPixels)) {
        reason = pictureTooLargeText(pixelsWide, pixelsHigh, maxPixels);
        return QImage();
    }
    QImage picture(int(pixelsWide), int(pixelsHigh), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        reason = tr("The picture cannot be drawn.");
        return QImage();
    }
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QzanPainterPlayer player(&painter);
    player.setKeepsPictures(false);
    const int32_t painted = player.paintElement(&root, PaintBound);
    painter.end();
    if (painted != QzanResult::Ok) {
        reason = player.refusal().isEmpty() ? QzanErrors::message(painted) : player.refusal();
        return QImage();
    }
    return picture;
}

} // namespace SvgPicture
