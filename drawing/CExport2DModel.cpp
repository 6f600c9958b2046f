/*
 * Lets the user choose an SVG file and writes a finished drawing document to it. selectOutputFile
 * settles the name and writes nothing; writeDrawing is called separately with the document and
 * takes the name from exportFileName.
 */
#include "drawing/CExport2DModel.h"

#include "svg/QzanSvg.h"
#include "svg/QzanSvg_File.h"

bool CExport2DModel::selectOutputFile(QWidget *parent)
{
    setCaption(tr("Orvex - Export 2D vector drawing."));
    setFilter(QStringLiteral("SVG (*.svg)"));
    setSettingsKey(QStringLiteral("Export2DModel"));
    setDefaultExtension(QStringLiteral(".svg"));
    if (!CExporter::selectOutputFile(parent))
        return false;
    return DoConversion();
}

bool CExport2DModel::DoConversion()
{
    return true;
}

bool CExport2DModel::writeDrawing(const QzanSvg *document)
{
    QzanSvg_File file(exportFileName(false));
    // Zero means success here.
    if (file.writeDocument(document) == 0)
        return true;
    setErrorText(tr("The drawing could not be written to %1.\n%2").arg(exportFileName(false), file.errorString()));
    return false;
}
