#pragma once

#include "dbtools/TCOMotorID.h"
#include "dbtools/TCORecord.h"

#include <QList>
#include <QString>

class QzanElementSpecTable;

// The motors of one download from the online motor database ("download-request"): a single motor id,
// or a list of ids that takes its place when it is not empty, and an optional format word.
//
// Owns the records of its id list.
class TCODownloadRequest : public TCORecordOf<TCODownloadRequest>
{
public:
    enum Element : int { MotorId, MotorIds, Format, ElementCount };

    static const char *const kXmlName; // "download-request"
    static const QzanElementSpecTable &specTable();

    TCODownloadRequest();
    virtual ~TCODownloadRequest();

    TCODownloadRequest(const TCODownloadRequest &) = delete;
    TCODownloadRequest &operator=(const TCODownloadRequest &) = delete;

    // The start tag, the single id (left out while the list holds ids), the format when it is not
    // empty, the list as "motor-ids" when it is not empty, the end tag.
    virtual int32_t writeCompact(QzanXmlFile &file) const;
    virtual int32_t writeCompactB(QzanXmlStream &stream) const;

    // "motor-ids" around each id.
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    virtual void reset();
    // Copies the values and clones of the ids.
    virtual TCODownloadRequest *clone(TCODownloadRequest *target = nullptr) const;
    virtual bool equals(const TCODownloadRequest &other) const;

    int32_t motorId() const { return m_motorId; }
    void setMotorId(int32_t id) { m_motorId = id; }
    // Deletes the current ids and takes over the given ones.
    void setMotorIds(const QList<TCOMotorID *> &ids);
    // The list itself: callers append new records, which it then owns.
    QList<TCOMotorID *> &motorIds() { return m_motorIds; }
    const QList<TCOMotorID *> &motorIds() const { return m_motorIds; }
    QString format() const { return m_format; }
    void setFormat(const QString &text) { m_format = text; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;
    template <typename Writer>
    int32_t writeCompactTo(Writer &writer) const;

    int32_t m_motorId = 0;
    QList<TCOMotorID *> m_motorIds; // owned
    QString m_format;
};
