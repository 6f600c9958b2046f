/*
 * Checks a server for a newer release and downloads its installers. initialise derives the paths
 * and reads the local stamp; checkForUpdates then downloads the published stamp, validates it,
 * compares the two and builds the installers' base names, which downloadUpdate and downloadFull
 * need. Every transfer goes through fetch and the one shared m_download, which is why its limits
 * are set anew each time. Result codes come from both QzanResult and QNetworkReply, with 0 as the
 * common sign of success.
 */
#include "app/QzanAutoUpdate.h"

#include "app/QzanVersionStamp_File.h"
#include "foundation/QzanErrors.h"
#include "foundation/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>

#include <cctype>
#include <limits>

namespace {

const char *const kPlatformSuffix = "_pc";
const char *const kChecksumExtension = ".sha256";

// The first field of the stamp that goes into the installers' names and addresses and is not a short
// run of letters and digits; empty when every one is.
QString unfitNameField(const QzanVersionStamp &stamp)
{
    // The whole text: "$" alone would also match before a final line feed.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{0,10}")));
    // Numbers go through the same pattern as text. The largest 32-bit value, 2147483647, has
    // exactly 10 digits and passes, while -1 fails because of its sign. An empty releaseType
    // passes too, since the pattern allows zero characters.
    const std::pair<const char *, QString> fields[] = {
        {"majorVersion", QString::number(stamp.majorVersion())},
        {"minorVersion1", QString::number(stamp.minorVersion1())},
        {"minorVersion2", QString::number(stamp.minorVersion2())},
        {"releaseType", stamp.releaseType()},
        {"buildNumber", QString::number(stamp.buildNumber())},
    };
    for (const auto &field : fields) {
        if (!pattern.match(field.second).hasMatch())
            return QLatin1String(field.first);
    }
    return QString();
}

QString withoutTrailingSlash(const QString &folder)
{
    // Removes one slash at most. A folder of just "/" becomes empty, and liesInFolder then refuses
    // every path for it.
    return folder.endsWith(QLatin1Char('/')) ? folder.left(folder.size() - 1) : folder;
}

// The digest of a checksum file: its first word, 64 hexadecimal digits; empty otherwise.
QByteArray digestOf(const QByteArray &content)
{
    // Simplifying first drops leading blanks and turns tabs and line ends into single spaces, so a
    // line of digest, blanks and file name yields the digest as word 0. Empty content yields an
    // empty word, which the length test rejects.
    const QByteArray word = content.simplified().split(' ').value(0).toLower();
    if (word.size() != 64)
        return QByteArray();
    for (const char c : word) {
        // The cast is needed because isxdigit is undefined for negative values, which a plain char
        // above 127 may have.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return QByteArray();
    }
    return word;
}

} // namespace

QzanAutoUpdate::QzanAutoUpdate(QObject *parent) : QObject(parent), m_installerExtension(QStringLiteral(".exe"))
{
    // The transfer's signals pass through the track slots, which keep the latest values for the
    // getters before emitting this object's own signals.
    connect(&m_download, &QzanDownload::stateChanged, this, &QzanAutoUpdate::trackStateChanged);
    connect(&m_download, &QzanDownload::statusChanged, this, &QzanAutoUpdate::trackStatusChanged);
    connect(&m_download, &QzanDownload::progressChanged, this, &QzanAutoUpdate::trackProgressChanged);
}

void QzanAutoUpdate::setLocalFolder(const QString &folder)
{
    m_localFolder = withoutTrailingSlash(folder);
}

void QzanAutoUpdate::setDownloadFolder(const QString &folder)
{
    m_downloadFolder = withoutTrailingSlash(folder);
}

