#include "foundation/RegularFile.h"
// CSimulation: the release of a detachable pod and its flight on its own.

#include "simulation/CSimulation.h"

#include "foundation/FileCommit.h"
#include "foundation/QzanPromptService.h"
#include "model/CBodyTube.h"
#include "model/CRocket.h"
#include "motors/CEngineSet.h"
#include "simulation/CFlightEngine.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

const char kTitle[] = QT_TRANSLATE_NOOP("CSimulation", "Orvex simulation");
const char kCannotWrite[] =
    QT_TRANSLATE_NOOP("CSimulation", "Cannot write simulation data file: %1\nReason for failure: %2 ");
const char kCannotOpen[] =
    QT_TRANSLATE_NOOP("CSimulation", "Cannot open simulation data file: %1\nReason for failure: %2 ");

// A parent sample file of this size or less holds no records worth taking.
constexpr qint64 kSmallestParentFile = 100;
constexpr qint64 kRecordBytes = sizeof(SimulationSample);
// Records are written in blocks of this size, each within what one QByteArray holds.
constexpr qint64 kWriteChunkBytes = qint64(1) << 24;

using Samples = std::vector<SimulationSample>;

// The records the file counts, bounded by the whole records it holds; 0 when it cannot be opened
// (after a message) or holds less than minimumSize bytes.
int32_t countedRecords(const QString &path, qint64 minimumSize)
{
    RegularFile file(path);
    QString reason;
    if (!openRegularFile(file, kMostSampleFileBytes, reason)) {
        qDebug().noquote() << QStringLiteral("Cannot open simulation data file: %1").arg(path);
        QzanPromptService::current()->message(
            nullptr, QzanPromptService::Critical, QCoreApplication::translate("CSimulation", kTitle),
            QCoreApplication::translate("CSimulation", kCannotOpen).arg(path, reason));
        return 0;
    }
    char header[kSampleFileHeaderSize];
    const bool headerRead = file.read(header, sizeof header) == sizeof header;
    const qint64 size = file.size();
    file.close();
    if (!headerRead || size <= minimumSize)
        return 0;
    const qint64 whole = (size - kSampleFileHeaderSize) / kRecordBytes;
    return static_cast<int32_t>(std::clamp<qint64>(qFromLittleEndian<qint32>(header), 0, whole));
}

// The records of the sample file the flags choose (in the file's own units), at most those it
// counts; the reader's buffer is freed again, so that later reads see the file anew.
Samples takeSamples(SimulationOutputFiles &files, int flags, qint64 minimumSize)
{
    SIM_DATA_File &file = files.sampleFile(flags);
    const int32_t counted = countedRecords(file.fileName(), minimumSize);
    if (counted == 0)
        return {};
    int count = 0;
    const SimulationSample *samples = files.allSamples(count, counted, flags | SIM_DATA_File::ReleaseFirst);
    Samples taken;
    if (samples)
        taken.assign(samples, samples + count);
    file.closeRemove(false);
    return taken;
}

// Writes the records in the file's byte order; false when a write failed.
bool writeRecords(QzanCommitFile &file, Samples records)
{
    convertSampleByteOrder(records.data(), int64_t(records.size()));
    const char *bytes = reinterpret_cast<const char *>(records.data());
    const qint64 size = qint64(records.size()) * kRecordBytes;
    for (qint64 offset = 0; offset < size; offset += kWriteChunkBytes) {
        const int length = int(std::min(kWriteChunkBytes, size - offset));
        if (!writeWhole(file, QByteArray::fromRawData(bytes + offset, length)))
            return false;
    }
    return true;
}

