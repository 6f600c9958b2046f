/*
 * Keeps one light of a tree, reads and writes its elements by index, and sets up a VTK light from
 * them. Each inheritable value has a flag that sends the search up the parent links, so the values
 * of one light may come from different ancestors, with a fallback where none owns the value. A
 * light owns its children, but taking or copying them does not link them to it: setParentLight has
 * to run on the root before inherited values are read. The VTK light is made when the light is
 * first added and given up on removal or destruction.
 */
#include "view3d/QzanLight.h"

#include "foundation/NumericHelpers.h"
#include "foundation/UnitConversion.h"
#include "view3d/View3DLog.h"

#include <QCoreApplication>

#include <algorithm>

#include <vtkLight.h>
#include <vtkRenderer.h>

namespace {

// Unit codes for the two converters. The same 1 means millimetres to the length converter and
// radians to the angle converter, so the codes must not be mixed.
constexpr int kMillimetres = 1;
constexpr int kRadians = 1;
constexpr int kDegrees = 0;

constexpr QzanKeywordTable kPositionalKeywords = {
    "QzanLight_positional", {{"off", QzanLight_positional::Off}, {"on", QzanLight_positional::On}}, 0,
    QzanLight_positional::Off};
constexpr QzanKeywordTable kTypeKeywords = {
    "QzanLight_type",
    {{"head", QzanLight_type::Head}, {"camera", QzanLight_type::Camera}, {"scene", QzanLight_type::Scene}},
    0,
    QzanLight_type::Scene};

// What a light gives where no light of its chain owns a value.
constexpr double kFallbackPosition[3] = {0, 0, 1};
constexpr double kFallbackIntensity = 1.0;
// Slightly more than the cone angle of a new light, whose 0.52 radians are about 29.8 degrees.
constexpr double kFallbackConeAngleDegrees = 30.0;

// A row's position is the element's index, and ownMember lists its members in the same order. A
// new element needs its row, its entry there and its index at the same place.
const QzanElementSpec kLightSpecs[] = {
    {"id", QzanElementKind::Attribute, QzanValueType::Integer},
    {"fx", QzanElementKind::Attribute, QzanValueType::Length},
    {"fy", QzanElementKind::Attribute, QzanValueType::Length},
    {"fz", QzanElementKind::Attribute, QzanValueType::Length},
    {"use-parent-fx", QzanElementKind::Attribute, QzanValueType::None},
    {"use-parent-fy", QzanElementKind::Attribute, QzanValueType::None},
    {"use-parent-fz", QzanElementKind::Attribute, QzanValueType::None},
    {"px", QzanElementKind::Attribute, QzanValueType::Length},
    {"py", QzanElementKind::Attribute, QzanValueType::Length},
    {"pz", QzanElementKind::Attribute, QzanValueType::Length},
    {"use-parent-px", QzanElementKind::Attribute, QzanValueType::None},
    {"use-parent-py", QzanElementKind::Attribute, QzanValueType::None},
    {"use-parent-pz", QzanElementKind::Attribute, QzanValueType::None},
    {"intensity", QzanElementKind::Attribute, QzanValueType::Number},
    {"use-parent-intensity", QzanElementKind::Attribute, QzanValueType::None},
    {"color", QzanElementKind::Attribute, QzanValueType::None},
    {"use-parent-color", QzanElementKind::Attribute, QzanValueType::None},
    {"switch", QzanElementKind::Attribute, QzanValueType::None},
    {"use-parent-switch", QzanElementKind::Attribute, QzanValueType::None},
    {"positional", QzanElementKind::Attribute, QzanValueType::None},
    {"use-parent-positional", QzanElementKind::Attribute, QzanValueType::None},
    {"cone-angle", QzanElementKind::Attribute, QzanValueType::Angle},
    {"use-parent-cone-angle", QzanElementKind::Attribute, QzanValueType::None},
    {"type", QzanElementKind::Attribute, QzanValueType::None},
    {"use-parent-type", QzanElementKind::Attribute, QzanValueType::None},
    {"control-point", QzanElementKind::Attribute, QzanValueType::None},
    {"name", QzanElementKind::Element, QzanValueType::Text},
    {"children", QzanElementKind::ChildList, QzanValueType::None},
    {"parentLight", QzanElementKind::RuntimeOnly, QzanValueType::None},
    {"noDropZone", QzanElementKind::RuntimeOnly, QzanValueType::None},
};
// Catches a missing or surplus row, but not two rows that changed places.
static_assert(std::size(kLightSpecs) == QzanLight::ElementCountOfLight, "one row per element");

// An unknown type is named Scene, as addToRenderer also treats it.
const char *typeName(int32_t type)
{
    switch (type) {
    case QzanLight_type::Head:
        return "Head";
    case QzanLight_type::Camera:
        return "Camera";
    default:
        return "Scene";
    }
}

} // namespace

