// CSimulation: the drag model of the stage blocks, the component build-up and the fixed coefficient.

#include "simulation/CSimulation.h"

#include "components/CCustomFinSet.h"
#include "components/CFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CRingTail.h"
#include "components/CTubeFinSet.h"
#include "foundation/GPoint.h"
#include "foundation/NumericHelpers.h"
#include "model/CRocket.h"
#include "simulation/DragBuildUp.h"
#include "simulation/LocationDataServer.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Lengths are asked of the parts in feet because the build-up works in feet, square feet and ft/s.
// Wetted surfaces arrive in square metres and need kSquareFeetPerSquareMetre before they meet a
// reference area.
constexpr int kFt = LengthUnit::Foot;
// Blocks 0 to 2 are stacks of 3 - block stages, so block 0 is three stages and block 2 the
// sustainer alone. Blocks 3 and 4 are single boosters, read from stage part lists 0 and 1.
constexpr int kUpperStage = 2;
constexpr int kBooster1 = 3;
constexpr int kBooster2 = 4;
constexpr double kSquareFeetPerSquareMetre = 10.76391044943201;

// Without a server this yields a default Air; totalDragCoefficient tests isUsable before building
// any term on it.
DragBuildUp::Air airOf(const LocationDataServer *server)
{
    return server ? DragBuildUp::airOf(*server) : DragBuildUp::Air();
}

double circleArea(double diameter)
{
    return QzanConst::pi * (diameter / 2) * (diameter / 2);
}

// The reference values the block's stage lists share once its diameter and length are known.
void setBodyValues(StageDragData &data, double wettedAreaM2, int highestFinish, const CRocketPartList &aftmost,
                   const CRocket &rocket)
{
    // Derived from the diameter already stored in data, so the caller must set refDiameterFt
    // before calling.
    data.refAreaFt2 = circleArea(data.refDiameterFt);
    data.bodyWettedAreaM2 = wettedAreaM2;
    data.bodyWettedAreaFt2 = wettedAreaM2 * kSquareFeetPerSquareMetre;
    // The body diameter at the stage's tail: a transition's rear, a body tube's OD.
    double frontFt = 0;
    double lengthFt = 0;
    // The call writes the base diameter straight into data; the front diameter and the length are
    // required outputs that are not used here.
    rocket.listTail(aftmost, frontFt, data.baseDiameterFt, lengthFt, kFt);
    data.roughnessFt = DragBuildUp::surfaceRoughness(highestFinish);
    // noseShape writes both variables, but just the conical flag is kept; it later selects the
    // Mach factor in machDragFactor.
    int32_t shape = 2;
    bool conical = false;
    rocket.noseShape(shape, conical);
    data.conicalNose = conical;
}

// The largest y of a free-form fin's outline (mm), not below 0.
double outlineSpanMm(const CCustomFinSet &fins)
{
    // Starting from 0 gives an empty outline, or one wholly below the axis, a span of 0.
    double span = 0;
    for (const GPoint *point : fins.pointList())
        span = std::max(span, point->y);
    return span;
}

// Copies the fin set's geometry into a record, so later edits to the part do not show until
// buildStageAeroData runs again. The record keeps a plain pointer to the part and does not own it.
std::shared_ptr<FinCdData> finRecord(const CRocket &rocket, const CFinSet &fins)
{
    auto record = std::make_shared<FinCdData>();
    record->part = &fins;
    record->planformShape = fins.shapeCode();
    record->edgeShape = fins.tipShapeCode();
    record->finish = fins.finishCode();
    record->finCount = fins.finCount();
    record->rootChordFt = fins.rootChord(kFt);
    record->thicknessFt = fins.thickness(kFt);
    record->cantAngleRad = fins.cantAngle(AngleUnit::Radian);
    // CCustomFinSet is a kind of CFinSet, so free-form fins must be picked out here; their chords
    // and span come from the outline rather than from the planform formulas below.
    if (const auto *custom = dynamic_cast<const CCustomFinSet *>(&fins)) {
        record->averageChordFt = custom->averageChord(kFt);
        record->tipChordFt = custom->effectiveTipChord(kFt);
        record->semiSpanFt = convertLength(outlineSpanMm(*custom), LengthUnit::Millimeter, kFt, -1);
        // The sweep of its equivalent trapezoid.
        record->leadingEdgeSweepRad = std::atan2(custom->sweepDistance(kFt), custom->semiSpan(kFt));
    } else {
        record->tipChordFt = fins.tipChord(kFt);
        record->semiSpanFt = fins.semiSpan(kFt);
        // The mean chord of a trapezoid, or of an ellipse (π/4 of its root chord).
        record->averageChordFt = record->planformShape == 0 ? (record->rootChordFt + record->tipChordFt) / 2
                                                            : QzanConst::quarterPi * record->rootChordFt;
        // atan2 copes with a zero span, where a division would fail: a sweep of 0.2 ft over a span
        // of 0.2 ft gives π/4, and the same sweep over no span gives π/2.
        record->leadingEdgeSweepRad = record->planformShape == 0
            ? std::atan2(fins.sweepDistance(kFt), record->semiSpanFt)
            : DragBuildUp::ellipticalLeadingEdgeSweep(record->rootChordFt, record->semiSpanFt);
    }
    // The body diameter where the fins sit, which can differ from the block's reference diameter
    // when the body changes width.
    record->bodyDiameterFt = 2 * rocket.bodyRadiusAtPart(&fins, kFt);
    // Half the body strip beside the root chord plus half the wetted surface. With a 0.2 ft body,
    // a 0.5 ft root chord and 0.02 m² wetted, that is 0.05 + 0.108 = 0.158 ft².
    record->planformReferenceFt2 = 0.5 * record->bodyDiameterFt * record->rootChordFt
        + 0.5 * fins.wettedSurface() * kSquareFeetPerSquareMetre;
    return record;
}

