/*
 * Computes where the tubes of a cluster go and places parts there, either in a preview copy or in
 * the design. Call setTube first, then choose the pattern and rotation, then computePositions; the
 * setters don't recompute anything. The layout is made in x and y and then turned and converted to
 * the radial positions that the preview and the design both use. The preview rocket is kept
 * between calls and is dropped with a new tube or with this object.
 */
#include "design/ClusterPatternServer.h"

#include "components/CTransition.h"
#include "foundation/PlaneGeometry.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"

#include <algorithm>
#include <cmath>

namespace {

// The degree-to-radian factor and the angles of the centred patterns, as the pattern table has them.
constexpr double kRadiansPerDegree = 0.017453293;
// This is 45 degrees and the step below is 90, which puts the four outer tubes of pattern 4 on the
// diagonals. The step of 72 degrees spreads the five of pattern 6.
constexpr double kQuarterTurn = 0.785398185;
constexpr double kHalfTurnStep = 1.57079637;
constexpr double kFifthTurn = 1.2566370960000002;
constexpr double kFitToleranceMm = 0.01;

enum class Layout { InLine, Ring, AroundCentre };

// A fixed pattern: its layout and tube count; the centred ones with the angles of their outer tubes.
struct Pattern
{
    int index;
    Layout layout;
    int tubes;
    double startAngle;
    double step;
};

// Rows are found by their index value, not by their place in the table. The tube count includes
// the centre tube, and the angles matter just for AroundCentre. CustomRing must not appear here,
// or its row would overwrite the custom layout.
const Pattern kPatterns[] = {
    {0, Layout::InLine, 2, 0, 0},
    {1, Layout::Ring, 3, 0, 0},
    {2, Layout::InLine, 3, 0, 0},
    {3, Layout::Ring, 4, 0, 0},
    {4, Layout::AroundCentre, 5, kQuarterTurn, kHalfTurnStep},
    {5, Layout::Ring, 5, 0, 0},
    {6, Layout::AroundCentre, 6, 0, kFifthTurn},
    {7, Layout::Ring, 6, 0, 0},
};

// The radius at which n tubes of diameter D in a ring touch.
double touchingRadius(double diameterMm, int n)
{
    // Neighbours at radius r are 2 * r * sin(180 / n) apart, and setting that to D gives r. Four
    // 20 mm tubes touch at about 14.14 mm, six at 20 mm. The formula needs n of at least 2.
    return diameterMm / std::sin((180.0 / n) * kRadiansPerDegree) * 0.5;
}

double enclosingDiameter(const CRocketPart *tube)
{
    const CRocketPart *around = tube ? tube->parentPart(true) : nullptr;
    switch (around ? around->partType() : 0) {
    case PartType::BodyTube:
        return static_cast<const CBodyTube *>(around)->id();
    case PartType::Transition: {
        const auto *transition = static_cast<const CTransition *>(around);
        // A transition is judged by its narrower end. A part of another type, or no part at all,
        // gives 0, so a tube of normal size is then reported as not fitting.
        return std::min(transition->frontDia(), transition->rearDia());
    }
    default:
        return 0;
    }
}

} // namespace

ClusterPatternServer::ClusterPatternServer() = default;

ClusterPatternServer::~ClusterPatternServer()
{
    dropPreview();
}

void ClusterPatternServer::setTube(CRocketPart *tube)
{
    // The old copy was made for the previous tube. Diameter, name and limit are read just once
    // here, so a later change to the tube needs another setTube.
    dropPreview();
    m_tube = tube;
    m_tubeDiameter = tube ? tube->od() : 0;
    m_prefix = tube ? tube->name() : QString();
    m_limitDiameter = enclosingDiameter(tube);
}

bool ClusterPatternServer::setCustomRing(int count, double radiusMm)
{
    // The upper bound keeps the layout within the fixed arrays; the lower one keeps touchingRadius
    // from dividing by almost zero.
    if (count < 2 || count > MaxTubes)
        return false;
    m_pattern = CustomRing;
    m_customCount = count;
    m_customRadius = radiusMm;
    return true;
}

void ClusterPatternServer::setPoints(std::initializer_list<std::pair<double, double>> points)
{
    int index = 0;
    for (const auto &point : points) {
        m_x[index] = point.first;
        m_y[index] = point.second;
        ++index;
    }
}

