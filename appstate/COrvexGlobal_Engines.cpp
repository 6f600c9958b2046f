#include "appstate/COrvexGlobal.h"
#include "appstate/EngineUpdateSchedule.h"
#include "appstate/ServiceAddress.h"
#include "foundation/MessageText.h"
#include "foundation/NumericHelpers.h"
#include "foundation/QzanPromptService.h"
#include "foundation/RegularFile.h"
#include "foundation/TextDecoding.h"
#include "motors/CEngine.h"
#include "motors/CEngineDatabase.h"
#include "motors/COXDatabase.h"
#include "motors/CEngineFileList.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

// The motor collection of the data folder, its aliases and diameters, and the automatic motor update.

namespace {

const QString kVendorFileName = QStringLiteral("EngineVendors.dat");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A 14 mm motor counts as 13 mm in the diameter list.
constexpr double kMiniMotorDiameterMm = 14.0;
constexpr double kMiniMotorListedMm = 13.0;
// The closing message of the automatic update names at most so many files and motors.
constexpr int kSummaryNames = 20;
constexpr int kSummaryNameLength = 200;

QString translated(const char *text)
{
    return QCoreApplication::translate("COrvexGlobal", text);
}

// What the same-motor test compares: the maker (ignoring case and blanks), the code (ignoring case) and
// five numbers, each rounded as the test rounds it. Two motors are the same motor exactly when their
// keys are equal; a key holding a number that is not a number matches none.
struct SameMotorKey
{
    QString maker;
    QString code;
    std::array<double, 5> values;

    explicit SameMotorKey(const CEngine &motor)
        : maker(CEngineVendorDatabase::normalizedName(motor.manufacturer())),
          code(motor.code().toUpper()),
          values{roundToDecimals(motor.diameterIn(), 3), roundToDecimals(motor.lengthIn(), 2),
                 roundToDecimals(motor.burnTime(), 3), roundToDecimals(motor.totalImpulseIn(), 3),
                 roundToDecimals(motor.averageThrustIn(), 3)}
    {
    }
    bool isComparable() const
    {
        return std::none_of(values.cbegin(), values.cend(), [](double value) { return std::isnan(value); });
    }
    bool operator==(const SameMotorKey &other) const
    {
        return isComparable() && values == other.values && maker == other.maker && code == other.code;
    }
};

uint qHash(const SameMotorKey &key, uint seed = 0)
{
    // qHash of a double takes 0 and -0 alike, as == does.
    return qHashRange(key.values.cbegin(), key.values.cend(), qHash(key.maker, qHash(key.code, seed)));
}

// Clears a flag on every way out of a scope.
class FlagGuard
{
public:
    explicit FlagGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
};

// The closing message's account of a download: the files written and the motors not written, at
// most kSummaryNames of each by name, each cut to kSummaryNameLength characters.
QString downloadSummary(const QStringList &written, const QStringList &unwritten)
{
    const auto names = [](const QStringList &list, const QString &separator) {
        NamedList named(kSummaryNames);
        for (const QString &name : list)
            named.add(quotedText(name, kSummaryNameLength));
        return named.text(separator);
    };
    QString text;
    if (!written.isEmpty())
        text += translated("\n\nEngine files written (%1): ").arg(written.size()) + names(written, QStringLiteral(", "));
    if (!unwritten.isEmpty())
        text += translated("\n\nEngines not written (%1):\n").arg(unwritten.size())
            + names(unwritten, QStringLiteral("\n"));
    return text;
}

// The error the online motor database named for the search, as a paragraph of the closing message.
QString searchErrorText(const QString &error)
{
    return error.isEmpty() ? QString() : translated("\n\nThe online engine database reported an error: %1").arg(error);
}

// The first line of a failure message, with the reason the exchange failed when one is known.
QString withReason(const char *failure, const QString &reason)
{
    const QString because = reason.isEmpty() ? QString() : QStringLiteral(": ") + reason;
    return translated(failure) + because + QLatin1Char('.');
}

} // namespace

bool COrvexGlobal::openDatabases()
{
    materialDatabase.setFileName(dataFilePath(databaseName(QStringLiteral("MaterialsDatabase"))));
    materialDatabase.setRocketryOnly(option(OrvexOption::UseOnlyRocketryMaterials));
    if (!engineDatabase()) {
        auto engines = std::make_unique<CEngineDatabase>();
        engines->setVendorFileName(dataFilePath(kVendorFileName));
        setEngineDatabase(std::move(engines));
        reloadEngines();
    }
    return true;
}

bool COrvexGlobal::isSameMotor(const CEngine &a, const CEngine &b)
{
    return SameMotorKey(a) == SameMotorKey(b);
}

