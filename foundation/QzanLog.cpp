#include "foundation/QzanLog.h"

#include "foundation/FileCommit.h"
#include "foundation/QzanConfigFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<QzanLog *> g_logger{nullptr};

// Set while this thread writes a line: a message raised meanwhile is dropped, not re-entered.
thread_local bool t_writingLine = false;

const char *const kLevelNames[] = {
    QT_TRANSLATE_NOOP("QObject", "Trace"),   QT_TRANSLATE_NOOP("QObject", "Notification"),
    QT_TRANSLATE_NOOP("QObject", "Warning"), QT_TRANSLATE_NOOP("QObject", "Error"),
    QT_TRANSLATE_NOOP("QObject", "Fatal"),
};

struct MessageLevel
{
    QtMsgType type;
    QzanLog::Level level;
};

const MessageLevel kMessageLevels[] = {
    {QtDebugMsg, QzanLog::Trace},     {QtInfoMsg, QzanLog::Trace}, {QtWarningMsg, QzanLog::Warning},
    {QtCriticalMsg, QzanLog::Error}, {QtFatalMsg, QzanLog::Fatal},
};

const QString kSettingsSection = QStringLiteral("config");

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The log folder's lock (flock) for one line: every program that writes the log checks, rotates and
// writes it in turn. A program holding it longer than kMostLockPolls polls (one stopped while it held
// it) is waited for once: the writer then writes without it, trying it at each line without waiting,
// until it is free again. Where the file system takes no locks nothing is held.
class SharedLogLock
{
public:
    static constexpr int kLockPollMs = 5;
    static constexpr int kMostLockPolls = 400;

    // waits counts the lines that waited; holderGivenUp says that the last wait was given up and the
    // lock has not been free since.
    SharedLogLock(int folderHandle, int &waits, bool &holderGivenUp)
    {
        if (folderHandle < 0)
            return;
        if (tryLock(folderHandle)) {
            take(folderHandle, holderGivenUp);
            return;
        }
        if (errno != EWOULDBLOCK || holderGivenUp)
            return;
        ++waits;
        for (int polls = 0; polls < kMostLockPolls; ++polls) {
            QThread::msleep(kLockPollMs);
            if (tryLock(folderHandle)) {
                take(folderHandle, holderGivenUp);
                return;
            }
            if (errno != EWOULDBLOCK)
                return;
        }
        holderGivenUp = true;
    }
    ~SharedLogLock()
    {
        if (m_handle >= 0)
            ::flock(m_handle, LOCK_UN);
    }
    SharedLogLock(const SharedLogLock &) = delete;
    SharedLogLock &operator=(const SharedLogLock &) = delete;

    bool held() const { return m_handle >= 0; }

private:
    static bool tryLock(int handle)
    {
        int result;
        do
            result = ::flock(handle, LOCK_EX | LOCK_NB);
        while (result != 0 && errno == EINTR);
        return result == 0;
    }
    void take(int handle, bool &holderGivenUp)
    {
        m_handle = handle;
        holderGivenUp = false;
    }

    int m_handle = -1;
};

class LineGuard
{
public:
    LineGuard() { t_writingLine = true; }
    ~LineGuard() { t_writingLine = false; }
    LineGuard(const LineGuard &) = delete;
    LineGuard &operator=(const LineGuard &) = delete;
};

} // namespace

QzanLog::QzanLog(const QString &folder, const QString &filePrefix, const QString &settingsFileName,
                 bool loggingEnabled)
    : m_folder(folder), m_filePrefix(filePrefix), m_loggingEnabled(loggingEnabled)
{
    m_clock.start();
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs/");
    const QString settingsName = settingsFileName.isEmpty() ? QStringLiteral("logsettings.cfg") : settingsFileName;
    m_settingsFilePath = settingsName.contains(QLatin1Char('/')) ? settingsName : joinPath(m_folder, settingsName);
    readSettings();
}

QzanLog::~QzanLog()
{
    QzanLog *self = this;
    if (g_logger.compare_exchange_strong(self, nullptr))
        qInstallMessageHandler(m_previousHandler);
    QMutexLocker lock(&m_mutex);
    if (m_file.isOpen()) {
        m_file.flush();
        m_file.close();
    }
    if (m_folderHandle >= 0)
        ::close(m_folderHandle);
}