QzanLight_positional::QzanLight_positional() : QzanKeywordAttribute(kPositionalKeywords, Off)
{
}

QzanLight_type::QzanLight_type() : QzanKeywordAttribute(kTypeKeywords, Scene)
{
}

const QzanElementSpecTable &QzanLight::specTable()
{
    static const QzanElementSpecTable table(kLightSpecs);
    return table;
}

// The default flags are set here and not in resetToDefaults, so a later reset assigns the default
// values without this step.
QzanLight::QzanLight()
{
    resetToDefaults();
    m_positional.setDefaultFlag(true);
    m_type.setDefaultFlag(true);
}

// A renderer that still shows the light has its own reference, so the VTK light stays in that
// scene; removeFromRenderer has to come first if it should go.
QzanLight::~QzanLight()
{
    qCDebug(lcLights, "~QzanLight %p", static_cast<void *>(this));
    deleteChildren();
    if (m_vtkLight)
        m_vtkLight->Delete();
}

// One list serves reading and writing, which is why a const method hands out pointers to
// changeable members. The two enumerations have empty entries that only keep the later indexes in
// place; the overrides below handle them before the base class is asked.
QzanElementMember QzanLight::ownMember(int index) const
{
    auto *self = const_cast<QzanLight *>(this);
    const QzanElementMember members[] = {
        &self->m_id,
        &self->m_fx, &self->m_fy, &self->m_fz,
        &self->m_useParentFx, &self->m_useParentFy, &self->m_useParentFz,
        &self->m_px, &self->m_py, &self->m_pz,
        &self->m_useParentPx, &self->m_useParentPy, &self->m_useParentPz,
        &self->m_intensity, &self->m_useParentIntensity,
        &self->m_color, &self->m_useParentColor,
        &self->m_switch, &self->m_useParentSwitch,
        QzanElementMember(), &self->m_useParentPositional, // positional: an enumeration
        &self->m_coneAngle, &self->m_useParentConeAngle,
        QzanElementMember(), &self->m_useParentType, // type: an enumeration
        &self->m_controlPoint,
        &self->m_name,
        QzanChildListMember{&self->m_children},
        QzanReferenceMember{&self->m_parentLight},
        &self->m_noDropZone,
    };
    return ownEntry(members, index);
}

bool QzanLight::elementTextAt(int index, QString &text) const
{
    switch (index) {
    case ElementPositional:
        return m_positional.hasValue() && m_positional.format(text) == QzanResult::Ok;
    case ElementType:
        return m_type.hasValue() && m_type.format(text) == QzanResult::Ok;
    // Reports success and leaves the text untouched, since a link to another light has no text
    // form.
    case ElementParentLight:
        return true;
    default:
        return ElementTable::elementTextAt(index, text);
    }
}

int32_t QzanLight::setElementTextAt(int index, const QString &text)
{
    switch (index) {
    // For the two enumerations the result is Ok whatever the keyword; for the other elements it is
    // the base class's result.
    case ElementPositional:
        m_positional.parse(text);
        return QzanResult::Ok;
    case ElementType:
        m_type.parse(text);
        return QzanResult::Ok;
    default:
        return ElementTable::setElementTextAt(index, text);
    }
}

void *QzanLight::elementAddress(int index)
{
    switch (index) {
    case ElementPositional:
        return &m_positional;
    case ElementType:
        return &m_type;
    default:
        return ElementTable::elementAddress(index);
    }
}

int32_t QzanLight::writeChildren(QzanXmlFile &file) const
{
    return writeChildList(file, QStringLiteral("children"), m_children);
}

int32_t QzanLight::writeChildrenB(QzanXmlStream &stream) const
{
    return writeChildList(stream, QStringLiteral("children"), m_children);
}

