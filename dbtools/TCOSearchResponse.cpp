/*
 * Keeps the answer to a search: criteria as a member object, results as owned pointers and the
 * error as text. Parse states fill the first two in place through the non-const accessors. Because
 * the three parts are stored differently, copying, comparing and resetting each treat the criteria
 * and the result list apart from the plain elements.
 */
#include "dbtools/TCOSearchResponse.h"

#include "foundation/QzanElementSpecTable.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// The criteria's name matches no element: they are recognised by their parse state.
const QzanElementSpec kSearchResponseElements[] = {
    {"-", QzanElementKind::ChildList, QzanValueType::None},
    {"results", QzanElementKind::ChildList, QzanValueType::None},
    {"error", QzanElementKind::Element, QzanValueType::Text},
};
// A row's index is the Element value used by ownMember and elementName, so the order of the rows
// matters as well as their number.
static_assert(std::size(kSearchResponseElements) == TCOSearchResponse::ElementCount, "one row per element");

} // namespace

const char *const TCOSearchResponse::kXmlName = "search-response";

const QzanElementSpecTable &TCOSearchResponse::specTable()
{
    static const QzanElementSpecTable table(kSearchResponseElements);
    return table;
}

TCOSearchResponse::TCOSearchResponse() = default;

TCOSearchResponse::~TCOSearchResponse()
{
    // The list holds raw pointers and would not delete the results by itself.
    TCORecordList::clear(m_results);
}

QzanElementMember TCOSearchResponse::ownMember(int index) const
{
    auto *self = const_cast<TCOSearchResponse *>(this);
    switch (index) {
    // The criteria are presented as a child list although they are a single object, matching the
    // ChildList kind of their row.
    case Criteria:
        return QzanChildListMember{&self->m_criteria};
    case Results:
        return QzanChildListMember{&self->m_results};
    case Error:
        return &self->m_error;
    default:
        return {};
    }
}

void TCOSearchResponse::htmlSummary(QString &html) const
{
    // Assignment, so earlier content of the caller's string is dropped.
    html = QStringLiteral("<html>\n");
    // The number is the count of results held, not a figure reported by the service. With 3
    // results the line reads "3 engines matched your criteria."
    html += QCoreApplication::translate("QObject", "<p><b>%1 engines matched your criteria.</b></p><br>")
                .arg(m_results.size());
    // Escaped before insertion, so an error of "a < b" shows as text and cannot open a tag.
    if (!m_error.isEmpty())
        html += QCoreApplication::translate("QObject", "<p>Error: %1</p>").arg(m_error.toHtmlEscaped());
    QString table;
    m_criteria.htmlTable(table);
    html += table;
    html += QStringLiteral("</html>\n");
}

int32_t TCOSearchResponse::writeChildren(QzanXmlFile &file) const
{
    // A non-zero result is a failure and ends the output before "results" is begun.
    if (const int32_t result = m_criteria.writeXml(file))
        return result;
    return writeChildList(file, QLatin1String(elementName(Results)), m_results);
}

int32_t TCOSearchResponse::writeChildrenB(QzanXmlStream &stream) const
{
    if (const int32_t result = m_criteria.writeXmlB(stream))
        return result;
    return writeChildList(stream, QLatin1String(elementName(Results)), m_results);
}

void TCOSearchResponse::reset()
{
    m_criteria.reset();
    TCORecordList::clear(m_results);
    m_error.clear();
}

TCOSearchResponse *TCOSearchResponse::clone(TCOSearchResponse *target) const
{
    if (!target)
        target = new TCOSearchResponse;
    // Three steps make the copy deep: the plain elements, the criteria, then a clone of each
    // result, so the two responses share no result object.
    copyOwnElements(*target);
    m_criteria.clone(&target->m_criteria);
    TCORecordList::cloneInto(m_results, target->m_results);
    return target;
}

bool TCOSearchResponse::equals(const TCOSearchResponse &other) const
{
    // The plain elements are compared first; the criteria and the result list are looked at only
    // when those agree.
    return ownElementsEqual(other) && m_criteria.equals(other.m_criteria)
        && TCORecordList::equal(m_results, other.m_results);
}

void TCOSearchResponse::setCriteria(const TCOCriteria &criteria)
{
    // criteria() hands out a reference to the member, so a caller can pass the response its own
    // criteria; cloning an object onto itself is skipped.
    if (&criteria != &m_criteria)
        criteria.clone(&m_criteria);
}

void TCOSearchResponse::setResults(const QList<TCOSearchResult *> &results)
{
    TCORecordList::take(m_results, results);
}

TCOSearchResult *TCOSearchResponse::findResult(int32_t motorId) const
{
    // A linear search in list order, so with duplicate ids the earliest wins. The response still
    // owns the returned result, and the pointer dangles after reset() or setResults().
    for (TCOSearchResult *result : m_results) {
        if (result->motorId() == motorId)
            return result;
    }
    return nullptr;
}
