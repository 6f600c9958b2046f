/*
 * Builds the VTK actors of fin sets, ring tails and tube fin sets. Each build makes its geometry
 * while the part is unbuilt, placing the pieces at the part's station around the body, and then
 * hands the finished actors to the assembly. Flat fins are meshed by RktWing from the shared
 * outline, while the ring and the tubes are RktExtrusionActor sweeps of a four-point wall profile.
 * Build also stores how many pieces it made, and detach, refresh and showsProp loop over that
 * count, so they find no fins or tubes before a build.
 */
#include "view3d/RktFinActors.h"

#include "appstate/CRender3DOptions.h"
#include "components/CFinSet.h"
#include "components/CRingTail.h"
#include "components/CTubeFinSet.h"
#include "foundation/PolygonGeometry.h"
#include "view3d/PartTexture.h"
#include "view3d/RktExtrusionActor.h"
#include "view3d/RktWing.h"

#include <vtkAssembly.h>
#include <vtkLODActor.h>
#include <vtkTexture.h>

#include <vector>

namespace {

constexpr int kMm = LengthUnit::Millimeter;
constexpr int kDegrees = AngleUnit::Degree;
// Outline points closer than this (mm) in both x and y count as one.
constexpr double kRepeatedPointTolerance = 0.09;

// Places a fin built at the root of its own frame around the body: turned about the rocket axis by
// the angle (degrees), centred on its plane, moved to the body offset (y, z) when there is one.
void placeFin(vtkActor *fin, double x, double halfThickness, double angle, double y, double z)
{
    // VTK turns a point about the origin and then adds origin and position. The two z values
    // cancel, so the fin's mid-plane (local z = halfThickness) lands on the rocket axis before any
    // body offset. In x the origin is taken off and added back, which leaves a shift by the
    // station alone.
    fin->SetPosition(x, 0, -halfThickness);
    fin->SetOrigin(x, 0, halfThickness);
    fin->RotateX(angle);
    // Position is applied after the turn, so the body offset is not rotated with the fin. The
    // -halfThickness has to stay in z, or the mid-plane would miss the offset axis.
    if (y != 0 || z != 0)
        fin->SetPosition(x, y, z - halfThickness);
}

} // namespace

// Gives an empty outline for a part that is not a CFinSet.
QVector<QPointF> finOutline(const CRocketPart *part)
{
    const auto *fins = dynamic_cast<const CFinSet *>(part);
    if (!fins)
        return {};
    QVector<QPointF> planform;
    fins->buildPlanform(planform, kMm);
    const double length = fins->tabLength(kMm), depth = fins->tabDepth(kMm), offset = fins->tabOffset(kMm);
    // A zero tab length or depth makes the product 0 and leaves the planform without a tab.
    if (length * depth > 0 && !planform.isEmpty()) {
        // The tab hangs from the y of the first planform point. With b = 0, offset 10, length 30
        // and depth 5 its corners are (10, 0), (10, -5), (40, -5) and (40, 0).
        const double b = planform.first().y();
        planform << QPointF(offset, b) << QPointF(offset, b - depth) << QPointF(offset + length, b - depth)
                 << QPointF(offset + length, b);
    }
    std::vector<double> coordinates;
    for (const QPointF &point : planform)
        coordinates.insert(coordinates.end(), {point.x(), point.y()});
    // The points lie flat as x, y pairs, so point i sits at 2i and 2i + 1. The array is reduced in
    // place and only the first count pairs are read back.
    const int count = removeDuplicatePoints(coordinates.data(), planform.size(), kRepeatedPointTolerance);
    QVector<QPointF> outline;
    for (int i = 0; i < count; ++i)
        outline << QPointF(coordinates[2 * i], coordinates[2 * i + 1]);
    return outline;
}

RktFinSetActor::RktFinSetActor(CRocketPart *part, RktConsRender *scene) : RktPartActor(part, scene)
{
    // Each slot gets its wing here, so the fin accessors can dereference a slot even before the
    // first build.
    for (auto &fin : m_fins)
        fin = std::make_unique<RktWing>();
}

RktFinSetActor::~RktFinSetActor() = default;

vtkActor *RktFinSetActor::finActor(int index) const
{
    const RktWing &wing = *m_fins[index];
    return wing.lodActor() ? wing.lodActor() : wing.actor();
}

void RktFinSetActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    // The early returns in this block leave the set unbuilt with a count of 0: nothing is added
    // below, and the next call tries again.
    if (!isBuilt()) {
        const auto *fins = dynamic_cast<const CFinSet *>(part());
        if (!fins)
            return;
        const int count = isStlMode() ? 1 : fins->finCount();
        if (count < 1)
            return;
        double y, z;
        radialPosition(y, z);
        const QVector<QPointF> outline = finOutline(fins);
        // A negative cant is first brought into the full circle and the wing then gets the
        // opposite turn: -5 becomes 355 and is passed as 5, while +5 is passed as 355.
        double cant = fins->cantAngle(kDegrees);
        if (cant < 0)
            cant += 360;
        // The count is at least 1 here, so the division holds. Four fins starting at 30 degrees
        // are turned by -30, -120, -210 and -300.
        const double start = fins->radialAngle(kDegrees), step = 360.0 / count;
        const double t = fins->thickness(kMm), x = station();
        for (int i = 0; i < count; ++i) {
            const bool made = m_fins[i]->buildMesh(this, outline, t, fins->tipShapeCode(), fins->shapeCode(), 360 - cant,
                                                   fins->cantPivotPoint(kMm), fins->tabLength(kMm), fins->tabDepth(kMm),
                                                   fins->tabOffset(kMm), fins->useConstThickness(), fins->locMaxThick(),
                                                   options);
            // Leaves before setBuilt, so an STL run adds no actors and a further build writes the
            // file again.
            if (isStlMode()) {
                setStlWritten(made);
                return;
            }
            if (vtkActor *fin = finActor(i)) {
                placeFin(fin, x, t / 2, -(start + i * step), y, z);
                applyMaterial(fin);
            }
        }
        // The count includes fins that got no actor, which is why the loops over it test finActor
        // for null.
        m_finCount = count;
        setBuilt(true);
    }
    if (!assembly)
        return;
    for (int i = 0; i < m_finCount; ++i) {
        if (vtkActor *fin = finActor(i))
            assembly->AddPart(fin);
    }
}

// The wings keep their actors and the set stays built, so a later build adds the same actors again
// without new meshes.
void RktFinSetActor::detach(vtkAssembly *assembly)
{
    if (!assembly || !isBuilt())
        return;
    for (int i = 0; i < m_finCount; ++i) {
        if (vtkActor *fin = finActor(i))
            assembly->RemovePart(fin);
    }
}

bool RktFinSetActor::showsProp(const vtkProp *prop) const
{
    for (int i = 0; i < m_finCount; ++i) {
        // Without the test of prop, a null prop would match a wing whose actor is null.
        if (prop && (prop == m_fins[i]->actor() || prop == m_fins[i]->lodActor()))
            return true;
    }
    return false;
}

void RktFinSetActor::refresh()
{
    for (int i = 0; i < m_finCount; ++i) {
        applyMaterial(m_fins[i]->actor());
        if (!part())
            continue;
        const QzanTexture &texture = part()->texture();
        // The texture coordinates are fetched after retexture, so the settings go to the ones the
        // wing holds by then.
        m_fins[i]->retexture(true, texture.repeat != 0);
        PartTexture::applySettings(texture, nullptr, m_fins[i]->textureCoordinates());
    }
}

// The ring is an actor of the same part and scene, so it takes its material from the tail as the
// fins do.
RktRingTailActor::RktRingTailActor(CRocketPart *part, RktConsRender *scene)
    : RktPartActor(part, scene), m_ring(std::make_unique<RktExtrusionActor>(part, scene))
{
    for (auto &fin : m_fins)
        fin = std::make_unique<RktWing>();
}

RktRingTailActor::~RktRingTailActor() = default;

vtkActor *RktRingTailActor::finActor(int index) const
{
    const RktWing &wing = *m_fins[index];
    return wing.actor() ? wing.actor() : wing.lodActor();
}

void RktRingTailActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    if (!isBuilt()) {
        const auto *tail = dynamic_cast<const CRingTail *>(part());
        if (!tail)
            return;
        const int count = tail->finCount();
        double y, z;
        radialPosition(y, z);
        const QVector<QPointF> outline = finOutline(tail);
        // A tail without fins still gets its ring, so a count of 0 must not reach the division.
        const double start = tail->radialAngle(kDegrees), step = count > 0 ? 360.0 / count : 0.0;
        const double t = tail->thickness(kMm), x = station();
        for (int i = 0; i < count; ++i) {
            // The zeros stand, in the order of the fin-set call, for cant, cant pivot and the
            // tab's length, depth and offset.
            m_fins[i]->buildMesh(this, outline, t, RktWing::Square, RktWing::Trapezoidal, 0, 0, 0, 0, 0, false, 0,
                                 options);
            if (vtkActor *fin = finActor(i)) {
                placeFin(fin, x, t / 2, start + i * step, y, z);
                applyMaterial(fin);
            }
        }
        m_finCount = std::max(count, 0);
        const double od = tail->od(kMm), id = tail->id(kMm), len = tail->len(kMm);
        if (id >= od || len <= 0)
            return;
        // Points are appended, so the old profile has to go first. The four corners of the tube
        // wall follow as radii: id 20, od 22 and len 50 give (0, 10), (0, 11), (50, 11), (50, 10).
        m_ring->clearProfile();
        m_ring->addProfilePoint(0, id / 2);
        m_ring->addProfilePoint(0, od / 2);
        m_ring->addProfilePoint(len, od / 2);
        m_ring->addProfilePoint(len, id / 2);
        if (m_ring->extrudeProfile(options))
            m_ring->mainActor()->SetPosition(x, y, z);
        setBuilt(true);
    }
    if (!assembly)
        return;
    for (int i = 0; i < m_finCount; ++i) {
        if (vtkActor *fin = finActor(i))
            assembly->AddPart(fin);
    }
    m_ring->build(assembly, options);
}

