/*
 * Turns a part's picture into an RGBA canvas, wraps that as VTK image data and shares canvases and
 * textures between the parts that show them alike. A request is answered at once if the picture is
 * kept and its canvas held; otherwise the canvas is painted on a readers' thread and the answer
 * follows. The tables of canvases and textures hold weak pointers behind a mutex, so the users
 * keep the objects alive and dead entries are swept when a new one is asked for.
 */
#include "view3d/PartTexture.h"

#include "foundation/QzanTexture.h"
#include "foundation/RegularFile.h"
#include "model/CRocketPart.h"
#include "svg/PictureAsker.h"
#include "svg/PictureFile.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QTransform>

#include <vtkImageImport.h>
#include <vtkObjectFactory.h>
#include <vtkTexture.h>
#include <vtkTextureMapToCylinder.h>
#include <vtkTransformTextureCoords.h>
#include <vtkWeakPointer.h>

#include <iterator>
#include <map>
#include <memory>
#include <tuple>

namespace {

// VTK objects made once for a key and shared while anything holds them.
template <typename Key, typename Object> class SharedObjects
{
public:
    // A reference to the object of the key, made by make when none is held; the caller takes it over.
    template <typename Make> Object *take(const Key &key, Make make)
    {
        // Held while make runs too, so two threads cannot both make the object of one key. The
        // mutex is not recursive: make must not call take on the same table.
        const QMutexLocker lock(&m_mutex);
        // A weak pointer turns null when its object dies; such entries go first, so the map does
        // not grow with dead keys.
        for (auto entry = m_objects.begin(); entry != m_objects.end();)
            entry = entry->second ? std::next(entry) : m_objects.erase(entry);
        Object *object = m_objects[key];
        if (object) {
            // The table owns no reference. A held object gets one more for the caller, while a new
            // one hands over the reference it was made with.
            object->Register(nullptr);
        } else {
            object = make();
            m_objects[key] = object;
        }
        return object;
    }

private:
    QMutex m_mutex;
    std::map<Key, vtkWeakPointer<Object>> m_objects;
};

// A canvas by picture, painter, turn and background.
using CanvasKey = std::tuple<qint64, int, double, QRgb>;

// Two paintings that look the same must give the same key. An opaque, unturned picture hides its
// background, so red and blue both count as 0 and share a canvas; turned by 30 degrees, the
// corners show and the two colours give two canvases.
CanvasKey canvasKey(const QImage &image, const PartTexture::Painting &painting)
{
    const bool backgroundShows = image.hasAlphaChannel() || painting.rotateDegrees != 0;
    return {image.cacheKey(), int(painting.canvas), painting.rotateDegrees,
            backgroundShows ? painting.background.rgba() : 0};
}

// The canvases held, by key: made on the readers' threads, held by the parts.
class Canvases
{
public:
    // The canvas of the image painted so, painted here unless it is held.
    PartTexture::SharedCanvas paint(const QImage &image, const PartTexture::Painting &painting)
    {
        const CanvasKey key = canvasKey(image, painting);
        if (PartTexture::SharedCanvas held = find(key))
            return held;
        // Painted outside the lock, so a large picture does not hold up other threads. VTK objects
        // are released through Delete, hence the deleter of its own.
        const PartTexture::SharedCanvas painted(PartTexture::newImport(paintedCanvas(image, painting)),
                                                [](vtkImageImport *canvas) { canvas->Delete(); });
        const QMutexLocker lock(&m_mutex);
        for (auto entry = m_held.begin(); entry != m_held.end();)
            entry = entry->second.expired() ? m_held.erase(entry) : std::next(entry);
        std::weak_ptr<vtkImageImport> &held = m_held[key];
        // Another thread may have painted the same canvas since the search above. The first one
        // entered wins and this one is dropped, so that all parts share a single copy.
        if (PartTexture::SharedCanvas earlier = held.lock())
            return earlier;
        held = painted;
        return painted;
    }

    PartTexture::SharedCanvas find(const CanvasKey &key)
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_held.find(key);
        // An expired entry locks to null, so a dead canvas looks the same to the caller as one
        // never painted.
        return found != m_held.end() ? found->second.lock() : nullptr;
    }