void ClusterPatternServer::layRing(int n, double radiusMm)
{
    for (int i = 0; i < n; ++i) {
        const double angle = i * (360.0 / n) * kRadiansPerDegree;
        m_x[i] = std::cos(angle) * radiusMm;
        m_y[i] = std::sin(angle) * radiusMm;
    }
}

void ClusterPatternServer::layAroundCentre(int n, double startAngle, double step)
{
    // The centre tube takes entry 0, so this fills n + 1 entries.
    m_x[0] = 0;
    m_y[0] = 0;
    for (int i = 0; i < n; ++i) {
        m_x[i + 1] = std::cos(startAngle + i * step) * m_tubeDiameter;
        m_y[i + 1] = std::sin(startAngle + i * step) * m_tubeDiameter;
    }
}

void ClusterPatternServer::computePositions()
{
    const double d = m_tubeDiameter;
    int n = 1;
    // Without a matching pattern a single tube stays at the centre and the count is 1, which
    // applyCluster refuses.
    setPoints({{0, 0}});
    m_clusterWidth = d;
    if (m_pattern == CustomRing) {
        n = m_customCount;
        m_minRadius = touchingRadius(d, n);
        // At this radius the outer edge of the ring meets the limit: a limit of 100 mm and tubes
        // of 20 mm give 40 mm. A smaller radius than the touching one is raised, but a larger one
        // than this is kept, and fits() then tells that the ring is too wide.
        m_maxRadius = m_limitDiameter * 0.5 - d * 0.5;
        m_customRadius = std::max(m_customRadius, m_minRadius);
        layRing(n, m_customRadius);
        m_clusterWidth = d + 2 * m_customRadius;
    }
    const auto found = std::find_if(std::begin(kPatterns), std::end(kPatterns),
                                    [this](const Pattern &row) { return row.index == m_pattern; });
    if (found != std::end(kPatterns)) {
        n = found->tubes;
        switch (found->layout) {
        case Layout::InLine:
            if (n == 2)
                setPoints({{0, -d / 2}, {0, d / 2}});
            else
                setPoints({{0, -d}, {0, 0}, {0, d}});
            m_clusterWidth = n * d;
            break;
        case Layout::Ring:
            m_minRadius = touchingRadius(d, n);
            layRing(n, m_minRadius);
            m_clusterWidth = d + 2 * m_minRadius;
            break;
        case Layout::AroundCentre:
            // The table counts the centre tube, so one less goes around it. Outer tubes centred at
            // distance D reach 1.5 D from the centre, hence a width of 3 D.
            layAroundCentre(n - 1, found->startAngle, found->step);
            m_clusterWidth = 3 * d;
            break;
        }
    }
    rotateAndConvert(n);
    m_count = std::max(n, 0);
}

void ClusterPatternServer::rotateAndConvert(int n)
{
    for (int i = 0; i < n; ++i) {
        double r = 0;
        double angle = 0;
        pointToPolar(m_x[i], m_y[i], &r, &angle, true);
        // A tube at the centre has no direction, so rotation leaves it where it is, with angle 0.
        if (r == 0) {
            m_radialLoc[i] = 0;
            m_radialAngle[i] = 0;
            continue;
        }
        angle += m_rotationDeg * kRadiansPerDegree;
        polarToPoint(r, angle, &m_x[i], &m_y[i]);
        // Converting back from the turned point gives the angle in the form pointToPolar uses,
        // whereas the plain sum could run past a full turn. It also keeps x and y in step with the
        // radial values.
        pointToPolar(m_x[i], m_y[i], &m_radialLoc[i], &m_radialAngle[i], true);
    }
}

bool ClusterPatternServer::fits() const
{
    return m_clusterWidth <= m_limitDiameter + kFitToleranceMm;
}

void ClusterPatternServer::dropPreview()
{
    delete m_previewRocket;
    // The holder and tubes are parts of the deleted rocket, so their pointers must go with it.
    m_previewRocket = nullptr;
    m_previewHolder = nullptr;
    m_previewTubes.clear();
    m_previewPositions.clear();
}