// Replaces the file with the first records followed by the second, counted; false, with the
// system's reason and the file as it was, when that fails.
bool writeMergedSamples(const QString &path, const Samples &first, const Samples &second, QString &reason)
{
    const qint64 total = qint64(first.size()) + qint64(second.size());
    if (total > std::numeric_limits<int32_t>::max()) {
        reason = QCoreApplication::translate("CSimulation", "Too many records.");
        return false;
    }
    QzanCommitFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return false;
    }
    QByteArray header(kSampleFileHeaderSize, '\0');
    qToLittleEndian<qint32>(static_cast<qint32>(total), header.data());
    if (!writeWhole(file, header) || !writeRecords(file, first) || !writeRecords(file, second)) {
        reason = failedWriteReason(file);
        file.cancelWriting();
        return false;
    }
    return commitSaveFile(file, &reason);
}

} // namespace

int CSimulation::releasePod(CSimulationDroppedItem *item)
{
    if (!item)
        return -1;
    if (!m_dropItems.contains(item))
        m_dropItems.append(item);
    CRocket *rocket = m_runContext.rocket;
    CRocketPart *pod = rocket ? rocket->findBySerialNo(item->partSerialNo()) : nullptr;
    if (!pod)
        return -1;
    pod->setRemoved(true);
    flyReleasedPod(*pod);
    recomputeBlocksWithoutReleasedPods();
    return 0;
}

void CSimulation::recomputeBlocksWithoutReleasedPods()
{
    CRocket &rocket = *m_runContext.rocket;
    rocket.setRecalculate(true);
    fillStageMotorMasses();
    const int stages = rocket.stageCount();
    if (stages >= 3) {
        fillStackMassAndAerodynamics(0);
        fillBoosterBlock(3);
    }
    if (stages >= 2) {
        fillStackMassAndAerodynamics(1);
        fillBoosterBlock(4);
    }
    fillStackMassAndAerodynamics(2);
    computeSeparatedMasses();
    collectStageParts();
    clearStageLists();
    buildStageDragData();
}

CEngineSet CSimulation::podLoadout(const CBodyTube &mount) const
{
    // The motor the run flies in the mount, else the design's own.
    const CEngineSet *flown = mount.engineSet();
    for (const CEngineSetList &loadouts : m_runEngineSets) {
        for (const CEngineSet *loadout : loadouts) {
            if (loadout->mountSerialNo() == mount.serialNo())
                flown = loadout;
        }
    }
    CEngineSet loadout;
    loadout.setEngineCode(flown->engineCode());
    loadout.setEngineManufacturer(flown->engineManufacturer());
    loadout.setIgnitionDelay(0);
    loadout.setOverhang(flown->overhangIn(LengthUnit::Millimeter), LengthUnit::Millimeter);
    loadout.setRotateXaboutY(flown->rotateXaboutYIn(AngleUnit::Radian), AngleUnit::Radian);
    loadout.setRotateEngineAxisAboutX(flown->rotateEngineAxisAboutXIn(AngleUnit::Radian), AngleUnit::Radian);
    loadout.setMountSerialNo(mount.serialNo());
    loadout.engine().setBurnTime(0);
    return loadout;
}

std::unique_ptr<CRocket> CSimulation::createPodRocket(const CRocketPart &pod) const
{
    auto podRocket = std::make_unique<CRocket>();
    podRocket->setFileName(m_runContext.rocket->fileName());
    // Copies of the pod's contents: the design's own parts never fly in a pod.
    CRocketPartList contents;
    for (const CRocketPart *part : pod.attachedParts())
        contents.append(part->clone());
    podRocket->setStage3Parts(contents);
    podRocket->updateParts(UpdateStep::AssignOwner);
    podRocket->updateParts(UpdateStep::InsideTubes);
    CRocketPartList mounts;
    podRocket->collectPartsToList(podRocket->stage3Parts(), mounts, PartSelection::MotorMounts);
    for (const CRocketPart *part : mounts) {
        if (const auto *mount = dynamic_cast<const CBodyTube *>(part))
            podRocket->applyEngineSet(podLoadout(*mount));
    }
    podRocket->setRecalculate(true);
    podRocket->RecalculateData();

    CSimulationEventList events;
    for (const CSimulationEvent *event : m_definition.simulationEvents)
        events.append(event->clone());
    podRocket->reconcileRecoveryEvents(events);
    podRocket->setSimulationEventList(events);
    return podRocket;
}