std::shared_ptr<LaunchLugCdData> lugRecord(const CLaunchLug &lug)
{
    auto record = std::make_shared<LaunchLugCdData>();
    record->part = &lug;
    record->lengthFt = lug.len(kFt);
    record->wettedAreaFt2 = lug.wettedSurface() * kSquareFeetPerSquareMetre;
    // The bore is open, so the frontal area is the ring between the two diameters: 0.020 ft
    // outside and 0.018 ft inside give π/4 × 0.000076, about 0.00006 ft².
    const double od = lug.od(kFt);
    const double id = lug.id(kFt);
    record->frontalAreaFt2 = QzanConst::quarterPi * (od * od - id * id);
    return record;
}

std::shared_ptr<RingTailCdData> ringTailRecord(const CRocket &rocket, const CRingTail &ringTail)
{
    auto record = std::make_shared<RingTailCdData>();
    record->part = &ringTail;
    // The ratios and the reference area belong to the stack found from the part's own stage
    // position, not to the block being built, so the record does not depend on which block
    // collects it.
    const int stages = rocket.stagePositionOfPart(&ringTail);
    const double stackLength = rocket.calculatedStageLength(stages, kFt);
    record->lengthRatio = stackLength != 0 ? ringTail.len(kFt) / stackLength : 0;
    const double bodyDiameter = 2 * rocket.bodyRadiusAtPart(&ringTail, kFt);
    record->diameterRatio = bodyDiameter != 0 ? ringTail.od(kFt) / bodyDiameter : 0;
    record->referenceAreaFt2 = rocket.referenceArea(stages, kFt);
    return record;
}

// The value, or 0 after a log line when it is not finite.
double finiteDragOrZero(double value, const char *what)
{
    if (std::isfinite(value))
        return value;
    qWarning("Drag model: the %s is not finite; 0 is used.", what);
    return 0;
}

} // namespace

// Geometry follows m_own.curStage, not a block argument. The drag methods below read it through
// here, so their results describe a given block just while curStage equals that block.
const StageDragData &CSimulation::currentDragData() const
{
    return stageBlock(m_own.curStage).dragData;
}

void CSimulation::buildStackReferences(int block, StageDragData &data) const
{
    CRocket &rocket = *m_runContext.rocket;
    const int stages = 3 - block;
    data.refDiameterFt = rocket.calculatedMaxStageDiameter(stages, kFt);
    data.stackLengthFt = rocket.calculatedStageLength(stages, kFt);
    // wettedSurface also reports one finish code for the stack, and setBodyValues turns it into a
    // single roughness for the whole body.
    int highestFinish = 0;
    const double wettedM2 = rocket.wettedSurface(stages, highestFinish, LengthUnit::Meter);
    // Stage numbers count from the sustainer as 1, so the list numbered `stages` is the lowest
    // stage of this stack and its tail forms the base.
    setBodyValues(data, wettedM2, highestFinish, rocket.stagePartsByNumber(stages), rocket);
}

