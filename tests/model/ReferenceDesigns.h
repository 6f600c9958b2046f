#pragma once

#include "model/CRocket.h"

#include <QList>
#include <QString>

// The reference designs: six rockets built through the model's programming interface and kept as
// ".rkt" files under tests/data/designs, with the motors of reference_motors.eng beside them.
// Their sizes are here so that the checks can compute the same rockets by hand. Lengths in mm,
// densities in kg/m³ (bulk), masses in g.
namespace referencedesigns {

constexpr double kPi = 3.14159265358979323846;

struct Tube
{
    double od;
    double id;
    double len;
    double density;
};

// A solid nose cone with a solid shoulder.
struct Nose
{
    int shape; // NoseShape: conical or ogive
    double len;
    double dia;
    double shoulderLen;
    double shoulderOD;
    double density;
};

// Square-edged trapezoidal fins at the base of their tube.
struct Fins
{
    int count;
    double root;
    double tip;
    double span;
    double sweep;
    double thickness;
    double density;
};

// A motor-mount tube at the base of its tube, and the motor it holds.
struct Mount
{
    Tube tube;
    double overhang;
    const char *motor;
};

// A motor of reference_motors.eng.
struct Motor
{
    const char *code;
    double len;
    double propellantG;
    double loadedG;
};

// A recovery device of known mass and CG, placed from the front of its tube.
struct Chute
{
    double xb;
    double massG;
    double cgMm;
};

inline constexpr Motor kMotors[] = {
    {"OX-C5", 70, 6.2, 19.8},
    {"OX-D6", 70, 10.8, 24.0},
    {"OX-E11", 70, 12.0, 36.0},
};
const Motor &motor(const char *code);

constexpr double kBalsa = 160;
constexpr double kPaper = 700;
constexpr double kPlywood = 600;
constexpr double kNylon = 1150;

// 1. One stage, three fins, a launch lug and a parachute.
namespace single {
constexpr Nose kNose{0, 100, 41.6, 30, 40.5, kBalsa};
constexpr Tube kBody{41.6, 40.5, 400, kPaper};
constexpr Fins kFins{3, 70, 30, 50, 40, 3, kBalsa};
constexpr Mount kMount{{19.6, 18.7, 70, kPaper}, 10, "OX-D6"};
constexpr Tube kLug{5.6, 4.8, 40, kPaper};
constexpr double kLugXb = 150;
constexpr double kLugAngle = kPi / 3;
constexpr Chute kChute{50, 20, 15};
} // namespace single

// 2. Two stages: an ogive sustainer, and a booster ending in a conical boattail.
namespace twostage {
constexpr Nose kNose{1, 120, 41.6, 30, 40.5, kBalsa};
constexpr Tube kSustainer{41.6, 40.5, 300, kPaper};
constexpr Fins kSustainerFins{3, 60, 25, 45, 35, 3, kBalsa};
constexpr Mount kSustainerMount{{19.6, 18.7, 70, kPaper}, 10, "OX-D6"};
constexpr Chute kChute{40, 18, 12};
constexpr Tube kBooster{41.6, 40.5, 250, kPaper};
constexpr Fins kBoosterFins{4, 80, 35, 60, 45, 3, kBalsa};
constexpr Mount kBoosterMount{{19.6, 18.7, 70, kPaper}, 10, "OX-C5"};
// The boattail: a solid cone frustum from the booster's diameter down to 30 mm over 40 mm.
constexpr double kBoattailFront = 41.6;
constexpr double kBoattailRear = 30;
constexpr double kBoattailLen = 40;
} // namespace twostage

// 3. Three stages: a sustainer with a ring tail, a middle stage carrying an external pod with its
// own motor, and a finned bottom stage.
namespace threestage {
constexpr Nose kNose{0, 90, 41.6, 0, 0, kBalsa};
constexpr Tube kSustainer{41.6, 40.5, 250, kPaper};
constexpr Mount kSustainerMount{{19.6, 18.7, 70, kPaper}, 10, "OX-D6"};
constexpr Chute kChute{30, 15, 10};
// The ring tail at the sustainer's base: its struts are three 2 mm plywood plates.
constexpr Tube kRing{80, 78, 40, kPaper};
constexpr int kStruts = 3;
constexpr double kStrutThickness = 2;
constexpr double kStrutDensity = kPlywood;
constexpr Tube kMiddle{41.6, 40.5, 200, kPaper};
constexpr Fins kMiddleFins{3, 70, 30, 50, 40, 3, kBalsa};
// The pod, 40 mm behind the middle tube's front: a conical nose and a tube that is a motor mount.
constexpr double kPodXb = 40;
constexpr Nose kPodNose{0, 40, 24.8, 0, 0, kBalsa};
constexpr Tube kPodTube{24.8, 24.1, 120, kPaper};
constexpr double kPodOverhang = 10;
constexpr const char *kPodMotor = "OX-C5";
constexpr Tube kBottom{41.6, 40.5, 200, kPaper};
constexpr Fins kBottomFins{4, 80, 35, 60, 45, 3, kBalsa};
constexpr Mount kBottomMount{{19.6, 18.7, 70, kPaper}, 10, "OX-D6"};
} // namespace threestage

// 4. Six tube fins round the base of the body.
namespace tubefins {
constexpr Nose kNose{0, 100, 41.6, 30, 40.5, kBalsa};
constexpr Tube kBody{41.6, 40.5, 350, kPaper};
constexpr int kTubeCount = 6;
constexpr Tube kTube{18, 17.2, 60, kPaper};
constexpr Mount kMount{{19.6, 18.7, 70, kPaper}, 10, "OX-D6"};
constexpr Chute kChute{40, 20, 15};
} // namespace tubefins

// 5. Four free-form fins with a tab into the body.
namespace customfins {
constexpr Nose kNose{1, 110, 41.6, 30, 40.5, kBalsa};
constexpr Tube kBody{41.6, 40.5, 350, kPaper};
constexpr int kFinCount = 4;
// The plan from the root trailing edge over the tip to the root leading edge.
constexpr double kPoints[][2] = {{100, 0}, {90, 40}, {70, 60}, {40, 60}, {0, 0}};
constexpr double kThickness = 3;
constexpr double kDensity = kBalsa;
constexpr double kTabOffset = 20;
constexpr double kTabLength = 60;
constexpr double kTabDepth = 10;
constexpr Mount kMount{{19.6, 18.7, 70, kPaper}, 10, "OX-D6"};
constexpr Chute kChute{40, 20, 15};
} // namespace customfins

// 6. Three motors in a cluster held by two centering rings that size themselves and drill their holes.
namespace cluster {
constexpr Nose kNose{0, 130, 66, 40, 65, kBalsa};
constexpr Tube kBody{66, 65, 450, kPaper};
constexpr Fins kFins{4, 100, 40, 70, 60, 4.8, kBalsa};
// Three mounts at the base of the body, 20 mm off its axis, a third of a turn apart.
constexpr Tube kMountTube{24.8, 24.1, 100, kPaper};
constexpr double kMountOffset = 20;
constexpr double kOverhang = 10;
constexpr const char *kMotor = "OX-E11";
// The rings: one 5 mm behind the mounts' front (from the body's front), one 5 mm before the base.
constexpr double kRingLen = 3;
constexpr double kRingDensity = kPlywood;
constexpr double kFrontRingXb = 355;
constexpr double kRearRingXbFromBase = 5;
constexpr Chute kChute{60, 40, 25};
} // namespace cluster

// The motor a mount of a design holds, the mount found by its name.
struct Loadout
{
    const char *mountName;
    const char *motor;
};

struct Design
{
    const char *fileName;
    // Builds the design into the document's rocket, as a user would: parts numbered, placed and
    // recalculated until their derived values settle.
    void (*build)(CRocket &rocket);
    QList<Loadout> loadouts;
};

const QList<Design> &designs();
// tests/data/designs
QString dataFolder();

} // namespace referencedesigns
