/*
 * Owns the lights of a view, puts them into a renderer and keeps the tree consistent while it is
 * edited. A single depth-first walk serves rendering, the search by id and the clearing of drop
 * marks. Ids come from a counter that only counts up, and each light's parent link must match the
 * list that holds it, since removal relies on that link. When both lists are empty, applying the
 * set creates a default kit, which lasts until the next apply or removal.
 */
#include "view3d/QzanLightSet.h"

#include "view3d/QzanLight.h"
#include "view3d/QzanLightKit.h"

#include <QCoreApplication>

#include <vtkRenderer.h>

#include <iterator>

namespace {

// The order is shared with ownMember(): index 0 is the description, 1 the lights, 2 the studio
// lights. A new entry needs its member at the same position there.
const QzanElementSpec kSetSpecs[] = {
    {"desc", QzanElementKind::Element, QzanValueType::Text},
    {"light-list", QzanElementKind::ChildList, QzanValueType::None},
    {"lightkit-list", QzanElementKind::ChildList, QzanValueType::None},
};

// Calls visit on every light of the list and its subtrees, each light before its children; stops
// at the first visit that returns true and returns that light.
template <typename Visit>
QzanLight *walk(const QList<QzanLight *> &lights, Visit &&visit)
{
    for (QzanLight *light : lights) {
        if (visit(light))
            return light;
        // The same visitor object goes down the recursion, one call deep per nesting level. A hit
        // travels straight up, so later siblings are not visited; a visitor that always returns
        // false sees the whole tree.
        if (QzanLight *found = walk(light->children(), visit))
            return found;
    }
    return nullptr;
}

} // namespace

const char *const QzanLightSet::DefaultKitName = "defaultLightKit";

const QzanElementSpecTable &QzanLightSet::specTable()
{
    static const QzanElementSpecTable table(kSetSpecs);
    return table;
}

// Constructor and destructor are defined here because the unique_ptr needs the complete
// QzanLightKit to delete it, and the header only declares that class.
QzanLightSet::QzanLightSet() = default;

QzanLightSet::~QzanLightSet()
{
    qDeleteAll(m_lights);
    qDeleteAll(m_kits);
}

QzanElementMember QzanLightSet::ownMember(int index) const
{
    // The table holds writable pointers, so a const method has to cast. It is built on each call
    // because the addresses belong to this one object.
    auto *self = const_cast<QzanLightSet *>(this);
    const QzanElementMember members[] = {
        &self->m_desc,
        QzanChildListMember{&self->m_lights},
        QzanChildListMember{&self->m_kits},
    };
    return ownEntry(members, index);
}

int32_t QzanLightSet::writeChildren(QzanXmlFile &file) const
{
    // A nonzero result is an error and ends the writing, so the studio lights are not written
    // after a failure in the lights.
    if (const int32_t result = writeChildList(file, QStringLiteral("light-list"), m_lights))
        return result;
    return writeChildList(file, QStringLiteral("lightkit-list"), m_kits);
}

int32_t QzanLightSet::writeChildrenB(QzanXmlStream &stream) const
{
    if (const int32_t result = writeChildList(stream, QStringLiteral("light-list"), m_lights))
        return result;
    return writeChildList(stream, QStringLiteral("lightkit-list"), m_kits);
}

void QzanLightSet::resetToDefaults()
{
    m_desc.clear();
    setLights({});
    setLightKits({});
}

QzanLightSet *QzanLightSet::clone(QzanLightSet *target) const
{
    if (!target)
        target = new QzanLightSet;
    // Copying a set onto itself leaves it as it is.
    if (target == this)
        return target;
    target->m_desc = m_desc;
    QList<QzanLight *> lights;
    for (const QzanLight *light : m_lights)
        lights.append(light->clone());
    // The target's id counter is not copied; prepare() later numbers the clones from the target's
    // own counter.
    target->setLights(lights);
    QList<QzanLightKit *> kits;
    for (const QzanLightKit *kit : m_kits)
        kits.append(kit->clone());
    target->setLightKits(kits);
    return target;
}

bool QzanLightSet::isEqual(const QzanLightSet &other) const
{
    if (m_desc != other.m_desc || m_lights.size() != other.m_lights.size() || m_kits.size() != other.m_kits.size())
        return false;
    // Compared by position, so the same lights in another order count as different. The equal
    // sizes checked above keep the index valid in both lists.
    for (int i = 0; i < m_lights.size(); ++i) {
        if (!m_lights[i]->isEqual(*other.m_lights[i]))
            return false;
    }
    for (int i = 0; i < m_kits.size(); ++i) {
        if (!m_kits[i]->isEqual(*other.m_kits[i]))
            return false;
    }
    return true;
}

