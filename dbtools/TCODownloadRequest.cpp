/*
 * Holds the motors wanted in one download and writes them as XML in two forms, each for a file and
 * for a stream. The compact form writes either the single id or the list, while the writeChildren
 * pair deals with the list alone. Both compact writers share one template, so they cannot differ
 * in what they leave out. The ids in the list are owned: they are deleted with the request and
 * cloned with it.
 */
#include "dbtools/TCODownloadRequest.h"

#include "foundation/QzanElementSpecTable.h"

#include <iterator>

namespace {

// Rows in the order of TCODownloadRequest::Element. The name in the list's row is also the tag
// that the writers put around the ids, fetched through elementName(MotorIds).
const QzanElementSpec kDownloadRequestElements[] = {
    {"motor-id", QzanElementKind::Element, QzanValueType::Integer},
    {"motor-ids", QzanElementKind::ChildList, QzanValueType::None},
    {"format", QzanElementKind::Element, QzanValueType::Text},
};
static_assert(std::size(kDownloadRequestElements) == TCODownloadRequest::ElementCount, "one row per element");

} // namespace

const char *const TCODownloadRequest::kXmlName = "download-request";

const QzanElementSpecTable &TCODownloadRequest::specTable()
{
    static const QzanElementSpecTable table(kDownloadRequestElements);
    return table;
}

TCODownloadRequest::TCODownloadRequest() = default;

TCODownloadRequest::~TCODownloadRequest()
{
    TCORecordList::clear(m_motorIds);
}

QzanElementMember TCODownloadRequest::ownMember(int index) const
{
    // An index outside the enum's elements gives an empty member instead of a pointer.
    switch (index) {
    case MotorId:
        return const_cast<int32_t *>(&m_motorId);
    case MotorIds:
        return QzanChildListMember{const_cast<QList<TCOMotorID *> *>(&m_motorIds)};
    case Format:
        return const_cast<QString *>(&m_format);
    default:
        return {};
    }
}

template <typename Writer>
int32_t TCODownloadRequest::writeCompactTo(Writer &writer) const
{
    // Read once and used by both lambdas, so the single id is dropped exactly when the list is
    // written. With motor id 7 and the ids 3 and 4 in the list, 7 is left out; with an empty list,
    // 7 is written and no "motor-ids" follows.
    const bool list = !m_motorIds.isEmpty();
    const auto keep = [list](int index) { return index != MotorId || !list; };
    const auto children = [this, list, &writer]() -> int32_t {
        return list ? writeChildList(writer, QLatin1String(elementName(MotorIds)), m_motorIds) : QzanResult::Ok;
    };
    return writeCompactRecord(writer, QLatin1String(kXmlName), keep, children);
}

int32_t TCODownloadRequest::writeCompact(QzanXmlFile &file) const
{
    return writeCompactTo(file);
}

int32_t TCODownloadRequest::writeCompactB(QzanXmlStream &stream) const
{
    return writeCompactTo(stream);
}

int32_t TCODownloadRequest::writeChildren(QzanXmlFile &file) const
{
    // Unlike the compact form, this passes the list on even when it is empty, and it has no say
    // over the single id.
    return writeChildList(file, QLatin1String(elementName(MotorIds)), m_motorIds);
}

int32_t TCODownloadRequest::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildList(stream, QLatin1String(elementName(MotorIds)), m_motorIds);
}

void TCODownloadRequest::reset()
{
    m_motorId = 0;
    // Deletes the records too, so pointers to them that a caller has kept are no longer valid.
    TCORecordList::clear(m_motorIds);
    m_format.clear();
}

TCODownloadRequest *TCODownloadRequest::clone(TCODownloadRequest *target) const
{
    if (!target)
        target = new TCODownloadRequest;
    copyOwnElements(*target);
    TCORecordList::cloneInto(m_motorIds, target->m_motorIds);
    return target;
}

bool TCODownloadRequest::equals(const TCODownloadRequest &other) const
{
    return ownElementsEqual(other) && TCORecordList::equal(m_motorIds, other.m_motorIds);
}

void TCODownloadRequest::setMotorIds(const QList<TCOMotorID *> &ids)
{
    TCORecordList::take(m_motorIds, ids);
}