QzanLog *QzanLog::create(const QString &folder, const QString &filePrefix, const QString &settingsFileName,
                         bool loggingEnabled)
{
    if (QzanLog *existing = g_logger.load())
        return existing;
    auto *logger = new QzanLog(folder, filePrefix, settingsFileName, loggingEnabled);
    g_logger.store(logger);
    logger->m_previousHandler = qInstallMessageHandler(&QzanLog::messageHandler);
    return logger;
}

QzanLog *QzanLog::start(const QString &filePrefix)
{
    return create(QString(), filePrefix, QString(), true);
}

QzanLog *QzanLog::instance()
{
    return g_logger.load();
}

void QzanLog::destroy()
{
    delete g_logger.load();
}

void QzanLog::messageHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    QzanLog *logger = g_logger.load();
    if (!logger)
        return;
    const auto found = std::find_if(std::begin(kMessageLevels), std::end(kMessageLevels),
                                    [type](const MessageLevel &m) { return m.type == type; });
    logger->log(found != std::end(kMessageLevels) ? found->level : Trace, text);
}

QString QzanLog::levelName(int level)
{
    if (level < 0 || level >= static_cast<int>(std::size(kLevelNames)))
        return QString();
    return QCoreApplication::translate("QObject", kLevelNames[level]);
}

QString QzanLog::logFileName() const
{
    return m_extension.isEmpty() ? m_filePrefix : m_filePrefix + QLatin1Char('.') + m_extension;
}

QString QzanLog::logFilePath() const
{
    return joinPath(m_folder, logFileName());
}

QString QzanLog::backupPath(int number) const
{
    return logFilePath() + QLatin1Char('.') + QString::number(number);
}

int QzanLog::lockWaits() const
{
    QMutexLocker lock(&m_mutex);
    return m_lockWaits;
}

QString QzanLog::openFailure() const
{
    QMutexLocker lock(&m_mutex);
    return m_openFailure;
}

void QzanLog::readSettings()
{
    if (!QFileInfo::exists(m_settingsFilePath)) {
        // The first program to start names the log both programs share: its folder is made for it.
        if (m_loggingEnabled)
            QDir().mkpath(QFileInfo(m_settingsFilePath).absolutePath());
        writeSettings(m_settingsFilePath);
        return;
    }
    QzanConfigFile settings(m_settingsFilePath, QStringLiteral("LogSettings"));
    if (!settings.load())
        return;
    settings.getInt(kSettingsSection, QStringLiteral("maxLogFiles"), m_maxLogFiles, m_maxLogFiles);
    m_maxLogFiles = qBound(0, m_maxLogFiles, MostLogFiles);
    settings.getInt(kSettingsSection, QStringLiteral("maxLogFileSize"), m_maxLogFileSize, m_maxLogFileSize);
    settings.getBool(kSettingsSection, QStringLiteral("loggingEnabled"), true, m_loggingEnabled);
    settings.getBool(kSettingsSection, QStringLiteral("logElapsedTime"), false, m_logElapsedTime);
    settings.getBool(kSettingsSection, QStringLiteral("logPipeToConsole"), false, m_logPipeToConsole);
    settings.getString(kSettingsSection, QStringLiteral("dateTimeFormat"), QStringLiteral("yyyy-MM-dd hh:mm:ss.z"),
                       m_dateTimeFormat);
    settings.getString(kSettingsSection, QStringLiteral("elapsedTimePrefix"), QStringLiteral("dT:"),
                       m_elapsedTimePrefix);
    settings.getString(kSettingsSection, QStringLiteral("filePrefix"), QStringLiteral("logdata"), m_filePrefix);
}

void QzanLog::writeSettings(const QString &path)
{
    QzanConfigFile settings(path, QStringLiteral("LogSettings"));
    settings.setInt(kSettingsSection, QStringLiteral("maxLogFiles"), m_maxLogFiles);
    settings.setInt(kSettingsSection, QStringLiteral("maxLogFileSize"), m_maxLogFileSize);
    settings.setBool(kSettingsSection, QStringLiteral("loggingEnabled"), m_loggingEnabled);
    settings.setBool(kSettingsSection, QStringLiteral("logElapsedTime"), m_logElapsedTime);
    settings.setBool(kSettingsSection, QStringLiteral("logPipeToConsole"), m_logPipeToConsole);
    settings.setString(kSettingsSection, QStringLiteral("dateTimeFormat"), m_dateTimeFormat);
    settings.setString(kSettingsSection, QStringLiteral("elapsedTimePrefix"), m_elapsedTimePrefix);
    settings.setString(kSettingsSection, QStringLiteral("filePrefix"), m_filePrefix);
    settings.save();
}