std::vector<SimulationSample> CSimulation::parentRecordsOfReleasedPod()
{
    const int bodies = m_engine ? m_engine->bodyCount() : 1;
    const int body = m_engine ? m_engine->currentBody() : 0;
    // A lower body's records after its separation, when the engine wrote any, are in its stage
    // sample file; one that never separated has none there.
    int flags = 0;
    if (body == 0 && bodies > 1 && QFile::exists(m_outputFiles.stageSamples[0].fileName()))
        flags = SimulationOutputFiles::StageFile1;
    else if (body == 1 && bodies == 3 && QFile::exists(m_outputFiles.stageSamples[1].fileName()))
        flags = SimulationOutputFiles::StageFile2;
    const Samples separated = flags != 0 ? takeSamples(m_outputFiles, flags, kSmallestParentFile) : Samples();
    Samples carried = takeSamples(m_outputFiles, 0, kSmallestParentFile);
    if (separated.empty())
        return carried;
    // Until its separation the body flew in the stack, whose records the nominal file holds.
    const double separatedAtS = separated.front().slot[0];
    const auto inStack = [separatedAtS](const SimulationSample &record) { return record.slot[0] < separatedAtS; };
    carried.erase(std::find_if_not(carried.begin(), carried.end(), inStack), carried.end());
    carried.insert(carried.end(), separated.begin(), separated.end());
    return carried;
}

void CSimulation::flyReleasedPod(CRocketPart &pod)
{
    std::unique_ptr<CRocket> podRocket = createPodRocket(pod);
    // The pod's definition is the application's default one, as a new simulation takes it, with its
    // loadouts and the flags below: it flies once, on from its parent's flight and in that flight's
    // air (the flight engine's continuation), whatever the parent's count of runs and spreads.
    auto podSimulation = std::make_unique<CSimulation>();
    SimulationDefinition &podDefinition = podSimulation->definition();
    QString unused;
    podDefinition.reconcileEngineSets(*podRocket, unused);
    // A mount without a motor flies nothing.
    for (int stageIndex = 0; stageIndex < 3; ++stageIndex) {
        CEngineSetList &loadouts = podDefinition.engineSetsOfStage(stageIndex);
        for (auto it = loadouts.begin(); it != loadouts.end();) {
            if ((*it)->hasEngine()) {
                ++it;
                continue;
            }
            delete *it;
            it = loadouts.erase(it);
        }
    }
    podDefinition.continuedFlight = true;
    podDefinition.saveSimAsText = true;
    podDefinition.calculationFlags = SimulationDefinition::RecordSamples;

    const Samples parentRecords = parentRecordsOfReleasedPod();
    CFlightEngine *podEngine = podSimulation->ensureSixDofController();
    if (podEngine && m_engine)
        podEngine->continueFlightFrom(*m_engine);
    podSimulation->run({podSimulation.get(), podRocket.get(), m_runContext.motorCollection});

    SimulationOutputFiles &podFiles = podSimulation->outputFiles();
    const Samples podRecords = takeSamples(podFiles, 0, 0);
    QString reason;
    const QString podPath = podFiles.nominalSamples.fileName();
    if (!podRecords.empty() && !writeMergedSamples(podPath, parentRecords, podRecords, reason))
        QzanPromptService::current()->message(nullptr, QzanPromptService::Critical,
                                              QCoreApplication::translate("CSimulation", kTitle),
                                              QCoreApplication::translate("CSimulation", kCannotWrite).arg(podPath, reason));

    m_podRockets.push_back(std::move(podRocket));
    m_podSimulations.push_back(std::move(podSimulation));
}
