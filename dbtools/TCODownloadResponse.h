#pragma once

#include "dbtools/TCODownloadResult.h"
#include "dbtools/TCORecord.h"

#include <QList>
#include <QString>

class QzanElementSpecTable;

// The online motor database's answer to a download ("download-response"): the data files in document
// order and the service's error text.
//
// Owns its results.
class TCODownloadResponse : public TCORecordOf<TCODownloadResponse>
{
public:
    enum Element : int { Results, Error, ElementCount };

    static const char *const kXmlName; // "download-response"
    static const QzanElementSpecTable &specTable();

    TCODownloadResponse();
    virtual ~TCODownloadResponse();

    TCODownloadResponse(const TCODownloadResponse &) = delete;
    TCODownloadResponse &operator=(const TCODownloadResponse &) = delete;

    // "results" around each result.
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    virtual void reset();
    virtual TCODownloadResponse *clone(TCODownloadResponse *target = nullptr) const;
    virtual bool equals(const TCODownloadResponse &other) const;

    // Deletes the current results and takes over the given ones.
    void setResults(const QList<TCODownloadResult *> &results);
    QList<TCODownloadResult *> &results() { return m_results; }
    const QList<TCODownloadResult *> &results() const { return m_results; }
    QString error() const { return m_error; }
    void setError(const QString &text) { m_error = text; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    QList<TCODownloadResult *> m_results; // owned
    QString m_error;
};
