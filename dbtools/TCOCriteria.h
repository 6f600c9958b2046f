#pragma once

#include "dbtools/TCORecord.h"

#include <QList>
#include <QString>

class QzanElementSpecTable;

// One criterion that the online motor database applied to a search, as it echoes it ("criterion"):
// its name, the value applied, the motors it matched and the service's complaint about it.
class TCOCriterion : public TCORecordOf<TCOCriterion>
{
public:
    enum Element : int { Name, Value, Matches, Error, ElementCount };

    static const char *const kXmlName; // "criterion"
    static const QzanElementSpecTable &specTable();

    TCOCriterion();
    virtual ~TCOCriterion();

    virtual void reset();
    virtual TCOCriterion *clone(TCOCriterion *target = nullptr) const;
    virtual bool equals(const TCOCriterion &other) const;

    QString name() const { return m_texts[Name]; }
    void setName(const QString &text) { m_texts[Name] = text; }
    QString value() const { return m_texts[Value]; }
    void setValue(const QString &text) { m_texts[Value] = text; }
    int32_t matches() const { return m_matches; }
    void setMatches(int32_t count) { m_matches = count; }
    QString error() const { return m_texts[Error]; }
    void setError(const QString &text) { m_texts[Error] = text; }

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    QString m_texts[ElementCount]; // the entry of the count is unused
    int32_t m_matches = 0;
};

// The criteria that the online motor database echoes with a search response ("criteria"): a total
// count and the criteria in document order.
//
// Owns its criteria.
class TCOCriteria : public TCORecordOf<TCOCriteria>
{
public:
    enum Element : int { Criteria, Matches, ElementCount };

    static const char *const kXmlName; // "criteria"
    static const QzanElementSpecTable &specTable();

    TCOCriteria();
    virtual ~TCOCriteria();

    TCOCriteria(const TCOCriteria &) = delete;
    TCOCriteria &operator=(const TCOCriteria &) = delete;

    // Each criterion's own element, without a wrapper.
    int32_t writeChildren(QzanXmlFile &file) const override;
    int32_t writeChildrenB(QzanXmlStream &stream) const override;

    virtual void reset();
    virtual TCOCriteria *clone(TCOCriteria *target = nullptr) const;
    virtual bool equals(const TCOCriteria &other) const;

    // Deletes the current criteria and takes over the given ones.
    void setCriterionList(const QList<TCOCriterion *> &criteria);
    QList<TCOCriterion *> &criterionList() { return m_criteria; }
    const QList<TCOCriterion *> &criterionList() const { return m_criteria; }
    int32_t matches() const { return m_matches; }
    void setMatches(int32_t count) { m_matches = count; }

    // "<table>", one row of four cells per criterion (name, value, "Matched: " count, error), "</table>";
    // the service's texts are HTML-escaped.
    void htmlTable(QString &html) const;

private:
    friend ElementTable;
    QzanElementMember ownMember(int index) const;

    QList<TCOCriterion *> m_criteria; // owned
    int32_t m_matches = 0;
};
