/*
 * Turns a list of parts and a flag into XML text and back, for the clipboard. The spec table and
 * ownMember describe the two fields to the shared element code, while writeChildren and
 * writeChildrenB write the list itself. For reading, the stream makes a parse manager, which
 * accepts the root element and hands on to states that fill the caller's record directly. The
 * record holds plain part pointers and deletes none of them.
 */
#include "design/CRocketStageParts.h"

#include "foundation/QzanErrors.h"
#include "model/DesignBounds.h"

#include <QCoreApplication>

namespace {

// These values index kSpecs, so both must keep the same order.
enum Element { FromLocalInstance = 0, StageParts = 1 };

const QzanElementSpec kSpecs[] = {
    {"FromLocalInstance", QzanElementKind::Element, QzanValueType::Integer},
    {"StageParts", QzanElementKind::ChildList, QzanValueType::None},
};

} // namespace

const char *const CRocketStageParts::kXmlName = "StageParts";

const QzanElementSpecTable &CRocketStageParts::specTable()
{
    static const QzanElementSpecTable table(kSpecs);
    return table;
}

CRocketStageParts::CRocketStageParts() = default;

CRocketStageParts::~CRocketStageParts() = default;

QzanElementMember CRocketStageParts::ownMember(int index) const
{
    // The entries point at writable fields, which a const method cannot give without the cast.
    // Their order must match kSpecs, as index picks from both.
    auto *self = const_cast<CRocketStageParts *>(this);
    const QzanElementMember members[] = {&self->m_fromLocalInstance, QzanChildListMember{&self->m_parts}};
    return ownEntry(members, index);
}

int32_t CRocketStageParts::writeChildren(QzanXmlFile &file) const
{
    return writeChildList(file, QLatin1String(kSpecs[StageParts].name), m_parts);
}

int32_t CRocketStageParts::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildList(stream, QLatin1String(kSpecs[StageParts].name), m_parts);
}

void CRocketStageParts::reset()
{
    m_fromLocalInstance = true;
    m_parts.clear();
}

CRocketStageParts *CRocketStageParts::clone(CRocketStageParts *target) const
{
    if (!target)
        target = new CRocketStageParts;
    target->m_fromLocalInstance = m_fromLocalInstance;
    // Parts the target held before are dropped, not deleted, so their owner must still have them.
    // The target must be another record, since its list is emptied before this one's is copied.
    // The copies belong to the caller.
    target->m_parts.clear();
    for (const CRocketPart *part : m_parts)
        target->m_parts.append(part->clone());
    return target;
}

bool CRocketStageParts::isEqual(const CRocketStageParts &other) const
{
    // The sizes are compared first, so the loop can index both lists with the same i.
    if (m_fromLocalInstance != other.m_fromLocalInstance || m_parts.size() != other.m_parts.size())
        return false;
    for (int i = 0; i < m_parts.size(); ++i) {
        if (!m_parts[i]->isEqual(*other.m_parts[i]))
            return false;
    }
    return true;
}

CRocketStageParts_Stream::CRocketStageParts_Stream(QByteArray *array, QIODevice::OpenMode mode)
    : QzanXmlStream(array, mode)
{
}

int32_t CRocketStageParts_Stream::writeTo(CRocketStageParts &parts)
{
    // Must come before the write. Reading uses the same bound, so both directions keep to one text
    // length.
    setMostWrittenText(DesignBounds::MostTextLength);
    const int32_t result = parts.writeXmlB(*this);
    flush();
    // Replaces any more exact error text of the stream; the code returned still tells the failures
    // apart.
    if (result != QzanResult::Ok)
        setErrorString(QCoreApplication::translate("CRocketStageParts_Stream", "stream write failure."));
    return result;
}

int32_t CRocketStageParts_Stream::readFrom(CRocketStageParts *parts)
{
    if (!parts) {
        setErrorString(QzanErrors::message(QzanResult::NullPointer));
        return QzanResult::NullPointer;
    }
    // The states append to the record as they go, so after an error it may hold parts that the
    // caller must free.
    CRocketStageParts_ParseManager manager(parts);
    return readDocument(manager, DesignBounds::MostTextLength);
}

CRocketStageParts_ParseManager::CRocketStageParts_ParseManager(CRocketStageParts *parts)
    : m_parts(parts)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CRocketStageParts_ParseManager::createRootState(const QString &elementName)
{
    // Any other root name gets no state, so foreign XML does not reach the record.
    if (elementName != QLatin1String(CRocketStageParts::kXmlName))
        return nullptr;
    return std::make_unique<CRocketStageParts_ParseState>(elementName, m_parts, this);
}

CRocketStageParts_ParseState::CRocketStageParts_ParseState(const QString &elementName, CRocketStageParts *parts,
                                                           QzanXml_ParseManager_Base *manager)
    : QzanXml_ElementTable_ParseState(elementName, manager, parts, QLatin1String(CRocketStageParts::kXmlName),
                                      QStringLiteral("CRocketStageParts"))
    , m_parts(parts)
{
}

std::unique_ptr<QzanXml_ParseState_Base> CRocketStageParts_ParseState::createChildState(const QString &name)
{
    // The inner list has the same name as the root. The root goes through createRootState, so the
    // name met here means the list; other names, such as FromLocalInstance, go to the table's own
    // handling.
    if (name == QLatin1String(kSpecs[StageParts].name))
        return std::make_unique<CRocketStageParts_StageParts_ParseState>(name, &m_parts->parts(), manager());
    return QzanXml_ElementTable_ParseState::createChildState(name);
}

// The list passed is the record's own, so the parts read by the base class land there without a
// copy.
CRocketStageParts_StageParts_ParseState::CRocketStageParts_StageParts_ParseState(const QString &elementName,
                                                                                 CRocketPartList *parts,
                                                                                 QzanXml_ParseManager_Base *manager)
    : CRocketPart_Parts_ParseState(elementName, parts, manager)
{
}
