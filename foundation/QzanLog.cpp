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
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <set>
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

// What a numbered entry beside the log is: only a plain file is a backup the log may have written.
enum class EntryKind { PlainFile, Link, Folder, Other };

EntryKind entryKind(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return EntryKind::PlainFile;
    if (S_ISLNK(info.st_mode))
        return EntryKind::Link;
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

QString entryKindText(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Link:
        return QCoreApplication::translate("QObject", "is a link, which the log does not follow or move");
    case EntryKind::Folder:
        return QCoreApplication::translate("QObject", "is a folder");
    default:
        return QCoreApplication::translate("QObject", "is not a file the log wrote");
    }
}

QString renameFailureText(const QString &path, int error)
{
    return QCoreApplication::translate("QObject", "%1 cannot be renamed (%2)")
        .arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// Bytes copied at once while the log's oldest lines are dropped.
constexpr size_t kCopyChunkBytes = 65536;

// The first start of a line at or after the offset of the file open on the handle: the size when no
// line starts there.
qint64 lineStartFrom(int handle, qint64 offset, qint64 size)
{
    if (offset <= 0)
        return 0;
    std::vector<char> chunk(kCopyChunkBytes);
    for (qint64 at = offset - 1; at < size;) {
        const ssize_t read = ::pread(handle, chunk.data(), chunk.size(), at);
        if (read <= 0)
            break;
        const auto end = chunk.begin() + read;
        const auto found = std::find(chunk.begin(), end, '\n');
        if (found != end)
            return at + (found - chunk.begin()) + 1;
        at += read;
    }
    return size;
}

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

QString QzanLog::rotationFailure() const
{
    QMutexLocker lock(&m_mutex);
    return m_rotationFailure;
}

QString QzanLog::trouble() const
{
    QMutexLocker lock(&m_mutex);
    for (const QString *failure : {&m_rotationFailure, &m_openFailure, &m_writeFailure}) {
        if (!failure->isEmpty())
            return *failure;
    }
    return QString();
}

void QzanLog::noteWriteFailure(const QString &cause)
{
    if (!m_writeFailure.isEmpty())
        return;
    m_writeFailure = QCoreApplication::translate("QObject", "The log %1 cannot be written: %2. Its lines are lost "
                                                            "while it cannot.")
                         .arg(logFilePath(), cause);
    // The log cannot say it: the console does, once.
    const QByteArray said = m_writeFailure.toLocal8Bit() + '\n';
    std::fwrite(said.constData(), 1, static_cast<size_t>(said.size()), stderr);
    std::fflush(stderr);
}

QString QzanLog::openFailure() const
{
    QMutexLocker lock(&m_mutex);
    return m_openFailure;
}

void QzanLog::readSettings()
{
    const QFileInfo file(m_settingsFilePath);
    // A link to nothing is not followed to make the file it names.
    if (file.isSymLink() && !file.exists())
        return;
    if (!file.exists()) {
        // The first program to start names the log both programs share: its folder is made for it.
        // A folder made read-only is left as it is, root too, and gets no new folder.
        const QString folder = file.absolutePath();
        if ((!m_loggingEnabled || makeFolder(folder)) && mayWriteFolder(folder))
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

QString QzanLog::formLine(int level, const QString &text, qint64 nowMs) const
{
    QString line = QDateTime::currentDateTime().toString(m_dateTimeFormat) + QLatin1Char(' ') + levelName(level)
                   + QLatin1Char(' ');
    if (m_logElapsedTime)
        line += m_elapsedTimePrefix + QStringLiteral("[%1] ").arg(nowMs - m_previousLineMs.load());
    return line + text + QLatin1Char('\n');
}

void QzanLog::log(int level, const QString &text)
{
    const qint64 nowMs = m_clock.elapsed();
    writeLine(formLine(level, text, nowMs));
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
    QByteArray bytes = line.toUtf8();
    QMutexLocker lock(&m_mutex);
    const SharedLogLock shared(folderHandle(), m_lockWaits, m_lockHolderGivenUp);
    // A file another program rotated away is left for the file the log's name holds.
    if (m_file.isOpen() && !holdsTheNamedFile())
        m_file.close();
    if (!m_file.isOpen() && !openLogFile())
        return;
    if (!makeRoom(bytes, shared.held()))
        return;
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        noteWriteFailure(m_file.errorString());
        // Nothing of the lost line waits in the file's buffer for the next one.
        m_file.close();
    }
    if (m_logPipeToConsole) {
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        std::fflush(stdout);
    }
}

bool QzanLog::openLogFile()
{
    const QFileInfo info(logFilePath());
    // A new file changes the folder, made as every writer makes one, which must let its users change it
    // (root too).
    if (!info.exists() && !info.isSymLink()
        && (!makeFolder(m_folder, &m_openFailure) || !mayWriteFolder(m_folder, &m_openFailure)))
        return false;
    m_file.setFileName(logFilePath());
    return openOwnFileInPlace(m_file, QIODevice::ReadWrite | QIODevice::Append, &m_openFailure);
}

bool QzanLog::makeRoom(QByteArray &bytes, bool locked)
{
    const qint64 size = m_file.size();
    if (size == 0 || size + bytes.size() <= m_maxLogFileSize)
        return true;
    // A rotation changes the folder, which must let its users change it (root too).
    if (!mayWriteFolder(m_folder, &m_openFailure))
        return false;
    QString failure;
    // A writer that went on without the lock may have rotated the log meanwhile.
    if (rotateBackups(failure) || !holdsTheNamedFile()) {
        m_file.close();
        return openLogFile();
    }
    if (m_rotationFailure.isEmpty()) {
        m_rotationFailure = failure;
        m_rotationFailureLine = formLine(Warning, failure, m_clock.elapsed()).toUtf8();
        // Without the lock the line goes before the new one; under it, it heads the log.
        if (!locked)
            bytes.prepend(m_rotationFailureLine);
    }
    // Without the lock another program may be adding lines, which a shortening could lose.
    return !locked || dropOldestLines(bytes.size(), m_rotationFailureLine);
}

bool QzanLog::holdsTheNamedFile() const
{
    struct stat open;
    struct stat named;
    return ::fstat(m_file.handle(), &open) == 0 && ::lstat(QFile::encodeName(logFilePath()).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int QzanLog::folderHandle()
{
    // The first line makes the folder, where it may be made.
    if (m_folderHandle < 0 && makeFolder(m_folder))
        m_folderHandle = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return m_folderHandle;
}

bool QzanLog::dropOldestLines(qint64 roomNeeded, const QByteArray &head)
{
    m_file.flush();
    const int handle = m_file.handle();
    struct stat status;
    if (::fstat(handle, &status) != 0)
        return false;
    const qint64 size = status.st_size;
    // The head line stays where it is when the log starts with it already.
    QByteArray start(head.size(), '\0');
    const bool headThere = !head.isEmpty() && ::pread(handle, start.data(), size_t(start.size()), 0) == start.size()
                           && start == head;
    const qint64 body = headThere ? head.size() : 0;
    const qint64 kept = qMax<qint64>(0, m_maxLogFileSize - roomNeeded - head.size());
    if (size - body <= kept && (head.isEmpty() || headThere))
        return true;
    // The lines kept start past the head's room, so each byte moves towards the start.
    const qint64 from = lineStartFrom(handle, qMax<qint64>(head.size(), size - kept), size);
    // A file opened for appending takes every write at its end.
    const int flags = ::fcntl(handle, F_GETFL);
    bool moved = ::fcntl(handle, F_SETFL, flags & ~O_APPEND) == 0;
    if (moved && !headThere && !head.isEmpty())
        moved = ::pwrite(handle, head.constData(), size_t(head.size()), 0) == head.size();
    std::vector<char> chunk(kCopyChunkBytes);
    for (qint64 at = from; moved && at < size;) {
        const ssize_t read = ::pread(handle, chunk.data(), chunk.size(), at);
        moved = read > 0 && ::pwrite(handle, chunk.data(), size_t(read), head.size() + at - from) == read;
        at += read;
    }
    moved = moved && ::ftruncate(handle, head.size() + size - from) == 0;
    ::fcntl(handle, F_SETFL, flags);
    if (!moved)
        m_openFailure = QString::fromLocal8Bit(std::strerror(errno));
    return moved;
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

// The folder is listed once; each backup of the program's own (a plain file: no link, no folder), from
// the highest down, moves up by one where the name above is free or, past maxLogFiles, goes; one whose
// name above is held by anything else stays. The log becomes backup 1 when that name is free then;
// otherwise nothing moves, and failure says why. Any other file of the folder keeps its name and bytes,
// and no rename replaces or follows a link.
bool QzanLog::rotateBackups(QString &failure)
{
    const QStringList names = QDir(m_folder).entryList(
        {logFileName() + QStringLiteral(".*")},
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive, QDir::NoSort);
    std::map<int, EntryKind, std::greater<int>> numbered;
    for (const QString &name : names) {
        if (const int number = backupNumber(name))
            numbered.emplace(number, entryKind(backupPath(number)));
    }
    std::set<int> taken;
    for (const auto &entry : numbered)
        taken.insert(entry.first);
    // Each backup to move up (false) or remove (true).
    std::vector<std::pair<int, bool>> steps;
    for (const auto &[number, kind] : numbered) {
        if (kind != EntryKind::PlainFile)
            continue;
        const bool removed = number + 1 > m_maxLogFiles;
        if (!removed && taken.count(number + 1))
            continue;
        steps.emplace_back(number, removed);
        taken.erase(number);
        if (!removed)
            taken.insert(number + 1);
    }
    if (taken.count(1)) {
        int blocking = 1;
        while (numbered.count(blocking) && numbered.at(blocking) == EntryKind::PlainFile)
            ++blocking;
        failure = rotationFailureText(backupPath(blocking) + QLatin1Char(' ')
                                      + entryKindText(numbered.count(blocking) ? numbered.at(blocking) : EntryKind::Other));
        return false;
    }
    for (const auto &[number, removed] : steps) {
        const QByteArray path = QFile::encodeName(backupPath(number));
        if (removed ? ::unlink(path.constData()) != 0 && errno != ENOENT
                    : !renameReplacingNothing(backupPath(number), backupPath(number + 1))) {
            failure = rotationFailureText(renameFailureText(backupPath(number), errno));
            return false;
        }
    }
    if (renameReplacingNothing(logFilePath(), backupPath(1)))
        return true;
    failure = rotationFailureText(renameFailureText(logFilePath(), errno));
    return false;
}

QString QzanLog::rotationFailureText(const QString &cause) const
{
    return QCoreApplication::translate("QObject", "The log %1 cannot be rotated: %2. Its oldest lines make room for "
                                                  "new ones instead.")
        .arg(logFilePath(), cause);
}
