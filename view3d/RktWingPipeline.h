#pragma once

// The VTK side of RktWing, shared by its two source files; no other library includes it.

#include "view3d/PartTexture.h"
#include "view3d/RktWing.h"

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkImageImport.h>
#include <vtkLODActor.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>
#include <vtkTextureMapToPlane.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTransformTextureCoords.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <memory>
#include <vector>

class CRocketPart;
class QImage;

namespace FinGeometry {

using Point3 = std::array<double, 3>;

// What a fin construction reads: the outline in mm (x, y) and the fin's settings.
struct Fin
{
    std::vector<std::array<double, 2>> points;
    double t = 0;
    double tabLength = 0;
    double tabDepth = 0;
    double tabOffset = 0;
    bool constantThickness = false;
    double locationOfMaxThickness = 0.35;

    int count() const { return static_cast<int>(points.size()); }
    double x(int i) const { return points[i][0]; }
    double y(int i) const { return points[i][1]; }
    bool hasTab() const { return tabLength * tabDepth > 0; }
};

// One polygon through the points in order.
vtkSmartPointer<vtkPolyData> polygon(const std::vector<Point3> &points);
// The polygon extruded by scale along the direction, capped; brought up to date.
vtkSmartPointer<vtkLinearExtrusionFilter> extrusion(vtkPolyData *input, const Point3 &direction, double scale);

} // namespace FinGeometry

struct RktWing::Pipeline
{
    vtkSmartPointer<vtkPolyData> outline;
    vtkSmartPointer<vtkLinearExtrusionFilter> slab;
    vtkSmartPointer<vtkAppendPolyData> collector;
    vtkSmartPointer<vtkTransformPolyDataFilter> sectionScale;
    vtkSmartPointer<vtkCleanPolyData> clean;
    vtkSmartPointer<vtkTriangleFilter> triangles;
    vtkSmartPointer<vtkTransformPolyDataFilter> cant;
    vtkSmartPointer<vtkPolyDataMapper> mapper;
    vtkSmartPointer<vtkActor> actor;
    vtkSmartPointer<vtkLODActor> lodActor;
    PartTexture::SharedCanvas canvas;
    vtkSmartPointer<vtkTexture> texture;
    vtkSmartPointer<vtkTextureMapToPlane> textureMap;
    vtkSmartPointer<vtkTransformTextureCoords> textureCoordinates;
    // Made with each build, so that a texture asked for by an earlier one is not shown.
    std::shared_ptr<char> lifetime;

    // The fin textured with the part's texture of the painted canvas, before its cant.
    void showTexture(const CRocketPart &part, const PartTexture::SharedCanvas &painted);

    // The airfoil constructions: they add their solid (and tab) to the collector.
    void addTrapezoidalAirfoil(const FinGeometry::Fin &fin);
    void addEllipticalAirfoil(const FinGeometry::Fin &fin);
    void addFreeFormAirfoil(const FinGeometry::Fin &fin);
    // A tab slab through four outline points, extruded by the thickness.
    void addTabSlab(const FinGeometry::Fin &fin, int firstCorner);
};