void CSimulation::buildBoosterReferences(int block, StageDragData &data) const
{
    CRocket &rocket = *m_runContext.rocket;
    const CRocketPartList &parts = rocket.stagePartsByIndex(block == kBooster1 ? 0 : 1);
    data.refDiameterFt = convertLength(rocket.maxDiameterOfList(parts, false), LengthUnit::Millimeter, kFt, -1);
    // The booster's own extent: its stations count from the nose of the whole stack.
    double front = std::numeric_limits<double>::max();
    // The extreme starting values let the first part replace both ends. An empty list would leave
    // them in place, hence the isEmpty test below. A booster from 800 mm to 1100 mm gets a length
    // of 300 mm, not 1100.
    double rear = std::numeric_limits<double>::lowest();
    rocket.xExtentOfList(parts, front, rear, false);
    const double lengthMm = parts.isEmpty() ? 0 : rear - front;
    data.stackLengthFt = convertLength(lengthMm, LengthUnit::Millimeter, kFt, -1);
    int highestFinish = 0;
    const double wettedM2 = rocket.wettedSurfaceOfList(parts, highestFinish);
    setBodyValues(data, wettedM2, highestFinish, parts, rocket);
}

// Rebuilds a block from nothing: the references first, then one record per drag-producing part. It
// must run again after the design changes, since the records hold copied sizes and part pointers.
// It also re-arms the refusal message of totalDragCoefficient.
void CSimulation::buildStageAeroData(int block)
{
    StageDragData &data = stageBlock(block).dragData;
    data.clear();
    m_dragRefusalLogged = false;
    CRocket *rocket = m_runContext.rocket;
    if (!rocket)
        return;
    if (block >= 0 && block <= kUpperStage) {
        buildStackReferences(block, data);
        // Block 0 collects stages 3, 2 and 1; block 2 collects stage 1 alone.
        for (int stageNumber = 3 - block; stageNumber >= 1; --stageNumber)
            collectDragParts(block, rocket->stagePartsByNumber(stageNumber));
    } else {
        buildBoosterReferences(block, data);
        collectDragParts(block, rocket->stagePartsByIndex(block == kBooster1 ? 0 : 1));
    }
}

// Walks a part list and its attached parts, appending to the block's lists. It never clears them,
// so collecting the same list twice without a clear would count its drag twice.
void CSimulation::collectDragParts(int block, const QList<CRocketPart *> &parts)
{
    const CRocket *rocket = m_runContext.rocket;
    if (!rocket)
        return;
    StageDragData &data = stageBlock(block).dragData;
    for (const CRocketPart *part : parts) {
        // Skipping here also leaves out whatever is attached to the removed part, because the
        // descent happens further down.
        if (rocket->skipRemovedParts() && part->removed())
            continue;
        switch (part->partType()) {
        case PartType::FinSet:
        case PartType::CustomFinSet:
            if (const auto *fins = dynamic_cast<const CFinSet *>(part))
                data.fins.push_back(finRecord(*rocket, *fins));
            break;
        case PartType::LaunchLug:
            if (const auto *lug = dynamic_cast<const CLaunchLug *>(part))
                data.lugs.push_back(lugRecord(*lug));
            break;
        case PartType::TubeFinSet: {
            // Tube fins store just their part; tubeFinDrag reads the sizes from it at each
            // evaluation.
            auto record = std::make_shared<TubeFinCdData>();
            record->part = part;
            data.tubeFins.push_back(record);
            break;
        }
        case PartType::RingTail:
            if (const auto *ringTail = dynamic_cast<const CRingTail *>(part))
                data.ringTails.push_back(ringTailRecord(*rocket, *ringTail));
            break;
        default:
            // Other parts add no record of their own but may carry fins or lugs, as a body tube
            // does, so the search continues inside them.
            collectDragParts(block, part->attachedParts());
            break;
        }
    }
}

double CSimulation::stackLengthOfPart(const CRocketPart *part) const
{
    const CRocket *rocket = m_runContext.rocket;
    return rocket ? rocket->calculatedStageLength(rocket->stagePositionOfPart(part), kFt) : 0;
}

