/*
 * Holds the criteria echoed with a motor search as records that can be written as XML, copied,
 * compared and shown as an HTML table. Each class pairs a table of element specs with an
 * ownMember() that returns the member for an element's index. Plain values are copied and compared
 * by inherited helpers, while the list of criteria is handled separately through TCORecordList,
 * because the container owns the records behind its pointers.
 */
#include "dbtools/TCOCriteria.h"

#include "foundation/QzanElementSpecTable.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// The rows must stand in the order of TCOCriterion::Element, as the index also picks the member in
// ownMember(). The assertion below catches a missing row, but not two swapped ones.
const QzanElementSpec kCriterionElements[] = {
    {"name", QzanElementKind::Element, QzanValueType::Text},
    {"value", QzanElementKind::Element, QzanValueType::Text},
    {"matches", QzanElementKind::Element, QzanValueType::Integer},
    {"error", QzanElementKind::Element, QzanValueType::Text},
};
static_assert(std::size(kCriterionElements) == TCOCriterion::ElementCount, "one row per element");

// The list's name matches no element: criteria are recognised by their parse state.
const QzanElementSpec kCriteriaElements[] = {
    {"-", QzanElementKind::ChildList, QzanValueType::None},
    {"matches", QzanElementKind::Element, QzanValueType::Integer},
};
static_assert(std::size(kCriteriaElements) == TCOCriteria::ElementCount, "one row per element");

QString criteriaText(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

QString cell(const QString &format, const QString &content)
{
    // The three texts go in with a single call, which replaces all markers in one pass. With
    // chained calls, a "%3" inside the content would itself be taken for a marker.
    return format.arg(QStringLiteral("<td>"), content, QStringLiteral("</td>"));
}

} // namespace

const char *const TCOCriterion::kXmlName = "criterion";

const QzanElementSpecTable &TCOCriterion::specTable()
{
    static const QzanElementSpecTable table(kCriterionElements);
    return table;
}

TCOCriterion::TCOCriterion() = default;

TCOCriterion::~TCOCriterion() = default;

QzanElementMember TCOCriterion::ownMember(int index) const
{
    // One function serves reading and writing, so it gives writable pointers even for a const
    // record; code that holds a const record may only read through them.
    auto *self = const_cast<TCOCriterion *>(this);
    // Has to be tested before the array is indexed: m_texts has an entry at this index too, but
    // the count lives in m_matches.
    if (index == Matches)
        return &self->m_matches;
    if (index < 0 || index >= ElementCount)
        return {};
    return &self->m_texts[index];
}

void TCOCriterion::reset()
{
    for (QString &text : m_texts)
        text.clear();
    m_matches = 0;
}

TCOCriterion *TCOCriterion::clone(TCOCriterion *target) const
{
    // A given target is overwritten and returned; without one, the caller receives a new record to
    // delete.
    if (!target)
        target = new TCOCriterion;
    copyOwnElements(*target);
    return target;
}

bool TCOCriterion::equals(const TCOCriterion &other) const
{
    return ownElementsEqual(other);
}

const char *const TCOCriteria::kXmlName = "criteria";

const QzanElementSpecTable &TCOCriteria::specTable()
{
    static const QzanElementSpecTable table(kCriteriaElements);
    return table;
}

TCOCriteria::TCOCriteria() = default;

TCOCriteria::~TCOCriteria()
{
    TCORecordList::clear(m_criteria);
}

QzanElementMember TCOCriteria::ownMember(int index) const
{
    if (index == Criteria)
        return QzanChildListMember{const_cast<QList<TCOCriterion *> *>(&m_criteria)};
    if (index == Matches)
        return const_cast<int32_t *>(&m_matches);
    return {};
}

int32_t TCOCriteria::writeChildren(QzanXmlFile &file) const
{
    for (const TCOCriterion *criterion : m_criteria) {
        // Any result other than zero counts as a failure: it ends the loop and is passed on, with
        // the earlier criteria already written.
        if (const int32_t result = criterion->writeXml(file))
            return result;
    }
    return QzanResult::Ok;
}

int32_t TCOCriteria::writeChildrenB(QzanXmlStream &stream) const
{
    for (const TCOCriterion *criterion : m_criteria) {
        if (const int32_t result = criterion->writeXmlB(stream))
            return result;
    }
    return QzanResult::Ok;
}

void TCOCriteria::reset()
{
    TCORecordList::clear(m_criteria);
    m_matches = 0;
}

TCOCriteria *TCOCriteria::clone(TCOCriteria *target) const
{
    if (!target)
        target = new TCOCriteria;
    copyOwnElements(*target);
    // Clones the criteria instead of sharing the pointers, since each container deletes its own.
    TCORecordList::cloneInto(m_criteria, target->m_criteria);
    return target;
}

bool TCOCriteria::equals(const TCOCriteria &other) const
{
    return ownElementsEqual(other) && TCORecordList::equal(m_criteria, other.m_criteria);
}

void TCOCriteria::setCriterionList(const QList<TCOCriterion *> &criteria)
{
    TCORecordList::take(m_criteria, criteria);
}

void TCOCriteria::htmlTable(QString &html) const
{
    // Assigns, so whatever the caller's string held before is lost.
    html = QStringLiteral("<table>\n");
    for (const TCOCriterion *criterion : m_criteria) {
        // A translation of these formats has to keep all three markers, as the first and last
        // carry the cell's tags. Untranslated, a count of 12 gives "<td> Matched: 12</td>".
        const QString cells = cell(QStringLiteral("%1 %2 %3"), criterion->name().toHtmlEscaped())
            + cell(criteriaText(QT_TRANSLATE_NOOP("QObject", "%1 %2 %3")), criterion->value().toHtmlEscaped())
            + cell(criteriaText(QT_TRANSLATE_NOOP("QObject", "%1 Matched: %2%3")), QString::number(criterion->matches()))
            + cell(criteriaText(QT_TRANSLATE_NOOP("QObject", "%1 %2 %3")), criterion->error().toHtmlEscaped());
        html += QStringLiteral("%1%2%3").arg(QStringLiteral("<tr>\n"), cells, QStringLiteral("</tr>\n"));
    }
    html += QStringLiteral("</table>\n");
}
