#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QzanTexture;
class vtkImageImport;
class vtkTexture;
class vtkTextureMapToCylinder;
class vtkTransformTextureCoords;

// Painting a part's texture image over its colour, and the VTK side of part textures.
namespace PartTexture {

// The largest texture image that is read, 4096 x 4096 pixels: its canvas and its copy for the 3-D
// toolkit take 64 MB each. A larger picture is refused by the size its header gives, before it is
// decoded.
constexpr qint64 MostPixels = qint64(4096) * 4096;

// The image turned by the angle (degrees), scaled back into the image's size keeping its aspect,
// drawn at the left edge shifted by half the difference of the heights, over the background colour,
// as 32-bit RGBA.
QImage paintCanvas(const QImage &image, double rotateDegrees, const QColor &background);

// The canvas as VTK image data: rows in canvas order, RGBA bytes. The caller takes over the reference.
vtkImageImport *newImport(const QImage &canvas);

// Repeat, edge clamping, interpolation, seam prevention, coordinate scale, position, origin and
// flips from the texture; each object may be null.
void applySettings(const QzanTexture &texture, vtkTexture *vtk, vtkTextureMapToCylinder *map,
                   vtkTransformTextureCoords *coordinates);

} // namespace PartTexture