void RktRingTailActor::detach(vtkAssembly *assembly)
{
    if (!assembly || !isBuilt())
        return;
    for (int i = 0; i < m_finCount; ++i) {
        if (vtkActor *fin = m_fins[i]->actor())
            assembly->RemovePart(fin);
    }
    m_ring->detach(assembly);
}

bool RktRingTailActor::showsProp(const vtkProp *prop) const
{
    for (int i = 0; i < m_finCount; ++i) {
        if (prop && (prop == m_fins[i]->actor() || prop == m_fins[i]->lodActor()))
            return true;
    }
    return m_ring->showsProp(prop);
}

void RktRingTailActor::refresh()
{
    // applyMaterial ignores a null actor, so neither a fin nor the ring needs a test here.
    for (int i = 0; i < m_finCount; ++i)
        applyMaterial(m_fins[i]->actor());
    applyMaterial(m_ring->mainActor());
}

RktTubeFinSetActor::RktTubeFinSetActor(CRocketPart *part, RktConsRender *scene) : RktPartActor(part, scene)
{
}

RktTubeFinSetActor::~RktTubeFinSetActor() = default;

void RktTubeFinSetActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    if (!isBuilt()) {
        const auto *tubes = dynamic_cast<const CTubeFinSet *>(part());
        if (!tubes)
            return;
        QVector<QPointF> centres;
        const int count = tubes->tubeCentres(centres, kMm);
        for (int i = 0; i < count; ++i)
            addTube(centres[i].x(), centres[i].y(), options);
        setBuilt(true);
    }
    // The assembly is passed on as it is; each tube adds its own actors to it.
    for (int i = 0; i < m_tubeCount; ++i)
        m_tubes[i]->build(assembly, options);
}

void RktTubeFinSetActor::addTube(double x, double y, const CRender3DOptions &options)
{
    const auto *tubes = dynamic_cast<const CTubeFinSet *>(part());
    // Tubes beyond MaxTubes are dropped without a message.
    if (!tubes || m_tubeCount >= MaxTubes)
        return;
    const double od = tubes->od(kMm), len = tubes->len(kMm), id = tubes->id(kMm);
    if (id >= od || len <= 0)
        return;
    // A tube left unmade in this slot before is released here.
    auto &slot = m_tubes[m_tubeCount];
    slot = std::make_unique<RktExtrusionActor>(part(), scene());
    slot->addProfilePoint(0, id / 2);
    slot->addProfilePoint(0, od / 2);
    slot->addProfilePoint(len, od / 2);
    slot->addProfilePoint(len, id / 2);
    slot->extrudeProfile(options);
    // Only a tube with a main actor takes up its slot; otherwise the next call reuses it. The
    // first m_tubeCount slots therefore all hold a finished tube.
    if (vtkActor *tube = slot->mainActor()) {
        // The cross-section centre gets the same half turn and axis swap as in radialPosition:
        // (30, 0) lands at y = 0, z = -30.
        tube->SetPosition(station(), -y, -x);
        ++m_tubeCount;
    }
}

void RktTubeFinSetActor::detach(vtkAssembly *assembly)
{
    if (!assembly || !isBuilt())
        return;
    for (int i = 0; i < m_tubeCount; ++i)
        m_tubes[i]->detach(assembly);
}

bool RktTubeFinSetActor::showsProp(const vtkProp *prop) const
{
    for (int i = 0; i < m_tubeCount; ++i) {
        if (m_tubes[i]->showsProp(prop))
            return true;
    }
    return false;
}

// Each tube refreshes itself, which covers its texture settings as well as the material.
void RktTubeFinSetActor::refresh()
{
    for (int i = 0; i < m_tubeCount; ++i)
        m_tubes[i]->refresh();
}
