/*
 * Reads and writes a part list as a "Parts" document for the tests. Both writers share one routine
 * and differ only in how a part writes itself; reading goes through a manager that picks the state
 * for the root element, and that state is given the caller's list.
 */
#include "PartListXml.h"

#include "model/CRocketPart_ParseState.h"

namespace {

const QString kListName = QStringLiteral("Parts");

template <typename Writer, typename WritePart>
int32_t writeList(Writer &writer, const CRocketPartList &parts, WritePart writePart)
{
    // Zero means success; the first other result ends the writing and leaves the document without
    // its end tag.
    if (const int32_t result = writer.writeStartTag(kListName, 1))
        return result;
    for (const CRocketPart *part : parts) {
        if (const int32_t result = writePart(*part))
            return result;
    }
    return writer.writeEndTag(kListName, 1);
}

} // namespace

PartList_ParseManager::PartList_ParseManager(CRocketPartList *parts, CRocketPart *bare) : m_parts(parts), m_bare(bare)
{
}

std::unique_ptr<QzanXml_ParseState_Base> PartList_ParseManager::createRootState(const QString &elementName)
{
    // Without a target list the element gets a null state, just like an unknown name.
    if (elementName == kListName && m_parts)
        return std::make_unique<CRocketPart_Parts_ParseState>(elementName, m_parts, this);
    if (elementName == QLatin1String(CRocketPart::kXmlName) && m_bare)
        return std::make_unique<CRocketPart_ParseState>(elementName, m_bare, this);
    return nullptr;
}

int32_t writePartList(QzanXmlFile &file, const CRocketPartList &parts)
{
    return writeList(file, parts, [&file](const CRocketPart &part) { return part.writeXml(file); });
}

int32_t writePartList(QzanXmlStream &stream, const CRocketPartList &parts)
{
    return writeList(stream, parts, [&stream](const CRocketPart &part) { return part.writeXmlB(stream); });
}

int32_t readPartList(QByteArray bytes, CRocketPartList &parts, QString *report)
{
    PartList_ParseManager manager(&parts);
    QzanXmlStream stream(&bytes, QIODevice::ReadOnly);
    const int32_t result = stream.readDocument(manager, 1 << 20);
    // Copied out whatever the result was, because the errors go away with the local manager.
    if (report)
        *report = manager.errors().join(QLatin1Char('\n'));
    return result;
}
