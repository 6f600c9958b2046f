/*
 * Moves window geometry, panel sizes, display units and file-split options between the
 * controller's members and a settings file. loadSettings creates the settings object, and
 * saveSettings writes through that same object, so a load attempt must come first. When the load
 * fails, the members keep their values and an existing file is put aside, with a notice prepared
 * for the user. Sections and keys appear once for reading and once for writing, and the two have
 * to stay the same.
 */
#include "tarvel/TarvelController.h"

#include "foundation/FileCommit.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanLog.h"
#include "tarvel/EngineDisplayUnits.h"
#include "tarvel/MainScreen.h"
#include "tarvel/TarvelPaths.h"

#include <QFileInfo>

// The settings file "TarvelSettings.dat" in the per-user data folder.

namespace {

// These section names serve both loading and saving; renaming one leaves the values already stored
// under the old name unread.
const QString kMainFrame = QStringLiteral("MainFrame");
const QString kThrustDataDialog = QStringLiteral("ThrustDataDialog");
const QString kAdvancedData = QStringLiteral("AdvancedData");
const QString kUi = QStringLiteral("UI");
const QString kFileSplit = QStringLiteral("FileSplit");

// Sets unit to the unit of the quantity named by the key (default: defaultName); a text naming no
// unit keeps it.
void readUnit(const QzanConfigFile &settings, const QString &section, const char *key, const QString &defaultName,
              int quantity, int &unit)
{
    // A missing key yields the default name, which is looked up like a stored one. An unknown name
    // gives -1 and leaves the unit that the caller had set.
    QString text;
    settings.getString(section, QLatin1String(key), defaultName, text);
    const int found = unitOfName(quantity, text);
    if (found != -1)
        unit = found;
}

// The settings file stores no null text; an empty text stands for it.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

void TarvelController::readGeometry(const QString &window, QPoint &position, QSize &size) const
{
    // A stored size of 0 (the default) means that the window keeps the size of its form.
    QString text;
    // The text is checked before it is used: "10,20,800,600" is accepted, "0,0,0,0" is not. A part
    // that is no number converts to 0, so a damaged width or height is refused in the same way.
    m_settings->getString(QStringLiteral("ApplicationScreens"), window, QStringLiteral("0,0,0,0"), text);
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4 || parts[2].toInt() <= 0 || parts[3].toInt() <= 0
        || !m_settings->getWindowGeometry(window, position, size)) {
        // The invalid size tells users of the value to leave the window as its form made it. The
        // position is reset as well, since a failed read may have changed it.
        position = QPoint(0, 0);
        size = QSize();
    }
}

bool TarvelController::loadSettings(const QString &fileName)
{
    m_installRootPath = TarvelPaths::installRootPath();
    m_userDataPath = TarvelPaths::userDataPath();
    // The file name is appended directly, so the user data path has to end with a separator.
    const QString path = m_userDataPath + (fileName.isEmpty() ? QStringLiteral("TarvelSettings.dat") : fileName);
    m_settings.reset();
    QzanLog::start(QStringLiteral("tarvel"));
    m_settings = std::make_unique<QzanConfigFile>(path, QStringLiteral("TarvelSettings"));
    // The path settings default to the folder of the vendor file.
    const QString dataFolder = TarvelPaths::dataFolderPath(m_userDataPath);
    // Cleared on each load, so that a notice belongs to this attempt.
    m_unreadSettingsNotice.clear();
    // A first run without a file also returns false, but without a notice. The settings object
    // stays in place either way, so a later saveSettings can still use it.
    if (!m_settings->load()) {
        // A file that is there but was not read is put aside before the exit writes the settings.
        if (QFileInfo::exists(path))
            keepUnreadSettings(path);
        return false;
    }

    const QzanConfigFile &s = *m_settings;
    readGeometry(kMainFrame, m_mainWindowPosition, m_mainWindowSize);
    // A result of -1 means that no panel size was stored.
    s.getInt(kMainFrame, QStringLiteral("TopPanelSize"), -1, m_topPanelSize);
    s.getInt(kMainFrame, QStringLiteral("BotPanelSize"), -1, m_bottomPanelSize);
    readGeometry(kThrustDataDialog, m_thrustDataPosition, m_thrustDataSize);
    m_displayUnits->load(s);
    m_pointUnits->load(s);
    // The three graph units are read by name after the defaults of the members are set, as an
    // unknown name keeps what is there.
    readUnit(s, kMainFrame, "GraphPaperThrustUnits", tr("N"), UnitQuantity::Force, m_thrustGraphUnit);
    readUnit(s, kAdvancedData, "GraphPaperMassUnits", tr("g"), UnitQuantity::Mass, m_massCurveUnit);
    readUnit(s, kAdvancedData, "GraphPaperCGUnits", tr("mm"), UnitQuantity::Length, m_cgCurveUnit);
    s.getBool(QStringLiteral("DisplayFlags"), QStringLiteral("WarnRASPFormat"), true, m_warnRaspFormat);
    // A folder that was not stored falls back to the data folder, as do the other paths below.
    s.getString(kUi, QStringLiteral("LastFileOpenPath"), dataFolder, m_lastOpenFolder);
    s.getString(kUi, QStringLiteral("LastFileSaveAsPath"), dataFolder, m_lastSaveAsFolder);
    s.getString(kFileSplit, QStringLiteral("Path"), dataFolder, splitOutputPath);
    s.getString(kFileSplit, QStringLiteral("Prefix"), QString(), splitPrefix);
    s.getString(kFileSplit, QStringLiteral("Delimiter1"), QStringLiteral("_"), splitDelimiter1);
    s.getBool(kFileSplit, QStringLiteral("IncludeMfg"), true, splitIncludeManufacturer);
    s.getString(kFileSplit, QStringLiteral("Delimiter2"), QStringLiteral("_"), splitDelimiter2);
    s.getInt(kFileSplit, QStringLiteral("FileType"), 1, splitFileType);
    return true;
}

