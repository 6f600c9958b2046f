#pragma once

#include "foundation/QzanColor.h"
#include "view3d/RktExtrusionActor.h"

#include <memory>

// Body tube: front ring, outer wall and rear ring; the inner wall as a second surface when internal
// surfaces are drawn.
class RktBodyTubeActor : public RktExtrusionActor
{
public:
    RktBodyTubeActor(CRocketPart *part, RktConsRender *scene);
    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    vtkActor *actor() const override { return mainActor(); }
};

// Launch lug: a short tube off the axis, without inner wall.
class RktLaunchLugActor : public RktExtrusionActor
{
public:
    RktLaunchLugActor(CRocketPart *part, RktConsRender *scene);
    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    vtkActor *actor() const override { return mainActor(); }
};

// Nose cone: the sampled profile curve, the base extension and, with internal surfaces, the
// shoulder and the closing point.
class RktNoseConeActor : public RktExtrusionActor
{
public:
    RktNoseConeActor(CRocketPart *part, RktConsRender *scene);
    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    vtkActor *actor() const override { return mainActor(); }
};

// Transition: the sampled profile curve, with internal surfaces the two shoulders and the closing
// point; its front shoulder lies ahead of its Station.
class RktTransitionActor : public RktExtrusionActor
{
public:
    RktTransitionActor(CRocketPart *part, RktConsRender *scene);
    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    vtkActor *actor() const override { return mainActor(); }
};

// Mass object: a sphere of a fifth of the inside diameter of its parent (10 mm radius where that
// gives none).
class RktMassObjectActor : public RktExtrusionActor
{
public:
    RktMassObjectActor(CRocketPart *part, RktConsRender *scene);
    ~RktMassObjectActor() override;
    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    void detach(vtkAssembly *assembly) override;
    vtkActor *actor() const override;
    void refresh() override;
    bool showsProp(const vtkProp *prop) const override { return RktPartActor::showsProp(prop); }
    // The sphere's radius (mm) for the part's parent.
    double sphereRadius() const;

private:
    struct Sphere;
    std::unique_ptr<Sphere> m_sphere;
};

// The motor loaded in a motor-mount body tube: a closed cylinder of the motor's size at the motor's
// place in the tube, in the motor colour of the display options.
class RktEngineActor : public RktExtrusionActor
{
public:
    RktEngineActor(CRocketPart *mountTube, RktConsRender *scene);
    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    vtkActor *actor() const override { return mainActor(); }
    void applyMaterial(vtkActor *actor) override;

private:
    bool m_hasOptions = false;
    QzanColor m_motorColor;
};