    std::vector<PartTexture::SharedCanvas> held()
    {
        const QMutexLocker lock(&m_mutex);
        std::vector<PartTexture::SharedCanvas> canvases;
        for (const auto &entry : m_held) {
            if (PartTexture::SharedCanvas canvas = entry.second.lock())
                canvases.push_back(std::move(canvas));
        }
        return canvases;
    }

private:
    static QImage paintedCanvas(const QImage &image, const PartTexture::Painting &painting)
    {
        return painting.canvas == PartTexture::Canvas::Surface
                   ? PartTexture::paintCanvas(image, painting.rotateDegrees, painting.background)
                   : PartTexture::paintFinCanvas(image, painting.rotateDegrees, painting.background);
    }

    QMutex m_mutex;
    std::map<CanvasKey, std::weak_ptr<vtkImageImport>> m_held;
};

Canvases &canvases()
{
    static Canvases canvases;
    return canvases;
}

// Counted per thread, so it needs no lock, and a thread sees only the canvases it painted itself.
thread_local int t_paintedHere = 0;

// An import of a canvas's pixels that holds the canvas while it lives: the pixels are not copied.
class CanvasImport : public vtkImageImport
{
public:
    static CanvasImport *New();
    vtkTypeMacro(CanvasImport, vtkImageImport);

    // The copy shares its pixels with the given image and keeps them alive. constBits matters:
    // bits would detach and copy them. The last argument, 1, tells VTK that the memory is not its
    // own to free.
    void hold(const QImage &canvas)
    {
        m_canvas = canvas;
        SetImportVoidPointer(const_cast<uchar *>(m_canvas.constBits()), 1);
    }

private:
    QImage m_canvas;
};
vtkStandardNewMacro(CanvasImport);

} // namespace

