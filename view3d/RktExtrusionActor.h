#pragma once

#include "view3d/RktPartActor.h"

#include <memory>

class vtkTexture;
class vtkTextureMapToCylinder;
class vtkTransformTextureCoords;

// A surface of revolution: a profile of (axial position, radius) points swept around the axis,
// triangulated, smoothed and given normals (the main surface), and optionally a plain second
// surface. The profile holds at most 512 points. In STL mode the triangulated sweep, unsmoothed,
// goes to the STL file instead.
class RktExtrusionActor : public RktPartActor
{
public:
    static constexpr int MaxProfilePoints = 512;

    // Without part and scene: a surface whose owner makes and places its geometry.
    RktExtrusionActor();
    RktExtrusionActor(CRocketPart *part, RktConsRender *scene);
    ~RktExtrusionActor() override;

    // Adds the main and the second actor, those that exist.
    void build(vtkAssembly *assembly, const CRender3DOptions &options) override;
    void detach(vtkAssembly *assembly) override;
    // The material again, and the texture's settings (not its image).
    void refresh() override;
    bool showsProp(const vtkProp *prop) const override;

    // Appends a point; false, adding nothing, when the profile is full. A profile that lost a point
    // is not extruded.
    virtual bool addProfilePoint(double x, double r);
    virtual void clearProfile();
    // Builds the main surface from the profile: its actor turned so that the axis runs along +X,
    // textured when the part's texture resolves, with the material applied. In STL mode the mesh
    // is written instead. True when the main actor (or the STL file) was made.
    virtual bool extrudeProfile(const CRender3DOptions &options);
    // Builds the second surface: the sweep only, untextured.
    virtual bool extrudePlainSurface(const CRender3DOptions &options);

    int profileCount() const { return m_count; }
    double profileX(int index) const { return m_profile[index][1]; }
    double profileR(int index) const { return m_profile[index][0]; }
    bool profileOverflowed() const { return m_overflow; }

    // The actors and surfaces made so far (borrowed); null before.
    vtkActor *mainActor() const;
    vtkActor *secondActor() const;
    vtkPolyData *mainSurface() const;
    vtkPolyData *secondSurface() const;
    vtkTexture *texture() const;
    vtkTextureMapToCylinder *textureMap() const;
    vtkTransformTextureCoords *textureCoordinates() const;

protected:
    void addActorsTo(vtkAssembly *assembly);
    // The radius at which a profile closes towards the axis: the core's, and on the axis in STL
    // mode, where the file must describe a closed solid.
    double closingRadius(double coreRadius) const { return isStlMode() ? 0.0 : coreRadius; }
    // Moves the main actor, and the second one when asked, to the position.
    void placeActors(double x, double y, double z, bool second);

private:
    struct Pipeline;
    std::unique_ptr<Pipeline> m_pipeline;
    double m_profile[MaxProfilePoints][2]; // (radius, axial position)
    int m_count = 0;
    bool m_overflow = false;
};
