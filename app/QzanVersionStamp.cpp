/*
 * Ties the attributes and child lists of a version stamp to the members that hold them, and
 * provides its copying, comparison, ordering and list writing. An element index is the common key:
 * the table below, the Element enum and ownMember have to agree on it. The two document-type lists
 * hold owned pointers, so resetting and cloning go through the setters, which delete the entries
 * being replaced.
 */
#include "app/QzanVersionStamp.h"

#include "foundation/QzanElementSpecTable.h"
#include "foundation/QzanXmlFile.h"
#include "foundation/QzanXmlStream.h"

#include <QLatin1String>

namespace {

// The rows stand in the order of the Element enum; majorVersion, for example, is row 5 and
// MajorVersion is 5. A new scalar goes into both at the same place and before the two lists,
// because ScalarCount, the size of m_texts, equals the index of the first list.
const QzanElementSpec kVersionStampElements[] = {
    {"distPrefix", QzanElementKind::Attribute, QzanValueType::Text},
    {"progName", QzanElementKind::Attribute, QzanValueType::Text},
    {"companyName", QzanElementKind::Attribute, QzanValueType::Text},
    {"copyrightDate", QzanElementKind::Attribute, QzanValueType::Text},
    {"copyrightOwner", QzanElementKind::Attribute, QzanValueType::Text},
    {"majorVersion", QzanElementKind::Attribute, QzanValueType::Integer},
    {"minorVersion1", QzanElementKind::Attribute, QzanValueType::Integer},
    {"minorVersion2", QzanElementKind::Attribute, QzanValueType::Integer},
    {"buildNumber", QzanElementKind::Attribute, QzanValueType::Integer},
    {"releaseType", QzanElementKind::Attribute, QzanValueType::Text},
    {"CFBundleExecutable", QzanElementKind::Attribute, QzanValueType::Text},
    {"CFBundleGetInfoString", QzanElementKind::Attribute, QzanValueType::Text},
    {"CFBundleIconFile", QzanElementKind::Attribute, QzanValueType::Text},
    {"CFBundleIdentifier", QzanElementKind::Attribute, QzanValueType::Text},
    {"CFBundlePackageType", QzanElementKind::Attribute, QzanValueType::Text},
    {"CFBundleSignature", QzanElementKind::Attribute, QzanValueType::Text},
    {"winExecutable", QzanElementKind::Attribute, QzanValueType::Text},
    {"winIconFile", QzanElementKind::Attribute, QzanValueType::Text},
    {"winComments", QzanElementKind::Attribute, QzanValueType::Text},
    {"rcFileName", QzanElementKind::Attribute, QzanValueType::Text},
    {"regFileName", QzanElementKind::Attribute, QzanValueType::Text},
    {"plistFileName", QzanElementKind::Attribute, QzanValueType::Text},
    {"hdrFileName", QzanElementKind::Attribute, QzanValueType::Text},
    {"winDocTypes", QzanElementKind::ChildList, QzanValueType::None},
    {"macDocTypes", QzanElementKind::ChildList, QzanValueType::None},
};

// The version number as one key, formed in 32-bit arithmetic as the stamp files were designed for.
uint32_t versionKey(const QzanVersionStamp &stamp)
{
    // 11.0.1 becomes 11000001. The order holds only while both minor numbers stay below 1000:
    // 1.1000.0 and 2.0.0 both give 2000000. From major version 4295 on the key wraps around.
    return (uint32_t(stamp.majorVersion()) * 1000u + uint32_t(stamp.minorVersion1())) * 1000u
        + uint32_t(stamp.minorVersion2());
}

void cloneEntries(const QList<QzanDocType *> &source, QList<QzanDocType *> &target)
{
    // Appends, so the target list has to be empty for an exact copy. The new entries belong to the
    // owner of that list, and no source entry may be null.
    for (const QzanDocType *entry : source)
        target.append(entry->clone());
}

bool entriesEqual(const QList<QzanDocType *> &a, const QList<QzanDocType *> &b)
{
    // The sizes are compared first so that b[i] stays in range below. Entries are paired by
    // position, so the same types in another order count as different.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!a[i]->isEqual(*b[i]))
            return false;
    }
    return true;
}

} // namespace

const char *const QzanVersionStamp::kXmlName = "VersionStamp";

const QzanElementSpecTable &QzanVersionStamp::specTable()
{
    // Built on the first call and shared by all stamps from then on.
    static const QzanElementSpecTable table(kVersionStampElements);
    return table;
}

QzanVersionStamp::QzanVersionStamp(QObject *parent) : QObject(parent)
{
    resetToDefaults();
}

