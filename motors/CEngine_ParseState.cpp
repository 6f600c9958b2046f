#include "motors/CEngine_ParseState.h"

#include "motors/CEngine.h"

CEngine_ParseState::CEngine_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager, CEngine *engine)
    : QzanXml_ElementTable_ParseState(elementName, manager, engine, QLatin1String(CEngine::kXmlName),
                                      QStringLiteral("CEngine")),
      m_engine(engine)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CEngine_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String(m_engine->elementName(CEngine::Data)))
        return std::make_unique<CEngine_Data_ParseState>(name, manager(), m_engine);
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

CEngine_Data_ParseState::CEngine_Data_ParseState(const QString &elementName, QzanXml_ParseManager_Base *manager,
                                                 CEngine *engine)
    : QzanXml_List_ParseState(elementName, manager), m_engine(engine)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CEngine_Data_ParseState::createChildState(const QString &name)
{
    if (name != QLatin1String(CEngineDataPoint::kXmlName))
        return nullptr;
    return std::make_unique<CEngineDataPoint_ParseState>(name, manager(), m_engine->appendPoint(0, 0));
}

CEngineDataPoint_ParseState::CEngineDataPoint_ParseState(const QString &elementName,
                                                         QzanXml_ParseManager_Base *manager, CEngineDataPoint *point)
    : QzanXml_ElementTable_ParseState(elementName, manager, point, QLatin1String(CEngineDataPoint::kXmlName),
                                      QStringLiteral("CEngineDataPoint"))
{
}
