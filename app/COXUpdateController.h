#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class COXUpdateDlg;
class QzanAutoUpdate;

// Runs one update check and, when the user wants it, the download of one or both installers in
// the update manager window. It installs nothing itself: the caller reads which downloaded
// installer the user chose. Never shown itself; owns the dialog and the current update client.
class COXUpdateController : public QWidget
{
    Q_OBJECT
public:
    // What the update check of the program found and what the user chose.
    struct Offer
    {
        bool updateFound = false;
        QString installerPath; // empty unless the user chose a downloaded installer
        QString failure;       // why no check could be made; empty when it was made
    };

    // The dialog gets the parent and the flags; the name and the modal flag are not used.
    explicit COXUpdateController(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~COXUpdateController() override;

    // The program's update check: checks without showing anything and, when a newer release is
    // published, runs the dialog; the installer the user downloaded and chose to install, if any.
    static Offer offerUpdate(QWidget *mainWindow);

    // A new client, every state reset, the client initialised from the settings.
    virtual void setup();
    // Runs the dialog modally.
    int exec();

    bool updateAvailable() const { return m_updateAvailable; }
    bool latestVersion() const { return m_latestVersion; }
    bool updateDownloaded() const { return m_updateDownloaded; }
    bool fullDownloaded() const { return m_fullDownloaded; }
    bool installUpdatesSelected() const { return m_installUpdatesSelected; }
    bool installFullSelected() const { return m_installFullSelected; }
    bool cancelled() const { return m_cancelled; }
    QString statusMessage() const { return m_statusMessage; }
    // Why the last check could not be made; empty when it was made.
    QString checkFailure() const { return m_checkFailure; }
    // The client of the last check; null before the first.
    QzanAutoUpdate *client() const { return m_client.get(); }
    COXUpdateDlg *dialog() const { return m_dialog.data(); }

signals:
    void installUpdates();
    void installFull();
    void discardUpdates();

public slots:
    virtual void stateChanged(QString strState);
    virtual void statusChanged(QString strStatus);
    virtual void progressChanged(qlonglong bytesDone, qlonglong bytesTotal, QString strProgress);
    virtual void cancelClicked();
    virtual void installUpdatesClicked();
    virtual void installFullClicked();
    // Ignored while a download runs.
    virtual void checkForUpdates();
    virtual void downloadUpdates();
    virtual void downloadFull();

private:
    bool downloading() const { return m_updateDownloading || m_fullDownloading; }
    // Runs one installer download and shows its outcome.
    void runDownload(bool full);
    void enableButtons();
    void showChangeList();
    void abortRunningTransfer();

    QPointer<COXUpdateDlg> m_dialog; // owned
    std::unique_ptr<QzanAutoUpdate> m_client;
    bool m_updateDownloading = false;
    bool m_fullDownloading = false;
    bool m_updateAvailable = false;
    bool m_latestVersion = true;
    bool m_updateDownloaded = false;
    bool m_fullDownloaded = false;
    bool m_installUpdatesSelected = false;
    bool m_installFullSelected = false;
    bool m_cancelled = false;
    bool m_checking = false;
    QString m_statusMessage;
    QString m_checkFailure;
};
