/*
 * Paints a document into an in-memory image and writes that image to a file. exportFile settles
 * the name, format and size first, then paints, and opens the target only once painting has
 * succeeded. The new content takes its place through a final commit, so a failure at any earlier
 * step leaves a file already there as it was. Options set beforehand are stored as given and take
 * effect during the export.
 */
#include "svg/QzanSvgExportPixmap.h"

#include "foundation/FileCommit.h"
#include "foundation/QzanErrors.h"
#include "svg/QzanPainterPlayer.h"
#include "svg/QzanSvg.h"

#include <QImage>
#include <QObject>
#include <QPainter>

namespace {

struct ImageFormat
{
    const char *extension;
    const char *formatName;
};

constexpr ImageFormat kImageFormats[] = {
    {".png", "PNG"}, {".jpg", "JPEG"}, {".bmp", "BMP"}, {".xbm", "XBM"}, {".xpm", "XPM"}, {".pnm", "PNM"},
};

// The name the image writer knows a format by: it writes PNM files in their colour form, PPM.
QByteArray writerFormat(const QString &formatName)
{
    // Case is ignored because the name may come from the options as well as from the table.
    if (formatName.compare(QLatin1String("PNM"), Qt::CaseInsensitive) == 0)
        return QByteArrayLiteral("PPM");
    return formatName.toLatin1();
}

} // namespace

QzanSvgExportPixmap::QzanSvgExportPixmap(QzanSvg *document, const QString &fileName)
    : QzanSvgExport(document, fileName)
{
}

QzanSvgExportPixmap::~QzanSvgExportPixmap() = default;

void QzanSvgExportPixmap::setImageOptions(int width, int height, int depth, const QString &formatName, int quality)
{
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_formatName = formatName;
    m_quality = quality;
}

QString QzanSvgExportPixmap::formatOfExtension(const QString &extension)
{
    // The table holds lower-case extensions with their dot, so ".PNG" gives "PNG", while "png"
    // gives an empty result.
    const QString lower = extension.toLower();
    for (const ImageFormat &format : kImageFormats) {
        if (lower == QLatin1String(format.extension))
            return QLatin1String(format.formatName);
    }
    return QString();
}

int32_t QzanSvgExportPixmap::exportFile()
{
    const QString file = fileName();
    if (file.isEmpty()) {
        setErrorText(QObject::tr("The image file cannot be written.\nNo file name specified."));
        return QzanResult::FileIO;
    }
    QString format = m_formatName;
    if (format.isEmpty()) {
        const int dot = file.lastIndexOf(QLatin1Char('.'));
        // For "plot.v2.PNG" the last dot yields ".PNG". Without a dot the whole name is looked up,
        // which normally matches nothing and ends in the unknown type error.
        format = formatOfExtension(dot < 0 ? file : file.mid(dot));
        if (format.isEmpty()) {
            setErrorText(QObject::tr("The image file cannot be written.\nFile: %1\nUnknown image type.").arg(file));
            return QzanResult::FileIO;
        }
    }

    // The system's reason when it gave one.
    const auto writeFailure = [this, &file](const QString &reason = QString()) {
        // Both places are filled in one call, so a percent sign and digit within the file name are
        // not replaced in turn.
        setErrorText(QObject::tr("The image file cannot be written.\nFile: %1\nError: %2")
                         .arg(file, reason.isEmpty() ? QzanErrors::message(QzanResult::FileIO) : reason));
        return QzanResult::FileIO;
    };
    if (m_width <= 0 || m_height <= 0)
        return writeFailure();

    // A new image has undefined pixels, so the fill must come before painting; this format has no
    // alpha, and unpainted areas stay white.
    QImage image(m_width, m_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QzanPainterPlayer player(&painter);
    const int32_t painted = player.paintElement(document(), DrawingPaintBound);
    // Painting has to end before the image is saved.
    painter.end();
    if (painted != QzanResult::Ok) {
        setErrorText(QObject::tr("The svg graphics cannot be created.\nFile: %1\nError: %2")
                         .arg(file, player.refusal().isEmpty() ? QzanErrors::message(painted) : player.refusal()));
        return painted;
    }

    QzanCommitFile target(file);
    if (!target.open(QIODevice::WriteOnly))
        return writeFailure(target.errorString());
    // A device gives the writer no file name to infer a type from, so the format is passed
    // explicitly.
    if (!image.save(&target, writerFormat(format).constData(), m_quality)) {
        // A write the system cut short keeps no reason of its own: the file names it.
        const QString reason = target.error() != QFileDevice::NoError ? failedWriteReason(target) : QString();
        // The reason is read before this call, and cancelling keeps the partial output from
        // replacing the existing file.
        target.cancelWriting();
        return writeFailure(reason);
    }
    QString reason;
    return commitSaveFile(target, &reason) ? int32_t(QzanResult::Ok) : writeFailure(reason);
}
