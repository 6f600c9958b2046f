/*
 * Picks the actors of the 3-D scene that belong to each stage and pod and writes them as OBJ
 * models. A table from part type to a collecting function finds a part's actors, while motors are
 * found by their actor class. assignPodStages() settles which pods exist, computeSceneBounds()
 * gives the common box, and the pod models then claim their parts before the stage models take the
 * rest. Each step that walks the scene holds its own SceneRestorer, which rebuilds the scene
 * before and after it.
 */
#include "reports/visualizerDataExporter.h"

#include "reports/VisualizerScene.h"

#include "model/CRocket.h"
#include "simulation/CSimulation.h"
#include "view3d/RktBodyActors.h"
#include "view3d/RktConsRender.h"
#include "view3d/RktExtrusionActor.h"
#include "view3d/RktFinActors.h"
#include "view3d/RktPartActor.h"
#include "view3d/RktWing.h"
#include "view3d/vtkCustomOBJExporter.h"

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkAssembly.h>
#include <vtkBoundingBox.h>
#include <vtkSmartPointer.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using ActorList = QList<vtkActor *>;

// The cast guards against a part shown by another class of actor: nothing is added then. The tube
// and ring tail versions work the same way.
void appendFins(const RktPartActor &shown, ActorList &actors)
{
    if (const auto *fins = dynamic_cast<const RktFinSetActor *>(&shown)) {
        for (int i = 0; i < fins->finCount(); ++i)
            actors << fins->finActor(i);
    }
}

void appendTubes(const RktPartActor &shown, ActorList &actors)
{
    if (const auto *tubes = dynamic_cast<const RktTubeFinSetActor *>(&shown)) {
        for (int i = 0; i < tubes->tubeCount(); ++i)
            actors << tubes->tube(i).mainActor();
    }
}

// The ring and the fins that hold it are separate actors, and all of them are needed for a
// complete ring tail.
void appendRingTail(const RktPartActor &shown, ActorList &actors)
{
    if (const auto *tail = dynamic_cast<const RktRingTailActor *>(&shown)) {
        actors << tail->ring().mainActor();
        for (int i = 0; i < tail->finCount(); ++i)
            actors << tail->finActor(i);
    }
}

void appendOwnActor(const RktPartActor &shown, ActorList &actors)
{
    actors << shown.actor();
}

// Which actors show a part of each type; parts of other types are in no model.
const struct
{
    int32_t partType;
    // Adds the part's actors to the list; it may add null pointers, which actorsForPart() removes.
    void (*append)(const RktPartActor &, ActorList &);
} kActorsByPartType[] = {
    {PartType::NoseCone, &appendOwnActor},   {PartType::BodyTube, &appendOwnActor},
    {PartType::Transition, &appendOwnActor}, {PartType::LaunchLug, &appendOwnActor},
    {PartType::Ring, &appendOwnActor},       {PartType::FinSet, &appendFins},
    {PartType::CustomFinSet, &appendFins},   {PartType::TubeFinSet, &appendTubes},
    {PartType::RingTail, &appendRingTail},
};

void addActors(vtkActorCollection *collection, const ActorList &actors)
{
    for (vtkActor *actor : actors)
        collection->AddItem(actor);
}

void addCollection(vtkActorCollection *to, vtkActorCollection *from)
{
    // A VTK collection keeps its own read position, so each walk has to reset it first, and two
    // walks over one collection must not be nested.
    from->InitTraversal();
    while (vtkActor *actor = from->GetNextActor())
        to->AddItem(actor);
}

// The box over the actors whose bounds are defined, in collection order.
vtkBoundingBox actorBounds(vtkActorCollection *actors)
{
    vtkBoundingBox box;
    box.Reset();
    actors->InitTraversal();
    while (vtkActor *actor = actors->GetNextActor()) {
        const double *bounds = actor->GetBounds();
        // VTK marks empty bounds with a minimum above the maximum. Such an actor is skipped, as
        // its numbers describe no real extent and would distort the box.
        if (bounds && bounds[0] <= bounds[1] && bounds[2] <= bounds[3] && bounds[4] <= bounds[5])
            box.AddBounds(bounds);
    }
    return box;
}

CRocketPartList stageParts(const CRocket &rocket, int s)
{
    CRocketPartList parts;
    rocket.collectStagePartsToList(s, parts, PartSelection::All, true);
    return parts;
}

// An older model of the path, OBJ and MTL file, goes when the export is put in place.
void removeOldModel(const QString &objPath, QzanFileSet &files)
{
    // The material file shares the model's name up to the last dot: "1_pod_booster1.obj" goes
    // together with "1_pod_booster1.mtl".
    const QFileInfo info(objPath);
    files.removeOnCommit(objPath);
    files.removeOnCommit(info.path() + QLatin1Char('/') + info.completeBaseName() + ".mtl");
}

} // namespace

