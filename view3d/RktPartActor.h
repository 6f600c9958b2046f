#pragma once

#include <QString>

#include <array>

class CRender3DOptions;
class CRocket;
class CRocketPart;
class RktConsRender;
class vtkActor;
class vtkAssembly;
class vtkPolyData;
class vtkProp;
class vtkSTLWriter;

// The unit normal of the plane through three points: (u × v) / |u × v| with u = p2 − p1, v = p3 − p1.
std::array<double, 3> planeNormal(const double p1[3], const double p2[3], const double p3[3]);

// The 3-D presence of one rocket part: builds the part's VTK geometry once, adds its VTK actors to
// a stage assembly, colours them from the part's material and refreshes them after a change of the
// selection or the see-through mode. Lengths are millimetres. The scene builder owns the actors.
class RktPartActor
{
public:
    RktPartActor(CRocketPart *part, RktConsRender *scene);
    virtual ~RktPartActor();

    RktPartActor(const RktPartActor &) = delete;
    RktPartActor &operator=(const RktPartActor &) = delete;

    virtual bool isBuilt() const { return m_built; }
    virtual void setBuilt(bool built) { m_built = built; }
    virtual CRocketPart *part() const { return m_part; }
    virtual CRocket *rocket() const;
    // Builds the geometry on the first call, then adds the VTK actors to the assembly (none: nothing
    // is added). A part with impossible dimensions stays unbuilt.
    virtual void build(vtkAssembly *assembly, const CRender3DOptions &options);
    virtual void detach(vtkAssembly *assembly);
    // Station of the part (mm); 0 without a part.
    virtual double station() const;
    // The main VTK actor (borrowed); null when there is none.
    virtual vtkActor *actor() const;
    // Colour, lighting coefficients and opacity of the actor from the part and the view's modes.
    virtual void applyMaterial(vtkActor *actor);
    virtual void refresh();
    // The prop is one of the actors this part shows (the pick of the 3-D view asks).
    virtual bool showsProp(const vtkProp *prop) const;

    RktConsRender *scene() const { return m_scene; }
    // A new displayed actor: a level-of-detail actor when the options ask for one. The caller
    // takes over the returned reference.
    static vtkActor *newActor(const CRender3DOptions &options);

    // STL mode: with a file name of at least two characters the build writes the part's mesh to it
    // instead of making displayed actors.
    void setStlFileName(const QString &name) { m_stlFileName = name; }
    QString stlFileName() const { return m_stlFileName; }
    void setStlBinary(bool binary) { m_stlBinary = binary; }
    bool stlBinary() const { return m_stlBinary; }
    bool isStlMode() const { return m_stlFileName.size() >= 2; }
    // A new STL writer for the STL file (its name as UTF-8), binary or ASCII by the binary flag. The
    // caller takes over the returned reference.
    vtkSTLWriter *setupStlWriter() const;
    // Writes the mesh to the STL file as a closed solid: coincident points merged, collapsed and
    // zero-area facets left out. False when the write failed, with a log line naming the file.
    bool writeStlMesh(vtkPolyData *mesh) const;
    // The last build in STL mode wrote its file.
    bool stlWritten() const { return m_stlWritten; }

protected:
    void setStlWritten(bool written) { m_stlWritten = written; }
    // The part's radial offset turned by 180 degrees: the y and z of its actors.
    void radialPosition(double &y, double &z) const;

private:
    CRocketPart *m_part;
    bool m_built = false;
    RktConsRender *m_scene;
    QString m_stlFileName;
    bool m_stlBinary = false;
    bool m_stlWritten = false;
};
