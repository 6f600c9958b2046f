#pragma once

#include <QString>

class CFileCopier;
class QWidget;

// Keeps the per-user data folder in step with the installation: creates the per-user folders and,
// on the first start or after a newer release was installed, copies the installation's data
// files into the data folder. The installed stamp is copied last, and only when every other copy
// succeeded, so a failed upgrade is tried again at the next start.
class CPostInstallProcessor
{
public:
    // The parent is the parent of the copier only; the report box has none.
    explicit CPostInstallProcessor(QWidget *parent = nullptr);

    // "Data", "DataImport", "sim_output", "UpdateDownloads" and "designs" below the user data
    // folder; true when all exist afterwards. Failures are collected in errorMessage, not shown.
    // False without the application-wide object.
    bool createUserFolders();
    // Compares the installed stamp with the data folder's and copies what an upgrade needs; shows
    // the report when something failed. Always true; does nothing without the application-wide object.
    bool run();

    QString installedStampPath() const { return m_installedStampPath; }
    QString dataStampPath() const { return m_dataStampPath; }
    QString errorMessage() const { return m_errorMessage; }
    QString report() const { return m_report; }
    bool reportNeeded() const { return m_reportNeeded; }

private:
    void createFolder(const QString &path, bool &allCreated);
    // The copies of an upgrade, the stamp last; the copier keeps the failures.
    void copyInstalledData(CFileCopier &copier, bool firstInstall) const;

    QWidget *m_parent;
    QString m_installedStampPath;
    QString m_dataStampPath;
    QString m_errorMessage;
    QString m_report;
    bool m_reportNeeded = false;
};
