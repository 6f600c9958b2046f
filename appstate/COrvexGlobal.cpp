/*
 * Manages the settings file from opening to closing and supplies preferences to the simulation
 * code. Paths come first: resolvePaths fills the folders, and setSettingsFile builds the settings
 * path on the data folder. readSettings then loads the file into m_settings, and later reads and
 * saves work on that object until closeSettingsFile or factoryReset drops it. While it lives, the
 * object is also the installed source of display units.
 */
#include "appstate/COrvexGlobal.h"

#include "appstate/OrvexPaths.h"
#include "foundation/FileCommit.h"
#include "foundation/QzanConfigFile.h"
#include "motors/CEngineDatabase.h"
#include "simulation/CSimulationPresets.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

COrvexGlobal *theOrvexGlobal = nullptr;

const char *const COrvexGlobal::SectionConfig = "OX_Config";
const char *const COrvexGlobal::SectionSim = "OX_Sim";
const char *const COrvexGlobal::SectionSimPlot = "OX_SimPlot";
const char *const COrvexGlobal::SectionDesign = "OX_Design";
const char *const COrvexGlobal::SectionFlight = "OX_Flight";
const char *const COrvexGlobal::SectionStabPlot = "OX_StabPlot";
const char *const COrvexGlobal::SectionComponents = "OX_Components";
const char *const COrvexGlobal::MeasuredDistancePrefix = "Measured Distance: ";

namespace {

const QString kSettingsRootElement = QStringLiteral("OrvexSettings");
const QString kBackupSuffix = QStringLiteral(".bak");

} // namespace

COrvexGlobal::COrvexGlobal()
{
    SimulationDisplayUnitsSource::install(this);
    theOrvexGlobal = this;
}

COrvexGlobal::~COrvexGlobal()
{
    if (theOrvexGlobal == this)
        theOrvexGlobal = nullptr;
    // install answers the source that was in place before, so clearing it reveals who held it. If
    // that was another object, the next lines put it back.
    const SimulationDisplayUnitsSource *current = SimulationDisplayUnitsSource::install(nullptr);
    if (current != this)
        SimulationDisplayUnitsSource::install(current);
}

void COrvexGlobal::resolvePaths()
{
    installRootPath(installRoot);
    userDataPath(userDataFolder);
}

void COrvexGlobal::setSettingsFile(const QString &name)
{
    if (name.isEmpty())
        return;
    // The leading "./" is what resolveDataPath replaces with the user data folder, so resolvePaths
    // must have run before: "a.dat" becomes "./a.dat" and then the folder followed by "a.dat".
    m_settingsPath = QStringLiteral("./") + name;
    resolveDataPath(m_settingsPath);
}

bool COrvexGlobal::settingsFileExists()
{
    // isFile is false for a folder of that name, which readSettings relies on to tell the two
    // apart.
    m_fileExists = QFileInfo(m_settingsPath).isFile();
    return m_fileExists;
}

void COrvexGlobal::setOption(int index, bool value)
{
    CDesignSettings::setOption(index, value);
}

void COrvexGlobal::reopenMaterialsDatabase()
{
    CDesignSettings::reopenMaterialsDatabase();
}

QString COrvexGlobal::dataFilePath(const QString &name) const
{
    return CDesignSettings::dataFilePath(name);
}