void TarvelController::keepUnreadSettings(const QString &path)
{
    // Taken before the file is put aside, because that step works on the same object and the
    // notice needs the reason of the failed load.
    const QString loadError = m_settings->errorString();
    QString refusal;
    const QString kept = m_settings->keepUnreadFile(path + QStringLiteral(".bak"), &refusal);
    // An empty name means that the file could not be kept; only then does the refusal text go into
    // the notice.
    const QString where =
        kept.isEmpty() ? tr("It could not be put aside (%1), so no settings are written over it in this run.").arg(refusal)
                       : tr("It is kept, as it was, as %1.").arg(kept);
    m_unreadSettingsNotice = tr("The settings file %1 was not read: %2\n%3").arg(path, loadError, where);
}

bool TarvelController::saveSettings()
{
    // Without an earlier loadSettings there is nothing to write through.
    if (!m_settings)
        return false;
    if (m_mainWindow) {
        // The sizes are read from the splitter at this moment. Without a main window the sizes
        // loaded earlier are written back.
        const QList<int> sizes = m_mainWindow->horzSplitter->sizes();
        if (!sizes.isEmpty()) {
            m_topPanelSize = sizes.first();
            m_bottomPanelSize = sizes.last();
        }
    }
    QzanConfigFile &s = *m_settings;
    // An invalid size is written as 0 by 0, which readGeometry turns back into an invalid one, so
    // "keep the form's size" survives a save and a load.
    const auto storedSize = [](const QSize &size) { return size.isValid() ? size : QSize(0, 0); };
    s.setWindowGeometry(kMainFrame, m_mainWindowPosition, storedSize(m_mainWindowSize));
    s.setWindowGeometry(kThrustDataDialog, m_thrustDataPosition, storedSize(m_thrustDataSize));
    s.setInt(kMainFrame, QStringLiteral("TopPanelSize"), m_topPanelSize);
    s.setInt(kMainFrame, QStringLiteral("BotPanelSize"), m_bottomPanelSize);
    m_displayUnits->save(s);
    m_pointUnits->save(s);
    // Units are stored by short name and not by number, so readUnit must be able to find the same
    // name again.
    s.setString(kMainFrame, QStringLiteral("GraphPaperThrustUnits"), shortUnitName(UnitQuantity::Force, m_thrustGraphUnit));
    s.setString(kAdvancedData, QStringLiteral("GraphPaperMassUnits"), shortUnitName(UnitQuantity::Mass, m_massCurveUnit));
    s.setString(kAdvancedData, QStringLiteral("GraphPaperCGUnits"), shortUnitName(UnitQuantity::Length, m_cgCurveUnit));
    // Flags are written as 1 or 0 and read back with getBool.
    s.setInt(QStringLiteral("DisplayFlags"), QStringLiteral("WarnRASPFormat"), m_warnRaspFormat ? 1 : 0);
    s.setString(kFileSplit, QStringLiteral("Path"), stored(splitOutputPath));
    s.setString(kFileSplit, QStringLiteral("Prefix"), stored(splitPrefix));
    s.setString(kFileSplit, QStringLiteral("Delimiter1"), stored(splitDelimiter1));
    s.setInt(kFileSplit, QStringLiteral("IncludeMfg"), splitIncludeManufacturer ? 1 : 0);
    s.setString(kFileSplit, QStringLiteral("Delimiter2"), stored(splitDelimiter2));
    s.setInt(kFileSplit, QStringLiteral("FileType"), splitFileType);
    // The folder may not exist yet, so it is made before the file is saved.
    makeFolder(QFileInfo(s.fileName()).absolutePath());
    return s.save();
}
