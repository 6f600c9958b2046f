/*
 * Keeps a borrowed document and a file name for exporters overriding exportFile.
 */
#include "svg/QzanSvgExport.h"

QzanSvgExport::QzanSvgExport(QzanSvg *document, const QString &fileName) : m_document(document), m_fileName(fileName)
{
}

QzanSvgExport::~QzanSvgExport() = default;

int32_t QzanSvgExport::exportFile()
{
    return -1;
}
