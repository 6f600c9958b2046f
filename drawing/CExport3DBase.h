#pragma once

#include "render2d/CExporter.h"

#include <QByteArray>

#include <functional>

class RktRender3D;
class vtkRenderWindow;

// The exports of the 3-D view: a snapshot as PNG, JPEG or BMP (image mode) or the scene as OBJ/MTL,
// VRML, RenderMan, Open Inventor, Geomview, X3D or POV (model mode).
class CExport3DBase : public CExporter
{
    Q_OBJECT
public:
    enum Mode { Model = 0, Image = 1 };

    CExport3DBase();
    ~CExport3DBase() override;

    // The save dialog of the model or of the image export; true when a file was chosen.
    virtual bool exportModel(QWidget *parent);
    virtual bool exportImage(QWidget *parent);
    // Writes the view's picture or scene by mode and extension through the file commit; false, with
    // the error naming the file, when no file (or an empty one) was written, the old file then being
    // as it was. A file the user may not write is refused before anything is drawn.
    virtual bool writeFile(RktRender3D *view);
    bool selectOutputFile(QWidget *parent) override;
    // Writes a view of the rocket rendered off screen at 320 x 200.
    bool DoConversion() override;

    void setRocket(CRocket *rocket) { m_rocket = rocket; }
    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }

private:
    // False, with the error, for a file the user may not write or that cannot be replaced in its folder.
    bool mayBeWritten();
    // Lets the write put the file where QzanCommitPath tells it (the name given without the ending the
    // writer adds to it), then, when it says it succeeded, commits it; or, with mended, saves its
    // bytes as mended (none: nothing is saved).
    bool writeThroughCommit(const QString &ending, const std::function<bool(const QByteArray &name)> &write,
                            const std::function<QByteArray(const QByteArray &)> &mended = {});
    bool writeImage(RktRender3D *view, const QString &extension);
    bool writeModel(RktRender3D *view, const QString &extension);
    bool writeX3D(vtkRenderWindow *window);
    bool writeRenderMan(vtkRenderWindow *window);

    Mode m_mode = Image;
    CRocket *m_rocket = nullptr;
};
