#include "app/QzanVersionStamp_ParseState.h"

#include "app/QzanDocType.h"
#include "app/QzanVersionStamp.h"

QzanVersionStamp_ParseManager::QzanVersionStamp_ParseManager(QzanVersionStamp *stamp) : m_stamp(stamp)
{
}

std::unique_ptr<QzanXml_ParseState_Base> QzanVersionStamp_ParseManager::createRootState(const QString &elementName)
{
    if (elementName != QLatin1String(QzanVersionStamp::kXmlName))
        return nullptr;
    return std::make_unique<QzanVersionStamp_ParseState>(elementName, m_stamp, this);
}

QzanDocType_ParseState::QzanDocType_ParseState(const QString &elementName, QzanDocType *docType,
                                               QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, docType, QLatin1String(QzanDocType::kXmlName),
                                      QStringLiteral("QzanDocType"))
{
}

QzanVersionStamp_ParseState::QzanVersionStamp_ParseState(const QString &elementName, QzanVersionStamp *stamp,
                                                         QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, stamp, QLatin1String(QzanVersionStamp::kXmlName),
                                      QStringLiteral("QzanVersionStamp")),
      m_stamp(stamp)
{
}

std::unique_ptr<QzanXml_ParseState_Base> QzanVersionStamp_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String(m_stamp->elementName(QzanVersionStamp::WinDocTypes)))
        return std::make_unique<QzanVersionStamp_winDocTypes_ParseState>(name, m_stamp->winDocTypeList(), manager());
    if (name == QLatin1String(m_stamp->elementName(QzanVersionStamp::MacDocTypes)))
        return std::make_unique<QzanVersionStamp_macDocTypes_ParseState>(name, m_stamp->macDocTypeList(), manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}