namespace PartTexture {

QString notInTextureFoldersText(const QStringList &looked)
{
    return QCoreApplication::translate("PartTexture",
                                       "a texture is looked for by its file name only, beside the design and in the "
                                       "folders \"textures\" and \"media\"; none of %1 is there")
        .arg(looked.join(QStringLiteral(", ")));
}

void askTexture(PictureAsker &pictures, const CRocketPart &part, const Painting &painting, const TextureAnswer &answer)
{
    QString path;
    if (!part.findTextureFile(path)) {
        if (part.findPassedOverTexture(path))
            answer(nullptr, path, notAPlainFileText());
        else if (const QStringList looked = part.textureCandidates(); !looked.isEmpty())
            answer(nullptr, part.texture().file(), notInTextureFoldersText(looked));
        return;
    }
    QImage kept;
    QString reason;
    // A kept result with a null picture, or a picture whose canvas is no longer held, goes on to
    // the asker below, which delivers the reason or paints the canvas.
    if (keptPictureFile(path, MostPixels, kept, reason) && !kept.isNull()) {
        if (const SharedCanvas canvas = sharedCanvas(kept, painting)) {
            answer(canvas, path, QString());
            return;
        }
    }
    // Filled on the readers' thread before the answer is posted.
    const auto painted = std::make_shared<SharedCanvas>();
    // The two callbacks meet in the shared slot, which outlives this call: the second paints the
    // decoded picture into it, the first hands it on. For a refused picture the slot is ignored
    // and the answer is null with the reason.
    pictures.askPictureFile(
        path, MostPixels,
        [answer, path, painted](const QImage &picture, const QString &reason) {
            answer(picture.isNull() ? nullptr : *painted, path, reason);
        },
        [painting, painted](const QImage &picture) { *painted = canvases().paint(picture, painting); });
}

QImage paintCanvas(const QImage &image, double rotateDegrees, const QColor &background)
{
    ++t_paintedHere;
    QTransform turn;
    turn.rotate(rotateDegrees);
    QImage rotated = image.transformed(turn, Qt::FastTransformation);
    const int dy = (image.height() - rotated.height()) / 2;
    // A picture of 200 x 100 turned by 90 degrees is 100 x 200 and comes back as 50 x 100, so much
    // of the canvas is left to the background.
    rotated = rotated.scaled(image.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QImage canvas(image.size(), QImage::Format_RGBA8888);
    QPainter painter(&canvas);
    // A new QImage has undefined pixels. Source mode overwrites them; blending a transparent fill
    // over them would leave them as they are.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(canvas.rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, dy, rotated);
    // Paints beneath what is already there, so the background shows only where the picture is
    // transparent or does not reach.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    painter.fillRect(canvas.rect(), background);
    painter.end();
    return canvas;
}

// Unlike the surface canvas, this one takes the turned size: 200 x 100 turned by 90 degrees gives
// 100 x 200. Nothing is scaled or shifted, and at a slanting angle the corners of the larger box
// show the background.
QImage paintFinCanvas(const QImage &image, double rotateDegrees, const QColor &background)
{
    ++t_paintedHere;
    QTransform turn;
    turn.rotate(rotateDegrees);
    const QImage rotated = image.transformed(turn, Qt::FastTransformation);
    QImage canvas(rotated.size(), QImage::Format_RGBA8888);
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(canvas.rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, rotated);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    painter.fillRect(canvas.rect(), background);
    painter.end();
    return canvas;
}

// The extents are inclusive, so a width of 256 runs from 0 to 255. Four bytes a pixel leave no
// padding at the row ends, which lets VTK read the rows as one block.
vtkImageImport *newImport(const QImage &canvas)
{
    CanvasImport *import = CanvasImport::New();
    import->SetDataSpacing(1, 1, 1);
    import->SetDataOrigin(0, 0, 0);
    import->SetWholeExtent(0, canvas.width() - 1, 0, canvas.height() - 1, 0, 0);
    import->SetDataExtentToWholeExtent();
    import->SetDataScalarTypeToUnsignedChar();
    import->SetNumberOfScalarComponents(4);
    import->hold(canvas);
    import->Update();
    return import;
}

int canvasesPaintedHere()
{
    return t_paintedHere;
}

SharedCanvas sharedCanvas(const QImage &image, const Painting &painting)
{
    return canvases().find(canvasKey(image, painting));
}

// Takes only the canvases alive at this moment; those painted later are not held by it.
CanvasesHeld::CanvasesHeld() : m_held(canvases().held())
{
}

TextureSettings surfaceSettings(const QzanTexture &texture)
{
    return {texture.interpolate != 0, texture.repeat != 0, texture.repeat == 0};
}

vtkTexture *sharedTexture(vtkImageImport *canvas, const TextureSettings &settings)
{
    // The textures by canvas and settings; a canvas lives while its textures do.
    static SharedObjects<std::tuple<vtkImageImport *, bool, bool, bool>, vtkTexture> textures;
    // The canvas's address can serve as key because a texture keeps its canvas alive through the
    // input connection: the address cannot pass to another canvas while the entry's texture lives.
    return textures.take({canvas, settings.interpolate, settings.repeat, settings.edgeClamp}, [&] {
        vtkTexture *texture = vtkTexture::New();
        texture->SetInputConnection(canvas->GetOutputPort());
        texture->SetInterpolate(settings.interpolate);
        texture->SetRepeat(settings.repeat);
        texture->SetEdgeClamp(settings.edgeClamp);
        return texture;
    });
}

// Also gives null for a null texture and for one whose input is not an image import, so null means
// that the caller keeps what it has.
vtkTexture *retextured(vtkTexture *texture, const TextureSettings &settings)
{
    auto *canvas = texture ? vtkImageImport::SafeDownCast(texture->GetInputAlgorithm()) : nullptr;
    const TextureSettings current{texture && texture->GetInterpolate() != 0, texture && texture->GetRepeat() != 0,
                                  texture && texture->GetEdgeClamp() != 0};
    return canvas && !(current == settings) ? sharedTexture(canvas, settings) : nullptr;
}

void applySettings(const QzanTexture &texture, vtkTextureMapToCylinder *map, vtkTransformTextureCoords *coordinates)
{
    if (map)
        map->SetPreventSeam(texture.preventseam);
    if (coordinates) {
        double scale[3];
        // The scale is that of the picture, while VTK multiplies the coordinates, hence the
        // inverse: 2 gives 0.5. Zero stays zero instead of dividing.
        for (int i = 0; i < 3; ++i)
            scale[i] = texture.scale[i] != 0 ? 1.0 / texture.scale[i] : 0.0;
        coordinates->SetScale(scale);
        // Scaling is about the middle of the picture: with a factor of 0.5 and no shift,
        // coordinates 0 to 1 become 0.25 to 0.75.
        coordinates->SetOrigin(0.5, 0.5, 0.5);
        coordinates->SetPosition(texture.position[0], texture.position[1], texture.position[2]);
        coordinates->SetFlipR(texture.flipr);
        // VTK image rows run bottom-up while the canvas rows run top-down.
        coordinates->SetFlipS(texture.flips == 0 ? 1 : 0);
        coordinates->SetFlipT(texture.flipt);
    }
}

} // namespace PartTexture
