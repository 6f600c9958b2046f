/*
 * Resolves where the design model finds its files and guards access to the option table. The
 * constructor fills the database names from the catalogue and publishes the object through
 * theDesignSettings. dataFilePath then joins a name to the folder that the option and databasePath
 * select, and reopenMaterialsDatabase combines the two to point the material database at its file.
 */
#include "model/CDesignSettings.h"

#include "motors/CEngineDatabase.h"
#include "motors/DatabaseCatalogues.h"

namespace {

const QLatin1String kRelativePrefix("./");

void replaceRelativePrefix(QString &path, const QString &folder)
{
    // Both characters go, slash included, so the folder must bring its own: "./Data" with
    // "/home/u/" becomes "/home/u/Data". The two-argument arg() fills both markers in one pass, so
    // a "%2" inside the folder name stays plain text.
    if (path.startsWith(kRelativePrefix))
        path = QStringLiteral("%1%2").arg(folder, path.mid(kRelativePrefix.size()));
}

} // namespace

CDesignSettings *theDesignSettings = nullptr;

CDesignSettings::CDesignSettings()
{
    std::size_t count = 0;
    const DatabaseCatalogue *databases = DatabaseCatalogues::all(count);
    for (std::size_t i = 0; i < count; ++i) {
        const DatabaseCatalogue &database = databases[i];
        if (database.kind == DatabaseCatalogue::Material || database.kind == DatabaseCatalogue::Part)
            databaseNames.insert(QLatin1String(database.settingKey), QLatin1String(database.fileName));
    }
    theDesignSettings = this;
}

CDesignSettings::~CDesignSettings()
{
    // A settings object constructed later has taken the pointer over; destroying the earlier one
    // must not clear it.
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
        // Works on the local copy, so databasePath itself keeps its relative form.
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
