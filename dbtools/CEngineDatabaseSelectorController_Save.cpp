// CEngineDatabaseSelectorController: the downloaded motor data written as motor files.

#include "dbtools/CEngineDatabaseSelectorController.h"

#include "dbtools/MotorDownloadRecord.h"
#include "dbtools/MotorFileNames.h"
#include "dbtools/TCODownloadResponse.h"
#include "dbtools/TCODownloadResult.h"
#include "dbtools/TCOSearchResponse.h"
#include "dbtools/TCOSearchResult.h"
#include "foundation/FileCommit.h"
#include "foundation/SaveFileName.h"
#include "motors/MotorFileFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// The formats written, in the order of preference: one file per motor.
const MotorFileFormat::Reader kFormatOrder[] = {MotorFileFormat::Xml, MotorFileFormat::Alt4, MotorFileFormat::Rasp};

} // namespace

// What one download's saving keeps from format to format.
struct CEngineDatabaseSelectorController::SaveState
{
    QString folder; // absolute
    QSet<int32_t> savedMotorIds;                    // a motor whose file was written or given up
    QHash<int32_t, const TCOSearchResult *> motors; // the first search result of each motor id
    MotorDownloadRecord record;                     // which motor the folder's downloaded files hold
    MotorFileNames names;
};

// Goes through the download once for each format in kFormatOrder, with one SaveState shared by the
// passes. Returns true when m_unsavedMotors stays empty. A motor whose save dialog was cancelled,
// or that the search does not list, is skipped without an entry there, so it does not make the
// result false.
bool CEngineDatabaseSelectorController::SaveAllDownloadedEngineData()
{
    m_savedFiles.clear();
    m_unsavedMotors.clear();
    const QString folder = m_automaticUpdate ? motorFolder() : m_folder;
    SaveState state{QDir(folder).absolutePath(), {}, {}, MotorDownloadRecord(folder), MotorFileNames()};
    // Built after the state because it needs the record's motorsByFile(). The listing takes in
    // folders, hidden and system entries as well, since these occupy names in the folder too.
    state.names = MotorFileNames(
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        state.record.motorsByFile());
    // Without a search response the map stays empty, and SaveMatchingEngineData() then writes
    // nothing.
    if (const TCOSearchResponse *search = m_client.searchResponse()) {
        for (const TCOSearchResult *motor : search->results()) {
            if (!state.motors.contains(motor->motorId()))
                state.motors.insert(motor->motorId(), motor);
        }
    }
    // A motor offered only as Alt4 and Rasp is saved as Alt4, because that pass comes first and
    // puts its id into savedMotorIds.
    for (MotorFileFormat::Reader format : kFormatOrder)
        SaveMatchingEngineData(state, QLatin1String(MotorFileFormats::of(format).formatWord));
    QString reason;
    // A failure here is only logged: the motor files are already written, and the result does not
    // change.
    if (!state.record.save(&reason))
        logInformation(tr("The record of the downloaded engine files could not be written: %1").arg(reason));
    if (m_automaticUpdate)
        m_folder = motorFolder();
    rescanFolder();
    return m_unsavedMotors.isEmpty();
}

void CEngineDatabaseSelectorController::SaveMatchingEngineData(SaveState &state, const QString &format)
{
    const TCODownloadResponse *download = m_client.downloadResponse();
    if (!download)
        return;
    for (const TCODownloadResult *result : download->results()) {
        if (result->format() != format || state.savedMotorIds.contains(result->motorId()))
            continue;
        // Marked before the steps that can fail, so a motor whose dialog is cancelled in the Xml
        // pass is not asked about again in the Alt4 pass.
        state.savedMotorIds.insert(result->motorId());
        const TCOSearchResult *motor = state.motors.value(result->motorId());
        if (!motor)
            continue;
        QString baseName;
        motor->fileBaseName(baseName);
        QString extension;
        result->fileExtension(extension);
        const QString path = targetPath(state.names.proposal(baseName, result->motorId(), extension), format, extension);
        if (path.isEmpty())
            continue;
        // The dialog may return another name or folder than the proposed one, so both are read
        // back from the chosen path.
        const QFileInfo file(path);
        state.names.take(file.fileName());
        QByteArray data;
        result->decodedData(data);
        const bool written = writeMotorFile(path, data, QStringLiteral("%1 %2 (motor %3)")
                                                            .arg(motor->manufacturer(), motor->designation())
                                                            .arg(result->motorId()));
        // The record covers one folder, so a file the user saved elsewhere is left out. Both sides
        // come from QDir::absolutePath(), which makes them comparable as text.
        if (written && QDir(file.absolutePath()).absolutePath() == state.folder)
            state.record.add(file.fileName(), result->motorId(), data);
    }
}

// The automatic update takes the proposed name in motorFolder() without asking. Otherwise the user
// chooses, starting from m_folder, and an empty path makes the caller skip the motor.
QString CEngineDatabaseSelectorController::targetPath(const QString &fileName, const QString &format,
                                                      const QString &extension)
{
    if (m_automaticUpdate)
        return QDir(motorFolder()).filePath(fileName);
    QString filter;
    return chooseSaveFileName(m_dialog,
                              {tr("Save engine data"), QDir(m_folder).filePath(fileName),
                               tr("%1 engine ( *%2 )").arg(format, extension), tr("Engine file save")},
                              filter, unchangedSaveName, ReplaceQuestion::WhenRenamed);
}

// Writes through saveWholeFile() and notes the outcome: the bare file name goes to m_savedFiles,
// or the motor's label with the reason to m_unsavedMotors. After a false result the caller carries
// on with the next motor.
bool CEngineDatabaseSelectorController::writeMotorFile(const QString &path, const QByteArray &data,
                                                       const QString &motor)
{
    QString reason;
    if (saveWholeFile(path, data, &reason)) {
        m_savedFiles.append(QFileInfo(path).fileName());
        logInformation(tr("Saved %1").arg(path));
        return true;
    }
    m_unsavedMotors.append(tr("%1: %2").arg(motor, reason));
    // The automatic update names the motors it could not write in its summary.
    if (!m_automaticUpdate)
        warn(tr("Engine file save"), tr("The engine file %1 could not be written:\n%2").arg(path, reason));
    return false;
}
