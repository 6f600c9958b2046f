#include "FolderLockWatch.h"
#include "PathCallCount.h"
#include "common/TestMain.h"
#include "common/UnprivilegedUser.h"
#include "common/WriteFailure.h"
#include "foundation/QzanConfigFile.h"
#include "foundation/QzanLog.h"
#include "foundation/QzanXml_ParseManager_Base.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <vector>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kDateAndLevel = QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{1,3} )");

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// What the process writes on stderr while it lives, caught through a pipe: a limit of file sizes does
// not touch it.
class StderrCaught
{
public:
    StderrCaught()
    {
        std::fflush(stderr);
        m_ready = ::pipe(m_pipe) == 0;
        m_saved = m_ready ? ::dup(2) : -1;
        m_ready = m_saved >= 0 && ::dup2(m_pipe[1], 2) >= 0;
    }
    ~StderrCaught() { take(); }
    bool isReady() const { return m_ready; }
    // Puts stderr back and returns what was written on it.
    QByteArray take()
    {
        if (m_saved < 0)
            return QByteArray();
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
        ::close(m_pipe[1]);
        QByteArray caught;
        char buffer[4096];
        for (ssize_t count; (count = ::read(m_pipe[0], buffer, sizeof buffer)) > 0;)
            caught.append(buffer, int(count));
        ::close(m_pipe[0]);
        return caught;
    }

private:
    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
    bool m_ready = false;
};

QByteArray logFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

void writeLogFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A log folder holding a settings file with the given keys of section "config".
QString folderWithSettings(const QString &name, const QList<QPair<QString, QString>> &keys)
{
    const QString folder = orvextest::scratchDir("log/" + name);
    QzanConfigFile settings(folder + "/logsettings.cfg", "LogSettings");
    for (const auto &[key, value] : keys)
        settings.setString("config", key, value);
    settings.save();
    return folder;
}

// A log folder whose log "orvex.log" is at its size bound (100 bytes), beside the program's own
// backups 1 to 10, each holding "backup <n>".
QString fullLogFolder(const QString &name, const QList<QPair<QString, QString>> &keys = {})
{
    const QString folder =
        folderWithSettings(name, QList<QPair<QString, QString>>{{"filePrefix", "orvex"}, {"maxLogFileSize", "100"}} + keys);
    writeLogFile(folder + "/orvex.log", QByteArray(90, 'c') + "\n");
    for (int n = 1; n <= 10; ++n)
        writeLogFile(folder + QString("/orvex.log.%1").arg(n), QString("backup %1").arg(n).toUtf8());
    return folder;
}

// Every entry of a folder, links not followed: name, kind, mode and size, and a file's bytes.
QStringList entriesOf(const QString &folder)
{
    QStringList entries;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                                      QDir::Name)) {
        const QString path = folder + "/" + name;
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            entries << name + " gone";
            continue;
        }
        QString entry = QString("%1 mode %2 size %3").arg(name).arg(info.st_mode, 0, 8).arg(info.st_size);
        if (S_ISLNK(info.st_mode))
            entry += " -> " + QFile::symLinkTarget(path);
        else if (S_ISREG(info.st_mode))
            entry += " bytes " + QString::fromLatin1(logFileBytes(path).toHex());
        entries << entry;
    }
    return entries;
}

// Lines of an earlier run, dated and levelled as the log writes them.
QByteArray earlierLines(const QStringList &texts)
{
    QByteArray bytes;
    for (const QString &text : texts)
        bytes += "2001-02-03 04:05:06.7 Trace " + text.toUtf8() + "\n";
    return bytes;
}

// The texts of a log's lines without their date and level.
QStringList textsOf(const QString &path)
{
    const QRegularExpression line("^" + kDateAndLevel + "[A-Za-z]+ (.*)$");
    QStringList texts;
    for (const QString &text : linesOf(path)) {
        const QRegularExpressionMatch match = line.match(text);
        texts << (match.hasMatch() ? match.captured(1) : "not a line of the log: " + text);
    }
    return texts;
}

// The file-system calls under the folder of a logger started there that writes one line.
int callsOfOneLine(const QString &folder)
{
    pathcalls::watch(folder);
    {
        QzanLog log(folder, "ignored", "", true);
        log.logTrace("new line");
    }
    pathcalls::stop();
    return pathcalls::calls();
}

// "12 -1": the sizes as the lock watch writes them.
QString sizesText(const QVector<qint64> &sizes)
{
    QStringList numbers;
    for (const qint64 bytes : sizes)
        numbers << QString::number(bytes);
    return numbers.join(' ');
}

// The log and its numbered backups, the oldest first.
QStringList logFilesOldestFirst(const QString &folder, const QString &logName)
{
    QStringList files;
    for (int n = QzanLog::MostLogFiles + 1; n >= 1; --n) {
        const QString backup = QString("%1/%2.%3").arg(folder, logName).arg(n);
        if (QFile::exists(backup))
            files << backup;
    }
    return files << folder + "/" + logName;
}

// Another program that takes the log folder's lock and is stopped (SIGSTOP) while it holds it: a
// child process, gone (killed) when the object goes.
class StoppedLockHolder
{
public:
    explicit StoppedLockHolder(const QString &folder)
    {
        const QByteArray path = QFile::encodeName(folder);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            const int handle = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const char held = handle >= 0 && ::flock(handle, LOCK_EX) == 0 ? 1 : 0;
            if (::write(ready[1], &held, 1) == 1)
                ::raise(SIGSTOP);
            ::_exit(0);
        }
        ::close(ready[1]);
        char held = 0;
        const bool told = m_child > 0 && ::read(ready[0], &held, 1) == 1;
        ::close(ready[0]);
        int status = 0;
        m_stoppedHolding = told && held == 1 && ::waitpid(m_child, &status, WUNTRACED) == m_child && WIFSTOPPED(status);
    }
    ~StoppedLockHolder()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
    }
    StoppedLockHolder(const StoppedLockHolder &) = delete;
    StoppedLockHolder &operator=(const StoppedLockHolder &) = delete;

    bool isStoppedHoldingTheLock() const { return m_stoppedHolding; }