QList<vtkActor *> visualizerDataExporter::actorsForPart(const CRocketPart *part, const RktConsRender &scene)
{
    ActorList actors;
    // A null part and a part the scene does not show both give an empty list, so callers need no
    // check of their own.
    const RktPartActor *shown = part ? scene.actorForPart(part) : nullptr;
    if (!shown)
        return actors;
    for (const auto &entry : kActorsByPartType) {
        if (entry.partType == part->partType())
            entry.append(*shown, actors);
    }
    actors.removeAll(nullptr);
    return actors;
}

// Motors are recognised by actor class because the part type table has no row for them. The part
// behind the actor decides the collection: a motor whose part is in podParts goes to the pods',
// any other to the stage's.
void visualizerDataExporter::collectMotorActors(int s, RktConsRender &scene, vtkActorCollection *stageMotors,
                                                vtkActorCollection *podMotors, const CRocketPartList &podParts)
{
    // The actors leave the shown assembly; the next rebuild of the scene makes a new one.
    scene.setStageAssembly(s, vtkSmartPointer<vtkAssembly>::New());
    for (const auto &shown : scene.stageActors(s)) {
        if (!dynamic_cast<const RktEngineActor *>(shown.get()))
            continue;
        if (vtkActor *actor = shown->actor())
            (podParts.contains(shown->part()) ? podMotors : stageMotors)->AddItem(actor);
        // Set for any motor actor of the stage, including one sorted into podMotors. Nothing
        // resets it, so the first pass, in computeSceneBounds(), already decides which stages are
        // exported.
        stage(s).exported = true;
    }
}

void visualizerDataExporter::assignPodStages(const CSimulation &simulation, const CRocket &rocket)
{
    m_podEntries.clear();
    const auto &podRockets = simulation.podRockets();
    // The shorter list sets the limit, so each stored index is valid in both the pod rockets and
    // the pod simulations.
    const size_t count = std::min(podRockets.size(), simulation.podSimulations().size());
    QList<const CRocketPart *> seen;
    for (size_t i = 0; i < count; ++i) {
        // The pod that a flown copy's first part belongs to in the design.
        const CRocketPartList flown = stageParts(*podRockets[i], 1);
        // A flown copy keeps the serial numbers of the design, so its first part leads back to the
        // design's part and from there to its pod. An empty copy, or a part the design does not
        // hold, is skipped.
        const CRocketPart *part = flown.isEmpty() ? nullptr : rocket.findBySerialNo(flown.first()->serialNo());
        const CRocketPart *designPod = part ? rocket.externalPodOf(part, false) : nullptr;
        // If entries 0 and 1 are pods A and B and entry 2 is A from a later run, m_podEntries
        // becomes {0, 1}: pod 1 is A and pod 2 is B.
        if (!designPod || seen.contains(designPod))
            continue;
        seen << designPod;
        m_podEntries << int(i);
        const int s = visualizerscene::stageOfSerialNo(rocket, designPod->serialNo());
        // The index was appended just above, so the size is this pod's number, counted from 1. A
        // pod found in no stage gets an empty body name.
        pod(m_podEntries.size()).bodyName = visualizerscene::stageBodyName(rocket.stageCount(), s);
    }
}

void visualizerDataExporter::computeSceneBounds(vtkBoundingBox &box, CRocket *rocket, RktConsRender *scene)
{
    // The rebuild when this goes restores the assemblies that collectMotorActors() empties, so the
    // next step finds a full scene.
    const visualizerscene::SceneRestorer allStages(*rocket, *scene);
    auto collection = vtkSmartPointer<vtkActorCollection>::New();
    for (int s = 1; s <= rocket->stageCount(); ++s) {
        auto stageMotors = vtkSmartPointer<vtkActorCollection>::New();
        auto podMotors = vtkSmartPointer<vtkActorCollection>::New();
        // With no pod parts given, every motor lands in stageMotors, so the box covers the motors
        // of the pods too.
        collectMotorActors(s, *scene, stageMotors, podMotors, {});
        if (!stage(s).exported)
            continue;
        addCollection(collection, stageMotors);
        for (const CRocketPart *part : stageParts(*rocket, s))
            addActors(collection, actorsForPart(part, *scene));
    }
    // Computed while the collected actors are still the shown ones, before the restorer rebuilds
    // the scene.
    box = actorBounds(collection);
}

