/*
 * Runs a flight export from start to finish: it checks the input, has the models written, writes
 * the CSV files, gathers launch pad and wind data and ends with the JSON index. Each step leaves
 * its results in the stage and pod maps, from which buildDataObject() makes the index. The files
 * of all steps gather in one file set, which writeJson() commits at the end and fail() discards.
 * The order of the steps matters, because later ones use the pod entries, the pod parts and the
 * file paths that earlier ones stored.
 */
#include "reports/visualizerDataExporter.h"

#include "reports/VisualizerScene.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "foundation/FileCommit.h"
#include "foundation/UnitConversion.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "render2d/CExportSimulationData.h"
#include "simulation/CSimulation.h"

#include <vtkBoundingBox.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const char *const kJsonFileName = "visualizerData.json";

// A booster sample file of at most this many bytes holds no flight of its own.
const qint64 kEmptySampleFileBytes = 200;

// Sample selections of the simulation data export.
const int kMainSamples = 3;

// The CSV file of a booster, by the design's stage count and the stage's number.
struct BoosterFlight
{
    int stageCount;
    int stage;
    int sampleFlags;  // 4 the stage sample file 1, 8 the stage sample file 2
    int sampleFile;   // index of the stage sample file
    bool sizeChecked; // a file of at most 200 bytes is taken as no flight
};

// In a three-stage design stage 3 reads sample file 0 with flag 4, and stage 2 reads sample file 1
// with flag 8. A single-stage design has no row, so it gets no booster file.
const BoosterFlight kBoosterFlights[] = {
    {2, 2, 4, 0, false},
    {3, 3, 4, 0, true},
    {3, 2, 8, 1, true},
};

// Launch pad classes by the widest body tube's outer diameter (in): the first row whose limit the
// diameter stays below; wider tubes take the largest pad.
const struct
{
    double belowIn;
    int size;
} kLaunchPadSizes[] = {{2.0, 0}, {3.5, 1}};
const int kLargestLaunchPad = 2;

// ExportOnlySelected switched off, so that every variable becomes a column, until destruction.
class AllColumnsExported
{
public:
    AllColumnsExported()
    {
        // Without the global state there is no setting to switch, and the destructor leaves it
        // alone too.
        if (theOrvexGlobal) {
            m_saved = theOrvexGlobal->exportSelectedColumnsOnly;
            theOrvexGlobal->exportSelectedColumnsOnly = 0;
        }
    }
    ~AllColumnsExported()
    {
        if (theOrvexGlobal)
            theOrvexGlobal->exportSelectedColumnsOnly = m_saved;
    }
    AllColumnsExported(const AllColumnsExported &) = delete;
    AllColumnsExported &operator=(const AllColumnsExported &) = delete;

private:
    int32_t m_saved = 0;
};

} // namespace

visualizerDataExporter::visualizerDataExporter()
{
    QString folder = theOrvexGlobal ? theOrvexGlobal->userDataFolder : QString();
    if (folder.isEmpty())
        userDataPath(folder);
    setDataFolder(folder);
}

visualizerDataExporter::~visualizerDataExporter() = default;

