/*
 * Implements one location record: four texts and a list of property objects it refers to but does
 * not own. The texts and the list are exposed by index through ownMember, whose array must keep
 * the order of kLocationElements and LocationElement. Copies share the property objects, while
 * comparison looks into them.
 */
#include "simulation/oxsitesLocation.h"

#include "foundation/QzanElementSpecTable.h"

namespace {

const QzanElementSpec kLocationElements[] = {
    {"key", QzanElementKind::Attribute, QzanValueType::Text},
    {"name", QzanElementKind::Attribute, QzanValueType::Text},
    {"desc", QzanElementKind::Attribute, QzanValueType::Text},
    {"photo-file", QzanElementKind::Attribute, QzanValueType::Text},
    {"props", QzanElementKind::ChildList, QzanValueType::None},
};

enum LocationElement : int { Key = 0, Name, Desc, PhotoFile, Props };

// Two property objects with the same elements and the same texts.
bool samePropertyValues(const QzanElementTable &a, const QzanElementTable &b)
{
    // Clones share their property objects, so comparing a location with its clone usually ends
    // here.
    if (&a == &b)
        return true;
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        if (qstrcmp(a.elementName(i), b.elementName(i)) != 0)
            return false;
        // Fresh strings for each element keep a text from one turn out of the next comparison.
        QString textA, textB;
        const bool hasA = a.elementTextAt(i, textA);
        const bool hasB = b.elementTextAt(i, textB);
        // The return values are compared too, so an element that yields a text differs from one
        // that yields none, even if both strings are equal.
        if (hasA != hasB || textA != textB)
            return false;
    }
    return true;
}

} // namespace

const char *const oxsitesLocation::kXmlName = "location-record";

const QzanElementSpecTable &oxsitesLocation::specTable()
{
    static const QzanElementSpecTable table(kLocationElements);
    return table;
}

oxsitesLocation::oxsitesLocation() = default;

oxsitesLocation::~oxsitesLocation() = default;

QzanElementMember oxsitesLocation::ownMember(int index) const
{
    auto *self = const_cast<oxsitesLocation *>(this);
    const QzanElementMember members[] = {&self->m_key, &self->m_name, &self->m_description, &self->m_photoFile,
                                         QzanChildListMember{&self->m_properties}};
    return ownEntry(members, index);
}

int32_t oxsitesLocation::writeChildren(QzanXmlFile &file) const
{
    return writeChildList(file, QLatin1String(elementName(Props)), m_properties);
}

int32_t oxsitesLocation::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildList(stream, QLatin1String(elementName(Props)), m_properties);
}

void oxsitesLocation::reset()
{
    m_key.clear();
    m_name.clear();
    m_description.clear();
    m_photoFile.clear();
    // Only the pointers are dropped; whoever owns the property objects must still delete them.
    m_properties.clear();
}

oxsitesLocation *oxsitesLocation::clone(oxsitesLocation *target) const
{
    if (!target)
        target = new oxsitesLocation;
    if (target == this)
        return target;
    copyOwnElements(*target);
    // This copies pointers, so a later change to a property object shows in both locations, and
    // the object must outlive both.
    target->m_properties = m_properties;
    return target;
}

bool oxsitesLocation::equals(const oxsitesLocation &other) const
{
    if (!ownElementsEqual(other) || m_properties.size() != other.m_properties.size())
        return false;
    // The sizes are known to match here, so one index serves both lists. Order matters, and null
    // entries are not allowed.
    for (int i = 0; i < m_properties.size(); ++i) {
        if (!samePropertyValues(*m_properties.at(i), *other.m_properties.at(i)))
            return false;
    }
    return true;
}
