/*
 * Maps element names of a reply to parse states that fill the response records. A manager accepts
 * the root element and creates the response's state; that state creates child states for the
 * nested parts and leaves other names to the element table base class. Each state holds a plain
 * pointer to the record it fills, so the records must outlive the parse. In a search reply, for
 * example, control goes from "search-response" to "criteria" to "criterion", each step handing
 * down the object to fill.
 */
#include "dbtools/TCOResponse_ParseState.h"

#include "dbtools/TCOCriteria.h"
#include "dbtools/TCODownloadResponse.h"
#include "dbtools/TCOSearchResponse.h"

TCOSearchResponse_ParseManager::TCOSearchResponse_ParseManager(TCOSearchResponse *response) : m_response(response)
{
}

// Null for a foreign root means no state exists to read it, so the response is left untouched by
// this method.
std::unique_ptr<QzanXml_ParseState_Base> TCOSearchResponse_ParseManager::createRootState(const QString &elementName)
{
    if (elementName != QLatin1String(TCOSearchResponse::kXmlName))
        return nullptr;
    return std::make_unique<TCOSearchResponse_ParseState>(elementName, m_response, this);
}

TCODownloadResponse_ParseManager::TCODownloadResponse_ParseManager(TCODownloadResponse *response)
    : m_response(response)
{
}

// Works as the search manager does, but with the download root name, so a search reply given to
// this manager gets no root state.
std::unique_ptr<QzanXml_ParseState_Base> TCODownloadResponse_ParseManager::createRootState(const QString &elementName)
{
    if (elementName != QLatin1String(TCODownloadResponse::kXmlName))
        return nullptr;
    return std::make_unique<TCODownloadResponse_ParseState>(elementName, m_response, this);
}

// The element table base gets the record itself and its element name, so simple values such as
// "motor-id" need no code here.
TCOSearchResult_ParseState::TCOSearchResult_ParseState(const QString &elementName, TCOSearchResult *result,
                                                       QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, result, QLatin1String(TCOSearchResult::kXmlName),
                                      QStringLiteral("TCOSearchResult"))
{
}

TCODownloadResult_ParseState::TCODownloadResult_ParseState(const QString &elementName, TCODownloadResult *result,
                                                           QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, result, QLatin1String(TCODownloadResult::kXmlName),
                                      QStringLiteral("TCODownloadResult"))
{
}

TCOCriterion_ParseState::TCOCriterion_ParseState(const QString &elementName, TCOCriterion *criterion,
                                                 QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, criterion, QLatin1String(TCOCriterion::kXmlName),
                                      QStringLiteral("TCOCriterion"))
{
}

// The criteria are passed to the base for their own elements and also kept in m_criteria, because
// createChildState needs the typed object to append to.
TCOCriteria_ParseState::TCOCriteria_ParseState(const QString &elementName, TCOCriteria *criteria,
                                               QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, criteria, QLatin1String(TCOCriteria::kXmlName),
                                      QStringLiteral("TCOCriteria")),
      m_criteria(criteria)
{
}

std::unique_ptr<QzanXml_ParseState_Base> TCOCriteria_ParseState::createChildState(const QString &name)
{
    // Names other than "criterion" go to the base, which decides how they are read or skipped.
    if (name != QLatin1String(TCOCriterion::kXmlName))
        return QzanXml_ElementTable_ParseState::createChildState(name);
    auto *criterion = new TCOCriterion;
    // Appended before its content is read: the list already holds the criterion while the child
    // state fills it through the same pointer. Two "criterion" children thus give two entries in
    // document order, and one whose reading breaks off stays in the list with what it got.
    m_criteria->criterionList().append(criterion);
    return std::make_unique<TCOCriterion_ParseState>(name, criterion, manager());
}

TCOSearchResponse_ParseState::TCOSearchResponse_ParseState(const QString &elementName, TCOSearchResponse *response,
                                                           QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, response, QLatin1String(TCOSearchResponse::kXmlName),
                                      QStringLiteral("TCOSearchResponse")),
      m_response(response)
{
}

// The nested parts are caught here by name; "error" falls through to the base, which reads it as a
// plain element.
std::unique_ptr<QzanXml_ParseState_Base> TCOSearchResponse_ParseState::createChildState(const QString &name)
{
    // Compared with the criteria's own XML name because their row in the response's element table
    // is named "-", which no XML element can be called. The state fills the criteria held inside
    // the response, so nothing is allocated.
    if (name == QLatin1String(TCOCriteria::kXmlName))
        return std::make_unique<TCOCriteria_ParseState>(name, &m_response->criteria(), manager());
    // The list state works directly on the response's own list, so results read from the document
    // become the response's to delete.
    if (name == QLatin1String(m_response->elementName(TCOSearchResponse::Results)))
        return std::make_unique<TCOSearchResponse_Results_ParseState>(name, &m_response->results(), manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

TCODownloadResponse_ParseState::TCODownloadResponse_ParseState(const QString &elementName,
                                                               TCODownloadResponse *response,
                                                               QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, response, QLatin1String(TCODownloadResponse::kXmlName),
                                      QStringLiteral("TCODownloadResponse")),
      m_response(response)
{
}

// Only "results" needs a child state of its own; a download response has no criteria branch.
std::unique_ptr<QzanXml_ParseState_Base> TCODownloadResponse_ParseState::createChildState(const QString &name)
{
    if (name == QLatin1String(m_response->elementName(TCODownloadResponse::Results)))
        return std::make_unique<TCODownloadResponse_Results_ParseState>(name, &m_response->results(), manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}
