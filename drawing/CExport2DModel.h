#pragma once

#include "render2d/CExporter.h"

class QzanSvg;

// The export of the 2-D drawing as an SVG file.
class CExport2DModel : public CExporter
{
    Q_OBJECT
public:
    // The save dialog of the SVG export; true when a file was chosen.
    bool selectOutputFile(QWidget *parent) override;
    // Nothing to convert: the drawing is written as it is.
    bool DoConversion() override;
    // Writes the drawing to the output file; false, with the writer's reason as the error, when it
    // could not.
    bool writeDrawing(const QzanSvg *document);
};
