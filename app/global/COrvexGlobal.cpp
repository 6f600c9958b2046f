#include "app/global/COrvexGlobal.h"

#include "foundation/QzanConfigFile.h"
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

COrvexGlobal *theOrvexGlobal = nullptr;

COrvexGlobal::COrvexGlobal()
{
    for (const DatabaseDefault &entry : kDatabaseDefaults)
        databaseNames.insert(QLatin1String(entry.key), QLatin1String(entry.fileName));
    theOrvexGlobal = this;
}

COrvexGlobal::~COrvexGlobal()
{
    if (theOrvexGlobal == this)
        theOrvexGlobal = nullptr;
}

bool COrvexGlobal::option(int index) const
{
    return index >= 0 && index < OptionCount && m_options[index];
}

bool *COrvexGlobal::optionRef(int index)
{
    return index >= 0 && index < OptionCount ? &m_options[index] : nullptr;
}

void COrvexGlobal::setOption(int index, bool value)
{
    if (bool *entry = optionRef(index))
        *entry = value;
}

void COrvexGlobal::resolveRootPath(QString &path) const
{
    replaceRelativePrefix(path, installRoot);
}

void COrvexGlobal::resolveDataPath(QString &path) const
{
    replaceRelativePrefix(path, userDataFolder);
}

QString COrvexGlobal::dataFilePath(const QString &name) const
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

QString COrvexGlobal::databaseName(const QString &key) const
{
    return databaseNames.value(key);
}

void COrvexGlobal::reopenMaterialsDatabase()
{
    materialDatabase.close();
    materialDatabase.setFileName(dataFilePath(databaseName(QStringLiteral("MaterialsDatabase"))));
}
