#pragma once

#include "foundation/QzanFileSet.h"
#include "reports/VisualizerBodyInfo.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

class CRocket;
class CRocketPart;
class CSimulation;
class CSimulationEvent;
class RktConsRender;
class WindTable;
class vtkActor;
class vtkActorCollection;
class vtkBoundingBox;

using CRocketPartList = QList<CRocketPart *>;

// Writes everything the outside flight visualiser reads into the user data folder: an OBJ/MTL model
// (with PNG textures) per stage and per external pod, taken from the 3-D scene; a CSV flight data
// file per stage and pod; and "visualizerData.json", which names them and adds the launch pad size,
// the wind table, the rocket's length and each body's recovery devices. One exporter serves one
// export. Every file is written to a temporary file first; the old files are replaced only when all
// new ones are complete. The first file that cannot be written stops the export and leaves every old
// file as it was; errorText then names it. The
// simulation is only read; the export switches ExportOnlySelected off and shows every stage in the
// scene while it runs, and puts both back on every way out.
class visualizerDataExporter : public QObject
{
    Q_OBJECT
public:
    visualizerDataExporter();
    ~visualizerDataExporter() override;

    // Flips textures of the models that take them from a property's textures.
    void setExportFlag(bool flip) { m_exportFlag = flip; }
    // The folder the files go to, ending with "/"; the user data folder at first.
    void setDataFolder(const QString &folder);
    QString dataFolder() const { return m_dataFolder; }

    // Writes all files of a flown simulation of the design, whose scene the builder shows. False,
    // with errorText, when a file cannot be written; json holds the index object on success.
    bool buildFlightData(QJsonObject &json, CSimulation *simulation, CRocket *rocket, RktConsRender *scene);
    // Writes the index object to "visualizerData.json" in the data folder, then puts every file of
    // the export in place.
    bool writeJson(const QJsonObject &json);
    // The written index file; empty before a successful buildFlightData.
    QString jsonFilePath() const { return m_jsonFilePath; }
    QString errorText() const { return m_errorText; }

    // The steps of buildFlightData.

    // Takes one released pod per pod of the design, from the first flight that released it (later
    // flights and runs fly it again), and gives it the body name of the stage that carries it.
    void assignPodStages(const CSimulation &simulation, const CRocket &rocket);
    // The indexes into the simulation's pod lists of pods 1, 2, ...
    QVector<int> podEntries() const { return m_podEntries; }
    // One box over the motors and parts of every stage that holds a motor in the scene.
    void computeSceneBounds(vtkBoundingBox &box, CRocket *rocket, RktConsRender *scene);
    // Pod k's model, of the design parts its rocket flew; they join the pod parts.
    bool exportPodModel(CRocket *rocket, CRocket *podRocket, RktConsRender *scene, const vtkBoundingBox &box,
                        CRocketPartList &podParts, int podNumber);
    // A model per stage that holds a motor, pods' parts left out; other stages' old models go.
    bool exportStageModels(CRocket *rocket, RktConsRender *scene, const vtkBoundingBox &box,
                           const CRocketPartList &podParts);
    // The CSV files of the stages (pod number -1) or of pod podNumber.
    bool exportSimData(CSimulation *simulation, CRocket *rocket, const QString &csvPath, int podNumber);
    // The recovery devices of each stage's events; events of pod parts are left out.
    void collectStageRecoveryDevices(const CSimulation &simulation, const CRocket &rocket,
                                     const CRocketPartList &podParts);
    // The recovery devices of each pod's own events of pod parts, for the pods assignPodStages took.
    void collectPodRecoveryDevices(const CSimulation &simulation, const CRocketPartList &podParts);
    // 0, 1 or 2 by the widest body tube of the design: below 2 in, below 3.5 in, from 3.5 in.
    void computeLaunchPadSize(const CRocket &rocket);
    // The wind table as CSV text, all-zero rows left out.
    void buildWindData(const WindTable &table);
    QJsonObject buildDataObject(int stageCount, double rocketLengthIn, int podCount) const;

    // "NumRecoveryDevices" and "RecoveryDevices" of a body: one device per deploy time, the
    // opened parachute, else the opened streamer, of the largest size when several share it.
    static void addRecoveryDevices(const VisualizerBodyInfo &body, QJsonObject &object);
    static QJsonObject recoveryDeviceJson(const RecoveryDeviceInfo &device);
    // The device of an event's part; false for a part that is no parachute or streamer.
    static bool recoveryDevice(const CRocket &rocket, const CSimulationEvent &event, RecoveryDeviceInfo &device);

    // The actors that show the part in the scene, by its type; none for parts without geometry.
    static QList<vtkActor *> actorsForPart(const CRocketPart *part, const RktConsRender &scene);

    // Stage s (1 the sustainer) and pod k (from 1), created on first use.
    VisualizerBodyInfo &stage(int s) { return m_stages[s]; }
    VisualizerBodyInfo &pod(int k) { return m_pods[k]; }
    const QMap<int, VisualizerBodyInfo> &stages() const { return m_stages; }
    const QMap<int, VisualizerBodyInfo> &pods() const { return m_pods; }
    int launchPadSize() const { return m_launchPadSize; }
    QString windData() const { return m_windData; }

private:
    // Empties stage s's assembly and sorts its motor actors into the stage's and the pods'.
    void collectMotorActors(int s, RktConsRender &scene, vtkActorCollection *stageMotors,
                            vtkActorCollection *podMotors, const CRocketPartList &podParts);
    bool writeModel(const QString &objPath, vtkActorCollection *actors, const double centre[3],
                    RktConsRender *scene);
    void nameStageModel(int s, int stageCount);
    void namePodModel(int k, int stageCount);
    bool fail(const QString &text);

    QString m_jsonFilePath;
    int m_launchPadSize = 0;
    bool m_exportFlag = false;
    QString m_windData;
    QMap<int, VisualizerBodyInfo> m_stages;
    QMap<int, VisualizerBodyInfo> m_pods;
    QVector<int> m_podEntries;
    QString m_dataFolder;
    QString m_errorText;
    // The files of the running export, put in place together by writeJson.
    QzanFileSet m_files;
};
