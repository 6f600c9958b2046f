#include "common/TestMain.h"
#include "pictures/PictureLimits.h"
#include "pictures/PictureProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// What became of the probe's call (tests/svg/probe/ConfinementProbe.cpp): its exit status, or the
// kernel's end of it.
enum class Outcome { Made, Refused, EndedByTheKernel };

QString probeProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/orvex-confinement-probe");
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
        // The reader home, which makes the readers as children of the program, and nothing else.
        QTest::newRow("the home: a file opened") << "--as-home open" << Outcome::Refused;
        QTest::newRow("the home: a socket") << "--as-home socket" << Outcome::EndedByTheKernel;
        QTest::newRow("the home: a process started") << "--as-home process" << Outcome::EndedByTheKernel;
        QTest::newRow("the home: a program run") << "--as-home program" << Outcome::EndedByTheKernel;
        QTest::newRow("the home: a thread") << "--as-home thread" << Outcome::Made;
    }
    void eachCallIsRefusedOrEndsTheReader()
    {
        QFETCH(QString, call);
        QFETCH(Outcome, outcome);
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

    // A reader ended by the kernel for a call it may not make gives no picture, and the reason says so.
    void aReaderEndedByTheKernelIsNamed()
    {
        PictureProcess::setProgram(probeProgram());
        PictureRequest request;
        request.kind = PictureRequest::Kind::Raster;
        request.decoder = "png";
        request.maxPixels = 64 * 64;
        request.bytes = QByteArray(64, 'x');
        const PictureReply reply = PictureProcess::read(request);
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
