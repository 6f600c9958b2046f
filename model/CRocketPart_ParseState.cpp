/*
 * Builds the parse states that turn nested part elements into a tree of parts. A part's state
 * opens its attached list, the list's state creates a part for a known child element through the
 * class table, and that part's state can open a list again. The states hold plain pointers, so
 * part and list must outlive them.
 */
#include "model/CRocketPart_ParseState.h"

#include "foundation/QzanXml_ParseManager_Base.h"
#include "model/CRocketPartClasses.h"

namespace {

const char *const kAttachedPartsElement = "AttachedParts";

} // namespace

CRocketPart_ParseState::CRocketPart_ParseState(const QString &elementName, CRocketPart *part,
                                               QzanXml_ParseManager_Base *manager)
    : CRocketPart_ParseState(elementName, part, manager, CRocketPart::kXmlName, "CRocketPart")
{
}

CRocketPart_ParseState::CRocketPart_ParseState(const QString &elementName, CRocketPart *part,
                                               QzanXml_ParseManager_Base *manager, const char *xmlName,
                                               const char *className)
    : QzanXml_ElementTable_ParseState(elementName, manager, part, QLatin1String(xmlName), QLatin1String(className)),
      m_part(part)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CRocketPart_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String(kAttachedPartsElement))
        return std::make_unique<CRocketPart_Parts_ParseState>(name, &m_part->attachedParts(), manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

CRocketPart_Parts_ParseState::CRocketPart_Parts_ParseState(const QString &elementName, CRocketPartList *parts,
                                                           QzanXml_ParseManager_Base *manager)
    : QzanXml_List_ParseState(elementName, manager), m_parts(parts)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CRocketPart_Parts_ParseState::createChildState(const QString &name)
{
    return createPart(name, *m_parts, manager());
}

std::unique_ptr<QzanXml_ParseState_Base> CRocketPart_Parts_ParseState::createPart(const QString &elementName,
                                                                                  CRocketPartList &parts,
                                                                                  QzanXml_ParseManager_Base *manager)
{
    const CRocketPartClass *partClass = rocketPartClassOfElement(elementName);
    // The name is looked up first, so an unknown element never reaches admitObject(); without a
    // manager no limit applies. Both refusals come before create(), so there is no part to undo.
    if (!partClass || (manager && !manager->admitObject(QLatin1String(DesignBounds::elementName(DesignBounds::Parts)), MaxParts)))
        return nullptr;
    CRocketPart *part = partClass->create(nullptr);
    // The list and the returned state share this pointer, so values read later land in the listed
    // part.
    parts.append(part);
    return partClass->createParseState(elementName, part, manager);
}
