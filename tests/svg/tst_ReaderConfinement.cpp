#include "common/TestMain.h"
#include "pictures/PictureLimits.h"
#include "pictures/PictureProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// What became of the probe's call (tests/svg/probe/ConfinementProbe.cpp): its exit status, or the
// kernel's end of it.
enum class Outcome { Made, Refused, EndedByTheKernel };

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
    void eachCallIsRefusedOrEndsTheReader_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("a file opened") << "open" << Outcome::Refused;
        QTest::newRow("a file opened in a folder") << "open-at" << Outcome::Refused;
        QTest::newRow("a file's state") << "state" << Outcome::Refused;
        QTest::newRow("a socket") << "socket" << Outcome::EndedByTheKernel;
        QTest::newRow("a process started") << "process" << Outcome::EndedByTheKernel;
        QTest::newRow("a program run") << "program" << Outcome::EndedByTheKernel;
        QTest::newRow("a limit raised") << "limit" << Outcome::EndedByTheKernel;
        QTest::newRow("a thread") << "thread" << Outcome::Made;
        QTest::newRow("a signal to itself") << "signal-own" << Outcome::Made;
        QTest::newRow("a signal to another process") << "signal-other" << Outcome::EndedByTheKernel;
        QTest::newRow("madvise of an advice listed") << "advice-listed" << Outcome::Made;
        QTest::newRow("madvise of an advice not listed") << "advice-unlisted" << Outcome::EndedByTheKernel;
        QTest::newRow("a capability used") << "capability" << Outcome::Refused;
        // The reader home, which makes the readers as children of the program, and nothing else.
        QTest::newRow("the home: a file opened") << "--as-home open" << Outcome::Refused;
        QTest::newRow("the home: a socket") << "--as-home socket" << Outcome::EndedByTheKernel;
        QTest::newRow("the home: a process started") << "--as-home process" << Outcome::EndedByTheKernel;
        QTest::newRow("the home: a program run") << "--as-home program" << Outcome::EndedByTheKernel;
        QTest::newRow("the home: a thread") << "--as-home thread" << Outcome::Made;
        QTest::newRow("the home: a capability used") << "--as-home capability" << Outcome::Refused;
    }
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
        QCOMPARE(probe.exitCode(), outcome == Outcome::Made ? 0 : 1);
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
        PictureProcess::setProgram(QString());
        PictureProcess::setSignalSeam(nullptr);

        const bool strangerLived = stranger > 0 && ::kill(pid_t(stranger), 0) == 0;
        if (stranger > 0)
            ::kill(pid_t(stranger), SIGKILL);
        QVERIFY(g_signals.empty());
        QVERIFY(reply.picture.isNull());
        QVERIFY(!reply.lasting);
        const QRegularExpression refusal(
            QStringLiteral("^The picture reader %1 named process (\\d+) as the reader it started for the picture, which is "
                           "not a child the program may end; the reader is not used\\.$")
                .arg(QRegularExpression::escape(home)));
        const QRegularExpressionMatch match = refusal.match(reply.reason);
        QVERIFY2(match.hasMatch(), qPrintable(reply.reason));
        if (named != QLatin1String("home"))
            QCOMPARE(match.captured(1).toLatin1(), answer);
        if (stranger > 0)
            QVERIFY(strangerLived);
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