double CSimulation::totalDragCoefficient(int block, double velocity, double angle, double *body, double *base,
                                         double *fins, double *lugs)
{
    const DragBuildUp::Air air = airOf(m_locationDataServer.get());
    double terms[4] = {};
    // Written as a negated comparison so that a NaN area is refused along with zero and negative
    // ones.
    if (!air.isUsable() || !(currentDragData().refAreaFt2 > 0)) {
        // Logged once until the next buildStageAeroData, so a table fill or a flight does not
        // repeat it at every step.
        if (!m_dragRefusalLogged)
            qWarning("Drag model: no air or no reference area; the drag coefficient is 0.");
        m_dragRefusalLogged = true;
    } else {
        // Friction is evaluated between the minimum velocity and the speed of sound, while the
        // Mach factors see the uncapped value. With sound at 1116 ft/s, a speed of 1674 ft/s takes
        // friction at 1116 and the factors at Mach 1.5.
        const double raised = std::max(velocity, m_own.minCdVelocityFtS);
        const double frictionVelocity = std::min(raised, air.speedOfSoundFtS);
        const double factor = machDragFactor(block, raised, false);
        const double bodyTerm = bodyDrag(frictionVelocity, angle);
        terms[0] = bodyTerm * factor;
        // Base drag starts from the unscaled body term and takes its own Mach factor; passing
        // terms[0] would apply two factors.
        terms[1] = baseDrag(bodyTerm, frictionVelocity, angle) * machDragFactor(block, raised, true);
        // Blunt fin edges carry their own Mach dependence.
        terms[2] = allFinsDrag(frictionVelocity, angle) * factor + squareFinEdgesDrag(raised);
        terms[3] = launchLugsDrag(frictionVelocity, 0) * factor;
        // One infinite or NaN term makes the sum non-finite, so a single test covers the four.
        // Clearing them together keeps the reported terms equal to the returned total.
        if (!std::isfinite(terms[0] + terms[1] + terms[2] + terms[3])) {
            qWarning("Drag model: a build-up term is not finite; the drag coefficient is 0.");
            std::fill(std::begin(terms), std::end(terms), 0.0);
        }
    }
    // Same order as terms; a caller may pass null for a term it does not want.
    double *const outputs[] = {body, base, fins, lugs};
    for (int i = 0; i < 4; ++i) {
        if (outputs[i])
            *outputs[i] = terms[i];
    }
    return terms[0] + terms[1] + terms[2] + terms[3];
}

// Takes m/s and works in ft/s. The design chooses between the build-up and its fixed coefficient,
// and both paths return 0 rather than a non-finite value.
double CSimulation::dragCoefficient(int block, double velocityMs, double angle)
{
    const double velocity = convertVelocity(velocityMs, VelocityUnit::MeterPerSecond, VelocityUnit::FootPerSecond, -1);
    const CRocket *rocket = m_runContext.rocket;
    if (!rocket) {
        qWarning("Drag model: no design; the drag coefficient is 0.");
        return 0;
    }
    if (rocket->calculateCD())
        return totalDragCoefficient(block, velocity, angle, nullptr, nullptr, nullptr, nullptr);
    // A stack's fixed coefficient is looked up by stage count, so curStage 0 asks for three
    // stages. The booster blocks replace it with their stand-alone values.
    double fixed = rocket->fixedCd(3 - m_own.curStage);
    if (block == kBooster1)
        fixed = rocket->fixedCd3Alone();
    else if (block == kBooster2)
        fixed = rocket->fixedCd2Alone();
    // The fixed coefficient still varies with Mach number, using the actual velocity without the
    // minimum applied in the build-up.
    return finiteDragOrZero(fixed * machDragFactor(block, velocity, false), "fixed drag coefficient");
}

double CSimulation::machDragFactor(int block, double velocity, bool baseTerm) const
{
    const double speedOfSound = airOf(m_locationDataServer.get()).speedOfSoundFtS;
    // Without a speed of sound the Mach number is taken as 0, which avoids a division by zero.
    const double mach = speedOfSound > 0 ? velocity / speedOfSound : 0;
    return DragBuildUp::machDragFactor(mach, stageBlock(block).dragData.conicalNose, baseTerm);
}

double CSimulation::squareFinEdgesDrag(double velocity) const
{
    const StageDragData &data = currentDragData();
    const double speedOfSound = airOf(m_locationDataServer.get()).speedOfSoundFtS;
    const double mach = speedOfSound > 0 ? velocity / speedOfSound : 0;
    double sum = 0;
    for (const std::shared_ptr<FinCdData> &fins : data.fins)
        sum += DragBuildUp::squareFinEdgesDrag(mach, *fins, data.refAreaFt2);
    return sum;
}

double CSimulation::roughSurfaceFriction(double length, double roughness)
{
    return DragBuildUp::roughSurfaceFriction(length, roughness);
}

double CSimulation::transitionalFriction(double reynolds)
{
    return DragBuildUp::transitionalFriction(reynolds);
}

double CSimulation::laminarFriction(double velocity, double length)
{
    return DragBuildUp::laminarFriction(airOf(m_locationDataServer.get()), velocity, length);
}

double CSimulation::finFriction(double velocity, double chord, double thickness, double roughness)
{
    return DragBuildUp::finFriction(airOf(m_locationDataServer.get()), velocity, chord, thickness, roughness);
}

double CSimulation::lengthForReynoldsNumber(double reynolds, double velocity)
{
    return DragBuildUp::lengthForReynoldsNumber(airOf(m_locationDataServer.get()), reynolds, velocity);
}

