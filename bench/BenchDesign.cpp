/*
 * Builds a fixed three-stage rocket for benchmarks and saves it as a design file. build puts the
 * nose cone, the repeated body sections and the boattail into the stage lists, then runs the
 * update steps over the finished tree. save builds into a new document and writes it only if the
 * number of parts is the one promised in the header.
 */
#include "BenchDesign.h"

#include "components/CFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CRing.h"
#include "components/CStreamer.h"
#include "components/CTransition.h"
#include "foundation/QzanErrors.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"

namespace benchdesign {
namespace {

constexpr double kPaper = 700;
constexpr double kBalsa = 160;
constexpr double kPlywood = 630;
// Index 0 is stage 1. The 8 + 7 + 7 = 22 sections have 9 parts each, 198 in all; the nose cone and
// boattail make 200. A change here must be matched in kPartCount, or save refuses the design.
constexpr int kSectionsPerStage[] = {8, 7, 7};

// Part must be the class that createPart makes for the type, since static_cast checks nothing. The
// part is appended to the list given, which decides its place in the tree.
template <class Part> Part *create(CRocket &rocket, int32_t type, CRocketPartList &list, const char *name)
{
    auto *part = static_cast<Part *>(rocket.createPart(type, true));
    part->setName(QString::fromLatin1(name));
    list.append(part);
    return part;
}

CBodyTube *addTube(CRocket &rocket, CRocketPartList &list, double od, double id, double len, const char *name)
{
    auto *tube = create<CBodyTube>(rocket, PartType::BodyTube, list, name);
    tube->setOD(od);
    tube->setID(id);
    tube->setLen(len);
    tube->setMaterial(QStringLiteral("Paper"));
    tube->setDensity(kPaper);
    return tube;
}

// The body tube goes into the stage's list and the other eight parts into the tube's own list.
// Diameters are chosen to fit: the rings' 40.5 and 24.8 match the inside of the body and the
// outside of the mount.
void addSection(CRocket &rocket, CRocketPartList &list)
{
    CBodyTube *body = addTube(rocket, list, 41.6, 40.5, 300, "Body tube");
    CRocketPartList &inside = body->attachedParts();

    auto *fins = create<CFinSet>(rocket, PartType::FinSet, inside, "Fins");
    fins->setFinCount(3);
    fins->setRootChord(70);
    fins->setTipChord(30);
    fins->setSemiSpan(50);
    fins->setSweepDistance(40);
    // Called after the span and sweep distance are set, the two values a sweep angle follows from.
    fins->updateSweepAngle();
    fins->setThickness(3);
    fins->setMaterial(QStringLiteral("Balsa"));
    fins->setDensity(kBalsa);
    fins->setLocationMode(LocationMode::FromParentBase);

    auto *lug = create<CLaunchLug>(rocket, PartType::LaunchLug, inside, "Launch lug");
    lug->setOD(5.6);
    lug->setID(5);
    lug->setLen(50);
    lug->setMaterial(QStringLiteral("Paper"));
    lug->setDensity(kPaper);
    lug->setXb(120);

    CBodyTube *mount = addTube(rocket, inside, 24.8, 24, 70, "Motor mount");
    mount->setIsMotorMount(true);
    mount->setLocationMode(LocationMode::FromParentBase);
    // Two rings 3 long, at offsets 5 and 60, both less than the mount's length of 70.
    for (double xb : {5.0, 60.0}) {
        auto *ring = create<CRing>(rocket, PartType::Ring, inside, "Centering ring");
        ring->setUsageCode(RingUsage::CenteringRing);
        ring->setOD(40.5);
        ring->setID(24.8);
        ring->setLen(3);
        ring->setMaterial(QStringLiteral("Plywood"));
        ring->setDensity(kPlywood);
        ring->setLocationMode(LocationMode::FromParentBase);
        ring->setXb(xb);
    }

    auto *payload = create<CMassObject>(rocket, PartType::MassObject, inside, "Payload");
    payload->setLen(40);
    payload->setUseKnownCG(true);
    payload->setKnownMass(25);
    // Half the payload's length of 40, so its mass sits in the middle.
    payload->setKnownCG(20);
    payload->setXb(40);

    auto *chute = create<CParachute>(rocket, PartType::Parachute, inside, "Parachute");
    chute->setDia(457.2);
    chute->setSideCount(6);
    chute->setMaterial(QStringLiteral("Nylon"));
    chute->setXb(90);

    auto *streamer = create<CStreamer>(rocket, PartType::Streamer, inside, "Streamer");
    streamer->setLen(1000);
    streamer->setWidth(50);
    streamer->setMaterial(QStringLiteral("Mylar"));
    streamer->setXb(150);
}

} // namespace

// Adds to what the stage lists already hold, so a total of 200 needs an empty rocket. The nose
// cone is appended before the sections of stage 3, and the boattail after those of stage 1.
void build(CRocket &rocket)
{
    rocket.setName(QStringLiteral("Two hundred parts"));
    rocket.setStageCount(3);
    auto *nose = create<CNoseCone>(rocket, PartType::NoseCone, rocket.stage3Parts(), "Nose cone");
    nose->setShapeCode(1);
    nose->setLen(120);
    nose->setBaseDia(41.6);
    nose->setShoulderLen(30);
    nose->setShoulderOD(40.5);
    nose->setMaterial(QStringLiteral("Balsa"));
    nose->setDensity(kBalsa);
    for (int stage = 1; stage <= 3; ++stage) {
        for (int i = 0; i < kSectionsPerStage[stage - 1]; ++i)
            addSection(rocket, rocket.stagePartsByNumber(stage));
    }
    auto *boattail = create<CTransition>(rocket, PartType::Transition, rocket.stage1Parts(), "Boattail");
    boattail->setFrontDia(41.6);
    boattail->setRearDia(30);
    boattail->setLen(40);
    boattail->setMaterial(QStringLiteral("Balsa"));
    boattail->setDensity(kBalsa);
    // The updates come after the last part is added, so that they work on the complete tree.
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
}

bool save(const QString &path, QString &errorText)
{
    COrvexDoc document;
    build(document.rocket());
    // countParts adds to the same variable for each stage, so it starts at 0 once, outside the
    // loop.
    int count = 0;
    for (int stage = 1; stage <= 3; ++stage)
        document.rocket().countParts(document.rocket().stagePartsByNumber(stage), count, PartSelection::All);
    if (count != kPartCount) {
        errorText = QStringLiteral("The design holds %1 parts, not %2.").arg(count).arg(kPartCount);
        return false;
    }
    return document.saveFile(path, errorText) == QzanResult::Ok;
}

} // namespace benchdesign