bool COrvexGlobal::readSettings()
{
    m_loadFailed = false;
    m_fileExists = false;
    // The file is loaded only while there is no settings object; further calls read the
    // preferences again from the object in memory.
    if (!m_settings) {
        m_loadError.clear();
        m_keptSettingsPath.clear();
        m_keepRefusal.clear();
        m_settings = std::make_unique<QzanConfigFile>(m_settingsPath, kSettingsRootElement);
        if (m_settings->load()) {
            m_fileExists = true;
        } else {
            // Drops whatever a failed load left behind, so that the readers below find no keys and
            // give their defaults.
            m_settings->clear();
            m_loadFailed = true;
            // Three cases: a regular file that could not be read is put aside, anything else under
            // that name only yields the error text, and a missing file leaves the error empty.
            if (settingsFileExists()) {
                m_loadError = m_settings->errorString();
                m_keptSettingsPath = m_settings->keepUnreadFile(m_settingsPath + kBackupSuffix, &m_keepRefusal);
            } else if (QFileInfo::exists(m_settingsPath)) {
                // A folder or another thing that is no file holds the name: it stays where it is.
                m_loadError = m_settings->errorString();
            }
        }
    }
    if (!m_presets) {
        // Built in a local first, so a failed build leaves m_presets null and the next call tries
        // again.
        auto presets = std::make_unique<CSimulationPresets>();
        if (!presets->build())
            return false;
        m_presets = std::move(presets);
    }
    readMainSettings();
    // Must follow the reading, so that the forced option value wins over a stored one.
    applyReadOverrides();
    return true;
}

void COrvexGlobal::writeSettings()
{
    writeMainSettings();
}

bool COrvexGlobal::closeSettingsFile()
{
    // With nothing open there is nothing to save, so a repeated close succeeds.
    if (!m_settings)
        return true;
    // The folder is made first, as a file cannot be written into a missing one.
    makeFolder(QFileInfo(m_settingsPath).absolutePath());
    if (!m_settings->save())
        return false;
    m_settings.reset();
    return true;
}

bool COrvexGlobal::saveSettingsNow()
{
    // Unlike in closeSettingsFile, a missing object is a failure here: the caller wants its values
    // on disk and there is nothing to store them in.
    if (!m_settings)
        return false;
    writeSettings();
    makeFolder(QFileInfo(m_settingsPath).absolutePath());
    if (m_settings->save())
        return true;
    qWarning().noquote() << m_settings->errorString();
    return false;
}

void COrvexGlobal::applyReadOverrides()
{
    setOption(OrvexOption::AllowMultipleEdits, false);
}

bool COrvexGlobal::factoryReset()
{
    if (!m_settingsPath.isEmpty()) {
        // A file that was not read and could not be put aside stays; the defaults hold in memory.
        const bool held = m_settings && m_settings->holdsUnreadFile();
        // The object had to be asked for held before it goes. With it gone, readSettings below
        // loads anew and, once the file is removed, ends with the defaults.
        m_settings.reset();
        if (!held)
            QFile::remove(m_settingsPath);
    }
    return readSettings();
}

bool COrvexGlobal::takeOneShotFlag()
{
    const bool flag = m_oneShotFlag;
    m_oneShotFlag = false;
    return flag;
}

void COrvexGlobal::prepareDesignsFolder()
{
    m_designsFolderPrepared = true;
}

void COrvexGlobal::setPendingInstaller(const QString &path)
{
    m_installerPending = !path.isEmpty();
    // Flag and path change together, so an empty path also wipes the name of an earlier installer.
    m_pendingInstaller = m_installerPending ? path : QString();
}

SimulationSettings COrvexGlobal::simulationSettings() const
{
    SimulationSettings settings;
    settings.minCdVelocityMps = minCdVelocity_mps;
    settings.locationDatabaseName = locationDataBaseName;
    settings.comments = comments;
    settings.optmassTolerance = optmassTolerance;
    settings.optmassStartMassG = optmassStart_mass;
    settings.optmassEndMassG = optmassEnd_mass;
    settings.optmassStepMassG = optmassStep_mass;
    settings.optmassAutoCalc = optmassAutoCalc;
    settings.simDisplayList = simDisplayList;
    settings.recMotorsDisplayList = recMotorsDisplayList;
    settings.useLongColumnNames = useLongColumnNames;
    return settings;
}

SimulationDisplayUnits COrvexGlobal::simulationDisplayUnits() const
{
    // Filled from the unit codes as they stand now, so a changed unit preference counts from the
    // next call on.
    SimulationDisplayUnits units;
    units.length = lengthUnit;
    units.altitude = altitudeUnit;
    units.velocity = velocityUnit;
    units.windSpeed = windSpeedUnit;
    units.acceleration = accelerationUnit;
    units.mass = massUnit;
    units.force = forceUnit;
    return units;
}