bool QzanAutoUpdate::liesInFolder(const QString &folder, const QString &path)
{
    // The slash belongs to the prefix so that a sibling with a longer name does not match: for
    // "C:/dl", the path "C:/dl/a.exe" passes, but "C:/dl2/a.exe" and "C:/dl/sub/a.exe" do not. The
    // comparison is plain, case-sensitive text, so the path must be spelled with the folder
    // exactly as stored.
    const QString prefix = folder + QLatin1Char('/');
    if (folder.isEmpty() || !path.startsWith(prefix))
        return false;
    const QString name = path.mid(prefix.size());
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool QzanAutoUpdate::removeDownload(const QString &localPath, QString &reason) const
{
    if (!liesInFolder(m_downloadFolder, localPath)) {
        reason = tr("The file %1 would not lie in the download folder %2.").arg(localPath, m_downloadFolder);
        return false;
    }
    // A file that does not exist is no failure: true means that the path is acceptable, not that
    // something was deleted.
    QFile::remove(localPath);
    return true;
}

int QzanAutoUpdate::fetch(const QString &url, const QString &localPath, const Limits &limits, QString &reason,
                          const QByteArray &sha256)
{
    if (!removeDownload(localPath, reason))
        return QzanResult::FileIO;
    // All three settings are written before every transfer because m_download keeps them.
    // Otherwise a stamp could inherit the digest or the limits of an earlier installer.
    m_download.setSizeLimit(limits.bytes);
    m_download.setDeadline(limits.deadlineMs);
    m_download.setExpectedSha256(sha256);
    const int result = m_download.downloadFile(url, localPath);
    reason = m_download.errorText();
    return result;
}

int QzanAutoUpdate::fetchSmallFile(const QString &url, const QString &localPath, QString &reason)
{
    return fetch(url, localPath, Limits{SmallFileLimit, m_requestDeadlineMs}, reason);
}

void QzanAutoUpdate::fail(int code, const QString &message)
{
    m_errorCode = code;
    m_errorMessage = message;
}

int QzanAutoUpdate::readLocalStamp()
{
    m_localStamp.resetToDefaults();
    QzanVersionStamp_File file(m_localStampPath);
    const int32_t result = file.read(&m_localStamp);
    if (result != QzanResult::Ok) {
        fail(result, tr("The local version stamp file cannot be read.\nFile: %1\nError: (%2) %3")
                         .arg(m_localStampPath, QString::number(result), file.errorText()));
    }
    return result;
}

bool QzanAutoUpdate::initialise(const QString &localFolder, const QString &downloadFolder, const QString &stampName,
                                const QString &serverBase)
{
    // Values set earlier win over the arguments, here and in the tests below. The order matters:
    // both stamp paths are put together from the stamp name and the folders, so those must be
    // settled first.
    if (m_stampName.isEmpty())
        m_stampName = stampName;
    if (m_localFolder.isEmpty())
        setLocalFolder(localFolder);
    if (m_downloadFolder.isEmpty())
        setDownloadFolder(downloadFolder);
    if (m_localStampPath.isEmpty())
        m_localStampPath = QStringLiteral("%1/%2.version").arg(m_localFolder, m_stampName);
    if (m_remoteStampSavePath.isEmpty())
        m_remoteStampSavePath = QStringLiteral("%1/remote_%2.version").arg(m_downloadFolder, m_stampName);
    if (readLocalStamp() != QzanResult::Ok)
        return false;
    m_remoteStampFileName = QStringLiteral("%1%2.version").arg(m_stampName, QLatin1String(kPlatformSuffix));
    m_changesBaseName = QStringLiteral("%1_changes").arg(m_stampName);
    if (m_serverFolderUrl.isEmpty())
        m_serverFolderUrl = QStringLiteral("%1/%2").arg(serverBase, m_stampName);
    return true;
}

int QzanAutoUpdate::checkForUpdates(bool &updateAvailable)
{
    m_errorMessage.clear();
    m_errorCode = 0;
    updateAvailable = false;
    m_hasChangesPage = false;
    m_changesFailure.clear();

    if (!QFile::exists(m_localStampPath)) {
        fail(QzanResult::FileIO, tr("The local version stamp file could not be located.\nExpected file: %1\nError: %2")
                                     .arg(m_localStampPath, QString::number(QzanResult::FileIO)));
        return m_errorCode;
    }
    if (m_remoteStampSavePath.isEmpty())
        m_remoteStampSavePath = QStringLiteral("%1/remote_versionStamp.version").arg(m_downloadFolder);
    // Read again at each check, so the comparison uses what the file holds now. The conditions of
    // this form take any nonzero code as a failure and therefore depend on QzanResult::Ok being 0.
    if (const int result = readLocalStamp())
        return result;

    const QString stampUrl = m_serverFolderUrl + QLatin1Char('/') + m_remoteStampFileName;
    QString reason;
    if (const int result = fetchSmallFile(stampUrl, m_remoteStampSavePath, reason)) {
        fail(result, tr("Failed to download remote version information.\nExpected file: %1\nError: (%2) %3")
                         .arg(stampUrl, QString::number(result), reason));
        return result;
    }
    RegularFile saved(m_remoteStampSavePath);
    // Opened here only to refuse an unsuitable or oversized file with a reason of its own. It is
    // closed again because the stamp reader below works from the path.
    if (!openRegularFile(saved, QzanVersionStamp_File::MostBytes, reason)) {
        fail(QzanResult::FileIO,
             tr("The remote version stamp file cannot be opened.\nExpected file: %1\nError: (%2) %3")
                 .arg(m_remoteStampSavePath, QString::number(QzanResult::FileIO), reason));
        return m_errorCode;
    }
    saved.close();
    m_remoteStamp.resetToDefaults();
    QzanVersionStamp_File remoteFile(m_remoteStampSavePath);
    if (const int32_t result = remoteFile.read(&m_remoteStamp)) {
        fail(result, tr("Unable to parse the remote version stamp file.\nFile: %1\nError: (%2) %3")
                         .arg(m_remoteStampSavePath, QString::number(result), remoteFile.errorText()));
        return result;
    }
    // A stamp can be read successfully and still have numbers that were not understood. Comparing
    // such a stamp could give a wrong answer about which release is newer, so it is refused,
    // naming the first such field.
    if (!remoteFile.unreadNumbers().isEmpty()) {
        fail(QzanResult::OutOfRange,
             tr("The remote version stamp file is refused: its field %1 is not a whole number from %2 to %3.\n"
                "File: %4")
                 .arg(remoteFile.unreadNumbers().first())
                 .arg(std::numeric_limits<int32_t>::min())
                 .arg(std::numeric_limits<int32_t>::max())
                 .arg(m_remoteStampSavePath));
        return m_errorCode;
    }
    // Must come before the base names are built, because the version text becomes part of local
    // file names and server addresses, where separators or dots from a field would change the
    // meaning.
    const QString unfit = unfitNameField(m_remoteStamp);
    if (!unfit.isEmpty()) {
        fail(QzanResult::OutOfRange,
             tr("The remote version stamp file is refused: its field %1 may hold only up to 10 letters and digits.\n"
                "File: %2")
                 .arg(unfit, m_remoteStampSavePath));
        return m_errorCode;
    }

    const QString version = m_remoteStamp.versionText(true);
    m_updateBaseName = QStringLiteral("%1%2_prod_%3_update").arg(m_stampName, QLatin1String(kPlatformSuffix), version);
    m_fullBaseName = QStringLiteral("%1%2_prod_%3").arg(m_stampName, QLatin1String(kPlatformSuffix), version);

    updateAvailable = m_localStamp.isOlderThan(m_remoteStamp) || m_force;
    if (updateAvailable) {
        const QString pageName = m_changesBaseName + QStringLiteral(".html");
        const QString localPage = m_downloadFolder + QLatin1Char('/') + pageName;
        m_changesPath = QString();
        const int fetched = fetchSmallFile(m_serverFolderUrl + QLatin1Char('/') + pageName, localPage, reason);
        // Whatever happens to the change list, the check still returns Ok. A page the server does
        // not have leaves both the flag and the failure text unset; any other error is kept in
        // m_changesFailure for the caller to show.
        if (fetched == 0) {
            m_changesPath = localPage;
            m_hasChangesPage = true;
        } else if (fetched != QNetworkReply::ContentNotFoundError) {
            m_changesFailure = reason;
        }
    }
    return QzanResult::Ok;
}

int QzanAutoUpdate::fetchChecksum(const QString &url, const QString &localPath, QByteArray &digest, QString &reason)
{
    if (const int result = fetchSmallFile(url, localPath, reason)) {
        reason = tr("No published checksum at %1: %2").arg(url, reason);
        return result;
    }
    RegularFile file(localPath);
    if (!openRegularFile(file, SmallFileLimit, reason))
        return QzanResult::FileIO;
    digest = digestOf(file.read(4096));
    // An empty digest must not get through as a success, since fetch takes an empty one to mean
    // that no digest was given.
    if (digest.isEmpty()) {
        reason = tr("The published checksum %1 holds no SHA-256 digest.").arg(url);
        return QNetworkReply::UnknownContentError;
    }
    return QzanResult::Ok;
}

int QzanAutoUpdate::downloadInstaller(const QString &baseName, const QString &failureTitle, QString &path, bool &flag)
{
    const QString url = m_serverFolderUrl + QLatin1Char('/') + baseName + m_installerExtension;
    const QString localPath = m_downloadFolder + QLatin1Char('/') + baseName + m_installerExtension;
    // Cleared first, so a repeated download that fails does not leave the path of an earlier one
    // on offer.
    flag = false;
    path.clear();

    const QString checksumExtension = QLatin1String(kChecksumExtension);
    QByteArray digest;
    QString reason;
    m_aborted = false;
    // The old installer goes before the checksum is even requested. If that request fails, no
    // earlier file is left under the name of the new one.
    int result = removeDownload(localPath, reason) ? QzanResult::Ok : QzanResult::FileIO;
    if (result == QzanResult::Ok)
        result = fetchChecksum(url + checksumExtension, localPath + checksumExtension, digest, reason);
    // Covers a cancel that came while the checksum was being fetched but did not make that
    // transfer fail. Without this test the installer's transfer would start regardless.
    if (result == QzanResult::Ok && m_aborted) {
        result = QNetworkReply::OperationCanceledError;
        reason = tr("The download was cancelled.");
    }
    if (result == QzanResult::Ok) {
        // Deadline 0 lets the transfer derive its time from the size, as the short request
        // deadline is meant for small files.
        result = fetch(url, localPath, Limits{QzanDownload::DefaultSizeLimit, 0}, reason, digest);
    }
    if (result != QzanResult::Ok) {
        fail(result,
             failureTitle + tr("\nExpected file: %1\nError: (%2) %3").arg(url, QString::number(result), reason));
        return result;
    }
    m_errorMessage.clear();
    m_errorCode = 0;
    flag = true;
    path = localPath;
    return result;
}

int QzanAutoUpdate::downloadUpdate()
{
    // Needs a successful checkForUpdates first, which sets the base name; the same holds for
    // downloadFull.
    return downloadInstaller(m_updateBaseName, tr("Failed to download update archive."), m_updatePath, m_hasUpdate);
}

int QzanAutoUpdate::downloadFull()
{
    return downloadInstaller(m_fullBaseName, tr("Failed to download full archive."), m_fullPath, m_hasFull);
}

bool QzanAutoUpdate::changesPage(QString &path) const
{
    // The caller's path is left untouched when there is no page; the two archive getters below
    // behave alike.
    if (m_hasChangesPage)
        path = m_changesPath;
    return m_hasChangesPage;
}

bool QzanAutoUpdate::updateArchivePath(QString &path) const
{
    if (m_hasUpdate)
        path = m_updatePath;
    return m_hasUpdate;
}

bool QzanAutoUpdate::fullArchivePath(QString &path) const
{
    if (m_hasFull)
        path = m_fullPath;
    return m_hasFull;
}

void QzanAutoUpdate::removeOldDownloads(const QString &folder)
{
    // A filter must match the whole name, so "*.exe" does not cover "a.exe.sha256" and the
    // checksums need their own entry. Every matching file in the folder is deleted, whoever put it
    // there, so pass only a folder meant for downloads.
    const QStringList filters = {QLatin1Char('*') + m_installerExtension, QStringLiteral("*.dmg"),
                                 QLatin1Char('*') + m_installerExtension + QLatin1String(kChecksumExtension)};
    const QDir dir(folder);
    for (const QString &name : dir.entryList(filters, QDir::Files))
        QFile::remove(dir.filePath(name));
}

void QzanAutoUpdate::trackStateChanged(QString strState)
{
    m_stateText = strState;
    emit stateChanged(m_stateText);
}

void QzanAutoUpdate::trackStatusChanged(QString status)
{
    m_statusText = status;
    emit statusChanged(m_statusText);
}

void QzanAutoUpdate::trackProgressChanged(qint64 bytesDone, qint64 BytesTotal, QString strProgress)
{
    m_bytesDone = static_cast<int32_t>(bytesDone);
    m_bytesTotal = static_cast<int32_t>(BytesTotal);
    m_progressText = strProgress;
    emit progressChanged(bytesDone, BytesTotal, strProgress);
}

void QzanAutoUpdate::abortDownload()
{
    // Set before the cancel, so that downloadInstaller finds it when the transfer returns.
    m_aborted = true;
    m_download.cancelClicked();
}
