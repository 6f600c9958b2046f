#include "common/TestMain.h"
#include "common/UnprivilegedUser.h"
#include "pictures/PictureLimits.h"
#include "pictures/PictureProcess.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// What became of the probe's call (tests/svg/probe/ConfinementProbe.cpp): its exit status, or the
// kernel's end of it.
enum class Outcome { Made, Refused, Unknown, EndedByTheKernel };

// The probe's exit status for a call made, refused (EPERM) or unknown (ENOSYS).
int probeStatusOf(Outcome outcome)
{
    return outcome == Outcome::Made ? 0 : outcome == Outcome::Refused ? 1 : 4;
}

// The rows of the probe's calls; those that use a capability only where the test runs as root.
void addProbeCallRows(bool capabilities)
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("a file opened") << "open" << Outcome::Refused;
    QTest::newRow("a file opened in a folder") << "open-at" << Outcome::Refused;
    QTest::newRow("a file's state") << "state" << Outcome::Refused;
    QTest::newRow("a socket") << "socket" << Outcome::EndedByTheKernel;
    QTest::newRow("a process started") << "process" << Outcome::EndedByTheKernel;
    QTest::newRow("a process started by clone3") << "process-clone3" << Outcome::Unknown;
    QTest::newRow("a program run") << "program" << Outcome::EndedByTheKernel;
    QTest::newRow("a limit raised") << "limit" << Outcome::EndedByTheKernel;
    QTest::newRow("a thread") << "thread" << Outcome::Made;
    QTest::newRow("a signal to itself") << "signal-own" << Outcome::Made;
    QTest::newRow("a signal to another process") << "signal-other" << Outcome::EndedByTheKernel;
    QTest::newRow("madvise of an advice listed") << "advice-listed" << Outcome::Made;
    QTest::newRow("madvise of an advice not listed") << "advice-unlisted" << Outcome::EndedByTheKernel;
    QTest::newRow("a character typed into a terminal") << "typed" << Outcome::EndedByTheKernel;
    QTest::newRow("another process moved between groups") << "group-other" << Outcome::EndedByTheKernel;
    QTest::newRow("room taken in a file ahead") << "room-ahead" << Outcome::EndedByTheKernel;
    if (capabilities)
        QTest::newRow("a capability used") << "capability" << Outcome::Refused;
    // The reader home, which makes the readers as children of the program, and nothing else.
    QTest::newRow("the home: a file opened") << "--as-home open" << Outcome::Refused;
    QTest::newRow("the home: a socket") << "--as-home socket" << Outcome::EndedByTheKernel;
    QTest::newRow("the home: a process started") << "--as-home process" << Outcome::EndedByTheKernel;
    QTest::newRow("the home: a process started by clone3") << "--as-home process-clone3" << Outcome::Unknown;
    QTest::newRow("the home: a program run") << "--as-home program" << Outcome::EndedByTheKernel;
    QTest::newRow("the home: a thread") << "--as-home thread" << Outcome::Made;
    QTest::newRow("the home: a character typed into a terminal") << "--as-home typed" << Outcome::EndedByTheKernel;
    QTest::newRow("the home: another process moved between groups") << "--as-home group-other"
                                                                      << Outcome::EndedByTheKernel;
    if (capabilities)
        QTest::newRow("the home: a capability used") << "--as-home capability" << Outcome::Refused;
}

QString probeProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/orvex-confinement-probe");
}

PictureRequest smallRequest()
{
    PictureRequest request;
    request.kind = PictureRequest::Kind::Raster;
    request.decoder = "png";
    request.maxPixels = 64 * 64;
    request.bytes = QByteArray(64, 'x');
    return request;
}

// A small picture's request, of a PNG's bytes.
PictureRequest pngRequest()
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    PictureRequest request = smallRequest();
    request.bytes = bytes;
    return request;
}

// What the reader's process shows once it has confined itself (its second filter, over its home's),
// looked at by the start watch while it waits for its picture.
struct ReaderLook
{
    QByteArray status;
    QByteArray environment;
    QByteArray stderrTarget;
};
ReaderLook g_readerLook;

// What a link of /proc names, as the system gives it ("pipe:[…]" for a pipe).
QByteArray linkOf(const QByteArray &path)
{
    char target[256] = {};
    const ssize_t got = ::readlink(path.constData(), target, sizeof target - 1);
    return got > 0 ? QByteArray(target, int(got)) : QByteArray();
}

QByteArray statusOf(qint64 reader)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(reader));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void lookAtReader(qint64 reader)
{
    QByteArray status = statusOf(reader);
    // Until it has loaded its filter (or is gone, or its system counts no filters).
    while (status.contains("\nSeccomp_filters:\t") && !status.contains("\nSeccomp_filters:\t2\n")) {
        QThread::yieldCurrentThread();
        status = statusOf(reader);
    }
    QFile environment(QStringLiteral("/proc/%1/environ").arg(reader));
    g_readerLook = {status, environment.open(QIODevice::ReadOnly) ? environment.readAll() : QByteArray("unread"),
                    linkOf("/proc/" + QByteArray::number(reader) + "/fd/2")};
}

