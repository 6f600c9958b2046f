/*
 * Builds small rockets of one to three stages in code, together with the motors they fly. build()
 * makes the stages one by one through buildStage(), then settles the part tree and reconciles the
 * events; addMount() and addPod() extend a rocket that build() has finished and settle it again.
 * Motor data passes through fillMotor() both for the collection and for the loadouts, so the two
 * carry the same figures.
 */
#include "FlightDesigns.h"

#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CStreamer.h"
#include "model/CBodyTube.h"
#include "motors/CEngineDatabase.h"
#include "motors/CEngineSet.h"

namespace flightdesigns {

const char *const kMaker = "Tarnwick";
const Motor kSmall{"TW-C7", 18, 70, 24, 10, 1.6, {0, 4, 6}};
const Motor kLarge{"TW-E15", 24, 95, 48, 22, 2.0, {3, 5, 7}};

namespace {

constexpr double kBodyOD = 41.6;
constexpr double kBodyID = 40.5;
constexpr double kPaper = 700;
constexpr double kBalsa = 160;
constexpr double kThrustN = 12;
// Shared by mountIn() and loadout(), so a mount and the motor set loaded into it agree on the
// overhang.
constexpr double kOverhang = 10;

struct Stage
{
    double bodyLength;
    int finCount;
    double finRoot;
    double finSpan;
    const Motor *motor;
};

// Stage index 0 (stage 1), 1 (stage 2), 2 (the upper stage).
const Stage kStages[] = {
    {200, 4, 80, 60, &kLarge},
    {250, 4, 70, 55, &kSmall},
    {300, 3, 70, 50, &kSmall},
};

// Expects an engine with no thrust points yet, since the points are appended. Two points of equal
// thrust make the flat curve: for kSmall 12 N from 0 to 1.6 s, 19.2 N·s in all, with an empty mass
// of 24 - 10 = 14 g. The derived values are computed last, once curve and masses are in.
void fillMotor(CEngine &engine, const Motor &motor)
{
    engine.setCode(QLatin1String(motor.code));
    engine.setManufacturer(QLatin1String(kMaker));
    engine.setDiameter(motor.diameter);
    engine.setLength(motor.length);
    engine.setInitialMass(motor.loadedG);
    engine.setPropellantMass(motor.propellantG);
    engine.setEmptyMass(motor.loadedG - motor.propellantG);
    engine.setDelays(motor.delays);
    engine.appendPoint(0, kThrustN);
    engine.appendPoint(motor.burnTime, kThrustN);
    engine.computeDerivedValues();
}

// The cast is unchecked, so type must be the PartType that stands for Part. The part goes to the
// end of list, which makes the order of calls the order of the parts.
template <class Part> Part *create(CRocket &rocket, int32_t type, CRocketPartList &list, const QString &name)
{
    auto *part = static_cast<Part *>(rocket.createPart(type, true));
    part->setName(name);
    list.append(part);
    return part;
}

CBodyTube *tube(CRocket &rocket, CRocketPartList &list, double od, double id, double len, const QString &name)
{
    auto *body = create<CBodyTube>(rocket, PartType::BodyTube, list, name);
    body->setOD(od);
    body->setID(id);
    body->setLen(len);
    body->setMaterial(QStringLiteral("Paper"));
    body->setDensity(kPaper);
    return body;
}

// Sizes the tube from the motor: 18 mm gives 19.6 outside and 18.7 inside, a wall of 0.45 with
// 0.35 of play around the motor. The last known ID is read back from the tube, so it has to follow
// tube().
CBodyTube *mountIn(CRocket &rocket, CRocketPart &body, double motorDiameter, const QString &name)
{
    CBodyTube *mount = tube(rocket, body.attachedParts(), motorDiameter + 1.6, motorDiameter + 0.7, 100, name);
    mount->setIsMotorMount(true);
    mount->setMotorDia(motorDiameter);
    mount->setLastKnownID(mount->id());
    mount->setEngineOverhang(kOverhang);
    mount->setLocationMode(LocationMode::FromParentBase);
    return mount;
}

// The owner and inside-tube steps go before the two recalculations; callers run this after
// attaching their parts.
void settle(CRocket &rocket)
{
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.updateParts(UpdateStep::Recalculate);
}

void buildStage(CRocket &rocket, int stageIndex)
{
    const Stage &stage = kStages[stageIndex];
    CRocketPartList &parts = rocket.stagePartsByIndex(stageIndex);
    const QString suffix = QStringLiteral(" %1").arg(stageIndex + 1);
    // The nose goes in before the body tube, so the upper stage's list runs from the front
    // backwards. Its base matches the body's outside diameter and its shoulder the inside one.
    if (stageIndex == 2) {
        auto *nose = create<CNoseCone>(rocket, PartType::NoseCone, parts, QStringLiteral("Nose cone"));
        nose->setShapeCode(0);
        nose->setLen(100);
        nose->setBaseDia(kBodyOD);
        nose->setShoulderLen(30);
        nose->setShoulderOD(kBodyID);
        nose->setMaterial(QStringLiteral("Balsa"));
        nose->setDensity(kBalsa);
    }
    CBodyTube *body = tube(rocket, parts, kBodyOD, kBodyID, stage.bodyLength, QStringLiteral("Body") + suffix);
    auto *fins = create<CFinSet>(rocket, PartType::FinSet, body->attachedParts(), QStringLiteral("Fins") + suffix);
    fins->setFinCount(stage.finCount);
    fins->setRootChord(stage.finRoot);
    // With tip chord and sweep both half the root, the trailing edge is square to the body: a root
    // of 80 gives a tip running from 40 to 80, level with the root's end.
    fins->setTipChord(stage.finRoot / 2);
    fins->setSemiSpan(stage.finSpan);
    fins->setSweepDistance(stage.finRoot / 2);
    fins->updateSweepAngle();
    fins->setThickness(3);
    fins->setMaterial(QStringLiteral("Balsa"));
    fins->setDensity(kBalsa);
    fins->setLocationMode(LocationMode::FromParentBase);
    CBodyTube *mount = mountIn(rocket, *body, stage.motor->diameter, QStringLiteral("Mount") + suffix);
    // The upper stage takes 6, one of the delays listed for kSmall; the lower stages take 0.
    mount->applyLoadout(loadout(*stage.motor, stageIndex == 2 ? 6 : 0));
    if (stageIndex != 2)
        return;
    auto *payload =
        create<CMassObject>(rocket, PartType::MassObject, body->attachedParts(), QStringLiteral("Payload"));
    payload->setKnownMass(30);
    payload->setKnownCG(10);
    payload->setLen(20);
    payload->setXb(40);
    payload->setRadialLoc(6);
    auto *chute = create<CParachute>(rocket, PartType::Parachute, body->attachedParts(), QStringLiteral("Chute"));
    chute->setUseKnownCG(true);
    chute->setKnownMass(20);
    chute->setKnownCG(15);
    chute->setXb(120);
}

} // namespace

std::unique_ptr<CEngineDatabase> motorCollection()
{
    auto collection = std::make_unique<CEngineDatabase>();
    for (const Motor *motor : {&kSmall, &kLarge}) {
        // A fresh engine on each pass, as fillMotor() appends to the curve and a reused one would
        // keep the first motor's points.
        CEngine engine;
        fillMotor(engine, *motor);
        collection->addEngineCopy(engine);
    }
    return collection;
}

CEngineSet loadout(const Motor &motor, double ejectionDelay, double ignitionDelay)
{
    CEngineSet set;
    set.setEngineCode(QLatin1String(motor.code));
    set.setEngineManufacturer(QLatin1String(kMaker));
    set.setEjectionDelay(ejectionDelay);
    set.setIgnitionDelay(ignitionDelay);
    set.setOverhang(kOverhang);
    // Fills the set's own engine in place, so the loadout has its curve and masses without a
    // lookup in a collection.
    fillMotor(set.engine(), motor);
    return set;
}

void build(CRocket &rocket, int stages)
{
    rocket.setName(QStringLiteral("Flight test, %1 stage(s)").arg(stages));
    rocket.setStageCount(stages);
    // The upper stage is index 2 whatever the count: one stage builds 2 alone, two build 1 and 2,
    // three build 0 to 2. The count must stay within 1 to 3, as 4 would start at -1, outside
    // kStages.
    for (int stageIndex = 3 - stages; stageIndex <= 2; ++stageIndex)
        buildStage(rocket, stageIndex);
    settle(rocket);
    rocket.reconcileDesignEvents();
}

QList<CBodyTube *> mounts(CRocket &rocket, int stageIndex)
{
    CRocketPartList parts;
    rocket.collectPartsToList(rocket.stagePartsByIndex(stageIndex), parts, PartSelection::MotorMounts);
    QList<CBodyTube *> tubes;
    for (CRocketPart *part : parts)
        tubes.append(static_cast<CBodyTube *>(part));
    return tubes;
}

// The stage must already hold its body tube, as build() leaves it. The scan looks at the stage's
// top-level parts, so mounts, which hang below the body, are not mistaken for it. The new mount
// gets no loadout here.
CBodyTube *addMount(CRocket &rocket, int stageIndex, double motorDiameter)
{
    CRocketPart *body = nullptr;
    for (CRocketPart *part : rocket.stagePartsByIndex(stageIndex)) {
        if (part->partType() == PartType::BodyTube)
            body = part;
    }
    CBodyTube *mount = mountIn(rocket, *body, motorDiameter, QStringLiteral("Extra mount"));
    settle(rocket);
    return mount;
}

CExternalPod *addPod(CRocket &rocket, int stageIndex, bool detachable, bool withStreamer)
{
    CRocketPart *body = nullptr;
    for (CRocketPart *part : rocket.stagePartsByIndex(stageIndex)) {
        if (part->partType() == PartType::BodyTube)
            body = part;
    }
    // The rocket creates no pods.
    auto *pod = new CExternalPod;
    pod->setName(QStringLiteral("Pod"));
    body->attachedParts().append(pod);
    // The pod does not come from create(), so its numbering is asked for here, once it hangs on
    // the body.
    rocket.assignSerialNumbers(pod);
    pod->setDetachable(detachable);
    pod->setXb(20);
    // Same diameters as mountIn() gives an 18 mm motor, but 80 long.
    CBodyTube *mount = tube(rocket, pod->attachedParts(), 19.6, 18.7, 80, QStringLiteral("Pod mount"));
    mount->setIsMotorMount(true);
    mount->setMotorDia(kSmall.diameter);
    mount->setLastKnownID(18.7);
    if (withStreamer) {
        auto *streamer = create<CStreamer>(rocket, PartType::Streamer, mount->attachedParts(), QStringLiteral("Pod streamer"));
        streamer->setKnownMass(5);
    }
    settle(rocket);
    return pod;
}

// Relies on addPod() attaching the mount to the pod first; the streamer goes inside the mount, not
// beside it.
CBodyTube *podMount(CExternalPod &pod)
{
    return static_cast<CBodyTube *>(pod.attachedParts().first());
}

} // namespace flightdesigns
