/*
 * Brings the user's data folder up to the installed version. Two version stamps drive it, one in
 * the install root and one in the data folder: a missing data stamp means a first install, and an
 * older one means an upgrade. Data files are copied first and the stamps last, so the data stamp
 * moves forward only after the other copies went through. Progress is collected in a report text,
 * which is shown to the user when a stamp cannot be read or a copy fails.
 */
#include "app/CPostInstallProcessor.h"

#include "app/CDataBundle.h"
#include "app/CFileCopier.h"
#include "app/QzanVersionStamp.h"
#include "app/QzanVersionStamp_File.h"
#include "app/ResolvedPaths.h"
#include "appstate/COrvexGlobal.h"
#include "appstate/OrvexPaths.h"
#include "foundation/FileCommit.h"
#include "foundation/QzanErrors.h"
#include "foundation/QzanPromptService.h"
#include "model/DesignBounds.h"
#include "motors/COXDatabase.h"
#include "motors/MotorFileFormats.h"
#include "motors/MotorTextReader.h"

#include <QCoreApplication>
#include <QFile>

namespace {

const char *const kStampFile = "orvexpro.version";

// Free function that looks texts up under the class's name as translation context; changing that
// string would lose the existing translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("CPostInstallProcessor", text);
}

// One copy of an upgrade: files of a folder below the install root into a folder below the user
// data folder.
struct UpgradeCopy
{
    const char *folder;
    const char *files; // a name or pattern; null for the motor files of every format
    const char *destination;
    // Such a step is skipped once the data folder has a stamp, so an upgrade leaves the user's
    // *.csv files in Data and the designs as they are.
    bool firstInstallOnly;
    qint64 maxBytes; // the bound of the kind of file copied
};

// In order; the stamp files follow them.
const UpgradeCopy kUpgradeCopies[] = {
    {"./data/", "*.csv", "./Data/", true, COXDatabase::MostBytes},
    {"./data/", nullptr, "./Data/", false, kMaxMotorFileBytes},
    {"./data/", "EngineVendors.dat", "./Data/", false, COXDatabase::MostBytes},
    {"./data/", "oxsites.dat", "./Data/", false, COXDatabase::MostBytes},
    {"./DataImport/", "*.csv", "./DataImport/", false, COXDatabase::MostBytes},
    {"./data/examples/", "*.rkt", "./designs/", true, DesignBounds::MostFileBytes},
};

// Matches kStampFile too, so this copy is what creates or renews the data stamp that run()
// compares.
const char *const kStampCopy = "./*.version";

} // namespace

CPostInstallProcessor::CPostInstallProcessor(QWidget *parent) : m_parent(parent)
{
}

// Only ever clears allCreated, so the caller has to start it at true. Messages are appended, and
// one failure does not stop the folders after it.
void CPostInstallProcessor::createFolder(const QString &path, bool &allCreated)
{
    if (makeFolder(path))
        return;
    m_errorMessage += tr("Cannot create folder: %1\n").arg(path);
    allCreated = false;
}

bool CPostInstallProcessor::createUserFolders()
{
    if (!theOrvexGlobal)
        return false;
    bool allCreated = true;
    // The stored path is expected to end in a separator, which is cut off here. This folder comes
    // first because the others lie below it.
    const QString userFolder = theOrvexGlobal->userDataFolder;
    createFolder(userFolder.left(userFolder.size() - 1), allCreated);
    for (const QString &name : {OrvexFolder::Data, OrvexFolder::DataImport, OrvexFolder::SimOutput,
                                OrvexFolder::UpdateDownloads, OrvexFolder::Designs})
        createFolder(resolvedDataPath(QStringLiteral("./") + name), allCreated);
    return allCreated;
}

void CPostInstallProcessor::copyInstalledData(CFileCopier &copier, bool firstInstall) const
{
    for (const UpgradeCopy &step : kUpgradeCopies) {
        if (step.firstInstallOnly && !firstInstall)
            continue;
        QString destination = resolvedDataPath(QLatin1String(step.destination));
        // The table's destinations end in a slash, and the copier is given the folder without it.
        destination.chop(1);
        const QStringList files = step.files ? QStringList{QLatin1String(step.files)} : MotorFileFormats::namePatterns();
        for (const QString &name : files)
            copier.copy(resolvedRootPath(QLatin1String(step.folder) + name), destination, step.maxBytes);
    }
    // Leaving the old stamp, or none, in place after a failed copy makes the next run see the data
    // as outdated and repeat the upgrade.
    if (copier.hasError())
        return;
    QString userFolder = resolvedDataPath(QStringLiteral("./"));
    userFolder.chop(1);
    copier.copy(resolvedRootPath(QLatin1String(kStampCopy)), userFolder, QzanVersionStamp_File::MostBytes);
}