QByteArray statusLine(const QByteArray &status, const QByteArray &name)
{
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith(name + ":\t"))
            return line.mid(name.size() + 2);
    }
    return QByteArray();
}

// The warnings about what readers wrote on stderr, while the recorder is installed.
QStringList g_readerWrites;

void recordReaderWrites(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("orvex.pictures.reader"))
        g_readerWrites << message;
}

// The signals the program would have sent its readers, by process id.
std::vector<std::pair<qint64, int>> g_signals;

void recordSignal(qint64 processId, int signal)
{
    g_signals.emplace_back(processId, signal);
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

// The picture reader's confinement, which it takes before it reads, and its home's: a file is looked
// at nowhere (the call is refused), a socket, a process or a program started or a limit raised ends it
// by the kernel, its threads run; and the program names such an ending of a reader.
class TestReaderConfinement : public QObject
{
    Q_OBJECT
private slots:
    void eachCallIsRefusedOrEndsTheReader_data() { addProbeCallRows(true); }
    void eachCallIsRefusedOrEndsTheReader()
    {
        QFETCH(QString, call);
        QFETCH(Outcome, outcome);
        if (call.endsWith(QLatin1String("capability")) && ::geteuid() != 0)
            QSKIP("Only a probe run by root holds a capability to give up.");
        QProcess probe;
        probe.start(probeProgram(), call.split(QLatin1Char(' ')));
        QVERIFY2(probe.waitForFinished(-1), qPrintable(probe.errorString()));
        if (outcome == Outcome::EndedByTheKernel) {
            QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
            // QProcess gives the signal that ended it as its exit code.
            QCOMPARE(probe.exitCode(), SIGSYS);
            return;
        }
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), probeStatusOf(outcome));
    }

    // The same calls of a probe run by a user without privileges, who may load a filter only with no
    // new privileges taken before.
    void eachCallIsRefusedOrEndsTheReaderOfAUserWithoutPrivileges_data() { addProbeCallRows(false); }
    void eachCallIsRefusedOrEndsTheReaderOfAUserWithoutPrivileges()
    {
        RUN_AS_UNPRIVILEGED_USER_WHEN_ROOT();
        eachCallIsRefusedOrEndsTheReader();
    }

    // A home that answers an order with a process that is not a reader it made for the program is
    // refused by name, and no signal goes to the process it named (the signals recorded, not sent).
    void aHomeNamingAnotherProcessIsRefused_data()
    {
        QTest::addColumn<QString>("named");
        QTest::newRow("the program itself") << "program";
        QTest::newRow("a process not the program's") << "stranger";
        QTest::newRow("process 1") << "1";
        QTest::newRow("the home itself") << "home";
    }
    void aHomeNamingAnotherProcessIsRefused()
    {
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("orvex-pictures"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/orvex-lying-home"), home));
        QVERIFY(QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner));
        qint64 stranger = -1;
        if (named == QLatin1String("stranger"))
            QVERIFY(QProcess::startDetached(QStringLiteral("/bin/sleep"), {QStringLiteral("60")}, QString(), &stranger));
        const QByteArray answer = named == QLatin1String("program") ? QByteArray::number(qint64(::getpid()))
            : named == QLatin1String("stranger")                    ? QByteArray::number(stranger)
                                                                    : named.toLatin1();
        QFile answerFile(home + QStringLiteral(".answer"));
        QVERIFY(answerFile.open(QIODevice::WriteOnly) && answerFile.write(answer) == answer.size());
        answerFile.close();

        g_signals.clear();
        PictureProcess::setSignalSeam(&recordSignal);
        PictureProcess::setProgram(home);
        const PictureReply reply = PictureProcess::read(smallRequest());
        const qint64 homeAfter = PictureProcess::homeProcessId();
        PictureProcess::setProgram(QString());
        PictureProcess::setSignalSeam(nullptr);

        const bool strangerLived = stranger > 0 && ::kill(pid_t(stranger), 0) == 0;
        if (stranger > 0)
            ::kill(pid_t(stranger), SIGKILL);
        QVERIFY(g_signals.empty());
        QCOMPARE(homeAfter, qint64(-1));
        QVERIFY(reply.picture.isNull());
        QVERIFY(!reply.lasting);
        const QRegularExpression refusal(
            QStringLiteral("^The picture reader %1 named process (\\d+) as the reader it started for the picture, which is "
                           "no child the program may end; the picture reader was ended\\.$")
                .arg(QRegularExpression::escape(home)));
        const QRegularExpressionMatch match = refusal.match(reply.reason);
        QVERIFY2(match.hasMatch(), qPrintable(reply.reason));
        if (named != QLatin1String("home"))
            QCOMPARE(match.captured(1).toLatin1(), answer);
        if (stranger > 0)
            QVERIFY(strangerLived);
    }

    // The reader as users get it, looked at while it waits for its picture: confined (no new
    // privileges, its filter over its home's), no capability (the test runs as root), nothing of the
    // program's environment but what its home started with (the loader's variables, the runtime
    // folder), and a stderr that is a pipe, not the program's.
    void theReaderAtWorkHoldsNothingOfTheProgram()
    {
        qputenv("ORVEX_TEST_TOKEN", "a token of the program's");
        // The home started from now on takes the environment as it is now.
        const qint64 home = PictureProcess::homeProcessId();
        if (home > 0) {
            siginfo_t ended{};
            QCOMPARE(::kill(pid_t(home), SIGKILL), 0);
            QCOMPARE(::waitid(P_PID, id_t(home), &ended, WEXITED | WNOWAIT), 0);
        }
        g_readerLook = ReaderLook();
        PictureProcess::setStartWatch(&lookAtReader);
        const PictureReply reply = PictureProcess::read(pngRequest());
        PictureProcess::setStartWatch(nullptr);
        qunsetenv("ORVEX_TEST_TOKEN");
        QVERIFY2(!reply.picture.isNull(), qPrintable(reply.reason));
        const QByteArray &status = g_readerLook.status;
        QCOMPARE(statusLine(status, "NoNewPrivs"), QByteArray("1"));
        QCOMPARE(statusLine(status, "Seccomp"), QByteArray("2"));
        QCOMPARE(statusLine(status, "Seccomp_filters"), QByteArray("2"));
        for (const char *set : {"CapInh", "CapPrm", "CapEff", "CapAmb"})
            QCOMPARE(statusLine(status, set), QByteArray("0000000000000000"));
        QVERIFY(!g_readerLook.environment.contains("ORVEX_TEST_TOKEN"));
        for (const QByteArray &entry : g_readerLook.environment.split('\0')) {
            QVERIFY2(entry.isEmpty() || entry.startsWith("LD_") || entry.startsWith("XDG_RUNTIME_DIR="), entry.constData());
        }
        QVERIFY2(g_readerLook.stderrTarget.startsWith("pipe:"), g_readerLook.stderrTarget.constData());
        QVERIFY(g_readerLook.stderrTarget != linkOf("/proc/self/fd/2"));
    }

    // A reader that writes on stderr more than its pipe holds is refused the rest (it is never made to
    // wait, nor does it reach a file of the program's), and the program takes what it wrote into its
    // log, 4 KB of it shown.
    void aReadersStderrIsDrainedIntoTheLog()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("stderr-flood"));
        QVERIFY(QFile::link(probeProgram(), home));
        g_readerWrites.clear();
        const QtMessageHandler previous = qInstallMessageHandler(&recordReaderWrites);
        PictureProcess::setProgram(home);
        const PictureReply flooded = PictureProcess::read(smallRequest());
        // The next read's home is another program's: the flooding home is ended, and its pipe drained.
        PictureProcess::setProgram(QString());
        const PictureReply next = PictureProcess::read(pngRequest());
        qInstallMessageHandler(previous);
        QCOMPARE(flooded.reason, QStringLiteral("The picture reader stopped with status 3 before it gave the picture."));
        QVERIFY2(!next.picture.isNull(), qPrintable(next.reason));
        const QStringList fromHome = g_readerWrites.filter(home);
        QCOMPARE(fromHome.size(), 1);
        const QRegularExpression written(QStringLiteral("^The picture reader %1 wrote: (x+) \\(and (\\d+) bytes more\\)$")
                                             .arg(QRegularExpression::escape(home)));
        const QRegularExpressionMatch match = written.match(fromHome.first());
        QVERIFY2(match.hasMatch(), qPrintable(fromHome.first().left(200)));
        constexpr int kShown = 4 * 1024;
        constexpr int kFlooded = 16 * 16 * 1024;
        QCOMPARE(match.captured(1).size(), kShown);
        const int more = match.captured(2).toInt();
        QVERIFY(more > 0 && kShown + more < kFlooded);
    }

    // A reader of the home finds no environment: not the program's, nor what its home was started
    // with.
    void aReaderOfTheHomeReadsNoEnvironment()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("environment"));
        QVERIFY(QFile::link(probeProgram(), home));
        qputenv("ORVEX_TEST_TOKEN", "a token of the program's");
        PictureProcess::setProgram(home);
        const PictureReply reply = PictureProcess::read(smallRequest());
        PictureProcess::setProgram(QString());
        qunsetenv("ORVEX_TEST_TOKEN");
        QCOMPARE(reply.reason, QStringLiteral("The picture reader stopped with status 1 before it gave the picture."));
    }

    // A reader ended by the kernel for a call it may not make gives no picture, and the reason says so.
    void aReaderEndedByTheKernelIsNamed()
    {
        PictureProcess::setProgram(probeProgram());
        const PictureReply reply = PictureProcess::read(smallRequest());
        PictureProcess::setProgram(QString());
        QVERIFY(reply.picture.isNull());
        QCOMPARE(reply.reason, QStringLiteral("The picture reader made a call it is not allowed, and the system ended "
                                              "it (signal %1) before it gave the picture.")
                                   .arg(SIGSYS));
        QVERIFY(!reply.lasting);
    }
};

ORVEX_TEST(TestReaderConfinement)
#include "tst_ReaderConfinement.moc"
