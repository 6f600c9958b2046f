/*
 * Describes a studio light's settings as a table of elements and passes them to a VTK light kit.
 * The specs and ownMember are parallel lists joined by index; resetting, cloning and comparing
 * work through them. addToRenderer creates or updates the VTK kit, and removeFromRenderer takes
 * its lights out and releases it.
 */
#include "view3d/QzanLightKit.h"

#include "view3d/View3DLog.h"

#include <vtkLightKit.h>
#include <vtkRenderer.h>

#include <iterator>

namespace {

// The order must match ownMember: row 3, "key-intensity", belongs to m_keyIntensity, the fourth
// entry there.
const QzanElementSpec kKitSpecs[] = {
    {"id", QzanElementKind::Attribute, QzanValueType::Integer},
    {"name", QzanElementKind::Attribute, QzanValueType::Text},
    {"switch", QzanElementKind::Attribute, QzanValueType::None},
    {"key-intensity", QzanElementKind::Attribute, QzanValueType::Number},
    {"key-to-fill-ratio", QzanElementKind::Attribute, QzanValueType::Number},
    {"key-to-head-ratio", QzanElementKind::Attribute, QzanValueType::Number},
    {"key-to-back-ratio", QzanElementKind::Attribute, QzanValueType::Number},
    {"key-warmth", QzanElementKind::Attribute, QzanValueType::Number},
    {"fill-warmth", QzanElementKind::Attribute, QzanValueType::Number},
    {"back-warmth", QzanElementKind::Attribute, QzanValueType::Number},
    {"head-warmth", QzanElementKind::Attribute, QzanValueType::Number},
    {"maintain-luminance", QzanElementKind::Attribute, QzanValueType::None},
    {"key-elevation", QzanElementKind::Attribute, QzanValueType::Number},
    {"key-azimuth", QzanElementKind::Attribute, QzanValueType::Number},
    {"fill-elevation", QzanElementKind::Attribute, QzanValueType::Number},
    {"fill-azimuth", QzanElementKind::Attribute, QzanValueType::Number},
    {"back-elevation", QzanElementKind::Attribute, QzanValueType::Number},
    {"back-azimuth", QzanElementKind::Attribute, QzanValueType::Number},
};
// Catches an added or dropped row here, but not two rows swapped.
static_assert(std::size(kKitSpecs) == 18, "one row per element");

} // namespace

const QzanElementSpecTable &QzanLightKit::specTable()
{
    static const QzanElementSpecTable table(kKitSpecs);
    return table;
}

QzanLightKit::QzanLightKit() = default;

QzanLightKit::~QzanLightKit()
{
    qCDebug(lcLights, "~QzanLightKit %p", static_cast<void *>(this));
    // Releases the reference without taking lights out of a renderer; removeFromRenderer does
    // that.
    if (m_vtkKit)
        m_vtkKit->Delete();
}

QzanElementMember QzanLightKit::ownMember(int index) const
{
    // One list serves reading and writing, so the const method has to give out writable addresses.
    auto *self = const_cast<QzanLightKit *>(this);
    const QzanElementMember members[] = {
        &self->m_id,           &self->m_name,           &self->m_switch,         &self->m_keyIntensity,
        &self->m_keyToFillRatio, &self->m_keyToHeadRatio, &self->m_keyToBackRatio, &self->m_keyWarmth,
        &self->m_fillWarmth,   &self->m_backWarmth,     &self->m_headWarmth,     &self->m_maintainLuminance,
        &self->m_keyElevation, &self->m_keyAzimuth,     &self->m_fillElevation,  &self->m_fillAzimuth,
        &self->m_backElevation, &self->m_backAzimuth,
    };
    return ownEntry(members, index);
}

vtkLightKit *QzanLightKit::addToRenderer(vtkRenderer *renderer)
{
    // Returns before touching an existing VTK kit, so lights added earlier stay in their renderer
    // until removeFromRenderer.
    if (!m_switch)
        return nullptr;
    if (!m_vtkKit)
        m_vtkKit = vtkLightKit::New();
    m_vtkKit->SetKeyToBackRatio(m_keyToBackRatio);
    m_vtkKit->SetBackLightAngle(m_backElevation, m_backAzimuth);
    m_vtkKit->SetBackLightWarmth(m_backWarmth);
    m_vtkKit->SetKeyToFillRatio(m_keyToFillRatio);
    m_vtkKit->SetFillLightAngle(m_fillElevation, m_fillAzimuth);
    m_vtkKit->SetFillLightWarmth(m_fillWarmth);
    m_vtkKit->SetKeyLightIntensity(m_keyIntensity);
    m_vtkKit->SetKeyLightAngle(m_keyElevation, m_keyAzimuth);
    m_vtkKit->SetKeyLightWarmth(m_keyWarmth);
    m_vtkKit->SetKeyToHeadRatio(m_keyToHeadRatio);
    m_vtkKit->SetHeadLightWarmth(m_headWarmth);
    // Has to follow the setters, as it derives the single lights' intensities from them: with the
    // defaults the fill light gets 0.8 / 3.0, about 0.27.
    m_vtkKit->Update();
    if (renderer) {
        qCDebug(lcLights, "Add studio light: ID=%d, key intensity %f", m_id, m_keyIntensity);
        m_vtkKit->AddLightsToRenderer(renderer);
    }
    return m_vtkKit;
}

void QzanLightKit::removeFromRenderer(vtkRenderer *renderer)
{
    if (!renderer || !m_vtkKit)
        return;
    // The VTK kit must still exist to take its lights out. Clearing the pointer afterwards keeps
    // the destructor from releasing it twice and makes the next add create a new one.
    m_vtkKit->RemoveLightsFromRenderer(renderer);
    m_vtkKit->Delete();
    m_vtkKit = nullptr;
}

void QzanLightKit::resetToDefaults()
{
    // A fresh kit supplies the defaults, so they are written just once, in the header. Id and name
    // are elements too and are reset with the rest.
    const QzanLightKit defaults;
    defaults.copyOwnElements(*this);
}

QzanLightKit *QzanLightKit::clone(QzanLightKit *target) const
{
    if (!target)
        target = new QzanLightKit;
    // The VTK kit is no element, so a new clone starts without one and a given target keeps its
    // own.
    copyOwnElements(*target);
    return target;
}

bool QzanLightKit::isEqual(const QzanLightKit &other) const
{
    return ownElementsEqual(other);
}
