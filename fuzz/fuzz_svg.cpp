// SVG files: read into a document and painted into an image, as the drawing view and the image
// export do.
#include "foundation/QzanErrors.h"
#include "fuzz/FuzzSupport.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orvexfuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QzanSvg root;
    QzanSvg_File file(orvexfuzz::inputFile(data, size, QStringLiteral("drawing.svg")));
    if (file.read(&root) != QzanResult::Ok)
        return 0;
    QImage image(200, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QzanPainterPlayer player(&painter);
    player.paintElement(&root, DrawingPaintBound);
    return 0;
}
