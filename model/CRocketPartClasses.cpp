#include "model/CRocketPartClasses.h"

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
#include "model/CBodyTube.h"

#include <algorithm>
#include <iterator>

namespace {

template <class Part> CRocketPart *createPart(CRocket *rocket)
{
    return new Part(rocket);
}

template <class Part, class State>
std::unique_ptr<QzanXml_ParseState_Base> createParseState(const QString &elementName, CRocketPart *part,
                                                          QzanXml_ParseManager_Base *manager)
{
    return std::make_unique<State>(elementName, static_cast<Part *>(part), manager);
}

// A class without a constructor taking a rocket; its parts are made without one.
template <class Part> CRocketPart *createPartWithoutRocket(CRocket *)
{
    return new Part;
}

template <class Part, class State> constexpr CRocketPartClass partClass(int32_t type)
{
    return {type, Part::kXmlName, &createPart<Part>, &createParseState<Part, State>, true};
}

// A class that only design files and copies make; the rocket creates none.
template <class Part, class State> constexpr CRocketPartClass readOnlyPartClass(int32_t type)
{
    return {type, Part::kXmlName, &createPartWithoutRocket<Part>, &createParseState<Part, State>, false};
}

// Element names are compared in this order.
const CRocketPartClass kPartClasses[] = {
    partClass<CBodyTube, CBodyTube_ParseState>(PartType::BodyTube),
    partClass<CLaunchLug, CLaunchLug_ParseState>(PartType::LaunchLug),
    partClass<CCustomFinSet, CCustomFinSet_ParseState>(PartType::CustomFinSet),
    partClass<CFinSet, CFinSet_ParseState>(PartType::FinSet),
    partClass<CMassObject, CMassObject_ParseState>(PartType::MassObject),
    partClass<CNoseCone, CNoseCone_ParseState>(PartType::NoseCone),
    partClass<CRing, CRing_ParseState>(PartType::Ring),
    partClass<CTransition, CTransition_ParseState>(PartType::Transition),
    partClass<CParachute, CParachute_ParseState>(PartType::Parachute),
    partClass<CStreamer, CStreamer_ParseState>(PartType::Streamer),
    partClass<CSubAssembly, CSubAssembly_ParseState>(PartType::SubAssembly),
    partClass<CTubeFinSet, CTubeFinSet_ParseState>(PartType::TubeFinSet),
    partClass<CRingTail, CRingTail_ParseState>(PartType::RingTail),
    readOnlyPartClass<CExternalPod, CExternalPod_ParseState>(PartType::ExternalPod),
};

} // namespace

const CRocketPartClass *rocketPartClassOfType(int32_t type)
{
    const auto found = std::find_if(std::begin(kPartClasses), std::end(kPartClasses),
                                    [type](const CRocketPartClass &entry) { return entry.type == type; });
    return found == std::end(kPartClasses) ? nullptr : found;
}

const CRocketPartClass *rocketPartClassOfElement(const QString &elementName)
{
    const auto found = std::find_if(std::begin(kPartClasses), std::end(kPartClasses),
                                    [&elementName](const CRocketPartClass &entry) {
                                        return elementName == QLatin1String(entry.xmlName);
                                    });
    return found == std::end(kPartClasses) ? nullptr : found;
}
