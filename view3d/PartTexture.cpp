#include "view3d/PartTexture.h"

#include "foundation/QzanTexture.h"

#include <QPainter>
#include <QTransform>

#include <vtkImageImport.h>
#include <vtkTexture.h>
#include <vtkTextureMapToCylinder.h>
#include <vtkTransformTextureCoords.h>

namespace PartTexture {

QImage paintCanvas(const QImage &image, double rotateDegrees, const QColor &background)
{
    QTransform turn;
    turn.rotate(rotateDegrees);
    QImage rotated = image.transformed(turn, Qt::FastTransformation);
    const int dy = (image.height() - rotated.height()) / 2;
    rotated = rotated.scaled(image.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QImage canvas(image.size(), QImage::Format_RGBA8888);
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(canvas.rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, dy, rotated);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    painter.fillRect(canvas.rect(), background);
    painter.end();
    return canvas;
}

vtkImageImport *newImport(const QImage &canvas)
{
    vtkImageImport *import = vtkImageImport::New();
    import->SetDataSpacing(1, 1, 1);
    import->SetDataOrigin(0, 0, 0);
    import->SetWholeExtent(0, canvas.width() - 1, 0, canvas.height() - 1, 0, 0);
    import->SetDataExtentToWholeExtent();
    import->SetDataScalarTypeToUnsignedChar();
    import->SetNumberOfScalarComponents(4);
    import->CopyImportVoidPointer(const_cast<uchar *>(canvas.constBits()), canvas.sizeInBytes());
    import->Update();
    return import;
}

void applySettings(const QzanTexture &texture, vtkTexture *vtk, vtkTextureMapToCylinder *map,
                   vtkTransformTextureCoords *coordinates)
{
    if (vtk) {
        vtk->SetInterpolate(texture.interpolate);
        vtk->SetRepeat(texture.repeat);
        vtk->SetEdgeClamp(texture.repeat ? 0 : 1);
    }
    if (map)
        map->SetPreventSeam(texture.preventseam);
    if (coordinates) {
        double scale[3];
        for (int i = 0; i < 3; ++i)
            scale[i] = texture.scale[i] != 0 ? 1.0 / texture.scale[i] : 0.0;
        coordinates->SetScale(scale);
        coordinates->SetOrigin(0.5, 0.5, 0.5);
        coordinates->SetPosition(texture.position[0], texture.position[1], texture.position[2]);
        coordinates->SetFlipR(texture.flipr);
        // VTK image rows run bottom-up while the canvas rows run top-down.
        coordinates->SetFlipS(texture.flips == 0 ? 1 : 0);
        coordinates->SetFlipT(texture.flipt);
    }
}

} // namespace PartTexture
