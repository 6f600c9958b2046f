/*
 * Reads and writes one group of parts as XML, refusing a null object before the file is touched.
 * Size limits apply in both directions, and reading hands the root element to a parse state that
 * works on the given object.
 */
#include "components/CSubAssembly_File.h"

#include "components/CSubAssembly.h"
#include "foundation/QzanErrors.h"
#include "model/DesignBounds.h"

CSubAssembly_File::CSubAssembly_File(const QString &fileName) : QzanXmlFile(fileName)
{
}

int32_t CSubAssembly_File::read(CSubAssembly *part)
{
    if (!part) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    CSubAssembly_ParseManager manager(part);
    return readDocument(manager, DesignBounds::MostFileBytes, DesignBounds::MostTextLength);
}

int32_t CSubAssembly_File::write(const CSubAssembly *part)
{
    if (!part) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    // The lambda does the actual writing; the wrapper applies the size bounds around it.
    return DesignBounds::writeWithinBounds(*this, [this, part] { return part->writeXml(*this); });
}

CSubAssembly_ParseManager::CSubAssembly_ParseManager(CSubAssembly *part) : m_part(part)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CSubAssembly_ParseManager::createRootState(const QString &elementName)
{
    if (elementName != QLatin1String(CSubAssembly::kXmlName))
        return nullptr;
    return std::make_unique<CSubAssembly_ParseState>(elementName, m_part, this);
}
