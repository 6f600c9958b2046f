/*
 * Builds six complete rockets from the size constants of the header and lists them with their file
 * names and motors. Each builder names the rocket, fills the stage lists from the nose backwards
 * through the small add functions, and ends with settle(), which sets the owners before anything
 * is recalculated. Motors are not loaded here: designs() pairs mount names with motor codes, so
 * the names given in the builders and those in that table have to agree.
 */
#include "ReferenceDesigns.h"

#include "components/CCustomFinSet.h"
#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CRing.h"
#include "components/CRingTail.h"
#include "components/CTransition.h"
#include "components/CTubeFinSet.h"
#include "model/CBodyTube.h"

#include <cstring>

namespace referencedesigns {
namespace {

// Makes a part through the rocket and appends it to the list at once, so the callers set its sizes
// while it is already in place. The cast is unchecked: `type` has to be the part type of the class
// given as Part, or the setters would run on an object of another class.
template <class Part> Part *create(CRocket &rocket, int32_t type, CRocketPartList &list, const char *name)
{
    auto *part = static_cast<Part *>(rocket.createPart(type, true));
    part->setName(QString::fromLatin1(name));
    list.append(part);
    return part;
}

// The shoulder sizes are passed on even when they are 0, as for the noses of the three-stage
// rocket, which have no shoulder.
CNoseCone *addNose(CRocket &rocket, CRocketPartList &list, const Nose &size, const char *name = "Nose cone")
{
    auto *nose = create<CNoseCone>(rocket, PartType::NoseCone, list, name);
    nose->setShapeCode(size.shape);
    nose->setLen(size.len);
    nose->setBaseDia(size.dia);
    nose->setShoulderLen(size.shoulderLen);
    nose->setShoulderOD(size.shoulderOD);
    nose->setMaterial(QStringLiteral("Balsa"));
    nose->setDensity(size.density);
    return nose;
}

CBodyTube *addTube(CRocket &rocket, CRocketPartList &list, const Tube &size, const char *name)
{
    auto *tube = create<CBodyTube>(rocket, PartType::BodyTube, list, name);
    tube->setOD(size.od);
    tube->setID(size.id);
    tube->setLen(size.len);
    tube->setMaterial(QStringLiteral("Paper"));
    tube->setDensity(size.density);
    return tube;
}

CFinSet *addFins(CRocket &rocket, CRocketPart &parent, const Fins &size)
{
    auto *fins = create<CFinSet>(rocket, PartType::FinSet, parent.attachedParts(), "Fins");
    fins->setFinCount(size.count);
    fins->setRootChord(size.root);
    fins->setTipChord(size.tip);
    fins->setSemiSpan(size.span);
    fins->setSweepDistance(size.sweep);
    // Follows the span and the sweep distance, so that the angle is brought in line with the
    // values just set.
    fins->updateSweepAngle();
    fins->setThickness(size.thickness);
    fins->setMaterial(QStringLiteral("Balsa"));
    fins->setDensity(size.density);
    fins->setLocationMode(LocationMode::FromParentBase);
    return fins;
}

// An ordinary tube turned into a motor mount and measured from the base of its parent. The motor
// code in `mount` is not used here; it reaches the callers through designs(), which refers to the
// tube by `name`.
CBodyTube *addMount(CRocket &rocket, CRocketPart &parent, const Mount &mount, const char *name = "Motor mount")
{
    CBodyTube *tube = addTube(rocket, parent.attachedParts(), mount.tube, name);
    tube->setIsMotorMount(true);
    tube->setEngineOverhang(mount.overhang);
    tube->setLocationMode(LocationMode::FromParentBase);
    return tube;
}

void addChute(CRocket &rocket, CRocketPart &parent, const Chute &chute)
{
    auto *device = create<CParachute>(rocket, PartType::Parachute, parent.attachedParts(), "Parachute");
    device->setMaterial(QStringLiteral("Nylon"));
    device->setDensity(kNylon);
    device->setXb(chute.xb);
    // Mass and CG are given outright: the device has no dimensions here from which they could be
    // computed.
    device->setUseKnownCG(true);
    device->setKnownMass(chute.massG);
    device->setKnownCG(chute.cgMm);
}

// Owners, then recalculations until derived values (pods, rings, tube fins) have settled, and one
// recovery event per device.
void settle(CRocket &rocket)
{
    // Owners have to be known first. Until this step a tube inside another one does not know its
    // holder, and a recalculation would count its surface as exposed.
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.reconcileDesignEvents();
}

void buildSingle(CRocket &rocket)
{
    using namespace single;
    rocket.setName(QStringLiteral("Single stage, three fins"));
    CRocketPartList &parts = rocket.stage3Parts();
    addNose(rocket, parts, kNose);
    CBodyTube *body = addTube(rocket, parts, kBody, "Body tube");
    addFins(rocket, *body, kFins);
    addMount(rocket, *body, kMount);
    auto *lug = create<CLaunchLug>(rocket, PartType::LaunchLug, body->attachedParts(), "Launch lug");
    lug->setOD(kLug.od);
    lug->setID(kLug.id);
    lug->setLen(kLug.len);
    lug->setMaterial(QStringLiteral("Paper"));
    lug->setDensity(kLug.density);
    lug->setXb(kLugXb);
    lug->setRadialAngle(kLugAngle);
    addChute(rocket, *body, kChute);
    settle(rocket);
}

// Stages are filled from the top: the sustainer goes into stage3Parts() as in a single-stage
// rocket, the booster into stage2Parts(), and stage1Parts() stays empty.
void buildTwoStage(CRocket &rocket)
{
    using namespace twostage;
    rocket.setName(QStringLiteral("Two stages with a boattail"));
    rocket.setStageCount(2);
    CRocketPartList &top = rocket.stage3Parts();
    addNose(rocket, top, kNose);
    CBodyTube *sustainer = addTube(rocket, top, kSustainer, "Sustainer tube");
    addFins(rocket, *sustainer, kSustainerFins);
    addMount(rocket, *sustainer, kSustainerMount, "Sustainer mount");
    addChute(rocket, *sustainer, kChute);
    CRocketPartList &bottom = rocket.stage2Parts();
    CBodyTube *booster = addTube(rocket, bottom, kBooster, "Booster tube");
    addFins(rocket, *booster, kBoosterFins);
    addMount(rocket, *booster, kBoosterMount, "Booster mount");
    // The boattail is appended to the stage's own list behind the booster tube, not attached to
    // the tube, because it continues the airframe: its front diameter of 41.6 mm equals the OD of
    // the booster.
    auto *boattail = create<CTransition>(rocket, PartType::Transition, bottom, "Boattail");
    boattail->setShapeCode(0);
    boattail->setConstructionType(0);
    boattail->setFrontDia(kBoattailFront);
    boattail->setRearDia(kBoattailRear);
    boattail->setLen(kBoattailLen);
    boattail->setMaterial(QStringLiteral("Balsa"));
    boattail->setDensity(kBalsa);
    settle(rocket);
}

void buildThreeStage(CRocket &rocket)
{
    using namespace threestage;
    rocket.setName(QStringLiteral("Three stages, a pod and a ring tail"));
    rocket.setStageCount(3);
    CRocketPartList &top = rocket.stage3Parts();
    addNose(rocket, top, kNose);
    CBodyTube *sustainer = addTube(rocket, top, kSustainer, "Sustainer tube");
    auto *ring = create<CRingTail>(rocket, PartType::RingTail, sustainer->attachedParts(), "Ring tail");
    ring->setOD(kRing.od);
    ring->setID(kRing.id);
    ring->setLen(kRing.len);
    // The ring tail has two materials. The setters with "Tube" in their name take the paper ring
    // with its 1 mm wall, and the plain setMaterial(), setDensity() and setThickness() take the
    // plywood struts.
    ring->setTubeMaterial(QStringLiteral("Paper"));
    ring->setTubeDensity(kRing.density);
    ring->setFinCount(kStruts);
    ring->setThickness(kStrutThickness);
    ring->setMaterial(QStringLiteral("Plywood"));
    ring->setDensity(kStrutDensity);
    ring->setLocationMode(LocationMode::FromParentBase);
    addMount(rocket, *sustainer, kSustainerMount, "Sustainer mount");
    addChute(rocket, *sustainer, kChute);

    CBodyTube *middle = addTube(rocket, rocket.stage2Parts(), kMiddle, "Middle tube");
    addFins(rocket, *middle, kMiddleFins);
    // The pod is made directly and not through create(), so appending it and numbering it are
    // separate steps here.
    auto *pod = new CExternalPod;
    pod->setName(QStringLiteral("Strap-on pod"));
    pod->setXb(kPodXb);
    middle->attachedParts().append(pod);
    addNose(rocket, pod->attachedParts(), kPodNose, "Pod nose");
    CBodyTube *podTube = addTube(rocket, pod->attachedParts(), kPodTube, "Pod tube");
    // Marked as a mount by hand, since addMount() would measure the tube from the base of its
    // parent; here it stands behind the pod nose in the pod's own list.
    podTube->setIsMotorMount(true);
    podTube->setEngineOverhang(kPodOverhang);
    // Called once the pod hangs on the middle tube and holds its nose and tube.
    rocket.assignSerialNumbers(pod);

    CBodyTube *bottom = addTube(rocket, rocket.stage1Parts(), kBottom, "Bottom tube");
    addFins(rocket, *bottom, kBottomFins);
    addMount(rocket, *bottom, kBottomMount, "Bottom mount");
    settle(rocket);
}

void buildTubeFins(CRocket &rocket)
{
    using namespace tubefins;
    rocket.setName(QStringLiteral("Tube fins"));
    CRocketPartList &parts = rocket.stage3Parts();
    addNose(rocket, parts, kNose);
    CBodyTube *body = addTube(rocket, parts, kBody, "Body tube");
    // The tubes do not touch each other. Lying on the body, their centres are 20.8 + 9 = 29.8 mm
    // from the axis; six of them stand 60 degrees apart, so neighbouring centres are also 29.8 mm
    // apart, which leaves 11.8 mm between tubes of 18 mm.
    auto *tubes = create<CTubeFinSet>(rocket, PartType::TubeFinSet, body->attachedParts(), "Tube fins");
    tubes->setTubeCount(kTubeCount);
    tubes->setOD(kTube.od);
    tubes->setID(kTube.id);
    tubes->setLen(kTube.len);
    tubes->setMaterial(QStringLiteral("Paper"));
    tubes->setDensity(kTube.density);
    tubes->setLocationMode(LocationMode::FromParentBase);
    addMount(rocket, *body, kMount);
    addChute(rocket, *body, kChute);
    settle(rocket);
}

void buildCustomFins(CRocket &rocket)
{
    using namespace customfins;
    rocket.setName(QStringLiteral("Free-form fins with a tab"));
    CRocketPartList &parts = rocket.stage3Parts();
    addNose(rocket, parts, kNose);
    CBodyTube *body = addTube(rocket, parts, kBody, "Body tube");
    auto *fins = create<CCustomFinSet>(rocket, PartType::CustomFinSet, body->attachedParts(), "Swept fins");
    fins->setFinCount(kFinCount);
    // The outline is built in the order of kPoints, so reordering that table changes the shape of
    // the fin.
    for (const auto &point : kPoints)
        fins->appendPoint(point[0], point[1]);
    fins->setThickness(kThickness);
    fins->setMaterial(QStringLiteral("Balsa"));
    fins->setDensity(kDensity);
    // The tab covers 60 mm of the 100 mm root and leaves 20 mm at either end. At 10 mm deep it
    // reaches from the body's outer radius of 20.8 mm to 10.8 mm, 1 mm short of the motor mount's
    // outer radius of 9.8 mm.
    fins->setTabOffset(kTabOffset);
    fins->setTabLength(kTabLength);
    fins->setTabDepth(kTabDepth);
    fins->setLocationMode(LocationMode::FromParentBase);
    addMount(rocket, *body, kMount);
    addChute(rocket, *body, kChute);
    settle(rocket);
}

void buildCluster(CRocket &rocket)
{
    using namespace cluster;
    rocket.setName(QStringLiteral("Cluster of three"));
    CRocketPartList &parts = rocket.stage3Parts();
    addNose(rocket, parts, kNose);
    CBodyTube *body = addTube(rocket, parts, kBody, "Body tube");
    addFins(rocket, *body, kFins);
    // Three mounts at 0, 120 and 240 degrees. Each reaches 20 + 12.4 = 32.4 mm from the axis, just
    // inside the body's inner radius of 32.5 mm, so a larger mount tube or offset would no longer
    // fit. Neighbouring centres are about 34.6 mm apart, more than the OD of 24.8 mm.
    for (int i = 0; i < 3; ++i) {
        CBodyTube *mount = addMount(rocket, *body, {kMountTube, kOverhang, kMotor});
        // Replaces the default name so that the loadouts in designs() can tell the three mounts
        // apart.
        mount->setName(QStringLiteral("Motor mount %1").arg(i + 1));
        mount->setRadialLoc(kMountOffset);
        mount->setRadialAngle(i * 2 * kPi / 3);
    }
    // The mounts are 100 mm long at the base of a 450 mm body, so their front is at 350 mm and the
    // front ring at 355 mm sits 5 mm behind it. The rear ring is measured from the base instead,
    // hence the pair of distance and mode.
    for (const auto &[xb, mode] : {std::pair{kFrontRingXb, LocationMode::FromParentFront},
                                   std::pair{kRearRingXbFromBase, LocationMode::FromParentBase}}) {
        auto *ring = create<CRing>(rocket, PartType::Ring, body->attachedParts(), "Centering ring");
        ring->setUsageCode(RingUsage::CenteringRing);
        // No diameters are set: the ring works them out in the recalculations of settle(), once
        // the mounts are in the body.
        ring->setAutoSize(true);
        ring->setLen(kRingLen);
        ring->setMaterial(QStringLiteral("Plywood"));
        ring->setDensity(kRingDensity);
        ring->setLocationMode(mode);
        ring->setXb(xb);
    }
    addChute(rocket, *body, kChute);
    settle(rocket);
}

} // namespace

// Compares the text of the codes, not the pointers, so `code` must not be null. A code that is not
// in the table gives the first entry.
const Motor &motor(const char *code)
{
    for (const Motor &entry : kMotors) {
        if (std::strcmp(entry.code, code) == 0)
            return entry;
    }
    return kMotors[0];
}

// The list is built on the first call and lives until the program ends, so the reference can be
// kept. A mount name here has to match the name its builder sets, including the numbers of the
// cluster mounts.
const QList<Design> &designs()
{
    static const QList<Design> list{
        {"single_stage_three_fins.rkt", &buildSingle, {{"Motor mount", single::kMount.motor}}},
        {"two_stage_boattail.rkt",
         &buildTwoStage,
         {{"Sustainer mount", twostage::kSustainerMount.motor}, {"Booster mount", twostage::kBoosterMount.motor}}},
        {"three_stage_pod_ring_tail.rkt",
         &buildThreeStage,
         {{"Sustainer mount", threestage::kSustainerMount.motor},
          {"Pod tube", threestage::kPodMotor},
          {"Bottom mount", threestage::kBottomMount.motor}}},
        {"tube_fins.rkt", &buildTubeFins, {{"Motor mount", tubefins::kMount.motor}}},
        {"custom_fins_tab.rkt", &buildCustomFins, {{"Motor mount", customfins::kMount.motor}}},
        {"cluster_mount.rkt",
         &buildCluster,
         {{"Motor mount 1", cluster::kMotor}, {"Motor mount 2", cluster::kMotor}, {"Motor mount 3", cluster::kMotor}}},
    };
    return list;
}

QString dataFolder()
{
    // ORVEX_TEST_DATA has to be a string literal, as it is joined with the folder name at compile
    // time.
    return QStringLiteral(ORVEX_TEST_DATA "/designs");
}

} // namespace referencedesigns
