/*
 * Turns a rocket's tree of parts into VTK props, one assembly for each shown stage. buildStages
 * walks the part lists and fills the actor lists by part type; assembleStages then has the actors
 * build themselves into new assemblies and, if asked, puts these into the renderer.
 * regenerateScene runs clearing, building and assembling in that order, as the actors of the last
 * build must leave their assemblies before the lists are filled again. The counters left by the
 * walk are read afterwards for the note on parts left out.
 */
#include "view3d/RktConsRender.h"

#include "appstate/COrvexGlobal.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "svg/PictureAsker.h"
#include "view3d/PartTexture.h"
#include "view3d/RktBodyActors.h"
#include "view3d/RktDrilledDiscActor.h"
#include "view3d/RktFinActors.h"
#include "view3d/RktRecoveryActors.h"

#include <QCoreApplication>

#include <optional>

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkDataSetMapper.h>
#include <vtkImageImport.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>
#include <vtkTriangleFilter.h>
#include <vtkVectorText.h>

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>

namespace {

// The points around and from pole to pole of a mass object's sphere.
constexpr int kSphereResolution = 100;

using ActorMaker = std::function<std::unique_ptr<RktPartActor>(CRocketPart *, RktConsRender *)>;

// Gives every actor class the same call signature, so that one table can hold them; the unique_ptr
// to the derived class converts to one to RktPartActor on return.
template <class Actor> ActorMaker maker()
{
    return [](CRocketPart *part, RktConsRender *scene) { return std::make_unique<Actor>(part, scene); };
}

// One row of the table that createPartActor searches from the top; two part types may name the
// same actor class, as the two fin sets do.
struct ActorClass
{
    int32_t partType;
    ActorMaker make;
};

// The actor class of every part type that shows in 3-D.
const ActorClass kActorClasses[] = {
    {PartType::NoseCone, maker<RktNoseConeActor>()},
    {PartType::BodyTube, maker<RktBodyTubeActor>()},
    {PartType::Transition, maker<RktTransitionActor>()},
    {PartType::FinSet, maker<RktFinSetActor>()},
    {PartType::CustomFinSet, maker<RktFinSetActor>()},
    {PartType::LaunchLug, maker<RktLaunchLugActor>()},
    {PartType::Ring, maker<RktDrilledDiscActor>()},
    {PartType::Parachute, maker<RktParachuteActor>()},
    {PartType::Streamer, maker<RktStreamerActor>()},
    {PartType::MassObject, maker<RktMassObjectActor>()},
    {PartType::TubeFinSet, maker<RktTubeFinSetActor>()},
    {PartType::RingTail, maker<RktRingTailActor>()},
};

} // namespace

const char *const RktConsRender::NoRocketText = "There is no rocket defined.";
// Only marked for translation here; partsLeftOutText looks it up at run time and must use the same
// context name to find it.
const char *const RktConsRender::PartsLeftOutText = QT_TRANSLATE_NOOP(
    "RktConsRender", "The 3-D view shows %1 of the %2 parts of the design: it draws at most %3.");

// Holds the VTK side of the scene. The smart pointers each keep a reference, so the renderer and
// window stay alive as long as they are set here.
struct RktConsRender::Scene
{
    vtkSmartPointer<vtkRenderer> renderer;
    vtkSmartPointer<vtkRenderWindow> window;
    // Index 1 to 3: view stages 1 to 3; index 0 is never filled.
    std::array<std::vector<std::unique_ptr<RktPartActor>>, MaxViewStages + 1> actors;
    // clearScene detaches the actors from these but keeps the assemblies; assembleStages replaces
    // those of the shown stages.
    std::array<vtkSmartPointer<vtkAssembly>, MaxViewStages + 1> assemblies;
    // The mass objects' spheres by radius (mm); a radius that is no number finds none and gets its own.
    std::unordered_map<double, vtkSmartPointer<vtkPolyData>> spheres;
    // The pictures the actors of this build asked for.
    std::unique_ptr<PictureAsker> pictures = std::make_unique<PictureAsker>();
};

RktConsRender::RktConsRender() : m_scene(std::make_unique<Scene>())
{
    if (theOrvexGlobal)
        m_displayOptions.copyFrom(theOrvexGlobal->render3DOptions);
}

// A virtual call in a destructor runs this class's clearScene, not an override. It detaches the
// actors while the lists, assemblies and renderer still exist.
RktConsRender::~RktConsRender()
{
    clearScene();
}

void RktConsRender::regenerateScene(bool attach)
{
    // The canvases of the textures shown so far are found again by the new actors.
    const PartTexture::CanvasesHeld shown;
    clearScene();
    // The actors place their parts through their parents: looked up, not searched for each.
    std::optional<CRocket::ParentIndexScope> parents;
    // The scope needs a rocket to index, hence the optional. Without one the steps below still
    // run, but stageCount is 0 and nothing is built.
    if (m_rocket)
        parents.emplace(*m_rocket);
    buildStages();
    assembleStages(attach);
    // Ends the parent lookup before the hook runs, so that the hook works outside the scope.
    parents.reset();
    sceneRegenerated(m_hookArgument);
}