void QzanLog::log(int level, const QString &text)
{
    const qint64 nowMs = m_clock.elapsed();
    QString line = QDateTime::currentDateTime().toString(m_dateTimeFormat) + QLatin1Char(' ') + levelName(level)
                   + QLatin1Char(' ');
    if (m_logElapsedTime)
        line += m_elapsedTimePrefix + QStringLiteral("[%1] ").arg(nowMs - m_previousLineMs.load());
    line += text + QLatin1Char('\n');
    writeLine(line);
    m_previousLineMs.store(nowMs);
}

void QzanLog::logTrace(const QString &text)
{
    log(Trace, text);
}

void QzanLog::writeLine(const QString &line)
{
    if (!m_loggingEnabled || t_writingLine)
        return;
    LineGuard guard;
    const QByteArray bytes = line.toUtf8();
    QMutexLocker lock(&m_mutex);
    const SharedLogLock shared(folderHandle(), m_lockWaits, m_lockHolderGivenUp);
    // A file another program rotated away, or one the line would take past the bound, is left for the
    // file the log's name holds.
    if (m_file.isOpen() && (!holdsTheNamedFile() || m_file.size() + bytes.size() > m_maxLogFileSize))
        m_file.close();
    if (!m_file.isOpen() && !openLogFile(bytes.size()))
        return;
    m_file.write(bytes);
    m_file.flush();
    if (m_logPipeToConsole) {
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        std::fflush(stdout);
    }
}

bool QzanLog::openLogFile(qint64 lineLength)
{
    const QFileInfo info(logFilePath());
    // A new file or a rotation changes the folder, which must let its users change it (root too).
    const bool rotate = info.exists() && info.size() > 0 && info.size() + lineLength > m_maxLogFileSize;
    if ((rotate || !info.exists()) && !mayWriteFolder(m_folder, &m_openFailure))
        return false;
    if (rotate && !rotateBackups())
        return false;
    m_file.setFileName(logFilePath());
    return openFileInPlace(m_file, QIODevice::ReadWrite | QIODevice::Append, &m_openFailure);
}

bool QzanLog::holdsTheNamedFile() const
{
    struct stat open;
    struct stat named;
    return ::fstat(m_file.handle(), &open) == 0 && ::stat(QFile::encodeName(logFilePath()).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int QzanLog::folderHandle()
{
    if (m_folderHandle < 0) {
        // The first line makes the folder.
        QDir().mkpath(m_folder);
        m_folderHandle = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return m_folderHandle;
}

int QzanLog::backupNumber(const QString &fileName) const
{
    static const int kMostDigits = QString::number(MostLogFiles + 1).size();
    const QString prefix = logFileName() + QLatin1Char('.');
    if (!fileName.startsWith(prefix))
        return 0;
    const QStringRef digits = fileName.midRef(prefix.size());
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (digits.isEmpty() || digits.size() > kMostDigits || digits.at(0) == QLatin1Char('0')
        || !std::all_of(digits.cbegin(), digits.cend(), isDigit))
        return 0;
    const int number = digits.toInt();
    return number <= MostLogFiles + 1 ? number : 0;
}

// The folder is listed once; each backup of the program's own, from the highest down, moves up by
// one or, past maxLogFiles, goes. Any other file of the folder keeps its name and bytes.
bool QzanLog::rotateBackups()
{
    const QStringList names = QDir(m_folder).entryList({logFileName() + QStringLiteral(".*")},
                                                       QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::NoSort);
    std::vector<int> backups;
    for (const QString &name : names) {
        if (const int number = backupNumber(name))
            backups.push_back(number);
    }
    std::sort(backups.begin(), backups.end(), std::greater<int>());
    for (const int number : backups) {
        if (number + 1 > m_maxLogFiles)
            QFile::remove(backupPath(number));
        else
            QFile::rename(backupPath(number), backupPath(number + 1));
    }
    if (QFile::rename(logFilePath(), backupPath(1)))
        return true;
    m_openFailure = QStringLiteral("%1 cannot be renamed to %2").arg(logFilePath(), backupPath(1));
    return false;
}
