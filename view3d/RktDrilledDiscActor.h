#pragma once

#include "view3d/RktPartActor.h"

#include <memory>

// A ring (centering ring, bulkhead, engine block, sleeve, tube coupler): a flat disc between its
// diameters with its drilled holes cut out, extruded to the ring's length.
class RktDrilledDiscActor : public RktPartActor
{
public:
    RktDrilledDiscActor(CRocketPart *part, RktConsRender *scene);
    ~RktDrilledDiscActor() override;

    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    void detach(vtkAssembly *assembly) override;
    vtkActor *actor() const override;
    // The triangulated solid (borrowed); null before a build.
    vtkPolyData *solid() const;

private:
    struct Pipeline;
    std::unique_ptr<Pipeline> m_pipeline;
};