// The outcome is told by m_reportNeeded and the report, since the return value is true on every
// path. It also clears m_errorMessage, so messages from createUserFolders must be read before this
// is called.
bool CPostInstallProcessor::run()
{
    m_errorMessage.clear();
    m_reportNeeded = false;
    if (!theOrvexGlobal)
        return true;
    m_report = tr("Orvex post install processing") + QStringLiteral("\n\n");
    m_installedStampPath = resolvedRootPath(QStringLiteral("./") + QLatin1String(kStampFile));
    m_dataStampPath = resolvedDataPath(QStringLiteral("./") + QLatin1String(kStampFile));
    bool failed = false;

    QzanVersionStamp installed;
    QzanVersionStamp_File installedFile(m_installedStampPath);
    QString installedVersion;
    // read gives 0 on success; any other result is the error number shown in the message.
    if (const int32_t result = installedFile.read(&installed)) {
        m_errorMessage = tr("Unable to parse the installed version stamp file.\nFile: %1\nError: (%2) %3")
                             .arg(m_installedStampPath, QString::number(result), installedFile.errorText());
        m_report += m_errorMessage + QLatin1Char('\n');
        m_reportNeeded = true;
        failed = true;
    } else {
        installedVersion = installed.versionText(true);
        m_report += tr("Installed version: %1").arg(installedVersion) + QLatin1Char('\n');
    }

    QzanVersionStamp previous;
    QString previousVersion;
    // Decided by the stamp's existence alone: a stamp that exists but cannot be read is a failure,
    // not a first install.
    const bool firstInstall = !QFile::exists(m_dataStampPath);
    if (firstInstall) {
        previousVersion = tr("None");
    } else {
        QzanVersionStamp_File dataFile(m_dataStampPath);
        const int32_t result = dataFile.read(&previous);
        // m_errorMessage keeps the first failure, so an unreadable installed stamp is not
        // overwritten by a second message about the data stamp.
        if (result && !failed) {
            m_errorMessage = tr("Unable to parse the data version stamp file.\nFile: %1\nError: (%2) %3")
                                 .arg(m_dataStampPath, QString::number(result), dataFile.errorText());
            m_report += m_errorMessage + QLatin1Char('\n');
            m_reportNeeded = true;
            failed = true;
        } else if (!result) {
            previousVersion = previous.versionText(true);
        }
    }
    m_report += tr("Previous version: %1").arg(previousVersion) + QLatin1Char('\n');

    // Declared outside the block because the failure report below reads its error text even when
    // no copy was tried.
    CFileCopier copier(m_parent);
    if (!failed) {
        // The first-install test must come first, as previous has not been read in that case. Data
        // as new as the installation or newer ends the run without copying.
        if (!firstInstall && !previous.isOlderThan(installed)) {
            m_report += tr("Installation updates completed.") + QLatin1Char('\n')
                + tr("Versions match. No upgrade required.") + QLatin1Char('\n');
            return true;
        }
        const CDataBundle bundle(resolvedRootPath(QStringLiteral("./")));
        QString bundleFailure;
        // Packed once, while no bundle file exists yet. A failure is added to the report and marks
        // it as needed, but the upgrade still goes on.
        if (!QFile::exists(bundle.path()) && !bundle.pack(&bundleFailure)) {
            m_report += tr("Unable to write the data bundle.\nFile: %1\nError: (%2) %3")
                            .arg(bundle.path())
                            .arg(QzanResult::FileIO)
                            .arg(bundleFailure)
                + QLatin1Char('\n');
            m_reportNeeded = true;
        }
        // The copy steps read from both of these folders, so if either is missing the bundle is
        // unpacked before copying starts.
        if (!QFileInfo(resolvedRootPath(QStringLiteral("./data/"))).isDir()
            || !QFileInfo(resolvedRootPath(QStringLiteral("./DataImport/"))).isDir())
            bundle.unpack();

        copyInstalledData(copier, firstInstall);
        if (!copier.hasError()) {
            m_report += tr("Installation updates completed.") + QLatin1Char('\n')
                + tr("Upgrade to version %1 complete").arg(installedVersion) + QLatin1Char('\n');
            return true;
        }
    }

    // Reached with an unreadable stamp or a copy error. After an unreadable stamp nothing has been
    // copied.
    m_reportNeeded = true;
    m_report += copier.errorText() + QLatin1Char('\n') + tr("Upgrade to version %1 failed.").arg(installedVersion);
    QzanPromptService::current()->message(nullptr, QzanPromptService::Information, tr("Orvex installation update"),
                                          m_report);
    return true;
}
