// CEngineDatabaseSelectorController: the downloaded motor data written as motor files.

#include "dbtools/CEngineDatabaseSelectorController.h"

#include "dbtools/TCODownloadResponse.h"
#include "dbtools/TCODownloadResult.h"
#include "dbtools/TCOSearchResponse.h"
#include "dbtools/TCOSearchResult.h"
#include "foundation/FileCommit.h"
#include "foundation/QzanPromptService.h"

#include <QDir>

namespace {

// The formats written, in the order of preference: one file per motor.
const char *const kFormatOrder[] = {"Orvex", "ALT4", "RASP"};

bool isSafeFileNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')
        || c == QLatin1Char('.');
}

} // namespace

QString CEngineDatabaseSelectorController::safeFileBaseName(const QString &baseName, int motorId)
{
    QString name = baseName;
    name.replace(QLatin1Char('/'), QLatin1String("_by_"));
    for (QChar &c : name) {
        if (!isSafeFileNameCharacter(c))
            c = QLatin1Char('_');
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("motor_%1").arg(motorId);
    return name;
}

bool CEngineDatabaseSelectorController::SaveAllDownloadedEngineData()
{
    QVector<int> savedMotorIds;
    bool written = true;
    for (const char *format : kFormatOrder)
        written = SaveMatchingEngineData(savedMotorIds, QLatin1String(format)) && written;
    if (m_automaticUpdate)
        m_folder = motorFolder();
    rescanFolder();
    return written;
}

bool CEngineDatabaseSelectorController::SaveMatchingEngineData(QVector<int> &savedMotorID, const QString &format)
{
    const TCODownloadResponse *download = m_client.downloadResponse();
    const TCOSearchResponse *search = m_client.searchResponse();
    if (!download)
        return true;
    bool written = true;
    for (const TCODownloadResult *result : download->results()) {
        if (result->format() != format || savedMotorID.contains(result->motorId()))
            continue;
        savedMotorID.append(result->motorId());
        const TCOSearchResult *motor = search ? search->findResult(result->motorId()) : nullptr;
        if (!motor)
            continue;
        QString baseName;
        motor->fileBaseName(baseName);
        QString extension;
        result->fileExtension(extension);
        const QString path = targetPath(safeFileBaseName(baseName, result->motorId()) + extension, format, extension);
        if (path.isEmpty())
            continue;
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
