#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CRocketPart;
class PictureAsker;
class QzanTexture;
class vtkImageImport;
class vtkTexture;
class vtkTextureMapToCylinder;
class vtkTransformTextureCoords;

// Painting a part's texture image over its colour, and the VTK side of part textures.
namespace PartTexture {

// The largest texture image that is read, 4096 x 4096 pixels: its canvas, which the 3-D toolkit
// reads in place, takes 64 MB. A larger picture is refused by the size its header gives, before it is
// decoded.
constexpr qint64 MostPixels = qint64(4096) * 4096;

// The painters of the canvases below.
enum class Canvas { Surface, Fin };

// How a part paints its canvas of a picture: the painter, the turn (degrees) and the background.
struct Painting
{
    Canvas canvas = Canvas::Surface;
    double rotateDegrees = 0;
    QColor background;
};

// A canvas painted of a picture as VTK image data, shared by every part that paints the same decoded
// picture (readPictureFile gives every part the same one) alike, by the same painter, turn and
// background: a design of many parts that show one picture holds one copy of it. The background counts
// only where it can show (a picture with transparency, or turned). The parts hold it; it goes with the
// last of them (and of the textures made of it).
using SharedCanvas = std::shared_ptr<vtkImageImport>;

// What a part is given of its texture: its canvas, or null and the reason the picture was refused,
// with the path of its file.
using TextureAnswer = std::function<void(const SharedCanvas &canvas, const QString &path, const QString &reason)>;

// Asks the pictures for the part's texture without waiting: read through readPictureFile within
// MostPixels from the file CRocketPart::findTextureFile finds, its canvas painted and made VTK image
// data on the readers' thread that read it; answered at once where the picture is kept and its canvas
// held (sharedCanvas), else
// through the event loop when it is painted (PictureAsker). A part whose search passed over a file for
// being no regular file (a pipe, a device, a folder) is answered at once with the refusal, one whose
// file is in none of the folders looked in at once with those names; a part that shows no texture is
// not answered.
// Why a texture is not read whose file is none of the names looked for.
QString notInTextureFoldersText(const QStringList &looked);
void askTexture(PictureAsker &pictures, const CRocketPart &part, const Painting &painting,
                const TextureAnswer &answer);

// The image turned by the angle (degrees), scaled back into the image's size keeping its aspect,
// drawn at the left edge shifted by half the difference of the heights, over the background colour,
// as 32-bit RGBA: the canvas of a part's surface.
QImage paintCanvas(const QImage &image, double rotateDegrees, const QColor &background);
// The image turned by the angle (degrees), at its turned size, over the background colour, as
// 32-bit RGBA: the canvas of a fin.
QImage paintFinCanvas(const QImage &image, double rotateDegrees, const QColor &background);
// The canvases painted on the calling thread so far.
int canvasesPaintedHere();

// The canvas as VTK image data: rows in canvas order, RGBA bytes, read in place (the import holds the
// canvas). The caller takes over the reference.
vtkImageImport *newImport(const QImage &canvas);

// The canvas of the image painted so, where a part holds it; else null.
SharedCanvas sharedCanvas(const QImage &image, const Painting &painting);

// Holds every canvas held now (sharedCanvas) while it lives: a scene built again finds the canvases
// of the pictures it showed.
class CanvasesHeld
{
public:
    CanvasesHeld();

private:
    std::vector<SharedCanvas> m_held;
};

// How a texture samples its image.
struct TextureSettings
{
    bool interpolate = false;
    bool repeat = true;
    bool edgeClamp = false;

    bool operator==(const TextureSettings &other) const
    {
        return interpolate == other.interpolate && repeat == other.repeat && edgeClamp == other.edgeClamp;
    }
};

// A part surface's: interpolation and repeat from the texture, edge clamping where it does not repeat.
TextureSettings surfaceSettings(const QzanTexture &texture);

// The texture of a painted canvas (sharedCanvas) with the settings, shared by every part that shows the
// canvas alike, so that the picture goes to the graphics memory once for all of them. A shared texture
// is never changed: a part whose settings change takes another (retextured). The caller takes over a
// reference.
vtkTexture *sharedTexture(vtkImageImport *canvas, const TextureSettings &settings);
// The shared texture of the same canvas with the settings, a reference the caller takes over; null
// when the texture has them already.
vtkTexture *retextured(vtkTexture *texture, const TextureSettings &settings);

// Seam prevention, coordinate scale, position, origin and flips from the texture; each object may be
// null.
void applySettings(const QzanTexture &texture, vtkTextureMapToCylinder *map, vtkTransformTextureCoords *coordinates);

} // namespace PartTexture