private:
    pid_t m_child = -1;
    bool m_stoppedHolding = false;
};

QStringList g_handled;
void recordingHandler(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_handled.append(text);
}

} // namespace

class TestQzanLog : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        QzanLog::destroy();
        if (m_testHandler)
            qInstallMessageHandler(m_testHandler);
        m_testHandler = nullptr;
    }

    void levelNames_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Trace";
        QTest::newRow("1") << 1 << "Notification";
        QTest::newRow("2") << 2 << "Warning";
        QTest::newRow("3") << 3 << "Error";
        QTest::newRow("4") << 4 << "Fatal";
        QTest::newRow("5") << 5 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void levelNames()
    {
        QFETCH(int, level);
        QFETCH(QString, name);
        QCOMPARE(QzanLog::levelName(level), name);
    }

    void linesCarryDateLevelAndText()
    {
        const QString folder = orvextest::scratchDir("log/lines");
        QzanLog log(folder, "test", "", true);
        QCOMPARE(log.logFilePath(), folder + "/test.log");
        log.log(QzanLog::Warning, QString::fromUtf8("hello wörld"));
        log.logTrace("");
        log.log(QzanLog::Notification, "third");
        const QStringList lines = linesOf(folder + "/test.log");
        QCOMPARE(lines.size(), 3);
        QVERIFY2(QRegularExpression("^" + kDateAndLevel + QString::fromUtf8("Warning hello wörld$")).match(lines[0]).hasMatch(),
                 qPrintable(lines[0]));
        QVERIFY2(QRegularExpression("^" + kDateAndLevel + "Trace $").match(lines[1]).hasMatch(), qPrintable(lines[1]));
        QVERIFY2(QRegularExpression("^" + kDateAndLevel + "Notification third$").match(lines[2]).hasMatch(),
                 qPrintable(lines[2]));
    }

    void elapsedTimeCountsFromCreation()
    {
        const QString folder = folderWithSettings("elapsed", {{"logElapsedTime", "yes"}, {"elapsedTimePrefix", "dt="}});
        QElapsedTimer outside;
        outside.start();
        qint64 sum = 0;
        {
            QzanLog log(folder, "elapsed", "", true);
            for (int i = 0; i < 3; ++i)
                log.logTrace(QString("line %1").arg(i));
        }
        const qint64 total = outside.elapsed();
        const QRegularExpression line("^" + kDateAndLevel + R"(Trace dt=\[(-?\d+)\] line \d$)");
        const QStringList lines = linesOf(folder + "/logdata.log");
        QCOMPARE(lines.size(), 3);
        for (const QString &text : lines) {
            const QRegularExpressionMatch match = line.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(text));
            const qint64 elapsed = match.captured(1).toLongLong();
            QVERIFY(elapsed >= 0);
            sum += elapsed;
        }
        QVERIFY(sum <= total);
    }

    void firstRunWritesTheSettings()
    {
        const QString folder = orvextest::scratchDir("log/first");
        QzanLog log(folder, "orvex", "", true);
        QCOMPARE(log.settingsFilePath(), folder + "/logsettings.cfg");
        QzanConfigFile settings(folder + "/logsettings.cfg", "LogSettings");
        QVERIFY(settings.load());
        QCOMPARE(settings.keys("config").size(), 8);
        const QList<QPair<QString, QString>> expected = {
            {"maxLogFiles", "10"},          {"maxLogFileSize", "1000000"},
            {"loggingEnabled", "yes"},      {"logElapsedTime", "no"},
            {"logPipeToConsole", "no"},     {"dateTimeFormat", "yyyy-MM-dd hh:mm:ss.z"},
            {"elapsedTimePrefix", "dT:"},   {"filePrefix", "orvex"},
        };
        for (const auto &[key, value] : expected) {
            QString text;
            QVERIFY2(settings.getString("config", key, "", text), qPrintable(key));
            QCOMPARE(text, value);
        }
        QVERIFY(logFileBytes(folder + "/logsettings.cfg").startsWith("<?xml"));
    }

    void laterRunsTakeTheSettings()
    {
        const QString folder = folderWithSettings("later", {{"maxLogFiles", "3"}, {"maxLogFileSize", "lots"}});
        QzanLog log(folder, "given", "", false);
        QCOMPARE(log.filePrefix(), QString("logdata"));
        QCOMPARE(log.logFilePath(), folder + "/logdata.log");
        QCOMPARE(log.maxLogFiles(), 3);
        QCOMPARE(log.maxLogFileSize(), 1000000);
        QVERIFY(log.loggingEnabled());
    }

    void disabledLoggingCreatesNoFolder()
    {
        const QString missing = orvextest::scratchDir("log") + "/disabled/never";
        {
            QzanLog log(missing, "off", "", false);
            log.log(QzanLog::Error, "dropped");
        }
        QVERIFY(!QDir(missing).exists());

        const QString settingsFolder = folderWithSettings("disabled-settings", {{"loggingEnabled", "no"}});
        {
            QzanLog log(missing, "off", settingsFolder + "/logsettings.cfg", true);
            QVERIFY(!log.loggingEnabled());
            log.log(QzanLog::Error, "dropped");
        }
        QVERIFY(!QDir(missing).exists());
        QVERIFY(!QDir(orvextest::scratchDir("log") + "/disabled").exists());
    }

    void backupsRotate()
    {
        const QString folder = folderWithSettings("rotate", {{"filePrefix", "orvex"}, {"maxLogFileSize", "100"}});
        writeLogFile(folder + "/orvex.log", QByteArray(90, 'c') + "\n");
        for (int n = 1; n <= 10; ++n)
            writeLogFile(folder + QString("/orvex.log.%1").arg(n), QString("backup %1").arg(n).toUtf8());
        writeLogFile(folder + "/orvex.log.old", "old");
        {
            QzanLog log(folder, "ignored", "", true);
            log.logTrace("new line");
        }
        QCOMPARE(logFileBytes(folder + "/orvex.log.1"), QByteArray(90, 'c') + "\n");
        for (int n = 1; n <= 9; ++n)
            QCOMPARE(logFileBytes(folder + QString("/orvex.log.%1").arg(n + 1)), QString("backup %1").arg(n).toUtf8());
        QVERIFY(!QFile::exists(folder + "/orvex.log.11"));
        QCOMPARE(logFileBytes(folder + "/orvex.log.old"), QByteArray("old"));
        const QStringList lines = linesOf(folder + "/orvex.log");
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].endsWith("Trace new line"));
    }

    // A numbered file the program cannot have written (a number past the backups it keeps, or not
    // written as it writes numbers) is no backup: it keeps its name and bytes, and the rotation does
    // no more work for it than for any other file of the folder, whatever its number.
    void rotationLeavesOtherNumberedFilesAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("dated copy") << "orvex.log.20261214";
        QTest::newRow("largest integer") << "orvex.log.2147483647";
        QTest::newRow("past the backups kept") << QString("orvex.log.%1").arg(QzanLog::MostLogFiles + 2);
        QTest::newRow("past 32 bits") << "orvex.log.4294967297";
        QTest::newRow("past 64 bits") << "orvex.log.99999999999999999999";
        QTest::newRow("leading zero") << "orvex.log.05";
        QTest::newRow("sign") << "orvex.log.+3";
        QTest::newRow("negative") << "orvex.log.-1";
        QTest::newRow("zero") << "orvex.log.0";
        QTest::newRow("blank") << "orvex.log. 3";
        QTest::newRow("other letter case") << "ORVEX.LOG.3";
    }
    void rotationLeavesOtherNumberedFilesAlone()
    {
        QFETCH(QString, name);
        const QString tag = QString("log/others/%1").arg(QTest::currentDataTag());
        const QString own = fullLogFolder(tag + "/own");
        const QString folder = fullLogFolder(tag + "/with");
        const QByteArray users = "a copy of the user's own\n";
        writeLogFile(folder + "/" + name, users);

        const int ownWork = callsOfOneLine(own);
        const int work = callsOfOneLine(folder);
        // One look at the entry at most.
        QVERIFY2(work <= ownWork + 1, qPrintable(QString("%1 calls, %2 without the file").arg(work).arg(ownWork)));
        QCOMPARE(logFileBytes(folder + "/" + name), users);
        for (const QString &rotated : {own, folder}) {
            QCOMPARE(logFileBytes(rotated + "/orvex.log.1"), QByteArray(90, 'c') + "\n");
            for (int n = 1; n <= 9; ++n)
                QCOMPARE(logFileBytes(rotated + QString("/orvex.log.%1").arg(n + 1)), QString("backup %1").arg(n).toUtf8());
            QVERIFY(!QFile::exists(rotated + "/orvex.log.11"));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), QDir(own).entryList(QDir::Files).size() + 1);
    }

    // The program's own backups are numbered up to the most it keeps, plus one: those past a lowered
    // maxLogFiles go; a number above is the user's.
    void ownBackupsPastTheLimitGo()
    {
        const QString folder = fullLogFolder("log/lowered", {{"maxLogFiles", "3"}});
        const QString last = QString("/orvex.log.%1").arg(QzanLog::MostLogFiles + 1);
        const QString users = QString("/orvex.log.%1").arg(QzanLog::MostLogFiles + 2);
        writeLogFile(folder + last, "the last backup");
        writeLogFile(folder + users, "the user's");
        {
            QzanLog log(folder, "ignored", "", true);
            log.logTrace("new line");
        }
        QCOMPARE(logFileBytes(folder + "/orvex.log.1"), QByteArray(90, 'c') + "\n");
        QCOMPARE(logFileBytes(folder + "/orvex.log.2"), QByteArray("backup 1"));
        QCOMPARE(logFileBytes(folder + "/orvex.log.3"), QByteArray("backup 2"));
        for (int n = 4; n <= 11; ++n)
            QVERIFY2(!QFile::exists(folder + QString("/orvex.log.%1").arg(n)), qPrintable(QString::number(n)));
        QVERIFY(!QFile::exists(folder + last));
        QCOMPARE(logFileBytes(folder + users), QByteArray("the user's"));
    }

    void maxLogFilesIsBounded_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("kept");
        QTest::newRow("above") << "5000" << QzanLog::MostLogFiles;
        QTest::newRow("the most") << QString::number(QzanLog::MostLogFiles) << QzanLog::MostLogFiles;
        QTest::newRow("negative") << "-3" << 0;
        QTest::newRow("past 32 bits") << "2147483648" << 10;
    }
    void maxLogFilesIsBounded()
    {
        QFETCH(QString, stored);
        QFETCH(int, kept);
        const QString folder = folderWithSettings(QString("log/bounded/%1").arg(QTest::currentDataTag()),
                                                  {{"maxLogFiles", stored}});
        QzanLog log(folder, "bounded", "", false);
        QCOMPARE(log.maxLogFiles(), kept);
    }

    // The first program to start writes the settings, its log folder made for them, so the second
    // logs into the file the first named.
    void theFirstProgramNamesTheSharedLog()
    {
        const QString folder = orvextest::scratchDir("log/shared") + "/logs";
        QVERIFY(!QDir(folder).exists());
        {
            QzanLog orvex(folder, "orvex", "", true);
            QVERIFY(QFile::exists(folder + "/logsettings.cfg"));
            orvex.logTrace("from orvex");
        }
        {
            QzanLog tarvel(folder, "tarvel", "", true);
            QCOMPARE(tarvel.logFilePath(), folder + "/orvex.log");
            tarvel.logTrace("from tarvel");
        }
        const QStringList lines = linesOf(folder + "/orvex.log");
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].endsWith("Trace from orvex"), qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith("Trace from tarvel"), qPrintable(lines[1]));
        QVERIFY(!QFile::exists(folder + "/tarvel.log"));
    }

    // A line that would take the open log past its bound goes into a new file; the full one becomes
    // backup 1, every line kept whole.
    void aFullLogIsRotatedWhileOpen()
    {
        const int limit = 400;
        const QString folder =
            folderWithSettings("full", {{"maxLogFileSize", QString::number(limit)}, {"maxLogFiles", "100"}});
        QzanLog log(folder, "unused", "", true);
        const QString path = folder + "/logdata.log";
        for (int i = 0; i < 100; ++i) {
            log.logTrace(QString("line %1").arg(i, 3, 10, QLatin1Char('0')));
            QVERIFY(QFileInfo(path).size() <= limit);
        }
        const QRegularExpression line("^" + kDateAndLevel + R"(Trace line (\d{3})$)");
        int expected = 0;
        for (const QString &file : logFilesOldestFirst(folder, "logdata.log")) {
            QVERIFY2(QFileInfo(file).size() <= limit, qPrintable(file));
            for (const QString &text : linesOf(file)) {
                const QRegularExpressionMatch match = line.match(text);
                QVERIFY2(match.hasMatch(), qPrintable(text));
                QCOMPARE(match.captured(1).toInt(), expected++);
            }
        }
        QCOMPARE(expected, 100);
    }

    // Another program appended far past the bound: the next line rotates the log, whose lines all stay.
    void aLogGrownFarPastItsBoundIsRotated()
    {
        const int limit = 400;
        const QString folder = folderWithSettings("grown", {{"maxLogFileSize", QString::number(limit)}});
        QzanLog log(folder, "unused", "", true);
        const QString path = folder + "/logdata.log";
        log.logTrace("first");
        {
            QFile other(path);
            QVERIFY(other.open(QIODevice::Append));
            for (int i = 0; i < 2000; ++i)
                other.write(QStringLiteral("appended by another program %1\n").arg(i, 4, 10, QLatin1Char('0')).toUtf8());
        }
        const QByteArray grown = logFileBytes(path);
        QVERIFY(grown.size() > 100 * limit);
        log.logTrace("newest");
        QCOMPARE(logFileBytes(path + ".1"), grown);
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.last().endsWith("Trace newest"), qPrintable(lines.last()));
    }

    // A rotation renames and writes no byte of the old lines: where no byte can be written they stay.
    void aFullLogWhereNothingCanBeWrittenKeepsItsLines_data()
    {
        orvextest::addWriteFailureRows();
    }
    void aFullLogWhereNothingCanBeWrittenKeepsItsLines()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        QzanConfigFile settings(folder.filePath("logsettings.cfg"), "LogSettings");
        settings.setString("config", "maxLogFileSize", "400");
        QVERIFY(settings.save());
        QzanLog log(folder.path(), "unused", "", true);
        const QString path = folder.filePath("logdata.log");
        for (int i = 0; QFileInfo(path).size() < 300; ++i)
            log.logTrace(QString("line %1").arg(i));
        const QByteArray before = orvextest::fileBytes(path);
        folder.whileFailing([&log] {
            log.logTrace(QString(100, 'x'));
            return true;
        });
        QCOMPARE(orvextest::fileBytes(path + ".1"), before);
    }

    // A line that cannot reach the log file (the file may grow no more, the disk is full) is lost, and
    // that is said once, on stderr and where the program speaks of the log; lines written before and
    // after say nothing.
    void aLogThatCannotBeWrittenSaysSoOnce_data() { orvextest::addWriteFailureRows(); }
    void aLogThatCannotBeWrittenSaysSoOnce()
    {
        QFETCH(orvextest::WriteFailure, failure);
        orvextest::FailingFolder folder(failure);
        QVERIFY2(folder.isAvailable(), qPrintable(folder.whyUnavailable()));
        QzanLog log(folder.path(), "unused", "", true);
        const QString path = folder.filePath("unused.log");
        {
            StderrCaught before;
            QVERIFY(before.isReady());
            log.logTrace("written");
            QCOMPARE(before.take(), QByteArray());
        }
        QCOMPARE(log.trouble(), QString());
        StderrCaught during;
        QVERIFY(during.isReady());
        folder.whileFailing([&log] {
            for (int i = 0; i < 3; ++i)
                log.logTrace(QString("lost %1").arg(i));
            return true;
        });
        log.logTrace("after");
        const QString said = QString("The log %1 cannot be written: %2. Its lines are lost while it cannot.")
                                 .arg(path, orvextest::systemReason(failure));
        QCOMPARE(QString::fromLocal8Bit(during.take()), said + "\n");
        QCOMPARE(log.trouble(), said);
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.first().endsWith("Trace written"), qPrintable(lines.first()));
        QVERIFY2(lines.last().endsWith("Trace after"), qPrintable(lines.last()));
    }

    // Two programs write one log across many rotations, each started with the log near its bound:
    // every line of both is in the log or its backups, once, and no file is past the bound.
    void twoProgramsSharingTheLogLoseNoLine()
    {
        const int limit = 1500;
        const int lines = 400;
        const QString folder = folderWithSettings(
            "two programs", {{"filePrefix", "orvex"}, {"maxLogFileSize", QString::number(limit)}, {"maxLogFiles", "1000"}});
        writeLogFile(folder + "/orvex.log", QByteArray(limit - 20, 'c') + "\n");
        std::vector<std::unique_ptr<QProcess>> writers;
        for (const char *name : {"orvex", "tarvel"}) {
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("ORVEX_TEST_LOG_FOLDER", folder);
            environment.insert("ORVEX_TEST_LOG_WRITER", name);
            environment.insert("ORVEX_TEST_LOG_LINES", QString::number(lines));
            child->setProcessEnvironment(environment);
            child->setProcessChannelMode(QProcess::MergedChannels);
            writers.push_back(std::move(child));
        }
        for (auto &child : writers)
            child->start(QCoreApplication::applicationFilePath(), {"--class", "SharedLogWriterProbe", "writeLines"});
        for (auto &child : writers) {
            QVERIFY(child->waitForFinished(-1));
            QVERIFY2(child->exitCode() == 0, child->readAll().constData());
        }
        QStringList found;
        const QStringList files = logFilesOldestFirst(folder, "orvex.log");
        QVERIFY2(files.size() > 10, qPrintable(QString::number(files.size())));
        for (const QString &file : files) {
            QVERIFY2(QFileInfo(file).size() <= limit, qPrintable(file));
            found += linesOf(file);
        }
        const QRegularExpression line("^" + kDateAndLevel + R"(Trace (orvex|tarvel) line (\d+)$)");
        QHash<QString, QVector<int>> seen;
        for (const QString &text : qAsConst(found)) {
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch())
                seen[match.captured(1)].append(match.captured(2).toInt());
        }
        for (const char *name : {"orvex", "tarvel"}) {
            QVector<int> numbers = seen.value(name);
            std::sort(numbers.begin(), numbers.end());
            QVector<int> all(lines);
            std::iota(all.begin(), all.end(), 0);
            QCOMPARE(numbers, all);
        }
    }

    // A writer whose file another rotated away writes into the file the log's name holds.
    void aWriterWhoseFileWasRotatedAwayWritesIntoTheNewLog()
    {
        const QString folder = folderWithSettings("rotated away", {{"filePrefix", "orvex"}, {"maxLogFileSize", "400"}});
        const QString path = folder + "/orvex.log";
        QzanLog orvex(folder, "orvex", "", true);
        QzanLog tarvel(folder, "tarvel", "", true);
        tarvel.logTrace("tarvel's first line");
        for (int i = 0; !QFile::exists(path + ".1"); ++i)
            orvex.logTrace(QString("orvex line %1 ").arg(i) + QString(150, 'o'));
        // Shorter than orvex's lines: it would still fit into the file rotated away.
        tarvel.logTrace("t2");
        QVERIFY2(linesOf(path).last().endsWith("Trace t2"), qPrintable(linesOf(path).join('\n')));
        QVERIFY(!logFileBytes(path + ".1").contains("t2"));
    }

    // A program stopped while it holds the log folder's lock stops no other writer: the line is
    // written once the wait for the lock is given up.
    void aLockHeldForeverStopsNoWriter()
    {
        const QString folder = folderWithSettings("held lock", {{"filePrefix", "orvex"}});
        QzanLog orvex(folder, "orvex", "", true);
        orvex.logTrace("first");
        const int held = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        std::atomic<bool> written{false};
        std::unique_ptr<QThread> writer(QThread::create([&] {
            orvex.logTrace("while held");
            written = true;
        }));
        writer->start();
        // The failure's own bound: a writer that waits for ever fails here and is then let go.
        QTRY_VERIFY_WITH_TIMEOUT(written, 30000);
        ::flock(held, LOCK_UN);
        ::close(held);
        writer->wait();
        QVERIFY(linesOf(folder + "/orvex.log").last().endsWith("Trace while held"));
    }

    // A program stopped while it holds the log folder's lock costs another writer one wait for it, not
    // one a line, and no line is lost: its hundred lines wait 2 s in all, counted in the sleeps it asks
    // for between its attempts at the lock. Once that program is gone the writer takes the lock
    // again, so a program stopped later costs one more wait.
    void aStoppedHolderOfTheLockCostsOneWait()
    {
        const QString folder = folderWithSettings("stopped holder", {{"filePrefix", "orvex"}});
        QzanLog tarvel(folder, "tarvel", "", true);
        tarvel.logTrace("before");
        QStringList expected = {"before"};
        {
            const StoppedLockHolder orvex(folder);
            QVERIFY(orvex.isStoppedHoldingTheLock());
            folderlocks::watch(folder, {});
            for (int i = 0; i < 100; ++i) {
                expected << QString("while stopped %1").arg(i);
                tarvel.logTrace(expected.last());
            }
            const double waitedMs = folderlocks::waitedMs();
            folderlocks::stop();
            QCOMPARE(tarvel.lockWaits(), 1);
            QVERIFY2(waitedMs > 0 && waitedMs <= 2000, qPrintable(QStringLiteral("%1 ms waited").arg(waitedMs)));
        }
        expected << "after";
        tarvel.logTrace(expected.last());
        QCOMPARE(tarvel.lockWaits(), 1);
        {
            const StoppedLockHolder later(folder);
            QVERIFY(later.isStoppedHoldingTheLock());
            for (int i = 0; i < 10; ++i) {
                expected << QString("while stopped again %1").arg(i);
                tarvel.logTrace(expected.last());
            }
            QCOMPARE(tarvel.lockWaits(), 2);
        }
        QStringList written;
        const QRegularExpression line("^" + kDateAndLevel + "Trace (.*)$");
        for (const QString &text : linesOf(folder + "/orvex.log"))
            written << line.match(text).captured(1);
        QCOMPARE(written, expected);
    }

    // Each line is checked, rotated and written while its writer holds the log folder's lock: as the
    // lock is taken the log and its backup are as they were before the line, as it is given back as
    // they are after it. The third line rotates the log.
    void eachLineIsWrittenUnderTheFolderLock()
    {
        const QString folder = folderWithSettings("under the lock", {{"filePrefix", "orvex"}, {"maxLogFileSize", "300"}});
        const QStringList files = {folder + "/orvex.log", folder + "/orvex.log.1"};
        QzanLog orvex(folder, "orvex", "", true);
        folderlocks::watch(folder, files);
        for (const char letter : {'a', 'b', 'c', 'd'}) {
            const QVector<qint64> before = folderlocks::sizesOf(files);
            orvex.logTrace(QString(100, QLatin1Char(letter)));
            const QStringList expected = {"taken: " + sizesText(before),
                                          "given back: " + sizesText(folderlocks::sizesOf(files))};
            QCOMPARE(folderlocks::take(), expected);
        }
        folderlocks::stop();
        QCOMPARE(textsOf(files[1]), QStringList({QString(100, 'a'), QString(100, 'b')}));
        QCOMPARE(textsOf(files[0]), QStringList({QString(100, 'c'), QString(100, 'd')}));
    }

    // Another program rotated the log away and wrote as many bytes into the new one as the old one
    // holds: a writer that had the old file open writes into the file the log's name holds now.
    void aWriterWhoseFileWasRotatedAwayTellsItByItsIdentity()
    {
        const QString folder = folderWithSettings("rotated alike", {{"filePrefix", "orvex"}});
        const QString path = folder + "/orvex.log";
        QzanLog tarvel(folder, "tarvel", "", true);
        tarvel.logTrace("first");
        const QByteArray old = logFileBytes(path);
        QCOMPARE(::rename(QFile::encodeName(path).constData(), QFile::encodeName(path + ".1").constData()), 0);
        const QByteArray dated = earlierLines({""});
        const QString text(old.size() - dated.size(), 'o');
        writeLogFile(path, earlierLines({text}));
        QCOMPARE(QFileInfo(path).size(), old.size());
        tarvel.logTrace("second");
        QCOMPARE(logFileBytes(path + ".1"), old);
        QCOMPARE(textsOf(path), QStringList{text} << "second");
    }

    // No rotation renames, copies or makes a file through a link standing for a backup, whether it
    // names nothing or a file of the user's, nor changes the link: nothing outside the log folder is
    // made or changed. The log then cannot be rotated: its oldest lines make room for new ones, said
    // once in the log.
    void noRotationFollowsALink_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::addColumn<bool>("asRoot");
        QTest::newRow("links to nothing, as root") << true << true;
        QTest::newRow("links to a user's file, as root") << false << true;
        QTest::newRow("links to nothing, as a user") << true << false;
        QTest::newRow("links to a user's file, as a user") << false << false;
    }
    void noRotationFollowsALink()
    {
        QFETCH(bool, dangling);
        QFETCH(bool, asRoot);
        if (!asRoot) {
            RUN_AS_UNPRIVILEGED_USER_WHEN_ROOT();
        }
        const orvextest::UnprivilegedFolder home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath("logs");
        const QString user = home.filePath("user");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(user));
        QzanConfigFile settings(folder + "/logsettings.cfg", "LogSettings");
        settings.setString("config", "filePrefix", "orvex");
        settings.setString("config", "maxLogFileSize", "2000");
        QVERIFY(settings.save());
        writeLogFile(user + "/notes.txt", "the user's notes\n");
        QStringList old;
        for (int i = 0; i < 40; ++i)
            old << QString("old line %1 ").arg(i, 2, 10, QLatin1Char('0')) + QString(10, 'x');
        writeLogFile(folder + "/orvex.log", earlierLines(old));
        for (int n = 1; n <= 11; ++n) {
            const QString target = dangling ? user + QString("/notthere-%1.txt").arg(n) : user + "/notes.txt";
            QVERIFY(QFile::link(target, folder + QString("/orvex.log.%1").arg(n)));
        }
        const QStringList userBefore = entriesOf(user);
        QStringList links;
        for (const QString &entry : entriesOf(folder)) {
            if (entry.contains(" -> "))
                links << entry;
        }
        QCOMPARE(links.size(), 11);
        QStringList run;
        QString failure;
        {
            QzanLog log(folder, "ignored", "", true);
            for (int i = 0; i < 20; ++i) {
                run << QString("run line %1").arg(i);
                log.logTrace(run.last());
                QVERIFY(QFileInfo(folder + "/orvex.log").size() <= 2000);
            }
            failure = log.rotationFailure();
        }
        QCOMPARE(entriesOf(user), userBefore);
        for (const QString &link : qAsConst(links))
            QVERIFY2(entriesOf(folder).contains(link), qPrintable(link));
        QVERIFY2(failure.contains(folder + "/orvex.log.1") && failure.contains("a link"), qPrintable(failure));
        QStringList texts = textsOf(folder + "/orvex.log");
        QCOMPARE(texts.count(failure), 1);
        texts.removeOne(failure);
        QCOMPARE(texts.mid(texts.size() - run.size()), run);
        const QStringList kept = texts.mid(0, texts.size() - run.size());
        QVERIFY(!kept.isEmpty());
        QCOMPARE(kept, old.mid(old.size() - kept.size()));
    }

    // A rotation that cannot take place (backup 1's name is a folder's) keeps the log within its
    // bound: its oldest lines make room, every line of the run is written, and why is said once.
    void aLogThatCannotBeRotatedKeepsEveryLineOfTheRun()
    {
        const int limit = 40000;
        const QString folder =
            folderWithSettings("folder as backup", {{"filePrefix", "orvex"}, {"maxLogFileSize", QString::number(limit)}});
        QStringList old;
        for (int i = 0; earlierLines(old).size() < limit - 1000; ++i)
            old << QString("old line %1 ").arg(i, 4, 10, QLatin1Char('0')) + QString(40, 'x');
        writeLogFile(folder + "/orvex.log", earlierLines(old));
        QVERIFY(QDir().mkpath(folder + "/orvex.log.1"));
        QStringList run;
        QString failure;
        {
            QzanLog log(folder, "orvex", "", true);
            for (int i = 0; i < 300; ++i) {
                run << QString("run line %1").arg(i);
                log.logTrace(run.last());
                QVERIFY(QFileInfo(folder + "/orvex.log").size() <= limit);
            }
            failure = log.rotationFailure();
        }
        QVERIFY2(failure.contains(folder + "/orvex.log.1") && failure.contains("a folder"), qPrintable(failure));
        QStringList texts = textsOf(folder + "/orvex.log");
        QCOMPARE(texts.count(failure), 1);
        texts.removeOne(failure);
        QCOMPARE(texts.mid(texts.size() - run.size()), run);
        const QStringList kept = texts.mid(0, texts.size() - run.size());
        QVERIFY(!kept.isEmpty());
        QCOMPARE(kept, old.mid(old.size() - kept.size()));
        QVERIFY(QFileInfo(folder + "/orvex.log.1").isDir());
        QVERIFY(QDir(folder + "/orvex.log.1").isEmpty());
    }

    // Why the log cannot be rotated stays in it, its first line, however many lines the oldest lines
    // make room for after it.
    void theLineSayingWhyTheLogIsNotRotatedStays()
    {
        const int limit = 2000;
        const QString folder =
            folderWithSettings("why kept", {{"filePrefix", "orvex"}, {"maxLogFileSize", QString::number(limit)}});
        writeLogFile(folder + "/orvex.log", earlierLines({QString(limit - 40, 'o')}));
        QVERIFY(QDir().mkpath(folder + "/orvex.log.1"));
        QStringList run;
        QString failure;
        {
            QzanLog log(folder, "orvex", "", true);
            for (int i = 0; i < 400; ++i) {
                run << QString("run line %1").arg(i, 3, 10, QLatin1Char('0'));
                log.logTrace(run.last());
                QVERIFY(QFileInfo(folder + "/orvex.log").size() <= limit);
            }
            failure = log.rotationFailure();
        }
        QVERIFY(!failure.isEmpty());
        QStringList texts = textsOf(folder + "/orvex.log");
        QCOMPARE(texts.value(0), failure);
        QCOMPARE(texts.count(failure), 1);
        texts.removeFirst();
        QVERIFY(texts.size() > 10);
        QCOMPARE(texts, run.mid(run.size() - texts.size()));
    }

    // A log folder made read-only is left as it is, root too, whether its settings file is there or
    // not: no entry is made, renamed, removed or changed (names, sizes, modes).
    void aReadOnlyLogFolderTakesNoNewEntry_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::addColumn<bool>("full");
        QTest::newRow("settings, full log") << true << true;
        QTest::newRow("settings, no log") << true << false;
        QTest::newRow("no settings, full log") << false << true;
        QTest::newRow("no settings, no log") << false << false;
    }
    void aReadOnlyLogFolderTakesNoNewEntry()
    {
        QFETCH(bool, settings);
        QFETCH(bool, full);
        const QString folder = fullLogFolder(QString("log/read-only entries/%1").arg(QTest::currentDataTag()));
        if (!full)
            QVERIFY(QFile::remove(folder + "/orvex.log"));
        // Without settings the log's bound is the default one.
        if (!settings) {
            QVERIFY(QFile::remove(folder + "/logsettings.cfg"));
            if (full)
                writeLogFile(folder + "/orvex.log", QByteArray(1000000 - 10, 'c') + "\n");
        }
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        const QStringList before = entriesOf(folder);
        {
            QzanLog log(folder, "orvex", "", true);
            log.logTrace(QString(200, 'n'));
        }
        const QStringList after = entriesOf(folder);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QCOMPARE(after, before);
    }

    // A rotation or a new log changes the log folder, whose permissions are honoured as every writer
    // honours them: a folder made read-only is left as it is, root too, and the reason is kept.
    void aReadOnlyLogFolderIsNotChanged_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("full log") << true;
        QTest::newRow("no log yet") << false;
    }
    void aReadOnlyLogFolderIsNotChanged()
    {
        QFETCH(bool, full);
        const QString folder = fullLogFolder(QString("log/read-only/%1").arg(QTest::currentDataTag()));
        if (!full)
            QVERIFY(QFile::remove(folder + "/orvex.log"));
        QDir dir(folder);
        const QStringList before = dir.entryList(QDir::Files, QDir::Name);
        QByteArray bytes;
        for (const QString &name : before)
            bytes += name.toUtf8() + ':' + logFileBytes(folder + "/" + name) + '\n';
        const QFile::Permissions writable = QFileInfo(folder).permissions();
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::ExeOther));
        QString failure;
        {
            QzanLog log(folder, "ignored", "", true);
            log.logTrace("new line");
            failure = log.openFailure();
        }
        QFile::setPermissions(folder, writable);
        QByteArray after;
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            after += name.toUtf8() + ':' + logFileBytes(folder + "/" + name) + '\n';
        QCOMPARE(after, bytes);
        QCOMPARE(failure, QString("Permission denied: the folder %1 is read-only").arg(folder));
    }

    // The log's folder is made as every writer makes a folder: in a user data folder made read-only
    // nothing is made, root too, neither the folder nor its settings nor the log.
    void noLogFolderIsMadeInAReadOnlyFolder()
    {
        const QString user = orvextest::scratchDir("log/read-only user data");
        QDir(user + "/logs").removeRecursively();
        QCOMPARE(::chmod(QFile::encodeName(user).constData(), 0555), 0);
        const QStringList before = entriesOf(user);
        QString failure;
        {
            QzanLog log(user + "/logs/", "orvex", "", true);
            log.logTrace("a line");
            failure = log.openFailure();
        }
        const QStringList after = entriesOf(user);
        QCOMPARE(::chmod(QFile::encodeName(user).constData(), 0755), 0);
        QCOMPARE(after, before);
        QCOMPARE(failure, QString("Permission denied: the folder %1 is read-only").arg(user));
    }

    void unopenableLogKeepsTheReason()
    {
        const QString folder = orvextest::scratchDir("log/blocked");
        QDir().mkpath(folder + "/blocked.log");
        QzanLog log(folder, "blocked", "", true);
        log.logTrace("nowhere to go");
        log.logTrace("still nowhere");
        QVERIFY(!log.openFailure().isEmpty());
    }

    void linesFromManyThreadsStayWhole()
    {
        const QString folder = orvextest::scratchDir("log/threads");
        const int threads = 4;
        const int perThread = 200;
        {
            QzanLog log(folder, "threads", "", true);
            std::vector<std::unique_ptr<QThread>> workers;
            for (int t = 0; t < threads; ++t) {
                workers.emplace_back(QThread::create([&log, t] {
                    for (int i = 0; i < perThread; ++i)
                        log.logTrace(QString("thread %1 line %2").arg(t).arg(i));
                }));
                workers.back()->start();
            }
            for (auto &worker : workers)
                worker->wait();
        }
        const QStringList lines = linesOf(folder + "/threads.log");
        QCOMPARE(lines.size(), threads * perThread);
        const QRegularExpression line("^" + kDateAndLevel + R"(Trace thread \d line \d+$)");
        for (const QString &text : lines)
            QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
    }

    void globalLoggerTakesQtMessages()
    {
        const QString folder = orvextest::scratchDir("log/global");
        m_testHandler = qInstallMessageHandler(recordingHandler);
        g_handled.clear();

        QzanLog *logger = QzanLog::create(folder, "global", "", true);
        QCOMPARE(QzanLog::instance(), logger);
        QCOMPARE(QzanLog::create(folder, "other", "", false), logger);
        qDebug("debug text");
        qInfo("info text");
        qWarning("warning text");
        qCritical("critical text");
        QzanXml_ParseManager_Base manager;
        QByteArray xml("<unknown/>");
        QBuffer buffer(&xml);
        buffer.open(QIODevice::ReadOnly);
        QString report;
        manager.parse(&buffer, 1 << 20, report);
        QzanLog::destroy();
        QVERIFY(!QzanLog::instance());
        qWarning("after the logger");

        QCOMPARE(g_handled, QStringList{"after the logger"});
        const QStringList lines = linesOf(folder + "/global.log");
        const QStringList expected = {"Trace debug text", "Trace info text", "Warning warning text",
                                      "Error critical text",
                                      "Warning Error: 1016 No initial parse state for element \"unknown\"."};
        QVERIFY(lines.size() >= expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(lines[i].endsWith(expected[i]), qPrintable(lines[i]));
    }

private:
    QtMessageHandler m_testHandler = nullptr;
};

// A program writing the shared log: the test starts two at once.
class SharedLogWriterProbe : public QObject
{
    Q_OBJECT
private slots:
    void writeLines()
    {
        const QString name = qEnvironmentVariable("ORVEX_TEST_LOG_WRITER");
        const int lines = qEnvironmentVariableIntValue("ORVEX_TEST_LOG_LINES");
        QzanLog log(qEnvironmentVariable("ORVEX_TEST_LOG_FOLDER"), name, "", true);
        for (int i = 0; i < lines; ++i)
            log.logTrace(QString("%1 line %2").arg(name).arg(i));
        QCOMPARE(log.openFailure(), QString());
    }
};

ORVEX_TEST(TestQzanLog)
ORVEX_TEST_PROBE(SharedLogWriterProbe)
#include "tst_QzanLog.moc"
