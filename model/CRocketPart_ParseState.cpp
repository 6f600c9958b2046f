#include "model/CRocketPart_ParseState.h"

#include "components/CLaunchLug.h"
#include "components/CCustomFinSet.h"
#include "components/CFinSet.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CRing.h"
#include "components/CTransition.h"
#include "components/CParachute.h"
#include "components/CStreamer.h"
#include "components/CSubAssembly.h"
#include "model/CBodyTube.h"


namespace {

using PartCreator = std::unique_ptr<QzanXml_ParseState_Base> (*)(const QString &elementName, CRocketPartList &parts,
                                                                   QzanXml_ParseManager_Base *manager);

template <class Part, class State>
std::unique_ptr<QzanXml_ParseState_Base> createComponent(const QString &elementName, CRocketPartList &parts,
                                                         QzanXml_ParseManager_Base *manager)
{
    auto *part = new Part;
    parts.append(part);
    return std::make_unique<State>(elementName, part, manager);
}

struct FactoryEntry
{
    const char *elementName;
    PartCreator create;
};

// Component element names, compared exactly in this order.
const FactoryEntry kPartFactory[] = {
    {CBodyTube::kXmlName, &createComponent<CBodyTube, CBodyTube_ParseState>},
    {CLaunchLug::kXmlName, &createComponent<CLaunchLug, CLaunchLug_ParseState>},
    {CCustomFinSet::kXmlName, &createComponent<CCustomFinSet, CCustomFinSet_ParseState>},
    {CFinSet::kXmlName, &createComponent<CFinSet, CFinSet_ParseState>},
    {CMassObject::kXmlName, &createComponent<CMassObject, CMassObject_ParseState>},
    {CNoseCone::kXmlName, &createComponent<CNoseCone, CNoseCone_ParseState>},
    {CRing::kXmlName, &createComponent<CRing, CRing_ParseState>},
    {CTransition::kXmlName, &createComponent<CTransition, CTransition_ParseState>},
    {CParachute::kXmlName, &createComponent<CParachute, CParachute_ParseState>},
    {CStreamer::kXmlName, &createComponent<CStreamer, CStreamer_ParseState>},
    {CSubAssembly::kXmlName, &createComponent<CSubAssembly, CSubAssembly_ParseState>},
};

const char *const kAttachedPartsName = "AttachedParts";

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
    if (name == QLatin1String(kAttachedPartsName))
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
    for (const FactoryEntry &entry : kPartFactory) {
        if (elementName == QLatin1String(entry.elementName))
            return entry.create(elementName, parts, manager);
    }
    return nullptr;
}
