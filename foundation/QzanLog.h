#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>

// The application log: one line per message with date, level name and optionally the time since
// the previous line, in a file held to a size limit with numbered backups. Configured by a
// settings file (root "LogSettings", section "config") that is written on the first run.
//
// One global logger per process, made by create() or start(); it installs itself as the Qt
// message handler. Instances made directly log only through log() and install nothing.
class QzanLog : public QObject
{
    Q_OBJECT
public:
    enum Level : int { Trace = 0, Notification = 1, Warning = 2, Error = 3, Fatal = 4 };

    // The most numbered backups kept: a larger stored maxLogFiles keeps this many.
    static constexpr int MostLogFiles = 1000;

    // An empty folder means the per-user data folder + "/logs/"; an empty settings file name
    // means "logsettings.cfg"; a name without "/" lies in the folder.
    QzanLog(const QString &folder, const QString &filePrefix, const QString &settingsFileName, bool loggingEnabled);
    ~QzanLog() override;

    // The global logger; made, installed as message handler and configured on the first call.
    static QzanLog *create(const QString &folder, const QString &filePrefix, const QString &settingsFileName,
                           bool loggingEnabled);
    static QzanLog *start(const QString &filePrefix);
    // The global logger, or null before create().
    static QzanLog *instance();
    // Deletes the global logger and gives the message handler back to the one it replaced.
    static void destroy();

    void log(int level, const QString &text);
    void logTrace(const QString &text);
    static QString levelName(int level);

    QString folder() const { return m_folder; }
    QString filePrefix() const { return m_filePrefix; }
    QString logFilePath() const;
    QString settingsFilePath() const { return m_settingsFilePath; }
    bool loggingEnabled() const { return m_loggingEnabled; }
    int maxLogFiles() const { return m_maxLogFiles; }
    int maxLogFileSize() const { return m_maxLogFileSize; }
    // Why the log file last failed to open; empty when it never did.
    QString openFailure() const;
    // The lines that waited for the lock another program held on the log folder.
    int lockWaits() const;
    // Why the full log could not be turned into backup 1, as the log said it once; empty when it could.
    QString rotationFailure() const;
    // Why lines do not go into the log as they should (it could not be rotated, opened or written), for
    // where the program speaks of the log; empty when nothing went wrong.
    QString trouble() const;

private:
    void readSettings();
    void writeSettings(const QString &path);
    // A line of the text, its elapsed time counted to nowMs (of the logger's clock).
    QString formLine(int level, const QString &text, qint64 nowMs) const;
    void writeLine(const QString &line);
    // Opens the file the log's name holds, made when it is not there; a link there is not followed.
    bool openLogFile();
    // Makes room in the open log for the bytes of a line: a line that would take it past its bound
    // first turns it into backup 1; where that cannot take place, why is said once (put before the
    // line) and, under the lock, the oldest lines make room. False when the line is dropped.
    bool makeRoom(QByteArray &bytes, bool locked);
    // A line that did not reach the file: why is kept for trouble() and said on stderr, once.
    void noteWriteFailure(const QString &cause);
    // Whether the open file is still the one the log's name holds: another program may have rotated it.
    bool holdsTheNamedFile() const;
    // The log folder open for its lock; -1 when it cannot be opened.
    int folderHandle();
    // Drops the oldest lines of the open log, whole, so that the room needed keeps it within its bound;
    // the head line (when given) stays the log's first, written there when the log does not start with it.
    bool dropOldestLines(qint64 roomNeeded, const QByteArray &head);
    bool rotateBackups(QString &failure);
    QString rotationFailureText(const QString &cause) const;
    // The number of the program's own backup of that name ("<log file>.<n>", n written as the
    // program writes numbers, 1 to MostLogFiles + 1); 0 for any other name.
    int backupNumber(const QString &fileName) const;
    QString logFileName() const;
    QString backupPath(int number) const;

    static void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QString m_folder;
    int m_maxLogFiles = 10;
    int m_maxLogFileSize = 1000000;
    QString m_filePrefix;
    QString m_extension = QStringLiteral("log");
    bool m_loggingEnabled;
    QString m_dateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.z");
    bool m_logElapsedTime = false;
    QString m_elapsedTimePrefix = QStringLiteral("dT:");
    bool m_logPipeToConsole = false;

    QFile m_file;
    int m_folderHandle = -1;
    QString m_settingsFilePath;
    QElapsedTimer m_clock;
    std::atomic<qint64> m_previousLineMs{0};
    QString m_openFailure;
    QString m_writeFailure;
    QString m_rotationFailure;
    // The line that said so, kept at the head of a log whose oldest lines make room.
    QByteArray m_rotationFailureLine;
    int m_lockWaits = 0;
    bool m_lockHolderGivenUp = false;
    mutable QMutex m_mutex;
    QtMessageHandler m_previousHandler = nullptr;
};