bool visualizerDataExporter::exportPodModel(CRocket *rocket, CRocket *podRocket, RktConsRender *scene,
                                            const vtkBoundingBox &box, CRocketPartList &podParts, int podNumber)
{
    const visualizerscene::SceneRestorer allStages(*rocket, *scene);
    auto collection = vtkSmartPointer<vtkActorCollection>::New();
    // The pod flew copies of the design's parts; the scene shows the design's own, of the same serial numbers.
    for (const CRocketPart *flown : stageParts(*podRocket, 1)) {
        if (!flown || flown->partType() == PartType::ExternalPod)
            continue;
        CRocketPart *part = rocket->findBySerialNo(flown->serialNo());
        // The pod part itself is a container and gets no actors. A part that an earlier pod has
        // claimed is not written a second time.
        if (!part || part->partType() == PartType::ExternalPod || podParts.contains(part))
            continue;
        addActors(collection, actorsForPart(part, *scene));
        // Parts without actors are added too, since this list also tells stage parts and events
        // from those of the pods.
        podParts.append(part);
    }
    double centre[3];
    box.GetCenter(centre);
    // Needs the body name from assignPodStages(), and sets the objPath that the next line writes
    // to.
    namePodModel(podNumber, rocket->stageCount());
    return writeModel(pod(podNumber).objPath, collection, centre, scene);
}

bool visualizerDataExporter::exportStageModels(CRocket *rocket, RktConsRender *scene, const vtkBoundingBox &box,
                                               const CRocketPartList &podParts)
{
    const visualizerscene::SceneRestorer allStages(*rocket, *scene);
    const int n = rocket->stageCount();
    // One slot more than there are stages, so that the stage number is the index; slot 0 stays
    // null and is not used.
    QVector<vtkSmartPointer<vtkActorCollection>> collections(n + 1);
    for (int s = 1; s <= n; ++s) {
        collections[s] = vtkSmartPointer<vtkActorCollection>::New();
        auto stageMotors = vtkSmartPointer<vtkActorCollection>::New();
        auto podMotors = vtkSmartPointer<vtkActorCollection>::New();
        collectMotorActors(s, *scene, stageMotors, podMotors, podParts);
        if (!stage(s).exported)
            continue;
        addCollection(collections[s], stageMotors);
        for (CRocketPart *part : stageParts(*rocket, s)) {
            // The parts of pods are among the stage's parts, so they have to be filtered out here
            // or they would appear in both models.
            if (part && part->partType() != PartType::ExternalPod && !podParts.contains(part))
                addActors(collections[s], actorsForPart(part, *scene));
        }
    }
    double centre[3];
    box.GetCenter(centre);
    for (int s = 1; s <= n; ++s) {
        nameStageModel(s, n);
        if (stage(s).exported) {
            if (!writeModel(stage(s).objPath, collections[s], centre, scene))
                return false;
        } else {
            // A stage without a motor gets no model, and one left from an earlier export is
            // removed at the commit.
            removeOldModel(stage(s).objPath, m_files);
        }
    }
    return true;
}

void visualizerDataExporter::nameStageModel(int s, int stageCount)
{
    stage(s).objPath = m_dataFolder + visualizerscene::stageFileBase(stageCount, s) + QStringLiteral(".obj");
}

void visualizerDataExporter::namePodModel(int k, int stageCount)
{
    VisualizerBodyInfo &body = pod(k);
    int carrier = 0;
    // Searches back from the body name to the stage number, stopping at the first match. In a
    // two-stage design pod 1 on "booster1" finds stage 2 and becomes "1_pod_booster1.obj"; when no
    // name matches, the file is "1_pod.obj".
    for (int s = 1; s <= stageCount && carrier == 0; ++s)
        carrier = visualizerscene::stageBodyName(stageCount, s) == body.bodyName ? s : 0;
    const QString suffix = carrier ? QStringLiteral("_pod_") + visualizerscene::stageFileBase(stageCount, carrier)
                                   : QStringLiteral("_pod");
    body.objPath = m_dataFolder + QString::number(k) + suffix + QStringLiteral(".obj");
}

bool visualizerDataExporter::writeModel(const QString &objPath, vtkActorCollection *actors, const double centre[3],
                                        RktConsRender *scene)
{
    // Comes before the check for an empty body, so that a body which no longer shows any part also
    // loses its old model.
    removeOldModel(objPath, m_files);
    // A body without any shown part has no model.
    if (actors->GetNumberOfItems() < 1)
        return true;
    auto exporter = vtkSmartPointer<vtkCustomOBJExporter>::New();
    exporter->setExportFlag(m_exportFlag);
    // The exporter gets the file set of the whole export, so that its files are committed or
    // discarded with the CSV files and the index.
    exporter->setFileSet(&m_files);
    exporter->SetRenderWindow(scene->renderWindow());
    // Held in a variable because constData() points into the array, which has to outlive the call
    // that receives the pointer.
    const QByteArray prefix = QFile::encodeName(objPath);
    exporter->SetFilePrefix(prefix.constData());
    if (!exporter->writeActors(actors, centre))
        return fail(exporter->errorText());
    return true;
}
