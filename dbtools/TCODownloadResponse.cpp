/*
 * Holds the answer to a download request: a list of results and an error text. The two are
 * independent here, so setting one does not clear the other, and a caller has to look at both. The
 * results are owned through raw pointers, which is why destruction, reset, cloning and replacement
 * all go through TCORecordList.
 */
#include "dbtools/TCODownloadResponse.h"

#include "foundation/QzanElementSpecTable.h"

#include <iterator>

namespace {

// Rows in the order of TCODownloadResponse::Element; the first name is also the tag written around
// the results.
const QzanElementSpec kDownloadResponseElements[] = {
    {"results", QzanElementKind::ChildList, QzanValueType::None},
    {"error", QzanElementKind::Element, QzanValueType::Text},
};
static_assert(std::size(kDownloadResponseElements) == TCODownloadResponse::ElementCount, "one row per element");

} // namespace

const char *const TCODownloadResponse::kXmlName = "download-response";

const QzanElementSpecTable &TCODownloadResponse::specTable()
{
    static const QzanElementSpecTable table(kDownloadResponseElements);
    return table;
}

TCODownloadResponse::TCODownloadResponse() = default;

TCODownloadResponse::~TCODownloadResponse()
{
    TCORecordList::clear(m_results);
}

QzanElementMember TCODownloadResponse::ownMember(int index) const
{
    auto *self = const_cast<TCODownloadResponse *>(this);
    // The list goes out wrapped as a child list, matching the kind in its row of the table, while
    // the error is a plain text pointer.
    if (index == Results)
        return QzanChildListMember{&self->m_results};
    if (index == Error)
        return &self->m_error;
    return {};
}

int32_t TCODownloadResponse::writeChildren(QzanXmlFile &file) const
{
    return writeChildList(file, QLatin1String(elementName(Results)), m_results);
}

int32_t TCODownloadResponse::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildList(stream, QLatin1String(elementName(Results)), m_results);
}

void TCODownloadResponse::reset()
{
    TCORecordList::clear(m_results);
    m_error.clear();
}

TCODownloadResponse *TCODownloadResponse::clone(TCODownloadResponse *target) const
{
    if (!target)
        target = new TCODownloadResponse;
    copyOwnElements(*target);
    // The copy gets its own results, so either response can be deleted first.
    TCORecordList::cloneInto(m_results, target->m_results);
    return target;
}

bool TCODownloadResponse::equals(const TCODownloadResponse &other) const
{
    return ownElementsEqual(other) && TCORecordList::equal(m_results, other.m_results);
}

void TCODownloadResponse::setResults(const QList<TCODownloadResult *> &results)
{
    // The given results belong to this response from here on; the caller must not delete them.
    TCORecordList::take(m_results, results);
}