std::vector<std::pair<double, double>> ClusterPatternServer::positions() const
{
    std::vector<std::pair<double, double>> all;
    // Before computePositions the count is 0, yet the tube itself still gets one entry. The list
    // is therefore never empty and never equals the cleared m_previewPositions, so a fresh copy is
    // always laid out.
    for (int i = 0; i < std::max(m_count, 1); ++i)
        all.emplace_back(m_radialLoc[i], m_radialAngle[i]);
    return all;
}

bool ClusterPatternServer::buildPreview()
{
    CRocket *design = m_tube ? m_tube->rocket() : nullptr;
    if (!design) {
        dropPreview();
        return false;
    }
    if (!m_previewRocket) {
        m_previewRocket = design->cloneAndUpdate(UpdateStep::AssignOwner);
        // The copy of the tube is found by its serial number. If that fails, the rocket is kept
        // without a holder, and later calls return false without copying the design again.
        CRocketPart *copy = m_previewRocket->findBySerialNo(m_tube->serialNo());
        m_previewHolder = copy ? m_previewRocket->parentOf(copy, false) : nullptr;
        if (m_previewHolder)
            m_previewTubes.append(copy);
    }
    if (!m_previewHolder)
        return false;
    std::vector<std::pair<double, double>> shown = positions();
    if (shown == m_previewPositions)
        return true;
    m_previewPositions = std::move(shown);
    // The clones of the last preview go; the copy of the tube takes the first position.
    CRocketPartList &attached = m_previewHolder->attachedParts();
    while (m_previewTubes.size() > 1) {
        CRocketPart *clone = m_previewTubes.takeLast();
        // A clone leaves the holder's list before it is deleted, otherwise the list would keep a
        // dangling pointer.
        attached.removeAt(attached.lastIndexOf(clone));
        delete clone;
    }
    CRocketPart *copy = m_previewTubes.first();
    QzanColor marked;
    marked.setRgbF(0, 0.25, 1.0);
    copy->setColor(marked);
    copy->setRadialAngle(m_radialAngle[0]);
    copy->setRadialLoc(m_radialLoc[0]);
    for (int i = 1; i < m_count; ++i) {
        CRocketPart *clone = copy->clone();
        clone->setRadialAngle(m_radialAngle[i]);
        clone->setRadialLoc(m_radialLoc[i]);
        m_previewRocket->updatePart(clone, UpdateStep::AssignOwner);
        m_previewRocket->updatePartList(clone->attachedParts(), UpdateStep::AssignOwner);
        attached.append(clone);
        m_previewTubes.append(clone);
    }
    // Each part computed once, then the copy's sums, stations and CP once.
    m_previewRocket->updateParts(UpdateStep::Recalculate);
    return true;
}

bool ClusterPatternServer::applyFirstPosition(CRocketPart *part)
{
    m_nextIndex = 0;
    return applyNextPosition(part);
}

bool ClusterPatternServer::applyNextPosition(CRocketPart *part)
{
    if (!part || m_nextIndex >= m_count)
        return false;
    part->setRadialLoc(m_radialLoc[m_nextIndex]);
    part->setRadialAngle(m_radialAngle[m_nextIndex]);
    // Counting up before naming makes the numbers start at 1: the prefix "Tube" gives "Tube 1",
    // then "Tube 2".
    ++m_nextIndex;
    if (m_numberNames)
        part->setName(QStringLiteral("%1 %2").arg(m_prefix).arg(m_nextIndex));
    return true;
}

bool ClusterPatternServer::applyCluster(CRocket &design)
{
    CRocketPart *holder = m_tube ? m_tube->parentPart(false) : nullptr;
    if (m_count < 2 || !holder)
        return false;
    // The tube may be renamed here before it is cloned. The names of the clones are still built
    // from m_prefix, so numbers don't pile up.
    applyFirstPosition(m_tube);
    for (int i = 1; i < m_count; ++i) {
        CRocketPart *clone = m_tube->clone();
        // Parts are looked up by serial number, as in buildPreview, so a clone gets its own before
        // it joins the design.
        design.assignSerialNumbers(clone);
        applyNextPosition(clone);
        holder->attachedParts().append(clone);
    }
    // Owners are assigned in one pass, after the last clone has been attached.
    design.updateParts(UpdateStep::AssignOwner);
    return true;
}
