#pragma once

#include "foundation/QzanElementTableOf.h"
#include "foundation/QzanXmlStream.h"
#include "foundation/QzanXml_ElementTable_ParseState.h"
#include "foundation/QzanXml_ParseManager_Base.h"
#include "model/CRocketPart_ParseState.h"

// Parts on their way through the clipboard: "StageParts" holding FromLocalInstance and the inner
// "StageParts" list of part elements as design files write them. FromLocalInstance: the parts are
// the design's own (true), or new parts read from clipboard text (false). The record does not own
// its parts; whoever fills it keeps or hands them over.
class CRocketStageParts : public QzanElementTableOf<CRocketStageParts>
{
public:
    static const char *const kXmlName; // "StageParts"
    static const QzanElementSpecTable &specTable();

    CRocketStageParts();
    ~CRocketStageParts() override;

    CRocketStageParts(const CRocketStageParts &) = delete;
    CRocketStageParts &operator=(const CRocketStageParts &) = delete;

    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    // FromLocalInstance true, the list emptied; no part deleted.
    virtual void reset();
    // The flag and copies of the parts into the target, or into a new record; returns the target.
    virtual CRocketStageParts *clone(CRocketStageParts *target = nullptr) const;
    // The same flag and parts equal in order.
    virtual bool isEqual(const CRocketStageParts &other) const;

    bool fromLocalInstance() const { return m_fromLocalInstance; }
    void setFromLocalInstance(bool local) { m_fromLocalInstance = local; }
    // The pointers, not copies.
    void setParts(const CRocketPartList &parts) { m_parts = parts; }
    CRocketPartList &parts() { return m_parts; }
    const CRocketPartList &parts() const { return m_parts; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    bool m_fromLocalInstance = true;
    CRocketPartList m_parts;
};

// Writes and reads the record's XML text in a byte array.
class CRocketStageParts_Stream : public QzanXmlStream
{
public:
    CRocketStageParts_Stream(QByteArray *array, QIODevice::OpenMode mode);

    // 0, or the failing write's code with the error text "stream write failure.".
    int32_t writeTo(CRocketStageParts &parts);
    // 0; 1015 when the text does not parse (the report as error text); 1047 without a record.
    int32_t readFrom(CRocketStageParts *parts);
};

// The reader of the text: its root must be "StageParts".
class CRocketStageParts_ParseManager : public QzanXml_ParseManager_Base
{
public:
    explicit CRocketStageParts_ParseManager(CRocketStageParts *parts);

    std::unique_ptr<QzanXml_ParseState_Base> createRootState(const QString &elementName) override;

private:
    CRocketStageParts *m_parts;
};

// The outer "StageParts": FromLocalInstance and the inner list.
class CRocketStageParts_ParseState : public QzanXml_ElementTable_ParseState
{
public:
    CRocketStageParts_ParseState(const QString &elementName, CRocketStageParts *parts,
                                 QzanXml_ParseManager_Base *manager);

    std::unique_ptr<QzanXml_ParseState_Base> createChildState(const QString &name) override;

private:
    CRocketStageParts *m_parts;
};

// The inner "StageParts": the part factory of design files.
class CRocketStageParts_StageParts_ParseState : public CRocketPart_Parts_ParseState
{
public:
    CRocketStageParts_StageParts_ParseState(const QString &elementName, CRocketPartList *parts,
                                            QzanXml_ParseManager_Base *manager);
};