// A linear search in build order. A motor's actor is created with its mount tube as the part but
// stands behind the tube's own actor, so the tube's actor is the one found.
RktPartActor *RktConsRender::actorForPart(const CRocketPart *part) const
{
    for (int stage = 1; stage <= stageCount(); ++stage) {
        for (const auto &actor : m_scene->actors[stage]) {
            if (actor->part() == part)
                return actor.get();
        }
    }
    return nullptr;
}

// View stages count from the top down while the lists count the other way: stage3Parts fills view
// stage 1, stage2Parts 2 and stage1Parts 3. The counters restart here and not in buildStage, so
// the drawing bound covers the stages together.
void RktConsRender::buildStages()
{
    m_shownParts = 0;
    m_drawnParts = 0;
    if (!m_rocket)
        return;
    buildStage(m_rocket->stage3Parts(), 1, true);
    // A booster stage must exist in the rocket and also be shown: with three stages and a shown
    // count of 2, stage1Parts is not built.
    const int shown = stageCount();
    if (m_rocket->stageCount() < 2 || shown < 2)
        return;
    buildStage(m_rocket->stage2Parts(), 2, true);
    if (m_rocket->stageCount() > 2 && shown > 2)
        buildStage(m_rocket->stage1Parts(), 3, true);
}

// With attach off the geometry is still built, but the renderer is left untouched.
void RktConsRender::assembleStages(bool attach)
{
    for (int stage = 1; stage <= stageCount(); ++stage) {
        m_scene->assemblies[stage] = vtkSmartPointer<vtkAssembly>::New();
        for (const auto &actor : m_scene->actors[stage])
            actor->build(m_scene->assemblies[stage], m_displayOptions);
        if (attach && m_scene->renderer)
            m_scene->renderer->AddViewProp(m_scene->assemblies[stage]);
    }
    if (attach)
        showPartsLeftOut();
}

void RktConsRender::showPartsLeftOut()
{
    const QString text = partsLeftOutText();
    if (!m_scene->renderer || text.isEmpty())
        return;
    auto note = vtkSmartPointer<vtkTextActor>::New();
    note->SetInput(text.toUtf8().constData());
    // Pixels from the lower left corner of the view.
    note->SetDisplayPosition(10, 10);
    note->GetTextProperty()->SetFontSize(16);
    note->GetTextProperty()->SetColor(1, 0, 0);
    m_scene->renderer->AddViewProp(note);
}

std::unique_ptr<RktPartActor> RktConsRender::createPartActor(CRocketPart *part)
{
    if (!part)
        return nullptr;
    const auto found = std::find_if(std::begin(kActorClasses), std::end(kActorClasses),
                                    [part](const ActorClass &entry) { return entry.partType == part->partType(); });
    return found != std::end(kActorClasses) ? found->make(part, this) : nullptr;
}

// Each actor is detached before its list is cleared, as it needs its own VTK actors to find them
// in the assembly. The renderer is emptied as a whole, which also removes the red texts that
// belong to no assembly.
void RktConsRender::clearScene()
{
    // The pictures still to come were asked for by the actors that go.
    m_scene->pictures = std::make_unique<PictureAsker>();
    if (m_scene->renderer)
        m_scene->renderer->RemoveAllViewProps();
    for (int stage = 0; stage <= MaxViewStages; ++stage) {
        for (const auto &actor : m_scene->actors[stage]) {
            if (m_scene->assemblies[stage])
                actor->detach(m_scene->assemblies[stage]);
        }
        m_scene->actors[stage].clear();
    }
    m_scene->spheres.clear();
}

PictureAsker &RktConsRender::pictures()
{
    return *m_scene->pictures;
}

// Extents include both ends, hence the + 1, and one byte is counted per component: 0..255 by
// 0..127 by 0..0 with 3 components gives 256 * 128 * 1 * 3 = 98304. The first factor is widened,
// so the product is computed in 64 bits.
qint64 RktConsRender::canvasBytes(vtkImageImport *canvas)
{
    const int *extent = canvas->GetDataExtent();
    return qint64(extent[1] - extent[0] + 1) * (extent[3] - extent[2] + 1) * (extent[5] - extent[4] + 1)
           * canvas->GetNumberOfScalarComponents();
}

int RktConsRender::pendingTextures() const
{
    return m_scene->pictures->pending();
}

void RktConsRender::awaitTextures()
{
    m_scene->pictures->awaitAnswers();
}

vtkPolyData *RktConsRender::sphereOfRadius(double radiusMm)
{
    // A radius met for the first time inserts a null pointer, which the block below fills through
    // this reference.
    vtkSmartPointer<vtkPolyData> &sphere = m_scene->spheres[radiusMm];
    if (!sphere) {
        vtkNew<vtkSphereSource> source;
        source->SetCenter(0, 0, 0);
        source->SetRadius(radiusMm);
        source->SetThetaResolution(kSphereResolution);
        source->SetPhiResolution(kSphereResolution);
        // The output is handed on without its source, so it has to be computed now; the smart
        // pointer in the map keeps it when the source goes.
        source->Update();
        sphere = source->GetOutput();
    }
    return sphere;
}