// Also deletes the children and cuts the link to the parent, so pointers to former children are
// invalid afterwards. The VTK light is left alone and shows the new values only after the next
// addToRenderer.
void QzanLight::resetToDefaults()
{
    m_id = 0;
    m_fx = m_fy = m_fz = 0;
    m_px = m_py = 0;
    m_pz = 1.0;
    m_useParentFx = m_useParentFy = m_useParentFz = false;
    m_useParentPx = m_useParentPy = m_useParentPz = false;
    m_intensity = 1.0;
    m_useParentIntensity = false;
    m_color.parse(QStringLiteral("white"));
    m_useParentColor = false;
    m_switch = true;
    m_useParentSwitch = false;
    m_positional.setEnumValue(QzanLight_positional::Off);
    m_useParentPositional = false;
    m_coneAngle = 0.52;
    m_useParentConeAngle = false;
    m_type.setEnumValue(QzanLight_type::Scene);
    m_useParentType = false;
    m_controlPoint = false;
    m_name.clear();
    deleteChildren();
    m_parentLight = nullptr;
    m_noDropZone = false;
}

// Without a target the caller gets a new light to own. The copy takes over this light's parent
// link, and the copied children likewise still point into the source tree, until setParentLight on
// the copy links them to it. The VTK light is not copied.
QzanLight *QzanLight::clone(QzanLight *target) const
{
    if (!target)
        target = new QzanLight;
    // Without this check, deleting the target's children below would destroy the very children to
    // be copied.
    if (target == this)
        return target;
    copyOwnElements(*target);
    target->m_positional = m_positional;
    target->m_type = m_type;
    target->m_parentLight = m_parentLight;
    target->deleteChildren();
    for (const QzanLight *child : m_children)
        target->m_children.append(child->clone());
    return target;
}

// Children are compared in order and in depth, so the same children in another order make the
// lights unequal.
bool QzanLight::isEqual(const QzanLight &other) const
{
    if (!ownElementsEqual(other) || !m_positional.equalsEnum(other.m_positional) || !m_type.equalsEnum(other.m_type))
        return false;
    // Of the parents only their presence is compared here. Following the links would lead back
    // down through the parent's children and never end.
    if ((m_parentLight == nullptr) != (other.m_parentLight == nullptr))
        return false;
    if (m_children.size() != other.m_children.size())
        return false;
    for (int i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]->isEqual(*other.m_children[i]))
            return false;
    }
    return true;
}

// Positions and focal points are stored in millimetres; the getters convert to the caller's unit
// and the setters back from it. The effective values further down skip this and are in
// millimetres.
double QzanLight::fx(int unit) const
{
    return convertLength(m_fx, kMillimetres, unit, -1);
}

void QzanLight::setFx(double value, int unit)
{
    m_fx = convertLength(value, unit, kMillimetres, -1);
}

double QzanLight::fy(int unit) const
{
    return convertLength(m_fy, kMillimetres, unit, -1);
}

void QzanLight::setFy(double value, int unit)
{
    m_fy = convertLength(value, unit, kMillimetres, -1);
}

double QzanLight::fz(int unit) const
{
    return convertLength(m_fz, kMillimetres, unit, -1);
}

void QzanLight::setFz(double value, int unit)
{
    m_fz = convertLength(value, unit, kMillimetres, -1);
}

double QzanLight::px(int unit) const
{
    return convertLength(m_px, kMillimetres, unit, -1);
}

void QzanLight::setPx(double value, int unit)
{
    m_px = convertLength(value, unit, kMillimetres, -1);
}

double QzanLight::py(int unit) const
{
    return convertLength(m_py, kMillimetres, unit, -1);
}

void QzanLight::setPy(double value, int unit)
{
    m_py = convertLength(value, unit, kMillimetres, -1);
}

double QzanLight::pz(int unit) const
{
    return convertLength(m_pz, kMillimetres, unit, -1);
}

void QzanLight::setPz(double value, int unit)
{
    m_pz = convertLength(value, unit, kMillimetres, -1);
}

void QzanLight::setPositionalText(const char *keyword)
{
    m_positional.parse(QString::fromLatin1(keyword));
}

