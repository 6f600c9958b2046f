#pragma once

#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "foundation/QzanXml_ParseManager_Base.h"

class TCOCriteria;
class TCOCriterion;
class TCODownloadResponse;
class TCODownloadResult;
class TCOSearchResponse;
class TCOSearchResult;

// The readers of the online motor database's responses. Every record reads its values from child
// elements or attributes of its own element; unknown children are skipped with their sub-trees; a
// "results" list holds "result" elements only, anything else ends the parse.

// The root of a search response must be "search-response".
class TCOSearchResponse_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit TCOSearchResponse_ParseManager(TCOSearchResponse *response);

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    TCOSearchResponse *m_response;
};

// The root of a download response must be "download-response".
class TCODownloadResponse_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit TCODownloadResponse_ParseManager(TCODownloadResponse *response);

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    TCODownloadResponse *m_response;
};

class TCOSearchResult_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    TCOSearchResult_ParseState(const QString &elementName, TCOSearchResult *result,
                               QzanXml_ParseManager_Base *manager);
};

class TCODownloadResult_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    TCODownloadResult_ParseState(const QString &elementName, TCODownloadResult *result,
                                 QzanXml_ParseManager_Base *manager);
};

class TCOCriterion_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    TCOCriterion_ParseState(const QString &elementName, TCOCriterion *criterion, QzanXml_ParseManager_Base *manager);
};

// "criteria": each "criterion" child is appended as a new criterion.
class TCOCriteria_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    TCOCriteria_ParseState(const QString &elementName, TCOCriteria *criteria, QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    TCOCriteria *m_criteria;
};

using TCOSearchResponse_Results_ParseState = QzanXml_ObjectList_ParseState<TCOSearchResult, TCOSearchResult_ParseState>;
using TCODownloadResponse_Results_ParseState =
    QzanXml_ObjectList_ParseState<TCODownloadResult, TCODownloadResult_ParseState>;

// "search-response": "criteria", "results" and the error text.
class TCOSearchResponse_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    TCOSearchResponse_ParseState(const QString &elementName, TCOSearchResponse *response,
                                 QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    TCOSearchResponse *m_response;
};

// "download-response": "results" and the error text.
class TCODownloadResponse_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    TCODownloadResponse_ParseState(const QString &elementName, TCODownloadResponse *response,
                                   QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    TCODownloadResponse *m_response;
};
