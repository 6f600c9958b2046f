/*
 * Ties the component classes to their part types and parse-state classes in one constant table,
 * then passes its rows to the part factory's registration.
 */
#include "components/ComponentClasses.h"

#include "components/CCustomFinSet.h"
#include "components/CExternalPod.h"
#include "components/CFinSet.h"
#include "components/CLaunchLug.h"
#include "components/CMassObject.h"
#include "components/CNoseCone.h"
#include "components/CParachute.h"
#include "components/CRing.h"
#include "components/CRingTail.h"
#include "components/CStreamer.h"
#include "components/CSubAssembly.h"
#include "components/CTransition.h"
#include "components/CTubeFinSet.h"
#include "model/CRocketPartClasses.h"

namespace {

using RocketPartClass::of;
using RocketPartClass::readOnly;

// A new component needs its header included above and a row here, naming the class, the state
// class that goes with it and its PartType. CExternalPod is the one entry made through readOnly
// instead of of.
const CRocketPartClass kComponentClasses[] = {
    of<CLaunchLug, CLaunchLug_ParseState>(PartType::LaunchLug),
    of<CCustomFinSet, CCustomFinSet_ParseState>(PartType::CustomFinSet),
    of<CFinSet, CFinSet_ParseState>(PartType::FinSet),
    of<CMassObject, CMassObject_ParseState>(PartType::MassObject),
    of<CNoseCone, CNoseCone_ParseState>(PartType::NoseCone),
    of<CRing, CRing_ParseState>(PartType::Ring),
    of<CTransition, CTransition_ParseState>(PartType::Transition),
    of<CParachute, CParachute_ParseState>(PartType::Parachute),
    of<CStreamer, CStreamer_ParseState>(PartType::Streamer),
    of<CSubAssembly, CSubAssembly_ParseState>(PartType::SubAssembly),
    of<CTubeFinSet, CTubeFinSet_ParseState>(PartType::TubeFinSet),
    of<CRingTail, CRingTail_ParseState>(PartType::RingTail),
    readOnly<CExternalPod, CExternalPod_ParseState>(PartType::ExternalPod),
};

} // namespace

void registerComponentClasses()
{
    // The loop passes references to the table's own rows, which have static storage and so outlive
    // this call.
    for (const CRocketPartClass &partClass : kComponentClasses)
        registerRocketPartClass(partClass);
}