int32_t QzanLight::setPositionalValue(int32_t value)
{
    return m_positional.setEnumValue(value);
}

// Stored in radians, unlike the VTK light, which takes degrees.
double QzanLight::coneAngle(int unit) const
{
    return convertAngle(m_coneAngle, kRadians, unit, -1);
}

void QzanLight::setConeAngle(double value, int unit)
{
    m_coneAngle = convertAngle(value, unit, kRadians, -1);
}

void QzanLight::setTypeText(const char *keyword)
{
    m_type.parse(QString::fromLatin1(keyword));
}

int32_t QzanLight::setTypeValue(int32_t value)
{
    return m_type.setEnumValue(value);
}

// Takes over the lights in the list. The present children are deleted first, so none of them may
// be in the new list. The parent links are not set here.
void QzanLight::setChildren(const QList<QzanLight *> &children)
{
    deleteChildren();
    m_children = children;
}

// The member list is emptied before anything is deleted, so it never holds pointers to lights
// already gone.
void QzanLight::deleteChildren()
{
    const QList<QzanLight *> children = m_children;
    m_children.clear();
    qDeleteAll(children);
}

// Relinks the whole subtree below this light, which repairs the links after setChildren or clone.
// It does not enter the light in the parent's list of children; null makes it a root.
void QzanLight::setParentLight(QzanLight *parent)
{
    m_parentLight = parent;
    for (QzanLight *child : m_children)
        child->setParentLight(this);
}

// A root is at level 1 and its child at level 2. The count relies on the parent links and ends
// only if they form no ring.
int QzanLight::nestingLevel() const
{
    int level = 1;
    for (const QzanLight *light = m_parentLight; light; light = light->m_parentLight)
        ++level;
    return level;
}

// Counts downwards through the children and needs no parent links: a light without children gives
// 1, one with a child and a grandchild gives 3.
int QzanLight::subtreeLevels() const
{
    int below = 0;
    for (const QzanLight *child : m_children)
        below = std::max(below, child->subtreeLevels());
    return below + 1;
}

// Climbs while the given flag is set. If a light and its parent both defer but the grandparent
// does not, the grandparent is returned. If the root defers as well, the result is null and the
// caller uses its fallback. Each flag is followed by itself, so x may be a light's own while y
// comes from an ancestor.
const QzanLight *QzanLight::owner(bool QzanLight::*useParent) const
{
    const QzanLight *light = this;
    while (light && light->*useParent)
        light = light->m_parentLight;
    return light;
}

double QzanLight::effectiveFx() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentFx);
    return light ? light->m_fx : 0.0;
}

double QzanLight::effectiveFy() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentFy);
    return light ? light->m_fy : 0.0;
}

double QzanLight::effectiveFz() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentFz);
    return light ? light->m_fz : 0.0;
}

// With no owner for any coordinate the position is 0, 0, 1 and the focal point 0, 0, 0. The two
// must differ, or the light would have no direction.
double QzanLight::effectivePx() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentPx);
    return light ? light->m_px : kFallbackPosition[0];
}

double QzanLight::effectivePy() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentPy);
    return light ? light->m_py : kFallbackPosition[1];
}

double QzanLight::effectivePz() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentPz);
    return light ? light->m_pz : kFallbackPosition[2];
}

double QzanLight::effectiveIntensity() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentIntensity);
    return light ? light->m_intensity : kFallbackIntensity;
}

// White is set first and stands when no light of the chain owns the colour.
void QzanLight::effectiveColor(double &red, double &green, double &blue) const
{
    red = green = blue = 1.0;
    if (const QzanLight *light = owner(&QzanLight::m_useParentColor))
        light->m_color.getRgbF(red, green, blue);
}

bool QzanLight::effectiveSwitch() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentSwitch);
    return light ? light->m_switch : true;
}

// Without an owner the light is not positional.
bool QzanLight::effectivePositional() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentPositional);
    return light && light->positional() == QzanLight_positional::On;
}

double QzanLight::effectiveConeAngleRadians() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentConeAngle);
    return light ? light->m_coneAngle : convertAngle(kFallbackConeAngleDegrees, kDegrees, kRadians, -1);
}

int32_t QzanLight::effectiveType() const
{
    const QzanLight *light = owner(&QzanLight::m_useParentType);
    return light ? light->type() : int32_t(QzanLight_type::Scene);
}

