#pragma once

#include "model/CRocket.h"

#include <QString>
#include <QVector>

#include <memory>

class CBodyTube;
class CEngineDatabase;
class CExternalPod;
class CEngineSet;

// Designs of one to three stages for flights, built through the model, with the motors of a small
// collection. Every stage is a finned body tube with a motor mount; the upper stage also carries a
// solid nose cone, a payload off the body axis and a parachute. Lengths in mm, masses in g.
namespace flightdesigns {

// A motor whose thrust is constant over its burn, so that its propellant burns off linearly.
struct Motor
{
    const char *code;
    double diameter;
    double length;
    double loadedG;
    double propellantG;
    double burnTime;
    QVector<int32_t> delays;
};

extern const char *const kMaker;
extern const Motor kSmall; // 18 mm
extern const Motor kLarge; // 24 mm

// A collection holding kSmall and kLarge.
std::unique_ptr<CEngineDatabase> motorCollection();
// A loadout of the motor, found in no collection yet: code, maker and ejection delay.
CEngineSet loadout(const Motor &motor, double ejectionDelay, double ignitionDelay = 0);

// Builds the stages into the rocket (which must be empty) and loads the stages' motors: kSmall
// in the upper stage and in stage 2, kLarge in stage 1. Parts recalculated, one recovery event.
void build(CRocket &rocket, int stages);
// The motor mounts of a stage index (0 stage 1, 1 stage 2, 2 the upper stage), in design order.
QList<CBodyTube *> mounts(CRocket &rocket, int stageIndex);
// Adds a second motor mount of the motor's diameter beside the first of the stage.
CBodyTube *addMount(CRocket &rocket, int stageIndex, double motorDiameter);
// Hangs an external pod on the body of the stage, holding an 18 mm motor mount (its design loadout
// empty) and, when asked, a streamer. Parts recalculated.
CExternalPod *addPod(CRocket &rocket, int stageIndex, bool detachable, bool withStreamer = false);
// The pod's motor mount.
CBodyTube *podMount(CExternalPod &pod);

} // namespace flightdesigns
