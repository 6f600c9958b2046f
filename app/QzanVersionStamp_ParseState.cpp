/*
 * Builds the parse states that fill a version stamp and its two document-type lists while the XML
 * is read. The manager makes the root state, which leaves fields to the table-driven base state
 * and opens a list state for each of the two list elements. Stamp, manager and states are linked
 * by plain pointers, so the stamp must outlive the parse.
 */
#include "app/QzanVersionStamp_ParseState.h"

#include "app/QzanDocType.h"
#include "app/QzanVersionStamp.h"

QzanVersionStamp_ParseManager::QzanVersionStamp_ParseManager(QzanVersionStamp *stamp) : m_stamp(stamp)
{
}

std::unique_ptr<QzanXml_ParseState_Base> QzanVersionStamp_ParseManager::createRootState(const QString &elementName)
{
    // Null for any other root name, so such a document gets no state and the stamp is not touched
    // from here.
    if (elementName != QLatin1String(QzanVersionStamp::kXmlName))
        return nullptr;
    // The state appends to the manager's own list, so the manager must outlive it.
    return std::make_unique<QzanVersionStamp_ParseState>(elementName, m_stamp, this, &m_unreadNumbers);
}

QzanDocType_ParseState::QzanDocType_ParseState(const QString &elementName, QzanDocType *docType,
                                               QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, docType, QLatin1String(QzanDocType::kXmlName),
                                      QStringLiteral("QzanDocType"))
{
}

QzanVersionStamp_ParseState::QzanVersionStamp_ParseState(const QString &elementName, QzanVersionStamp *stamp,
                                                         QzanXml_ParseManager_Base *manager,
                                                         QStringList *unreadNumbers)
    : QzanXml_ElementTable_ParseState(elementName, manager, stamp, QLatin1String(QzanVersionStamp::kXmlName),
                                      QStringLiteral("QzanVersionStamp")),
      m_stamp(stamp),
      m_unreadNumbers(unreadNumbers)
{
}

bool QzanVersionStamp_ParseState::setValue(const QString &name, const QString &text)
{
    // A name outside the element table gives a negative index, skips the check and is left to the
    // base.
    const int index = m_stamp->elementIndex(name.toLocal8Bit());
    if (index >= 0 && m_stamp->elementType(index) == QzanValueType::Integer) {
        bool whole = false;
        // Only the success flag is used, as the base does the storing: -5 passes, while 2.0 or an
        // empty text gets the name listed.
        text.toInt(&whole, 10);
        if (!whole)
            m_unreadNumbers->append(name);
    }
    return QzanXml_ElementTable_ParseState::setValue(name, text);
}

std::unique_ptr<QzanXml_ParseState_Base> QzanVersionStamp_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String(m_stamp->elementName(QzanVersionStamp::WinDocTypes)))
        return std::make_unique<QzanVersionStamp_winDocTypes_ParseState>(name, m_stamp->winDocTypeList(), manager());
    if (name == QLatin1String(m_stamp->elementName(QzanVersionStamp::MacDocTypes)))
        return std::make_unique<QzanVersionStamp_macDocTypes_ParseState>(name, m_stamp->macDocTypeList(), manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}