void QzanLightSet::setLights(const QList<QzanLight *> &lights)
{
    // The member gets the new list before the old lights die, so it holds no deleted pointers
    // meanwhile. All old lights are deleted, so none of them may be among the given ones.
    const QList<QzanLight *> old = m_lights;
    m_lights = lights;
    qDeleteAll(old);
}

void QzanLightSet::setLightKits(const QList<QzanLightKit *> &kits)
{
    const QList<QzanLightKit *> old = m_kits;
    m_kits = kits;
    for (QzanLightKit *kit : old) {
        // With A and B held and B and C given, A is deleted and B stays alive.
        if (!m_kits.contains(kit))
            delete kit;
    }
}

void QzanLightSet::forgetDefaultKit(vtkRenderer *renderer)
{
    if (!m_defaultKit)
        return;
    // The kit has to leave the renderer before reset() frees it.
    m_defaultKit->removeFromRenderer(renderer);
    m_defaultKit.reset();
}

void QzanLightSet::applyToRenderer(vtkRenderer *renderer)
{
    if (!renderer)
        return;
    renderer->RemoveAllLights();
    forgetDefaultKit(renderer);
    // Depends on the lists being empty, not on the switches: a set whose lights are all off gets
    // no default kit.
    if (m_lights.isEmpty() && m_kits.isEmpty()) {
        m_defaultKit = std::make_unique<QzanLightKit>();
        m_defaultKit->setName(DefaultKitName);
        m_defaultKit->addToRenderer(renderer);
        return;
    }
    walk(m_lights, [renderer](QzanLight *light) {
        light->addToRenderer(renderer);
        return false;
    });
    for (QzanLightKit *kit : m_kits) {
        // A true result means the kit was added, and the loop stops there so that at most one
        // studio light is in use.
        if (kit->addToRenderer(renderer))
            break;
    }
}

void QzanLightSet::removeFromRenderer(vtkRenderer *renderer)
{
    walk(m_lights, [renderer](QzanLight *light) {
        light->removeFromRenderer(renderer);
        return false;
    });
    for (QzanLightKit *kit : m_kits)
        kit->removeFromRenderer(renderer);
    if (renderer)
        forgetDefaultKit(renderer);
}

QString QzanLightSet::tooDeepMessage()
{
    return QCoreApplication::translate("QzanLightSet", "Lights are nested deeper than %1 levels.").arg(MaxNesting);
}

bool QzanLightSet::canHoldBelow(const QzanLight *parent, const QzanLight *light)
{
    // A parent at level 30 can take a subtree of 2 levels (32) but not one of 3 (33). Without a
    // light, one level is counted for the new one.
    return (parent ? parent->nestingLevel() : 0) + (light ? light->subtreeLevels() : 1) <= MaxNesting;
}

QzanLight *QzanLightSet::addLight(QzanLight *parent)
{
    // Checked before anything is created, so a refusal uses up no id.
    if (!canHoldBelow(parent, nullptr))
        return nullptr;
    auto *light = new QzanLight;
    light->setId(++m_lastId);
    light->assignParentLight(parent);
    if (parent)
        parent->children().append(light);
    else
        m_lights.append(light);
    return light;
}

bool QzanLightSet::removeLight(QzanLight *light)
{
    if (!light)
        return false;
    // The parent link picks the list to search, so a stale link makes the removal miss. The link
    // itself is left unchanged on the detached light.
    QList<QzanLight *> &list = light->parentLight() ? light->parentLight()->children() : m_lights;
    return list.removeOne(light);
}

void QzanLightSet::renumberLight(QzanLight *light)
{
    if (!light)
        return;
    light->setId(++m_lastId);
    renumberLights(light->children());
}

void QzanLightSet::renumberLights(const QList<QzanLight *> &lights)
{
    for (QzanLight *light : lights)
        renumberLight(light);
}

void QzanLightSet::prepare()
{
    // Cloned lights still carry the parent links of their source, so a cloned set needs this
    // before lights are removed from it.
    for (QzanLight *light : m_lights)
        light->setParentLight(nullptr);
    // The counter is not reset: if the last id was 5, a light with one child and a second
    // top-level light get 6, 7 and 8.
    renumberLights(m_lights);
}

QzanLight *QzanLightSet::findLight(int32_t id) const
{
    return walk(m_lights, [id](QzanLight *light) { return light->id() == id; });
}

void QzanLightSet::clearNoDropZones()
{
    walk(m_lights, [](QzanLight *light) {
        light->setNoDropZone(false);
        return false;
    });
}
