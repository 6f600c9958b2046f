#pragma once

#include "app/QzanDownload.h"
#include "app/QzanVersionStamp.h"

#include <QObject>
#include <QString>

#include <cstdint>

// The update protocol of the maker's update server. Below the server folder (server base + "/" +
// stamp name) the server publishes, for each release, the stamp "<name>_pc.version", the change
// list "<name>_changes.html" and the installers "<name>_pc_prod_<version>_update.exe" and
// "<name>_pc_prod_<version>.exe", each installer with its SHA-256 digest in a file of the
// installer's name followed by ".sha256". Downloads land in the download folder. The stamp, the change
// list and a checksum may be at most 4 MB and have the request deadline (30 seconds) each, whatever size
// the server announces; the version fields of the published stamp that make the installers' names must
// be short runs of letters and digits and its numbers whole numbers, or the stamp is refused.
//
// One object serves one check: initialise, checkForUpdates, then at most one each of
// downloadUpdate and downloadFull. Failures leave their text in errorMessage and their code in
// errorCode; nothing is shown here.
class QzanAutoUpdate : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultRequestDeadlineMs = 30000;
    // The stamp, the change list and a checksum are small: a larger reply is refused, and a larger
    // file of theirs is not read.
    static constexpr qint64 SmallFileLimit = 4 * 1024 * 1024;

    explicit QzanAutoUpdate(QObject *parent = nullptr);

    // Takes the folders (one trailing "/" removed), stamp name and server base where not set yet,
    // and reads the local stamp; false when it cannot be read.
    bool initialise(const QString &localFolder, const QString &downloadFolder, const QString &stampName,
                    const QString &serverBase);
    // 0 or a failure code; updateAvailable tells whether the published release is newer (or the
    // force flag is set). When it is, the change list is fetched too (its absence is no failure).
    int checkForUpdates(bool &updateAvailable);
    // 0, or the failure code; the installer exists only after a verified download.
    int downloadUpdate();
    int downloadFull();

    // True, with the path, when this object downloaded that file.
    bool changesPage(QString &path) const;
    // Why the change list of the last check was not fetched; empty when it was, or when the server
    // has none.
    QString changesPageFailure() const { return m_changesFailure; }
    bool updateArchivePath(QString &path) const;
    bool fullArchivePath(QString &path) const;

    // True when the path names a file directly in the folder: the folder, "/" and a name without any
    // separator that is neither "." nor "..". Only such files are written.
    static bool liesInFolder(const QString &folder, const QString &path);

    // Deletes the downloaded installers (and their checksums) of a folder.
    void removeOldDownloads(const QString &folder);

    const QzanVersionStamp &localStamp() const { return m_localStamp; }
    const QzanVersionStamp &remoteStamp() const { return m_remoteStamp; }
    QString errorMessage() const { return m_errorMessage; }
    int errorCode() const { return m_errorCode; }
    bool forceUpdate() const { return m_force; }
    void setForceUpdate(bool force) { m_force = force; }

    void setLocalFolder(const QString &folder);
    void setDownloadFolder(const QString &folder);
    QString localStampPath() const { return m_localStampPath; }
    QString serverFolderUrl() const { return m_serverFolderUrl; }
    QString updateArchiveBaseName() const { return m_updateBaseName; }
    QString fullArchiveBaseName() const { return m_fullBaseName; }
    QString statusText() const { return m_statusText; }
    QString stateText() const { return m_stateText; }
    QString progressText() const { return m_progressText; }
    // The transfer behind the protocol, for its timeout.
    QzanDownload &transfer() { return m_download; }
    // The whole time the stamp, the change list and a checksum may take each.
    void setRequestDeadline(int milliseconds) { m_requestDeadlineMs = milliseconds; }

signals:
    void stateChanged(QString strState);
    void statusChanged(QString status);
    void progressChanged(qint64 bytesDone, qint64 BytesTotal, QString strProgress);

public slots:
    void trackStateChanged(QString strState);
    void trackStatusChanged(QString status);
    void trackProgressChanged(qint64 bytesDone, qint64 BytesTotal, QString strProgress);
    // Stops the running transfer; an installer download in progress fetches nothing further.
    void abortDownload();

private:
    // Reads the local stamp file; on a failure sets the message and code and returns the code.
    int readLocalStamp();
    // The installer of the base name, verified against its published checksum; what names it in
    // messages is failureTitle.
    int downloadInstaller(const QString &baseName, const QString &failureTitle, QString &path, bool &flag);
    // Deletes the file of the download folder; false, with the reason, for a path outside it.
    bool removeDownload(const QString &localPath, QString &reason) const;
    struct Limits
    {
        qint64 bytes;   // the largest body
        int deadlineMs; // the whole time the transfer may take; 0: from its size
    };
    // Downloads the address into the file of the download folder, in place of an older one, within
    // the limits and, when given, with that SHA-256 digest; any other path is refused. 0 or the failure
    // code, with its reason.
    int fetch(const QString &url, const QString &localPath, const Limits &limits, QString &reason,
              const QByteArray &sha256 = QByteArray());
    // fetch of the stamp, the change list or a checksum: small, within the request deadline.
    int fetchSmallFile(const QString &url, const QString &localPath, QString &reason);
    int fetchChecksum(const QString &url, const QString &localPath, QByteArray &digest, QString &reason);
    void fail(int code, const QString &message);

    QzanDownload m_download;
    QString m_stampName;
    QString m_localFolder;
    QString m_downloadFolder;
    QString m_localStampPath;
    QString m_remoteStampSavePath;
    QString m_serverFolderUrl;
    QString m_remoteStampFileName;
    QString m_changesBaseName;
    QString m_updateBaseName;
    QString m_fullBaseName;
    QString m_installerExtension;
    QzanVersionStamp m_localStamp;
    QzanVersionStamp m_remoteStamp;
    QString m_changesPath;
    bool m_hasChangesPage = false;
    QString m_changesFailure;
    QString m_updatePath;
    bool m_hasUpdate = false;
    QString m_fullPath;
    bool m_hasFull = false;
    QString m_statusText;
    QString m_stateText;
    QString m_progressText;
    int32_t m_bytesDone = 0;
    int32_t m_bytesTotal = 0;
    QString m_errorMessage;
    int m_errorCode = 0;
    bool m_force = false;
    int m_requestDeadlineMs = DefaultRequestDeadlineMs;
    bool m_aborted = false; // abortDownload was called during the running installer download
};
