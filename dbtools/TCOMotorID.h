#pragma once

#include "dbtools/TCORecord.h"

#include <cstdint>

class QzanElementSpecTable;

// One motor id of a download request's list ("id"): the id is the element's own text.
class TCOMotorID : public TCORecordOf<TCOMotorID>
{
public:
    enum Element : int { Id, ElementCount };

    static const char *const kXmlName; // "id"
    static const QzanElementSpecTable &specTable();

    explicit TCOMotorID(int32_t id = 0);
    virtual ~TCOMotorID();

    // "<id>%1</id>" on one line.
    int32_t writeXml(QzanXmlFile &file) const override;
    int32_t writeXmlB(QzanXmlStream &stream) const override;

    virtual void reset();
    virtual TCOMotorID *clone(TCOMotorID *target = nullptr) const;
    virtual bool equals(const TCOMotorID &other) const;

    int32_t id() const { return m_id; }
    void setId(int32_t id) { m_id = id; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    int32_t m_id = 0;
};
