// CEngineDatabaseSelectorController: the downloaded motor data written as motor files.

#include "dbtools/CEngineDatabaseSelectorController.h"

#include "dbtools/MotorFileNames.h"
#include "dbtools/TCODownloadResponse.h"
#include "dbtools/TCODownloadResult.h"
#include "dbtools/TCOSearchResponse.h"
#include "dbtools/TCOSearchResult.h"
#include "foundation/FileCommit.h"
#include "foundation/QzanPromptService.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// The formats written, in the order of preference: one file per motor.
const char *const kFormatOrder[] = {"Orvex", "ALT4", "RASP"};

} // namespace

// What one download's saving keeps from format to format.
struct CEngineDatabaseSelectorController::SaveState
{
    QSet<int32_t> savedMotorIds;                    // a motor whose file was written or given up
    QHash<int32_t, const TCOSearchResult *> motors; // the first search result of each motor id
    MotorFileNames names;
};

bool CEngineDatabaseSelectorController::SaveAllDownloadedEngineData()
{
    const QString folder = m_automaticUpdate ? motorFolder() : m_folder;
    SaveState state{{}, {}, MotorFileNames(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                  | QDir::NoDotAndDotDot))};
    if (const TCOSearchResponse *search = m_client.searchResponse()) {
        for (const TCOSearchResult *motor : search->results()) {
            if (!state.motors.contains(motor->motorId()))
                state.motors.insert(motor->motorId(), motor);
        }
    }
    bool written = true;
    for (const char *format : kFormatOrder)
        written = SaveMatchingEngineData(state, QLatin1String(format)) && written;
    if (m_automaticUpdate)
        m_folder = motorFolder();
    rescanFolder();
    return written;
}

bool CEngineDatabaseSelectorController::SaveMatchingEngineData(SaveState &state, const QString &format)
{
    const TCODownloadResponse *download = m_client.downloadResponse();
    if (!download)
        return true;
    bool written = true;
    for (const TCODownloadResult *result : download->results()) {
        if (result->format() != format || state.savedMotorIds.contains(result->motorId()))
            continue;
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
        state.names.take(QFileInfo(path).fileName());
        QByteArray data;
        result->decodedData(data);
        written = writeMotorFile(path, data) && written;
    }
    return written;
}

QString CEngineDatabaseSelectorController::targetPath(const QString &fileName, const QString &format,
                                                      const QString &extension)
{
    if (m_automaticUpdate)
        return QDir(motorFolder()).filePath(fileName);
    return QzanPromptService::current()->saveFileName(m_dialog, tr("Save engine data"),
                                                      QDir(m_folder).filePath(fileName),
                                                      tr("%1 engine ( *%2 )").arg(format, extension));
}

bool CEngineDatabaseSelectorController::writeMotorFile(const QString &path, const QByteArray &data)
{
    QString reason;
    if (saveWholeFile(path, data, &reason))
        return true;
    warn(tr("Engine file save"), tr("The engine file %1 could not be written:\n%2").arg(path, reason));
    return false;
}
