/*
 * Keeps a file name and an owned list of location records, and describes both to the element table
 * base class so that they can be reached by index and written as XML. The spec table, the index
 * enum and the array in ownMember run in parallel and must keep the same order.
 */
#include "simulation/oxsitesDatabase.h"

#include "foundation/QzanElementSpecTable.h"

namespace {

const QzanElementSpec kElements[] = {
    {"FileName", QzanElementKind::Attribute, QzanValueType::Text},
    {"Records", QzanElementKind::ChildList, QzanValueType::None},
};

enum Element : int { FileName = 0, Records };

} // namespace

const char *const oxsitesDatabase::kXmlName = "location-database";

const QzanElementSpecTable &oxsitesDatabase::specTable()
{
    static const QzanElementSpecTable table(kElements);
    return table;
}

oxsitesDatabase::oxsitesDatabase() = default;

oxsitesDatabase::~oxsitesDatabase()
{
    deleteRecords();
}

QzanElementMember oxsitesDatabase::ownMember(int index) const
{
    auto *self = const_cast<oxsitesDatabase *>(this);
    const QzanElementMember members[] = {&self->m_fileName, QzanChildListMember{&self->m_records}};
    return ownEntry(members, index);
}

int32_t oxsitesDatabase::writeChildren(QzanXmlFile &file) const
{
    return writeChildList(file, QLatin1String(elementName(Records)), m_records);
}

int32_t oxsitesDatabase::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildList(stream, QLatin1String(elementName(Records)), m_records);
}

void oxsitesDatabase::reset()
{
    m_fileName.clear();
    deleteRecords();
}

oxsitesDatabase *oxsitesDatabase::clone(oxsitesDatabase *target) const
{
    if (!target)
        target = new oxsitesDatabase;
    // Without this check, cloning onto itself would delete the very records about to be copied.
    if (target == this)
        return target;
    target->m_fileName = m_fileName;
    target->deleteRecords();
    for (const oxsitesLocation *record : m_records)
        target->m_records.append(record->clone());
    return target;
}

bool oxsitesDatabase::equals(const oxsitesDatabase &other) const
{
    if (m_fileName != other.m_fileName || m_records.size() != other.m_records.size())
        return false;
    // The comparison goes by position, so the same records in another order count as different. No
    // entry may be null.
    for (int i = 0; i < m_records.size(); ++i) {
        if (!m_records.at(i)->equals(*other.m_records.at(i)))
            return false;
    }
    return true;
}

void oxsitesDatabase::setRecords(const QList<oxsitesLocation *> &records)
{
    // Holding A and B and given B and C, this deletes A and keeps B. Each pointer may stand in the
    // list only once, because deleteRecords later deletes entry by entry.
    for (oxsitesLocation *own : qAsConst(m_records)) {
        if (!records.contains(own))
            delete own;
    }
    m_records = records;
}

void oxsitesDatabase::deleteRecords()
{
    qDeleteAll(m_records);
    m_records.clear();
}