void COrvexGlobal::selectAllEngineFiles(const QStringList &except)
{
    CEngineFileList files;
    files.scanFolder(engineFilePath, QString(), true);
    for (const QString &path : except)
        files.setSelected(path, false);
    files.selectedPathsText(engineFileList);
}

void COrvexGlobal::unselectEngineFiles(const QStringList &paths)
{
    const QChar separator = QLatin1Char('|');
    QStringList selected = engineFileList.split(separator, Qt::SkipEmptyParts);
    for (const QString &path : paths)
        selected.removeAll(path);
    engineFileList = selected.isEmpty() ? QString(separator) : selected.join(separator);
}

void COrvexGlobal::reloadEngines()
{
    CEngineDatabase *engines = engineDatabase();
    if (!engines)
        return;
    // Files the last load could not read are not selected again with the others.
    if (engineFileList.isEmpty())
        selectAllEngineFiles(engines->failedFiles());
    engines->loadFiles(engineFileList.split(QLatin1Char('|'), Qt::SkipEmptyParts));
    if (!engines->lastError().isEmpty())
        qWarning().noquote() << engines->lastError();
    loadVendorAliases();
    removeDuplicateEngines();
    updateEngineSizes();
}

void COrvexGlobal::removeDuplicateEngines()
{
    // Of same motors the last one stays: walking backwards, a motor stays unless a later one stayed
    // with its key. The motors are kept, not copied, and each is looked up once.
    CEngineDatabase *engines = engineDatabase();
    const QList<CEngine *> &loaded = engines->engines();
    QSet<SameMotorKey> later;
    later.reserve(loaded.size());
    QList<CEngine *> kept;
    kept.reserve(loaded.size());
    for (auto motor = loaded.crbegin(); motor != loaded.crend(); ++motor) {
        const SameMotorKey key(**motor);
        if (!later.contains(key)) {
            kept.append(*motor);
            later.insert(key);
        }
    }
    std::reverse(kept.begin(), kept.end());
    engines->setEngines(kept);
}

void COrvexGlobal::updateEngineSizes()
{
    int added = 0;
    for (const CEngine *engine : engineDatabase()->engines()) {
        double diameterMm = engine->diameterIn();
        if (diameterMm == kMiniMotorDiameterMm)
            diameterMm = kMiniMotorListedMm;
        const bool listed = std::any_of(motorDiameters.cbegin(), motorDiameters.cend(), [&](int tenths) {
            return compareRounded(tenths / 10.0, CompareFlag::OrEqual, diameterMm, 3);
        });
        if (!listed) {
            motorDiameters.append(boundedInt(std::round(diameterMm * 10)));
            ++added;
        }
    }
    std::sort(motorDiameters.begin(), motorDiameters.end());
    if (added > 0)
        writeIntList(QStringLiteral("Design"), QStringLiteral("EngineSizes"), motorDiameters);
}

void COrvexGlobal::loadVendorAliases()
{
    const QString fileName = engineDatabase() ? engineDatabase()->manufacturers().fileName() : QString();
    RegularFile file(fileName);
    QString reason;
    if (!openRegularFile(file, COXDatabase::MostBytes, reason)) {
        qDebug().noquote() << QStringLiteral("Error: Unable to open file %1: %2").arg(fileName, reason);
        return;
    }
    const QString text = decodeUtf8OrLatin1(file.readAll());
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() != 2)
            continue;
        const QString name = parts.at(0).trimmed();
        for (const QString &alias : parts.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString trimmed = alias.trimmed();
            if (!trimmed.isEmpty())
                manufacturerAliases.insert(trimmed, name);
        }
    }
}

double COrvexGlobal::engineSize(int index) const
{
    return index >= 0 && index < motorDiameters.size() ? motorDiameters.at(index) / 10.0 : 0.0;
}

QString COrvexGlobal::engineSizeText(int index) const
{
    if (index < 0 || index >= motorDiameters.size())
        return QString();
    const int tenths = motorDiameters.at(index);
    if (tenths % 10 == 0)
        return QStringLiteral("%1").arg(tenths / 10, 3);
    return QStringLiteral("%1").arg(tenths / 10.0, 4, 'f', 1);
}

void COrvexGlobal::engineSizeTexts(QStringList &texts) const
{
    for (int i = 0; i < motorDiameters.size(); ++i)
        texts.append(engineSizeText(i));
}

void COrvexGlobal::forceAutoEngineUpdate()
{
    forceEngineUpdate = true;
    autoEngineUpdate();
    forceEngineUpdate = false;
}

void COrvexGlobal::saveEngineUpdateDate(const QString &date)
{
    const QString lastUpdate = aeu_tcoLastEngineUpdatedDate;
    aeu_tcoLastEngineUpdatedDate = date;
    saveSettingsNow();
    aeu_tcoLastEngineUpdatedDate = lastUpdate;
}

