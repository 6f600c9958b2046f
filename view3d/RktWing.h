#pragma once

#include <QPointF>
#include <QVector>

#include <memory>

class CRender3DOptions;
class RktPartActor;
class vtkActor;
class vtkLODActor;
class vtkPolyData;
class vtkTexture;
class vtkTransformTextureCoords;

// The mesh of one fin in its own frame: x along the rocket axis with the root leading edge at 0, y
// the distance from the axis (the root at the body radius), z across the thickness from 0 to t
// (millimetres). The edge profile (square, rounded, airfoil) and the planform (trapezoidal,
// elliptical, free-form) choose the construction; the owning actor places the fin.
class RktWing
{
public:
    // Edge profile and planform codes.
    enum Profile { Square = 0, Rounded = 1, Airfoil = 2, Unspecified = 3 };
    enum Planform { Trapezoidal = 0, Elliptical = 1, FreeForm = 2 };

    RktWing();
    virtual ~RktWing();

    RktWing(const RktWing &) = delete;
    RktWing &operator=(const RktWing &) = delete;

    // A flat fin: the triangles (index triples) of the points, extruded by depth along +z.
    virtual void buildFlat(const QVector<QPointF> &points, double depth, const QVector<int> &triangles,
                           const CRender3DOptions &options);

    // Builds the fin of the outline (root trailing edge, tip trailing edge, tip leading edge, root
    // leading edge, or 37 ellipse points, or free points; then the tab's corners) turned by the cant
    // rotation (degrees) about the line x = cant pivot. In the owner's STL mode the fin is written to
    // the owner's STL file in its own frame, without cant, and no actor is made. False when the STL
    // write failed or the outline has too few points for any fin.
    virtual bool buildMesh(const RktPartActor *owner, const QVector<QPointF> &outline, double thickness, int profile,
                           int planform, double cantRotation, double cantPivot, double tabLength, double tabDepth,
                           double tabOffset, bool constantThickness, double locationOfMaxThickness,
                           const CRender3DOptions &options);

    // The displayed actor (the level-of-detail actor when the options asked for one) and the
    // level-of-detail actor; borrowed, null before a build and after one in STL mode.
    vtkActor *actor() const;
    vtkLODActor *lodActor() const;
    // The final triangles of the last build (borrowed); null before.
    vtkPolyData *mesh() const;
    vtkTexture *texture() const;
    // Samples the texture as asked, taking the shared texture of those settings; the image is not
    // painted again.
    void retexture(bool interpolate, bool repeat);
    vtkTransformTextureCoords *textureCoordinates() const;

    struct Pipeline;

private:
    // Asks for the owner's part's texture while the fin shows plain: the fin shows the texture when
    // its picture comes, at once where the picture is kept, else later, and the scene draws again.
    void askTexture(const RktPartActor *owner);

    std::unique_ptr<Pipeline> m_pipeline;
};
