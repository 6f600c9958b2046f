#pragma once

#include "appstate/CRender3DOptions.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CRocket;
class CRocketPart;
class PictureAsker;
class RktPartActor;
class vtkAssembly;
class vtkImageImport;
class vtkPolyData;
class vtkRenderWindow;
class vtkRenderer;

using CRocketPartList = QList<CRocketPart *>;

// The builder of a rocket's 3-D scene: one part actor per component of the shown stages (view stage 1
// the upper stage, 2 and 3 the boosters), made by a factory from the part's type code, and one
// assembly per stage into which the actors build themselves. It also holds the display options the
// actors are built with and the scene's name ("main" for the main window's view), which the actors
// read. The actor lists own the actors.
class RktConsRender
{
public:
    static constexpr int MaxViewStages = 3;
    static const char *const NoRocketText; // "There is no rocket defined."
    // The parts a scene draws at most, so that its memory and build time stay bounded whatever the
    // design's size: the parts after them (in build order: the upper stage first, each part before
    // its attached parts) are left out, and the scene says so (PartsLeftOutText).
    static constexpr int MostDrawnParts = 2000;
    static const char *const PartsLeftOutText; // "The 3-D view shows %1 of the %2 parts of the design: ..."

    // The display options start as a copy of the application's 3-D options.
    RktConsRender();
    virtual ~RktConsRender();

    RktConsRender(const RktConsRender &) = delete;
    RktConsRender &operator=(const RktConsRender &) = delete;

    // Clears the scene, builds the stages and assembles them (into the renderer when attach is set).
    virtual void regenerateScene(bool attach);
    virtual void sceneRegenerated(int) {}
    // The first actor of the shown stages whose part is the part; null for none.
    virtual RktPartActor *actorForPart(const CRocketPart *part) const;
    virtual void buildStages();
    // A new assembly per shown stage, every actor of the stage built into it.
    virtual void assembleStages(bool attach);
    // The actor class of the part's type; null for a part without one (sub-assembly, pod).
    virtual std::unique_ptr<RktPartActor> createPartActor(CRocketPart *part);
    // Deletes every actor (detached first) and takes every prop out of the renderer.
    virtual void clearScene();
    // The view stage count of the rocket: ViewStageCountEdit in editor mode, else ViewStageCount.
    virtual int stageCount() const;
    virtual vtkRenderer *renderer() const;
    virtual void setRenderer(vtkRenderer *renderer);
    virtual CRender3DOptions displayOptions() const { return m_displayOptions; }
    virtual void setDisplayOptions(const CRender3DOptions &options) { m_displayOptions.copyFrom(options); }
    virtual vtkRenderWindow *renderWindow() const;
    virtual void setRenderWindow(vtkRenderWindow *window);

    // The design shown; not owned.
    void setRocket(CRocket *rocket) { m_rocket = rocket; }
    CRocket *rocket() const { return m_rocket; }
    void setEditorMode(bool editor) { m_editorMode = editor; }
    bool editorMode() const { return m_editorMode; }
    void setSceneName(const QString &name) { m_sceneName = name; }
    QString sceneName() const { return m_sceneName; }
    const CRender3DOptions &buildOptions() const { return m_displayOptions; }

    // Adds the actors of the list's parts and their attached parts to the stage, depth first;
    // removed parts are left out with their subtrees, parts past MostDrawnParts get no actor. An
    // empty upper stage shows the no-rocket text.
    void buildStage(const CRocketPartList &parts, int stage, bool topLevel);
    // The part's actor, and after a loaded motor mount its motor's actor.
    void addPartActor(CRocketPart *part, int stage);
    // The red "There is no rocket defined." in the renderer.
    void showNoRocketText();
    // The red text of partsLeftOutText in the renderer's corner, when parts were left out.
    void showPartsLeftOut();
    // The parts of the shown stages the last build met (removed ones left out), and those of them it
    // made actors for (at most MostDrawnParts).
    int shownPartCount() const { return m_shownParts; }
    int drawnPartCount() const { return m_drawnParts; }
    // The text naming the bound when parts were left out; empty when every part is drawn.
    QString partsLeftOutText() const;

    // Where the scene's actors ask for the pictures of their textures (PartTexture::askTexture)
    // without waiting: the answers come through the event loop, and those still to come when the
    // scene is cleared are dropped.
    PictureAsker &pictures();
    // The textures asked for whose pictures have not come yet.
    int pendingTextures() const;
    // Runs the event loop, user input left for later, until every texture asked for has come or been
    // refused: what writes a picture or a model of the scene (an export) shows its textures.
    void awaitTextures();
    // A texture of that many bytes came after its part was built; show puts it on the part (and does
    // nothing once the part is gone). The scene shows it at once; a view spreads them over its draws.
    virtual void textureArrived(qint64 bytes, std::function<void()> show)
    {
        Q_UNUSED(bytes)
        show();
    }
    // The bytes of a texture's picture.
    static qint64 canvasBytes(vtkImageImport *canvas);

    // The sphere of the radius (mm) that mass objects show, made once per build of the scene: the
    // mass objects of one size share its geometry.
    vtkPolyData *sphereOfRadius(double radiusMm);

    // The actors of a view stage (1 to 3) in build order, and its assembly (null before the first
    // assembly); readers such as the model exports walk them.
    const std::vector<std::unique_ptr<RktPartActor>> &stageActors(int stage) const;
    vtkAssembly *stageAssembly(int stage) const;
    void setStageAssembly(int stage, vtkAssembly *assembly);

private:
    struct Scene;
    std::unique_ptr<Scene> m_scene;
    CRocket *m_rocket = nullptr;
    int m_hookArgument = 0;
    bool m_editorMode = false;
    CRender3DOptions m_displayOptions;
    QString m_sceneName;
    int m_shownParts = 0;
    int m_drawnParts = 0;
};