void COrvexGlobal::autoEngineUpdate()
{
    const FlagGuard running(engineUpdateRunning);
    if (!engineDatabase())
        return;
    // Without an address of the online motor database nothing is offered; asked for, it says so.
    if (!ServiceAddress::isSet(onlineMotorDatabaseURL)) {
        if (forceEngineUpdate)
            QzanPromptService::current()->message(nullptr, QzanPromptService::Warning,
                                                   translated("Auto Engine Update"),
                                                   ServiceAddress::onlineMotorDatabaseUnsetText());
        return;
    }
    const EngineUpdateSchedule schedule = engineUpdateSchedule(
        QDate::fromString(aeu_tcoLastEngineUpdatedDate, kDateFormat), aeu_tcoAutoEngineUpdateFrequency,
        QDate::currentDate());
    if (!schedule.isDue() && !forceEngineUpdate)
        return;

    QzanPromptService *prompts = QzanPromptService::current();
    if (!aeu_tcoAlreadyWarnedForEngineUpdate) {
        const QzanPromptService::Button answer = prompts->question(
            nullptr, translated("Auto engine update"),
            translated("Auto engine update started.\nEngine files will be overwritten if the engine files with same "
                       "name are already present. \nContinue?\n\nYou can turn this feature on/off in "
                       "Preferences->Auto engine update."),
            QzanPromptService::Yes | QzanPromptService::No, QzanPromptService::Yes);
        // Closed unanswered: nothing is recorded and nothing downloaded; the question comes again.
        if (answer == QzanPromptService::NoButton)
            return;
        aeu_tcoAlreadyWarnedForEngineUpdate = true;
        if (answer != QzanPromptService::Yes) {
            qDebug() << "Auto engine update was aborted by user.";
            aeu_tcoEnableAutoEngineUpdateCheck = false;
            return;
        }
    }

    // Today's date is on disk before the server is asked: a reply that ended the program is not asked
    // for again at every start. A failure the program lives through writes the last update's date back.
    saveEngineUpdateDate(QDate::currentDate().toString(kDateFormat));
    std::unique_ptr<EngineUpdateSelector> selector = m_selectorFactory ? m_selectorFactory() : nullptr;
    if (selector)
        selector->showDownloadProgress(translated("Auto Engine Update"));
    if (!selector || !selector->autoEngineUpdate_StartSearch()) {
        qWarning() << "Auto engine update: the online engine database could not be searched.";
        if (selector)
            selector->hideDownloadProgress();
        saveSettingsNow();
        prompts->message(nullptr, QzanPromptService::Warning, translated("Auto Engine Update"),
                         withReason("Auto engine update check failed: the online engine database could not be "
                                    "searched",
                                    selector ? selector->exchangeFailure() : QString())
                             + translated("\nThe check will be repeated at the next start."));
        return;
    }

    const QString searchError = searchErrorText(selector->searchError());
    // The count shown: the motors written, one file each.
    int newEngines = 0;
    bool downloaded = true;
    const int found = selector->autoEngineUpdate_PrepareSearchResult();
    if (found > 0) {
        selector->logInformation(translated("Downloading process started... \n") + QString::number(found)
                                 + translated(" engines to be downloaded..."));
        downloaded = selector->autoEngineUpdate_StartDownload();
        selector->logInformation(translated("Downloading process completed"));
        selector->logInformation(translated("Started post downloaded process..."));
        selectAllEngineFiles();
        selector->refreshFileLists();
        selector->logInformation(translated("Post downloaded process completed"));
        selector->logInformation(translated("Refreshing current engine dataset for orvex..."));
        reloadEngines();
        newEngines = selector->savedFiles().size();
        engineUpdateRunning = false;
        reloadEngines();
    }

    selector->logInformation(translated("Auto engine update process completed."));
    selector->hideDownloadProgress();
    // The date moves once the download arrived and was saved (a motor that could not be written is named
    // in the summary); a failed update is repeated at the next start.
    if (!downloaded) {
        saveSettingsNow();
        prompts->message(nullptr, QzanPromptService::Warning, translated("Auto Engine Update"),
                         withReason("Auto engine update failed: the engine data could not be downloaded and saved",
                                    selector->exchangeFailure())
                             + translated("\nThe update will be repeated at the next start.") + searchError
                             + downloadSummary(selector->savedFiles(), selector->unsavedMotors()));
        return;
    }
    aeu_tcoLastEngineUpdatedDate = QDate::currentDate().toString(kDateFormat);
    prompts->message(nullptr, QzanPromptService::Information, translated("Auto Engine Update"),
                     translated("Auto engine update check completed.\n") + QString::number(newEngines)
                         + translated(" new engines were updated in engine database.\n")
                         + translated("Next engine update check will occur on: ") + schedule.nextCheckText
                         + searchError + downloadSummary(selector->savedFiles(), selector->unsavedMotors()));
}