// Adds this light alone, not its children. Null means that it gives no light: it is a control
// point, its intensity is zero or less, or its switch is off. A light added earlier is not taken
// out by that; removeFromRenderer does it.
vtkLight *QzanLight::addToRenderer(vtkRenderer *renderer)
{
    if (m_controlPoint)
        return nullptr;
    const double intensity = effectiveIntensity();
    if (intensity <= 0 || !effectiveSwitch())
        return nullptr;
    // Reused on later calls, so a light already in a scene is updated in place.
    if (!m_vtkLight)
        m_vtkLight = vtkLight::New();
    m_vtkLight->SwitchOn();
    m_vtkLight->SetIntensity(intensity);
    const double focal[3] = {effectiveFx(), effectiveFy(), effectiveFz()};
    const double position[3] = {effectivePx(), effectivePy(), effectivePz()};
    m_vtkLight->SetFocalPoint(focal[0], focal[1], focal[2]);
    m_vtkLight->SetPosition(position[0], position[1], position[2]);
    double red, green, blue;
    effectiveColor(red, green, blue);
    m_vtkLight->SetColor(red, green, blue);
    const bool positional = effectivePositional();
    m_vtkLight->SetPositional(positional);
    // For the default of 0.52 radians VTK gets about 29.8 degrees; it uses the angle only for a
    // positional light.
    m_vtkLight->SetConeAngle(convertAngle(effectiveConeAngleRadians(), kRadians, kDegrees, -1));
    const int32_t type = effectiveType();
    if (type == QzanLight_type::Head)
        m_vtkLight->SetLightTypeToHeadlight();
    else if (type == QzanLight_type::Camera)
        m_vtkLight->SetLightTypeToCameraLight();
    else
        m_vtkLight->SetLightTypeToSceneLight();
    // Without a renderer the light is still fully set up. In both cases the pointer stays owned by
    // this object, so the caller must not delete it.
    if (!renderer)
        return m_vtkLight;
    qCDebug(lcLights, "Add %s light: ID=%d, pos(%f,%f,%f), fp(%f,%f,%f)", typeName(type), m_id, position[0],
            position[1], position[2], focal[0], focal[1], focal[2]);
    qCDebug(lcLights, "  positional: %s, color(%f,%f,%f), intensity: %f", positional ? "Y" : "N", red, green, blue,
            intensity);
    renderer->AddLight(m_vtkLight);
    return m_vtkLight;
}

void QzanLight::removeFromRenderer(vtkRenderer *renderer)
{
    if (!renderer || !m_vtkLight)
        return;
    // The renderer drops its reference before this object gives up its own. The pointer is then
    // cleared, so the next addToRenderer makes a new VTK light instead of using a dead one.
    renderer->RemoveLight(m_vtkLight);
    m_vtkLight->Delete();
    m_vtkLight = nullptr;
}

QzanLight *QzanLight::switchOwner()
{
    return const_cast<QzanLight *>(owner(&QzanLight::m_useParentSwitch));
}

// Changes the switch where it is owned, so other lights that inherit it from there change too. The
// changed light is returned; null means that the whole chain defers and nothing changed. VTK
// lights follow only when they are set up again.
QzanLight *QzanLight::switchOnOwner()
{
    QzanLight *light = switchOwner();
    if (light)
        light->m_switch = true;
    return light;
}

QzanLight *QzanLight::switchOffOwner()
{
    QzanLight *light = switchOwner();
    if (light)
        light->m_switch = false;
    return light;
}

// The result is the switch and the text is for display, and they can differ: a control point shows
// a dash but still returns its switch, and a chain without an owner shows a dash and returns true,
// as effectiveSwitch does. The text pointer may be null.
bool QzanLight::statusText(QString *text) const
{
    const QzanLight *light = owner(&QzanLight::m_useParentSwitch);
    QString status;
    bool on = true;
    if (!light) {
        status = QCoreApplication::translate("QzanLight", "-");
    } else {
        on = light->m_switch;
        if (m_controlPoint)
            status = QStringLiteral("-");
        else
            status = on ? QCoreApplication::translate("QzanLight", "On") : QCoreApplication::translate("QzanLight", "Off");
    }
    if (text)
        *text = status;
    return on;
}
