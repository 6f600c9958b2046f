#pragma once

#include "render2d/CExporter.h"

// The export of the 2-D drawing (side or base view) as a PNG, JPEG, BMP, XBM, XPM or PNM image,
// drawn with the image export's options.
class CExport2DImage : public CExporter
{
    Q_OBJECT
public:
    // The save dialog of the image export; the chosen filter decides the format.
    bool selectOutputFile(QWidget *parent) override;
    // Draws the view and saves the image; a failed save leaves its reason as the error text.
    bool DoConversion() override;

    QString formatName() const { return m_formatName; }

private:
    QString m_formatName = QStringLiteral("JPEG");
};