void visualizerDataExporter::setDataFolder(const QString &folder)
{
    // File names are joined straight onto this folder, so it has to end in a slash.
    m_dataFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Drops the files gathered so far and returns false, so that a step can end with "return
// fail(...)". A caller that gets false from a step only passes it on, as the text is already set.
bool visualizerDataExporter::fail(const QString &text)
{
    m_errorText = text;
    m_files.discard();
    return false;
}

bool visualizerDataExporter::buildFlightData(QJsonObject &json, CSimulation *simulation, CRocket *rocket,
                                             RktConsRender *scene)
{
    // The results of an earlier call are cleared before the input checks, so a refused call leaves
    // no old index path behind.
    m_errorText.clear();
    m_jsonFilePath.clear();
    m_files.discard();
    if (!simulation || !rocket)
        return fail(tr("There is no flown simulation to export."));
    if (!scene)
        return fail(tr("There is no 3-D scene to take the models from."));
    if (!makeFolder(m_dataFolder))
        return fail(tr("The folder %1 could not be created.").arg(QDir::toNativeSeparators(m_dataFolder)));
    // The scene shows what it showed before, whichever way the export ends.
    const visualizerscene::SceneRestorer restorer(*rocket, *scene);
    const int n = rocket->stageCount();

    // Has to come first: it fills m_podEntries, whose size is the pod count for the models, the
    // CSV files and the index.
    assignPodStages(*simulation, *rocket);
    vtkBoundingBox box;
    // The box is computed once and passed to every model, so pods and stages are all written with
    // the same centre.
    computeSceneBounds(box, rocket, scene);
    const auto &podRockets = simulation->podRockets();
    const auto &podSimulations = simulation->podSimulations();
    const int podCount = m_podEntries.size();
    CRocketPartList podParts;
    // Pods go before stages, because exportPodModel() adds each pod's parts to podParts and
    // exportStageModels() leaves out the parts it finds there. Pod numbers start at 1 and
    // m_podEntries at 0, hence k - 1.
    for (int k = 1; k <= podCount; ++k) {
        if (!exportPodModel(rocket, podRockets[size_t(m_podEntries[k - 1])].get(), scene, box, podParts, k))
            return false;
    }
    if (!exportStageModels(rocket, scene, box, podParts))
        return false;
    if (!exportSimData(simulation, rocket, m_dataFolder + QStringLiteral("sustainer.csv"), -1))
        return false;
    collectStageRecoveryDevices(*simulation, *rocket, podParts);
    for (int k = 1; k <= podCount; ++k) {
        const QString path = m_dataFolder + QString::number(k) + QStringLiteral("_pod.csv");
        const size_t entry = size_t(m_podEntries[k - 1]);
        if (!exportSimData(podSimulations[entry].get(), podRockets[entry].get(), path, k))
            return false;
    }
    collectPodRecoveryDevices(*simulation, podParts);
    computeLaunchPadSize(*rocket);
    buildWindData(simulation->definition().windTable);
    const double lengthIn =
        convertLength(rocket->calculatedStageLength(n), LengthUnit::Millimeter, LengthUnit::Inch, -1);
    json = buildDataObject(n, lengthIn, podCount);
    return writeJson(json);
}

bool visualizerDataExporter::exportSimData(CSimulation *simulation, CRocket *rocket, const QString &csvPath,
                                           int podNumber)
{
    CExportSimulationData exporter;
    exporter.setSimulation(simulation);
    exporter.setDefaultExtension(QStringLiteral(".csv"));
    // Lives until the function returns, so the booster files written further down get every column
    // as well.
    const AllColumnsExported allColumns;
    const auto write = [&](const QString &path, int sampleFlags) {
        exporter.setOutputName(path);
        // The data is collected before the file is opened, so a failure here adds no file to the
        // set.
        if (!exporter.collectData(false, sampleFlags))
            return fail(exporter.errorText());
        QString reason;
        QFileDevice *file = m_files.open(path, &reason);
        if (file && !exporter.writeTo(file))
            reason = failedWriteReason(*file);
        // Either a file that did not open or a reason left by a failed write ends the export; a
        // missing file counts even if no reason came with it.
        if (!file || !reason.isEmpty())
            return fail(tr("The file %1 could not be written.\nReason for failure: %2")
                            .arg(QDir::toNativeSeparators(path), reason));
        return true;
    };
    if (!write(csvPath, kMainSamples))
        return false;
    // A pod has one file and no boosters, so it stops here; the stage call passes -1 and goes on
    // to the booster table.
    if (podNumber > 0) {
        pod(podNumber).csvPath = csvPath;
        return true;
    }
    stage(1).csvPath = csvPath;
    const int n = rocket ? rocket->stageCount() : 1;
    const QString folder = QFileInfo(csvPath).path() + QLatin1Char('/');
    for (const BoosterFlight &booster : kBoosterFlights) {
        if (booster.stageCount != n)
            continue;
        const QString path = folder + visualizerscene::stageFileBase(n, booster.stage) + QStringLiteral(".csv");
        // Marked before it is known whether the booster flew, so that a CSV file from an earlier
        // export does not remain beside an index that no longer names it.
        m_files.removeOnCommit(path);
        const QFileInfo samples(simulation->outputFiles().stageSamples[booster.sampleFile].fileName());
        // With the size check, 200 bytes is no flight and 201 bytes is one. The row for two stages
        // skips the check, so there an existing sample file is enough.
        const bool flew = samples.exists() && (!booster.sizeChecked || samples.size() > kEmptySampleFileBytes);
        if (flew && !write(path, booster.sampleFlags))
            return false;
        VisualizerBodyInfo &body = stage(booster.stage);
        // Follows from whether a new file was added under this path. A booster without one points
        // to the sustainer's CSV file, so its index entry still names flight data.
        body.neverDeployed = !m_files.writes(path);
        body.csvPath = body.neverDeployed ? csvPath : path;
    }
    return true;
}

void visualizerDataExporter::computeLaunchPadSize(const CRocket &rocket)
{
    // The widest tube is sought over all stages, not only the sustainer. A design without a body
    // tube keeps 0 here and gets pad 0.
    double widestIn = 0;
    for (int s = 1; s <= rocket.stageCount(); ++s) {
        CRocketPartList parts;
        rocket.collectStagePartsToList(s, parts, PartSelection::All, true);
        for (const CRocketPart *part : qAsConst(parts)) {
            if (const auto *tube = dynamic_cast<const CBodyTube *>(part))
                widestIn = std::max(widestIn, tube->od(LengthUnit::Inch));
        }
    }
    m_launchPadSize = 0;
    if (widestIn <= 0)
        return;
    m_launchPadSize = kLargestLaunchPad;
    // The limits are exclusive and the first match wins: 1.9 in gives 0, 2.0 in gives 1, and 3.5
    // in matches no row and keeps the largest pad, 2.
    for (const auto &row : kLaunchPadSizes) {
        if (widestIn < row.belowIn) {
            m_launchPadSize = row.size;
            break;
        }
    }
}

void visualizerDataExporter::buildWindData(const WindTable &table)
{
    // Six significant digits, so 1234.5678 is written as 1234.57.
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
    m_windData = QStringLiteral("Wind Altitude,Wind Direction,Wind Speed\n");
    for (int row = 0; row < WindTable::MaxRows; ++row) {
        const double altitude = table.altitudeM[row];
        const double direction = table.directionDeg[row];
        const double speed = table.speedMs[row];
        // A row is dropped only when all three values are zero; a calm layer at 500 m stays in the
        // text.
        if (altitude == 0 && direction == 0 && speed == 0)
            continue;
        m_windData += number(altitude) + QLatin1Char(',') + number(direction) + QLatin1Char(',') + number(speed)
                      + QLatin1Char('\n');
    }
}

QJsonObject visualizerDataExporter::buildDataObject(int stageCount, double rocketLengthIn, int podCount) const
{
    QJsonObject object;
    object.insert(QStringLiteral("LaunchPadSize"), m_launchPadSize);
    object.insert(QStringLiteral("WindData"), m_windData);
    object.insert(QStringLiteral("RocketLength"), rocketLengthIn);
    object.insert(QStringLiteral("NumberOfStages"), stageCount);
    QJsonArray stages;
    for (const int s : visualizerscene::stageOrder(stageCount)) {
        // Looked up with constFind() because stage() would create a missing entry. Stages without
        // a motor in the scene are skipped here, though "NumberOfStages" still counts them.
        const auto found = m_stages.constFind(s);
        if (found == m_stages.constEnd() || !found->exported)
            continue;
        QJsonObject entry;
        entry.insert(QStringLiteral("Name"), visualizerscene::stageBodyName(stageCount, s));
        // Only the file name goes in, without the folder, since the models and CSV files lie
        // beside the index.
        entry.insert(QStringLiteral("Model"), QFileInfo(found->objPath).fileName());
        entry.insert(QStringLiteral("SimData"), QFileInfo(found->csvPath).fileName());
        if (s > 1)
            entry.insert(QStringLiteral("NeverDeploy"), found->neverDeployed);
        addRecoveryDevices(*found, entry);
        stages.append(entry);
    }
    // The "Stages" key is left out altogether when no stage was exported, as "Pods" is for a
    // design without pods.
    if (!stages.isEmpty())
        object.insert(QStringLiteral("Stages"), stages);
    if (podCount > 0) {
        QJsonArray pods;
        for (int k = 1; k <= podCount; ++k) {
            const VisualizerBodyInfo body = m_pods.value(k);
            QJsonObject entry;
            entry.insert(QStringLiteral("Name"), QStringLiteral("Pod %1").arg(k));
            entry.insert(QStringLiteral("StageName"), body.bodyName);
            entry.insert(QStringLiteral("Model"), QFileInfo(body.objPath).fileName());
            entry.insert(QStringLiteral("SimData"), QFileInfo(body.csvPath).fileName());
            addRecoveryDevices(body, entry);
            pods.append(entry);
        }
        object.insert(QStringLiteral("Pods"), pods);
    }
    return object;
}

bool visualizerDataExporter::writeJson(const QJsonObject &json)
{
    const QString path = m_dataFolder + QLatin1String(kJsonFileName);
    // Starts as the index path because write() does not report one; commit() is handed the
    // variable so that the message can name another file of the set.
    QString failedPath = path;
    QString reason;
    // The index is the last file added. If writing it fails, commit() is not called and nothing is
    // put in place.
    if (!m_files.write(path, QJsonDocument(json).toJson(QJsonDocument::Indented), &reason)
        || !m_files.commit(&failedPath, &reason)) {
        qDebug() << "File open error";
        return fail(tr("The file %1 could not be written.\nReason for failure: %2")
                        .arg(QDir::toNativeSeparators(failedPath), reason));
    }
    qDebug() << "Write to file";
    // Set only after the commit, so a path here means that the whole export is in place.
    m_jsonFilePath = path;
    return true;
}
