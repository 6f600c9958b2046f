#include "model/CDesignSettings.h"

#include "motors/CEngineDatabase.h"

namespace {

struct DatabaseDefault
{
    const char *key;
    const char *fileName;
};

// Record databases of section "Databases" that the model reads, with their default file names.
const DatabaseDefault kDatabaseDefaults[] = {
    {"MaterialsDatabase", "MATERIAL.CSV"},
    {"NoseConeDatabase", "NCDATA.CSV"},      {"BodyTubeDatabase", "BTDATA.CSV"},
    {"TransitionDatabase", "TRDATA.CSV"},    {"LaunchLugDatabase", "LLDATA.CSV"},
    {"FinSetDatabase", "FSDATA.CSV"},        {"CustomFinSetDatabase", "CFDATA.CSV"},
    {"CRingDatabase", "CRDATA.CSV"},         {"BulkheadDatabase", "BHDATA.CSV"},
    {"EngineBlockDatabase", "EBDATA.CSV"},   {"SleeveDatabase", "SLDATA.CSV"},
    {"TubeCouplerDatabase", "TCDATA.CSV"},   {"TubeFinDatabase", "TFDATA.CSV"},
    {"RingTailDatabase", "RTDATA.CSV"},      {"ParachuteDatabase", "PCDATA.CSV"},
    {"MassObjectDatabase", "MODATA.CSV"},    {"StreamerDatabase", "STDATA.CSV"},
};

const QLatin1String kRelativePrefix("./");

void replaceRelativePrefix(QString &path, const QString &folder)
{
    if (path.startsWith(kRelativePrefix))
        path = QStringLiteral("%1%2").arg(folder, path.mid(kRelativePrefix.size()));
}

} // namespace

CDesignSettings *theDesignSettings = nullptr;

CDesignSettings::CDesignSettings()
{
    for (const DatabaseDefault &entry : kDatabaseDefaults)
        databaseNames.insert(QLatin1String(entry.key), QLatin1String(entry.fileName));
    theDesignSettings = this;
}

CDesignSettings::~CDesignSettings()
{
    if (theDesignSettings == this)
        theDesignSettings = nullptr;
}

bool CDesignSettings::option(int index) const
{
    return index >= 0 && index < OptionCount && m_options[index];
}

bool *CDesignSettings::optionRef(int index)
{
    return index >= 0 && index < OptionCount ? &m_options[index] : nullptr;
}

void CDesignSettings::setOption(int index, bool value)
{
    if (bool *entry = optionRef(index))
        *entry = value;
}

void CDesignSettings::resolveRootPath(QString &path) const
{
    replaceRelativePrefix(path, installRoot);
}

void CDesignSettings::resolveDataPath(QString &path) const
{
    replaceRelativePrefix(path, userDataFolder);
}

QString CDesignSettings::dataFilePath(const QString &name) const
{
    QString folder = userDataFolder + QLatin1String("Data/");
    if (option(OrvexOption::AllowDatabasePathOverload) && !databasePath.isEmpty()) {
        folder = databasePath;
        resolveDataPath(folder);
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QStringLiteral("%1%2").arg(folder, name);
}

CEngineDatabase *CDesignSettings::engineDatabase() const
{
    return m_engineDatabase.get();
}

void CDesignSettings::setEngineDatabase(std::unique_ptr<CEngineDatabase> database)
{
    m_engineDatabase = std::move(database);
}

QString CDesignSettings::databaseName(const QString &key) const
{
    return databaseNames.value(key);
}

void CDesignSettings::reopenMaterialsDatabase()
{
    materialDatabase.close();
    materialDatabase.setFileName(dataFilePath(databaseName(QStringLiteral("MaterialsDatabase"))));
}