QzanVersionStamp::~QzanVersionStamp()
{
    qDeleteAll(m_winDocTypes);
    qDeleteAll(m_macDocTypes);
}

QzanElementMember QzanVersionStamp::ownMember(int index) const
{
    // One mapping serves reading and writing, so it returns writable pointers even for a const
    // stamp.
    auto *self = const_cast<QzanVersionStamp *>(this);
    switch (index) {
    case MajorVersion:
        return &self->m_majorVersion;
    case MinorVersion1:
        return &self->m_minorVersion1;
    case MinorVersion2:
        return &self->m_minorVersion2;
    case BuildNumber:
        return &self->m_buildNumber;
    case WinDocTypes:
        return QzanChildListMember{&self->m_winDocTypes};
    case MacDocTypes:
        return QzanChildListMember{&self->m_macDocTypes};
    default:
        // The integer indices were handled above, so only texts get here. A negative index or one
        // past the lists, such as ElementCount, yields an empty member.
        if (index >= 0 && index < ScalarCount)
            return &self->m_texts[index];
        return {};
    }
}

template <typename Writer>
int32_t QzanVersionStamp::writeLists(Writer &writer) const
{
    // A nonzero result is a failure and ends the writing, so the second list is not attempted
    // after the first one failed.
    if (const int32_t result = writeChildList(writer, QLatin1String(elementName(WinDocTypes)), m_winDocTypes))
        return result;
    return writeChildList(writer, QLatin1String(elementName(MacDocTypes)), m_macDocTypes);
}

int32_t QzanVersionStamp::writeChildren(QzanXmlFile &file) const
{
    return writeLists(file);
}

int32_t QzanVersionStamp::writeChildrenB(QzanXmlStream &stream) const
{
    return writeLists(stream);
}

void QzanVersionStamp::resetToDefaults()
{
    for (QString &text : m_texts)
        text.clear();
    m_majorVersion = 1;
    m_minorVersion1 = 0;
    m_minorVersion2 = 0;
    m_buildNumber = 1;
    // The setter deletes the old entries; clearing the list alone would leak them.
    setWinDocTypes({});
    setMacDocTypes({});
}

QzanVersionStamp *QzanVersionStamp::clone(QzanVersionStamp *target) const
{
    if (!target)
        target = new QzanVersionStamp;
    // Without this return, emptying the target's lists below would delete the very entries that
    // are to be copied.
    if (target == this)
        return target;
    copyOwnElements(*target);
    target->setWinDocTypes({});
    target->setMacDocTypes({});
    cloneEntries(m_winDocTypes, target->m_winDocTypes);
    cloneEntries(m_macDocTypes, target->m_macDocTypes);
    return target;
}

bool QzanVersionStamp::isEqual(const QzanVersionStamp &other) const
{
    return ownElementsEqual(other) && entriesEqual(m_winDocTypes, other.m_winDocTypes)
        && entriesEqual(m_macDocTypes, other.m_macDocTypes);
}

QString QzanVersionStamp::versionText(bool withBuild) const
{
    QString text = QStringLiteral("%1.%2.%3")
                       .arg(QString::number(m_majorVersion), QString::number(m_minorVersion1),
                            QString::number(m_minorVersion2));
    if (withBuild)
        text += QStringLiteral("%1%2").arg(releaseType(), QString::number(m_buildNumber));
    return text;
}

// The build decides only between equal keys: 11.0.1 build 7 is older than 11.0.1 build 8. Stamps
// that differ just in release type are unequal for isEqual, yet neither is older than the other.
bool QzanVersionStamp::isOlderThan(const QzanVersionStamp &other) const
{
    const uint32_t key = versionKey(*this);
    const uint32_t otherKey = versionKey(other);
    return key < otherKey || (key == otherKey && m_buildNumber < other.m_buildNumber);
}

void QzanVersionStamp::setWinDocTypes(const QList<QzanDocType *> &entries)
{
    // The lists are compared by pointer. Handing back the current list must change nothing, or its
    // entries would be deleted and then kept. A different list must not contain any current entry,
    // since all of those are deleted.
    if (entries == m_winDocTypes)
        return;
    qDeleteAll(m_winDocTypes);
    m_winDocTypes = entries;
}

// The ownership rules of setWinDocTypes apply here too.
void QzanVersionStamp::setMacDocTypes(const QList<QzanDocType *> &entries)
{
    if (entries == m_macDocTypes)
        return;
    qDeleteAll(m_macDocTypes);
    m_macDocTypes = entries;
}
