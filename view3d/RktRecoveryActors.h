#pragma once

#include "view3d/RktExtrusionActor.h"

// A packed parachute: a thick-walled cylinder of its packed diameter and length with a 3.96 mm bore;
// nothing when it packs to 3.96 mm or less.
class RktParachuteActor : public RktExtrusionActor
{
public:
    static constexpr double BoreDiameter = 3.96;

    RktParachuteActor(CRocketPart *part, RktConsRender *scene);
    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    vtkActor *actor() const override { return mainActor(); }
};

// A packed streamer: a cylinder of its packed diameter and its width with a 3.96 mm bore, or a bore
// of half the packed diameter when it packs to 3.96 mm or less.
class RktStreamerActor : public RktExtrusionActor
{
public:
    RktStreamerActor(CRocketPart *part, RktConsRender *scene);
    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    vtkActor *actor() const override { return mainActor(); }
};
