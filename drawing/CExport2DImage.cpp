/*
 * Exports the rocket drawing as a bitmap in two steps. Choosing the output file sets m_formatName,
 * which the conversion later uses when the file name's extension yields no format. The conversion
 * draws the rocket into a temporary SVG document, then has the pixmap exporter write it with the
 * size, depth and quality of the global export options. A failed conversion returns false and
 * leaves its reason in the error text.
 */
#include "drawing/CExport2DImage.h"

#include "appstate/COrvexGlobal.h"
#include "render2d/CRender.h"
#include "svg/QzanSvg.h"
#include "svg/QzanSvgExportPixmap.h"

#include <QFileInfo>

#include <memory>

namespace {

struct ImageFormat
{
    const char *extension;
    const char *format;
};

// Extensions keep their leading dot because they are compared whole with defaultExtension().
const ImageFormat kFormats[] = {{".png", "PNG"}, {".jpg", "JPEG"}, {".bmp", "BMP"},
                                {".xbm", "XBM"}, {".xpm", "XPM"}, {".pnm", "PNM"}};

} // namespace

bool CExport2DImage::selectOutputFile(QWidget *parent)
{
    setCaption(tr("Orvex - Export 2D vector drawing."));
    setFilter(QStringLiteral("PNG (*.png);;JPEG (*.jpg);;BMP (*.bmp);;XBM (*.xbm);;XPM (*.xpm);;PNM (*.pnm);;"));
    setSettingsKey(QStringLiteral("Export2DImage"));
    setDefaultExtension(QStringLiteral(".jpg"));
    m_formatName = QStringLiteral("JPEG");
    if (!CExporter::selectOutputFile(parent))
        return false;
    // Runs after the base call so that an extension set there counts: ".png" gives PNG, while one
    // outside the table leaves JPEG.
    for (const ImageFormat &format : kFormats) {
        if (defaultExtension() == QLatin1String(format.extension))
            m_formatName = QLatin1String(format.format);
    }
    return true;
}

bool CExport2DImage::DoConversion()
{
    // Clears the message of an earlier run, so text found afterwards belongs to this one.
    setErrorText(QString());
    if (!theOrvexGlobal || !rocket()) {
        setErrorText(tr("There is no design to export."));
        return false;
    }
    const CRenderOptions &options = theOrvexGlobal->exportRenderOptions;
    auto document = std::make_unique<QzanSvg>();
    CRender render(rocket(), options, theOrvexGlobal->lengthUnit, theOrvexGlobal->massUnit);
    // Laid out as a window of the image's size shows it.
    render.setViewSize(QSize(options.imageWidth, options.imageHeight));
    // The stages the main view shows, as in the exported SVG drawing; not those of the editors.
    if (theOrvexGlobal->exportBaseView)
        render.renderBaseView(false, document.get());
    else
        render.renderSideView(false, document.get());
    // A name typed in the form's edit names its format by its extension.
    const QString typedFormat =
        QzanSvgExportPixmap::formatOfExtension(QLatin1Char('.') + QFileInfo(exportFileName(false)).suffix());
    // The document stays owned here and must outlive this exporter, which gets a bare pointer.
    QzanSvgExportPixmap image(document.get(), exportFileName(false));
    image.setImageOptions(options.imageWidth, options.imageHeight, options.bitsPerPixel,
                          typedFormat.isEmpty() ? m_formatName : typedFormat, options.quality);
    if (image.exportFile() != 0) {
        QString text = tr("The image could not be written to %1.").arg(exportFileName(false));
        if (!image.errorText().isEmpty())
            text += QLatin1Char('\n') + image.errorText();
        setErrorText(text);
        return false;
    }
    return true;
}
