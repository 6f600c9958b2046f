/*
 * Resets the program to factory settings, starts an engine update, backs up the data folder and
 * restores the shipped engine files. Backup and restore share one copy routine, which goes on
 * after a failed file and hands back the failures for one message at the end. The engine reset
 * runs in a fixed order: ask the user, find the shipped files, back up the user's folder, then
 * overwrite. A stage that fails ends the reset before the next one starts.
 */
#include "mainwindow/ApplicationSettingsController.h"

#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "foundation/FileCommit.h"
#include "foundation/RegularFile.h"
#include "motors/MotorFileFormats.h"
#include "motors/MotorTextReader.h"
#include "foundation/QzanPromptService.h"
#include "mainwindow/ApplicationSettingsHost.h"
#include "mainwindow/applicationSettingsDlg.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

// 65536 bytes: a file passes through memory in pieces of this size at most, not as a whole.
constexpr qint64 kCopyChunk = 1 << 16;
// The largest file of the data folder the program reads, a motor file: no larger one is copied.
constexpr qint64 kMostDataFileBytes = kMaxMotorFileBytes;

// Copies a file through a temporary file that replaces the target only when it is complete.
bool copyReplacing(const QString &from, const QString &to, QString &error)
{
    RegularFile source(from);
    if (!openRegularFile(source, kMostDataFileBytes, error))
        return false;
    QzanCommitFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        error = target.errorString();
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunk);
        // The source is not at its end here, so an empty chunk means that the read failed. Without
        // this return the loop could go round forever on a file that cannot be read further.
        if (chunk.isEmpty()) {
            error = source.errorString();
            return false;
        }
        if (!writeWhole(target, chunk, &error))
            return false;
    }
    // Reached only after the whole source was written. The returns above leave the target
    // uncommitted, so a file already there keeps its old content.
    return commitSaveFile(target, &error);
}

// Copies every file into the folder; the files that failed, each with its reason.
QStringList copyInto(const QFileInfoList &files, const QString &folder)
{
    QStringList failed;
    // A failed file does not stop the ones after it. An empty result means success, also when
    // there was nothing to copy.
    for (const QFileInfo &file : files) {
        QString error;
        if (!copyReplacing(file.filePath(), folder + QLatin1Char('/') + file.fileName(), error))
            failed.append(QStringLiteral("%1: %2").arg(file.fileName(), error));
    }
    return failed;
}

} // namespace

void ApplicationSettingsController::factoryReset()
{
    QzanPromptService *prompts = QzanPromptService::current();
    const QzanPromptService::Button answer = prompts->question(
        nullptr, tr("Factory Reset"),
        tr("Are you sure you want to reset to factory default settings? Any unsaved file changes will be lost."),
        QzanPromptService::Ok | QzanPromptService::Cancel, QzanPromptService::Cancel);
    // Any answer but Ok leaves the settings alone, and so does a missing global state.
    if (answer != QzanPromptService::Ok || !theOrvexGlobal)
        return;
    theOrvexGlobal->factoryReset();
    m_factoryResetDone = true;
    prompts->message(nullptr, QzanPromptService::Information, tr("Factory Reset"),
                     tr("Orvex settings have been reset to default factory settings. Orvex will now restart."));
    // The restart is requested first; the dialog is then closed with the Rejected result, not as
    // if the user had accepted its contents.
    m_host.restartProgram();
    if (m_dialog)
        m_dialog->reject();
}

void ApplicationSettingsController::forceEngineUpdate()
{
    if (theOrvexGlobal)
        theOrvexGlobal->forceAutoEngineUpdate();
}

