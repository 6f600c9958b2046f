/*
 * Builds the example rockets in code and fits each with motors and one simulation. buildExample()
 * calls the builder of an Example, loads the motors into the mounts it finds by name,
 * recalculates, and adds the simulation to the document. The builders share helpers that create a
 * part, append it to a list and fill it in; parts inside a tube go to that tube's attachedParts(),
 * the others to the list of a stage. Each builder ends its part list with settle(), before the
 * events are looked at.
 */
#include "ExampleDesigns.h"

#include "components/CFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CRing.h"
#include "model/CBodyTube.h"
#include "model/COrvexDoc.h"
#include "model/PartTreeWalk.h"
#include "motors/CEngineSet.h"
#include "simulation/CSimulation.h"

namespace exampledesigns {
namespace {

// Densities of the shipped materials.
constexpr double kBalsa = 160;
constexpr double kKraftPaper = 800;
constexpr double kFibreglass = 1850;
constexpr double kBirchPlywood = 680;
constexpr double kPolystyrene = 1050;

// Part must be the class that createPart() makes for the type: the static_cast does not check it,
// and a wrong pair still compiles. The part joins the list before the caller sets its dimensions.
template <class Part> Part *create(CRocket &rocket, int32_t type, CRocketPartList &list, const char *name)
{
    auto *part = static_cast<Part *>(rocket.createPart(type, true));
    part->setName(QString::fromLatin1(name));
    list.append(part);
    return part;
}

// Filled by position, so the order of the fields matters. Lengths are in millimetres; a wall of 0
// leaves the construction type as createPart() set it.
struct Nose
{
    int shape;
    double len, dia, shoulderLen, shoulderOD, wall;
    const char *material;
    double density;
};

CNoseCone *addNose(CRocket &rocket, CRocketPartList &list, const Nose &n)
{
    auto *nose = create<CNoseCone>(rocket, PartType::NoseCone, list, "Nose cone");
    nose->setShapeCode(n.shape);
    nose->setLen(n.len);
    nose->setBaseDia(n.dia);
    nose->setShoulderLen(n.shoulderLen);
    nose->setShoulderOD(n.shoulderOD);
    if (n.wall > 0) {
        nose->setConstructionType(1);
        nose->setWallThickness(n.wall);
    }
    nose->setMaterial(QLatin1String(n.material));
    nose->setDensity(n.density);
    return nose;
}

// Outside diameter comes first, then inside: {24.8, 24.1, 305} is a tube 305 mm long with a wall
// of 0.35 mm.
struct Tube
{
    double od, id, len;
    const char *material;
    double density;
};

CBodyTube *addTube(CRocket &rocket, CRocketPartList &list, const Tube &t, const char *name)
{
    auto *tube = create<CBodyTube>(rocket, PartType::BodyTube, list, name);
    tube->setOD(t.od);
    tube->setID(t.id);
    tube->setLen(t.len);
    tube->setMaterial(QLatin1String(t.material));
    tube->setDensity(t.density);
    return tube;
}

// Puts the mount inside the parent, placed from the parent's base. Its name is how buildExample()
// finds it, so a design with two mounts has to pass its own names.
CBodyTube *addMount(CRocket &rocket, CRocketPart &parent, const Tube &t, const char *name = "Motor mount")
{
    CBodyTube *tube = addTube(rocket, parent.attachedParts(), t, name);
    tube->setIsMotorMount(true);
    // buildExample() reads this overhang back and hands it to the motor loadout.
    tube->setEngineOverhang(10);
    tube->setLocationMode(LocationMode::FromParentBase);
    return tube;
}

struct Fins
{
    int count;
    double root, tip, span, sweep, thickness;
    const char *material;
    double density;
};

void addFins(CRocket &rocket, CRocketPart &parent, const Fins &f)
{
    auto *fins = create<CFinSet>(rocket, PartType::FinSet, parent.attachedParts(), "Fins");
    fins->setFinCount(f.count);
    fins->setRootChord(f.root);
    fins->setTipChord(f.tip);
    fins->setSemiSpan(f.span);
    fins->setSweepDistance(f.sweep);
    // Called once span and sweep distance are set, so that the angle follows the final values.
    fins->updateSweepAngle();
    fins->setThickness(f.thickness);
    fins->setMaterial(QLatin1String(f.material));
    fins->setDensity(f.density);
    fins->setLocationMode(LocationMode::FromParentBase);
}

// A canopy of known mass and CG, placed from the front of its tube.
CParachute *addChute(CRocket &rocket, CRocketPart &parent, const char *name, double diaMm, double xbMm,
                     double massG)
{
    auto *chute = create<CParachute>(rocket, PartType::Parachute, parent.attachedParts(), name);
    chute->setMaterial(QStringLiteral("Rip-stop nylon"));
    chute->setDia(diaMm);
    // A diameter of 305 or 457 mm gives 6 sides, 610 gives 8 and 1829 gives 12. Each side gets one
    // shroud line, as long as the canopy's diameter.
    chute->setSideCount(diaMm < 600 ? 6 : diaMm < 1500 ? 8 : 12);
    chute->setShroudLineCount(chute->sideCount());
    chute->setShroudLineLen(diaMm);
    chute->setDragCoefficient(0.8);
    chute->setXb(xbMm);
    // The given mass and CG are to be used instead of values worked out from the canopy's size and
    // material.
    chute->setUseKnownCG(true);
    chute->setKnownMass(massG);
    chute->setKnownCG(30);
    return chute;
}

void addMass(CRocket &rocket, CRocketPart &parent, const char *name, double lenMm, double xbMm, double massG)
{
    auto *mass = create<CMassObject>(rocket, PartType::MassObject, parent.attachedParts(), name);
    mass->setLen(lenMm);
    mass->setXb(xbMm);
    mass->setUseKnownCG(true);
    mass->setKnownMass(massG);
    // The CG lies in the middle: 100 mm for the electronics bay of 200 mm.
    mass->setKnownCG(lenMm / 2);
}

void addRing(CRocket &rocket, CRocketPart &parent, double idMm, double odMm, double xbMm)
{
    auto *ring = create<CRing>(rocket, PartType::Ring, parent.attachedParts(), "Centering ring");
    ring->setUsageCode(RingUsage::CenteringRing);
    ring->setID(idMm);
    ring->setOD(odMm);
    ring->setLen(6);
    ring->setMaterial(QStringLiteral("Birch plywood"));
    ring->setDensity(kBirchPlywood);
    // Here xbMm counts from the parent's base; addChute(), addMass() and addLug() leave the
    // location mode as created.
    ring->setLocationMode(LocationMode::FromParentBase);
    ring->setXb(xbMm);
}

void addLug(CRocket &rocket, CRocketPart &parent, double xbMm)
{
    auto *lug = create<CLaunchLug>(rocket, PartType::LaunchLug, parent.attachedParts(), "Launch lug");
    lug->setOD(5.6);
    lug->setID(4.9);
    lug->setLen(50);
    lug->setMaterial(QStringLiteral("Kraft paper"));
    lug->setDensity(kKraftPaper);
    lug->setXb(xbMm);
}

// Must run after the last part is added, since owners, nesting and events are worked out from the
// finished lists. The events come last, when the parts are up to date.
void settle(CRocket &rocket)
{
    rocket.updateParts(UpdateStep::AssignOwner);
    rocket.updateParts(UpdateStep::InsideTubes);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.updateParts(UpdateStep::Recalculate);
    rocket.reconcileDesignEvents();
}

// A 24.8 mm sport rocket on an 18 mm motor.
void buildStarter(CRocket &rocket)
{
    rocket.setName(QStringLiteral("Wrenfield Starter"));
    CRocketPartList &parts = rocket.stage3Parts();
    // By position: shape code 1, 75 mm long, 24.8 mm at the base, a shoulder 25 mm long and 24.1
    // mm wide, and no wall given. The shoulder width equals the inside diameter of the body tube
    // below.
    addNose(rocket, parts, {1, 75, 24.8, 25, 24.1, 0, "Balsa", kBalsa});
    CBodyTube *body = addTube(rocket, parts, {24.8, 24.1, 305, "Kraft paper", kKraftPaper}, "Body tube");
    addFins(rocket, *body, {3, 55, 25, 40, 30, 2.4, "Balsa", kBalsa});
    addMount(rocket, *body, {18.7, 18.0, 70, "Kraft paper", kKraftPaper});
    addLug(rocket, *body, 150);
    addChute(rocket, *body, "Parachute", 305, 30, 8);
    addMass(rocket, *body, "Shock cord", 20, 20, 3);
    settle(rocket);
}

// A 102 mm fibreglass rocket on a 54 mm motor: a drogue at apogee and the main at 150 m.
void buildDualDeploy(CRocket &rocket)
{
    rocket.setName(QStringLiteral("Quarrymoor Dual Deploy"));
    CRocketPartList &parts = rocket.stage3Parts();
    addNose(rocket, parts, {1, 400, 102, 100, 98.2, 2, "Fibreglass", kFibreglass});
    CBodyTube *payload = addTube(rocket, parts, {102, 98.2, 610, "Fibreglass", kFibreglass}, "Payload tube");
    // The pointer is kept because the deployment event of this canopy is found by its serial
    // number further down.
    CParachute *main = addChute(rocket, *payload, "Main parachute", 1829, 100, 350);
    addMass(rocket, *payload, "Main harness", 60, 40, 90);
    CBodyTube *booster = addTube(rocket, parts, {102, 98.2, 915, "Fibreglass", kFibreglass}, "Booster tube");
    // The bay takes the first 200 mm of the booster tube, with the sled inside that length; the
    // drogue follows at 220 mm and its harness at 280 mm.
    addMass(rocket, *booster, "Electronics bay", 200, 0, 180);
    addMass(rocket, *booster, "Altimeter sled", 150, 25, 95);
    CParachute *drogue = addChute(rocket, *booster, "Drogue parachute", 610, 220, 60);
    addMass(rocket, *booster, "Drogue harness", 60, 280, 96);
    addFins(rocket, *booster, {4, 200, 80, 130, 110, 3.2, "Fibreglass", kFibreglass});
    addMount(rocket, *booster, {56.4, 54, 457, "Kraft paper", kKraftPaper});
    addRing(rocket, *booster, 56.4, 98.2, 10);
    addRing(rocket, *booster, 56.4, 98.2, 420);
    settle(rocket);
    // Looked up only after settle(), which reconciles the events with the parts. Events of other
    // parts are left alone.
    for (CSimulationEvent *event : rocket.simulationEventList()) {
        if (event->partSerialNo() == drogue->serialNo()) {
            event->setTestType(0, EventTest::Apogee);
        } else if (event->partSerialNo() == main->serialNo()) {
            // The main has two tests, apogee and then an altitude below 150 m. The second alone
            // would not do, as it also holds low down during the climb.
            event->setTestType(0, EventTest::Apogee);
            event->setTestType(1, EventTest::Altitude);
            event->setTestCondition(1, EventCondition::Less);
            event->setTestValueAltitude(1, 150);
        }
    }
}

// A 33.7 mm two-stage rocket: an 18 mm booster lights the sustainer's 18 mm motor.
void buildTwoStage(CRocket &rocket)
{
    rocket.setName(QStringLiteral("Tallowbrook Two-Step"));
    // The second stage is declared before its part list is filled.
    rocket.setStageCount(2);
    CRocketPartList &top = rocket.stage3Parts();
    addNose(rocket, top, {1, 110, 33.7, 30, 32.6, 1.5, "Polystyrene", kPolystyrene});
    CBodyTube *sustainer = addTube(rocket, top, {33.7, 32.6, 350, "Kraft paper", kKraftPaper}, "Sustainer tube");
    addFins(rocket, *sustainer, {3, 60, 25, 45, 35, 2.4, "Balsa", kBalsa});
    addMount(rocket, *sustainer, {18.7, 18.0, 70, "Kraft paper", kKraftPaper}, "Sustainer mount");
    addLug(rocket, *sustainer, 150);
    addChute(rocket, *sustainer, "Parachute", 457, 40, 15);
    // stage3Parts() holds the top stage whatever the stage count, and the booster below goes into
    // stage2Parts(). The booster has no nose cone, so its list starts with the tube.
    CRocketPartList &bottom = rocket.stage2Parts();
    CBodyTube *booster = addTube(rocket, bottom, {33.7, 32.6, 150, "Kraft paper", kKraftPaper}, "Booster tube");
    addFins(rocket, *booster, {4, 75, 30, 55, 45, 2.4, "Balsa", kBalsa});
    addMount(rocket, *booster, {18.7, 18.0, 70, "Kraft paper", kKraftPaper}, "Booster mount");
    settle(rocket);
}

// Gives each example the same site and weather; only the guide length differs.
void setSimulation(CSimulation &simulation, double guideLenMm)
{
    SimulationDefinition &d = simulation.definition();
    d.nsims = 0;
    d.calculationFlags = SimulationDefinition::RecordSamples;
    d.calcResolution = true;
    d.launchLatitudeDeg = kSiteLatitudeDeg;
    d.launchLongitudeDeg = kSiteLongitudeDeg;
    d.launchAltitudeM = kSiteAltitudeM;
    // Landing height equals launch height, so the ground is taken as level.
    d.launchLandingAltitudeM = kSiteAltitudeM;
    d.launchTemperatureC = kSiteTemperatureC;
    d.launchBarometerMmHg = kSiteBarometerMmHg;
    d.launchHumidityPercent = 50;
    d.launchGuideLenMm = guideLenMm;
    // One row at altitude 0 is the whole wind table; the count is set before the row is filled.
    d.windTable.setCount(1);
    d.windTable.altitudeM[0] = 0;
    d.windTable.directionDeg[0] = 270;
    d.windTable.speedMs[0] = kWindSpeedMs;
    // Both booster events are set, also for rockets with fewer stages. Old tests are cleared
    // first, so separation is the only one left.
    for (CSimulationEvent *staging : {&simulation.booster1Staging(), &simulation.booster2Staging()}) {
        staging->clearTests();
        staging->setTestType(0, EventTest::Separation);
    }
}

} // namespace

// The list is built at the first call and lives until the program ends, so references to it stay
// valid. The first text of each loadout must match a mount name given by the builder; "Motor
// mount" is the default of addMount().
const QList<Example> &examples()
{
    static const QList<Example> list{
        {"starter_single_stage.rkt", &buildStarter, {{"Motor mount", "TLW", "TW-C6R", 5}}},
        {"dual_deploy_high_power.rkt", &buildDualDeploy, {{"Motor mount", "QFA", "QF-J500N", 16}}},
        {"two_stage.rkt",
         &buildTwoStage,
         {{"Sustainer mount", "TLW", "TW-C6R", 7}, {"Booster mount", "TLW", "TW-C10R", 0}}},
    };
    return list;
}

// Returns false if a named mount is not found or no simulation can be created. The rocket has been
// changed by then, so the document is not as it was before the call.
bool buildExample(const Example &example, COrvexDoc &document)
{
    CRocket &rocket = document.rocket();
    example.build(rocket);
    for (const Loadout &loadout : example.loadouts) {
        // The lists are searched from the top stage down, and the first mount found is kept.
        CBodyTube *mount = nullptr;
        for (const CRocketPartList *list : {&rocket.stage3Parts(), &rocket.stage2Parts(), &rocket.stage1Parts()})
            mount = mount ? mount : parttree::findNamed<CBodyTube>(*list, QLatin1String(loadout.mountName));
        if (!mount)
            return false;
        CEngineSet set;
        set.setEngineCode(QLatin1String(loadout.motor));
        set.setEngineManufacturer(QLatin1String(loadout.maker));
        set.setOverhang(mount->engineOverhang());
        set.setEjectionDelay(loadout.ejectionDelayS);
        mount->applyLoadout(set);
    }
    // The design opens with its whole stack drawn, as its texts describe it.
    rocket.setViewStageCount(rocket.stageCount());
    // Recalculated after the motors are loaded and before the simulation is created, so that the
    // simulation starts from the loaded rocket.
    rocket.setRecalculate(true);
    rocket.RecalculateData();
    CSimulation *simulation = createSimulationForRocket(rocket);
    if (!simulation)
        return false;
    // Only parts placed directly in the stage are counted: the dual-deploy design has a nose and
    // two tubes, so 3 > 2 gives the guide of 1830 mm; the other two have a nose and one tube and
    // get 914.4 mm.
    const bool highPower = rocket.stage3Parts().size() > 2;
    setSimulation(*simulation, highPower ? 1830 : 914.4);
    document.addSimulation(simulation);
    return true;
}

} // namespace exampledesigns