// The unnamed last parameter is the angle, which has no influence on the fin term.
double CSimulation::finDrag(double velocity, FinCdData *fins, double)
{
    if (!fins)
        return 0;
    return DragBuildUp::finSetDrag(airOf(m_locationDataServer.get()), velocity, *fins, currentDragData().refAreaFt2);
}

double CSimulation::launchLugDrag(double velocity, LaunchLugCdData *lug, double)
{
    // The part is needed as well as the record, because the finish is read from it at each call.
    if (!lug || !lug->part)
        return 0;
    const StageDragData &data = currentDragData();
    return DragBuildUp::launchLugDrag(airOf(m_locationDataServer.get()), velocity, lug->lengthFt, lug->wettedAreaFt2,
                                      lug->frontalAreaFt2, surfaceRoughness(lug->part->finishCode()),
                                      data.refDiameterFt, data.refAreaFt2);
}

double CSimulation::reynoldsNumberAt(double velocity, double length)
{
    return DragBuildUp::reynoldsNumberAt(airOf(m_locationDataServer.get()), velocity, length);
}

double CSimulation::admissibleRoughness(double velocity)
{
    return DragBuildUp::admissibleRoughness(airOf(m_locationDataServer.get()), velocity);
}

double CSimulation::surfaceRoughness(int finishCode)
{
    return DragBuildUp::surfaceRoughness(finishCode);
}

double CSimulation::bodyDrag(double velocity, double angle)
{
    const StageDragData &data = currentDragData();
    // Friction is taken over the whole stack length with the single body roughness; the angle
    // enters afterwards, in the body term.
    const double friction = skinFriction(velocity, data.stackLengthFt, data.roughnessFt);
    return DragBuildUp::bodyDrag(friction, data.refDiameterFt, data.stackLengthFt, data.bodyWettedAreaFt2,
                                 data.refAreaFt2, angle);
}

// Velocity and angle act here just through the body term, so bodyDrag has to be evaluated first at
// the same condition.
double CSimulation::baseDrag(double bodyTerm, double, double)
{
    const StageDragData &data = currentDragData();
    return DragBuildUp::baseDrag(data.baseDiameterFt, data.refDiameterFt, bodyTerm);
}

double CSimulation::allFinsDrag(double velocity, double angle)
{
    const StageDragData &data = currentDragData();
    double sum = 0;
    for (const std::shared_ptr<FinCdData> &fins : data.fins)
        sum += finDrag(velocity, fins.get(), angle);
    // Tube fins and ring tails are reported within the fin term, and so receive the same Mach
    // factor as the fins.
    for (const std::shared_ptr<TubeFinCdData> &tubes : data.tubeFins)
        sum += tubeFinDrag(velocity, tubes.get(), angle);
    for (const std::shared_ptr<RingTailCdData> &ringTail : data.ringTails)
        sum += ringTailDrag(velocity, ringTail.get(), angle);
    return sum;
}

double CSimulation::launchLugsDrag(double velocity, double angle)
{
    double sum = 0;
    for (const std::shared_ptr<LaunchLugCdData> &lug : currentDragData().lugs)
        sum += launchLugDrag(velocity, lug.get(), angle);
    return sum;
}

double CSimulation::skinFriction(double velocity, double length, double roughness)
{
    return DragBuildUp::skinFriction(airOf(m_locationDataServer.get()), velocity, length, roughness,
                                     currentDragData().refDiameterFt);
}

double CSimulation::tubeFinDrag(double, TubeFinCdData *tubes, double)
{
    // A null record, a null part and a part of another type all end as a null pointer here and
    // contribute 0.
    const auto *part = tubes ? dynamic_cast<const CTubeFinSet *>(tubes->part) : nullptr;
    if (!part)
        return 0;
    return DragBuildUp::tubeFinDrag(part->tubeCount(), part->len(kFt), stackLengthOfPart(part));
}

double CSimulation::ringTailDrag(double, RingTailCdData *ringTail, double)
{
    const auto *part = ringTail ? dynamic_cast<const CRingTail *>(ringTail->part) : nullptr;
    if (!part)
        return 0;
    // Mixes the ratios stored when the block was built with sizes read from the part now. It
    // passes the ring tail's own reference area rather than the block's.
    return DragBuildUp::ringTailDrag(ringTail->diameterRatio, ringTail->lengthRatio, part->finCount(),
                                     part->semiSpan(kFt), part->rootChord(kFt), part->thickness(kFt),
                                     part->tipShapeCode(), ringTail->referenceAreaFt2);
}
