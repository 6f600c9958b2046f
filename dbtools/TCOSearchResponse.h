#pragma once

#include "dbtools/TCOCriteria.h"
#include "dbtools/TCORecord.h"
#include "dbtools/TCOSearchResult.h"

#include <QList>
#include <QString>

class QzanElementSpecTable;

// The online motor database's answer to a search ("search-response"): the echoed criteria, the motors
// found in document order and the service's error text.
//
// Owns its results.
class TCOSearchResponse : public TCORecordOf<TCOSearchResponse>
{
public:
    enum Element : int { Criteria, Results, Error, ElementCount };

    static const char *const kXmlName; // "search-response"
    static const QzanElementSpecTable &specTable();

    TCOSearchResponse();
    virtual ~TCOSearchResponse();

    TCOSearchResponse(const TCOSearchResponse &) = delete;
    TCOSearchResponse &operator=(const TCOSearchResponse &) = delete;

    // The statistics page: the number of results, the error text when there is one, the criteria
    // table. The service's texts are HTML-escaped.
    virtual void htmlSummary(QString &html) const;

    // The criteria, then "results" around each result.
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    virtual void reset();
    virtual TCOSearchResponse *clone(TCOSearchResponse *target = nullptr) const;
    virtual bool equals(const TCOSearchResponse &other) const;

    TCOCriteria &criteria() { return m_criteria; }
    const TCOCriteria &criteria() const { return m_criteria; }
    // The held criteria become a copy of the given ones.
    void setCriteria(const TCOCriteria &criteria);
    // Deletes the current results and takes over the given ones.
    void setResults(const QList<TCOSearchResult *> &results);
    QList<TCOSearchResult *> &results() { return m_results; }
    const QList<TCOSearchResult *> &results() const { return m_results; }
    QString error() const { return m_error; }
    void setError(const QString &text) { m_error = text; }

    // The first result of the motor id, or null.
    TCOSearchResult *findResult(int32_t motorId) const;

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    TCOCriteria m_criteria;
    QList<TCOSearchResult *> m_results; // owned
    QString m_error;
};