// True only when each listed file was copied, which resetEngineDataToDefault takes as its
// permission to overwrite. A folder without files counts as backed up.
bool ApplicationSettingsController::backupOldDataFolder(QString sourceDir)
{
    QzanPromptService *prompts = QzanPromptService::current();
    const QString title = tr("Backup of Old Data");
    const QFileInfo source(sourceDir);
    if (!source.isDir()) {
        prompts->message(nullptr, QzanPromptService::Warning, title,
                         tr("The folder %1 does not exist; nothing was backed up.").arg(sourceDir));
        return false;
    }
    // The stamp has no colons, which Windows does not allow in file names, and it goes down to the
    // second, so that repeated backups get folders of their own.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("MM-dd-yyyy_hh-mm-ss"));
    // The canonical path has no trailing slash, so the suffix names a folder beside the source,
    // not inside it: "x/Data/" leads to "x/Data_Backup/Data_" and the stamp.
    const QString target = source.canonicalFilePath() + QStringLiteral("_Backup/Data_") + stamp;
    if (!makeFolder(target)) {
        prompts->message(nullptr, QzanPromptService::Warning, title,
                         tr("The backup folder %1 could not be created; nothing was backed up.").arg(target));
        return false;
    }
    // Takes the files directly in the folder, not its subfolders. Their order does not matter to
    // the copy.
    const QFileInfoList files = QDir(sourceDir).entryInfoList(QDir::Files, QDir::Unsorted);
    const QStringList failed = copyInto(files, target);
    qDebug().noquote() << QStringLiteral("Backup of %1 into %2: %3 of %4 files copied")
                              .arg(sourceDir, target)
                              .arg(files.size() - failed.size())
                              .arg(files.size());
    // An incomplete backup is reported as a failure, but the files that were copied stay in the
    // backup folder.
    if (!failed.isEmpty()) {
        prompts->message(nullptr, QzanPromptService::Warning, title,
                         tr("These files could not be copied to %1:\n%2").arg(target, failed.join(QLatin1Char('\n'))));
        return false;
    }
    prompts->message(nullptr, QzanPromptService::Information, title,
                     tr("Your older data is safely stored at:\n") + target);
    return true;
}

void ApplicationSettingsController::resetEngineDataToDefault()
{
    QzanPromptService *prompts = QzanPromptService::current();
    const QzanPromptService::Button answer = prompts->question(
        nullptr, tr("Warning"),
        tr("This will overwrite engine files in user data folder with default engine files. \nContinue?"),
        QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::NoButton);
    if (answer != QzanPromptService::Yes || !theOrvexGlobal) {
        qDebug().noquote() << QStringLiteral("Resetting engine data operation was aborted by user.");
        return;
    }
    const QString destination = theOrvexGlobal->userDataFolder + OrvexFolder::Data;
    QString source = QStringLiteral("./") + OrvexFolder::ShippedData + QLatin1Char('/');
    theOrvexGlobal->resolveRootPath(source);
    const QString title = tr("Reset default engine data");
    const QFileInfoList motors = QDir(source).entryInfoList(MotorFileFormats::namePatterns(), QDir::Files, QDir::Name);
    // Checked before the backup: a missing shipped folder also lists as empty, and then neither a
    // backup is made nor a user file touched.
    if (motors.isEmpty()) {
        prompts->message(nullptr, QzanPromptService::Warning, title,
                         tr("No default engine files were found in %1; nothing was changed.").arg(source));
        return;
    }
    // The user's files are overwritten only when they are safely stored.
    if (!backupOldDataFolder(destination)) {
        qDebug().noquote() << QStringLiteral("Resetting engine data was stopped: the backup failed.");
        return;
    }
    // Replaces the files that share a name with a shipped one; the others in the folder stay.
    // After a partial failure the folder holds both restored and earlier files.
    const QStringList failed = copyInto(motors, destination);
    if (!failed.isEmpty()) {
        prompts->message(
            nullptr, QzanPromptService::Warning, title,
            tr("These default engine files could not be restored:\n%1").arg(failed.join(QLatin1Char('\n'))));
        return;
    }
    qDebug().noquote() << QStringLiteral("Engine dataset has been reset to default.");
    prompts->message(nullptr, QzanPromptService::Information, title, tr("Engine dataset has been reset to default."));
}