int RktConsRender::stageCount() const
{
    if (!m_rocket)
        return 0;
    const int count = m_editorMode ? m_rocket->viewStageCountEdit() : m_rocket->viewStageCount();
    // Keeps loops over the stages within the arrays: a count of 0 becomes 1, one of 5 becomes 3.
    return std::clamp(count, 1, MaxViewStages);
}

vtkRenderer *RktConsRender::renderer() const
{
    return m_scene->renderer;
}

// Exchanges the reference only; props already in the former renderer stay there, and clearScene
// empties just the current one.
void RktConsRender::setRenderer(vtkRenderer *renderer)
{
    m_scene->renderer = renderer;
}

vtkRenderWindow *RktConsRender::renderWindow() const
{
    return m_scene->window;
}

void RktConsRender::setRenderWindow(vtkRenderWindow *window)
{
    m_scene->window = window;
}

// Recurses into the attached parts. topLevel tells an empty stage list from the empty list of a
// part without attachments, which must not bring up the no-rocket text.
void RktConsRender::buildStage(const CRocketPartList &parts, int stage, bool topLevel)
{
    if (parts.isEmpty() && stage == 1 && topLevel)
        showNoRocketText();
    for (CRocketPart *part : parts) {
        if (part->removed())
            continue;
        // Parts past the bound are still walked and counted, so that the note can give the total:
        // 2500 parts leave 2500 shown and 2000 drawn.
        if (++m_shownParts <= MostDrawnParts) {
            ++m_drawnParts;
            addPartActor(part, stage);
        }
        buildStage(part->attachedParts(), stage, false);
    }
}

QString RktConsRender::partsLeftOutText() const
{
    if (m_drawnParts >= m_shownParts)
        return QString();
    return QCoreApplication::translate("RktConsRender", PartsLeftOutText)
        .arg(m_drawnParts)
        .arg(m_shownParts)
        .arg(MostDrawnParts);
}

// A part type without an actor class adds nothing here, yet buildStage goes on to its attached
// parts. The motor's actor comes on top of the tube's and is not counted against the bound.
void RktConsRender::addPartActor(CRocketPart *part, int stage)
{
    if (stage < 1 || stage > MaxViewStages)
        return;
    if (std::unique_ptr<RktPartActor> actor = createPartActor(part))
        m_scene->actors[stage].push_back(std::move(actor));
    const auto *tube = dynamic_cast<const CBodyTube *>(part);
    if (tube && tube->isMotorMount() && tube->hasMotor())
        m_scene->actors[stage].push_back(std::make_unique<RktEngineActor>(part, this));
}

void RktConsRender::showNoRocketText()
{
    if (!m_scene->renderer)
        return;
    auto text = vtkSmartPointer<vtkVectorText>::New();
    text->SetText(NoRocketText);
    auto extrusion = vtkSmartPointer<vtkLinearExtrusionFilter>::New();
    extrusion->SetInputConnection(text->GetOutputPort());
    extrusion->SetExtrusionTypeToNormalExtrusion();
    extrusion->SetVector(0, 0, 1);
    extrusion->SetScaleFactor(0.5);
    // Breaks the strips and polygons of the extruded letters into plain triangles for the mapper.
    auto triangles = vtkSmartPointer<vtkTriangleFilter>::New();
    triangles->SetInputConnection(extrusion->GetOutputPort());
    auto mapper = vtkSmartPointer<vtkDataSetMapper>::New();
    mapper->SetInputConnection(triangles->GetOutputPort());
    auto actor = vtkSmartPointer<vtkActor>::New();
    actor->SetMapper(mapper);
    actor->GetProperty()->SetColor(1, 0, 0);
    actor->GetProperty()->SetOpacity(theOrvexGlobal && theOrvexGlobal->isOpaque ? 0.2 : 1.0);
    m_scene->renderer->AddActor(actor);
}

// An index out of range is clamped: 7 gives the list of stage 3, and -1 gives list 0, which is
// empty.
const std::vector<std::unique_ptr<RktPartActor>> &RktConsRender::stageActors(int stage) const
{
    return m_scene->actors[std::clamp(stage, 0, MaxViewStages)];
}

// Unlike stageActors, a stage out of range gives null here and not the nearest one.
vtkAssembly *RktConsRender::stageAssembly(int stage) const
{
    return stage >= 1 && stage <= MaxViewStages ? m_scene->assemblies[stage].Get() : nullptr;
}

// Builds nothing into the assembly, but clearScene will detach the stage's actors from whichever
// one is set.
void RktConsRender::setStageAssembly(int stage, vtkAssembly *assembly)
{
    if (stage >= 1 && stage <= MaxViewStages)
        m_scene->assemblies[stage] = assembly;
}
