/*
 * Builds packed recovery parts as bored cylinders, with sizes read from the part model in
 * millimetres. The first successful build makes, places and marks the actors; later calls only add
 * them to the given assembly. A part of another type or without a usable size adds nothing and
 * stays unbuilt, so the next call tries again.
 */
#include "view3d/RktRecoveryActors.h"

#include "components/CParachute.h"
#include "components/CStreamer.h"

namespace {

constexpr int kRecoveryMm = LengthUnit::Millimeter;

// The packed cylinder of diameter d, bore h and length l at the part's place.
bool buildPackedCylinder(RktExtrusionActor &actor, double d, double h, double l, const CRender3DOptions &options)
{
    // A failed build is repeated, so points of an earlier attempt must go first. The first
    // coordinate runs along the length, the second is a radius: d = 10, h = 3.96, l = 50 start
    // with (0, 1.98) and (0, 5).
    actor.clearProfile();
    actor.addProfilePoint(0, h / 2);
    actor.addProfilePoint(0, d / 2);
    actor.addProfilePoint(l, d / 2);
    actor.addProfilePoint(l, h / 2);
    return actor.extrudeProfile(options);
}

} // namespace

RktParachuteActor::RktParachuteActor(CRocketPart *part, RktConsRender *scene) : RktExtrusionActor(part, scene)
{
}

void RktParachuteActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    if (!isBuilt()) {
        const auto *chute = dynamic_cast<const CParachute *>(part());
        if (!chute)
            return;
        const double d = chute->packedDiameter(kRecoveryMm), l = chute->packedLength(kRecoveryMm);
        if (d <= BoreDiameter || l <= 0 || !buildPackedCylinder(*this, d, BoreDiameter, l, options))
            return;
        double y, z;
        radialPosition(y, z);
        placeActors(station(), y, z, false);
        setBuilt(true);
    }
    addActorsTo(assembly);
}

RktStreamerActor::RktStreamerActor(CRocketPart *part, RktConsRender *scene) : RktExtrusionActor(part, scene)
{
}

void RktStreamerActor::build(vtkAssembly *assembly, const CRender3DOptions &options)
{
    if (!isBuilt()) {
        const auto *streamer = dynamic_cast<const CStreamer *>(part());
        if (!streamer)
            return;
        const double d = streamer->packedDiameter(kRecoveryMm), l = streamer->width(kRecoveryMm);
        // The bore stays below any positive diameter: d = 3 gives 1.5, d = 10 gives 3.96. With d =
        // 0 the bore is 0 as well, and h >= d ends the build.
        const double h = d <= RktParachuteActor::BoreDiameter ? d / 2 : RktParachuteActor::BoreDiameter;
        if (h >= d || l <= 0 || !buildPackedCylinder(*this, d, h, l, options))
            return;
        double y, z;
        radialPosition(y, z);
        placeActors(station(), y, z, false);
        setBuilt(true);
    }
    addActorsTo(assembly);
}
