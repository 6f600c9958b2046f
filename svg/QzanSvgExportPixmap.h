#pragma once

#include "svg/QzanSvgExport.h"

#include <QString>

#include <cstdint>

// Renders a document with the painter player into a raster image on a white ground and saves it as
// PNG, JPEG, BMP, XBM, XPM or PNM. The format is the one given in the options, or else the one the
// file name's extension names.
class QzanSvgExportPixmap : public QzanSvgExport
{
public:
    // 640 x 480, 32 bits, no format given (the extension decides), the writer's default quality.
    QzanSvgExportPixmap(QzanSvg *document, const QString &fileName);
    ~QzanSvgExportPixmap() override;

    // An empty format name lets the extension decide; quality -1 is the writer's default.
    void setImageOptions(int width, int height, int depth, const QString &formatName, int quality);

    // 1006 without a file name, for an unknown extension or when the file cannot be written (the
    // file that was there stays); the painter's code when painting fails.
    int32_t exportFile() override;

    // The format name of an extension (".png", any case), empty when it is not in the table.
    static QString formatOfExtension(const QString &extension);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int depth() const { return m_depth; }
    QString formatName() const { return m_formatName; }
    int quality() const { return m_quality; }

private:
    QString m_formatName;
    int m_height = 480;
    int m_width = 640;
    // Kept with the options; the image is made in the default pixel format.
    int m_depth = 32;
    int m_quality = -1;
};
