/*
 * Connects a design document to the XML reader and writer. Reading builds a parse manager, which
 * supplies the state for the root element, and lets the base class run the parse under the
 * file-size and text-length bounds. Writing hands the document's own XML output as a callback to
 * the bounds helper.
 */
#include "model/COrvexDoc_File.h"

#include "foundation/QzanErrors.h"
#include "model/COrvexDoc.h"
#include "model/COrvexDoc_ParseState.h"
#include "model/DesignBounds.h"

COrvexDoc_File::COrvexDoc_File(const QString &fileName) : QzanXmlFile(fileName)
{
}

int32_t COrvexDoc_File::read(const QString &fileName, COrvexDoc *document)
{
    setFileName(fileName);
    if (!document) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    COrvexDoc_ParseManager manager(document);
    return readDocument(manager, DesignBounds::MostFileBytes, DesignBounds::MostTextLength);
}

int32_t COrvexDoc_File::write(const COrvexDoc *document)
{
    if (!document) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    return DesignBounds::writeWithinBounds(*this, [this, document] { return document->writeXml(*this); });
}

COrvexDoc_ParseManager::COrvexDoc_ParseManager(COrvexDoc *document) : m_document(document)
{
}

std::unique_ptr<QzanXml_ParseState_Base> COrvexDoc_ParseManager::createRootState(const QString &elementName)
{
    // Null refuses any other root, so no state is created that could change the document.
    if (elementName != QLatin1String(COrvexDoc::kXmlName))
        return nullptr;
    return std::make_unique<COrvexDoc_ParseState>(elementName, m_document, this);
}
