#include "common/TestMain.h"
#include "ProgramHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Only ends a hang: a start under the sanitizers on a loaded machine may take a minute.
constexpr int kFailSafeMs = 120000;

QString logText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool holdsAll(const QString &text, const QStringList &lines)
{
    for (const QString &line : lines) {
        if (!text.contains(line))
            return false;
    }
    return true;
}

} // namespace

// Both programs started where no window can be seen (Qt's offscreen platform, no display, so no
// OpenGL either), as a user starts them with a home of their own: each reaches its main window and
// writes its log; a question of the start-up that no one could answer is in the log, taken as closed.
class TestProgramWithoutWindows : public QObject
{
    Q_OBJECT
private slots:
    void theProgramReachesItsMainWindow_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("orvex") << QStringLiteral(ORVEX_PROGRAM) << "orvex.log"
                               << QStringList{"Orvex - Main window shown",
                                              "OpenGl drivers must be greater than 1.4 to run. Your Version: ",
                                              "Do you want to auto update the database ?"};
        QTest::newRow("tarvel") << QStringLiteral(TARVEL_PROGRAM) << "tarvel.log"
                                << QStringList{"tarvel main window shown"};
    }
    void theProgramReachesItsMainWindow()
    {
        QFETCH(QString, program);
        QFETCH(QString, log);
        QFETCH(QStringList, lines);
        const QString home = orvextest::scratchDir(QStringLiteral("unseen-%1").arg(QTest::currentDataTag()));
        QProcessEnvironment environment = programHome(home);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // No display: the offscreen platform then has no OpenGL, as on a machine without one.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("ORVEX_NO_3D_VIEW");
        // The program is ended from outside, with its memory still held.
        environment.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0");

        QProcess running;
        running.setProcessEnvironment(environment);
        running.setProcessChannelMode(QProcess::MergedChannels);
        running.start(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(program), QStringList());
        QVERIFY2(running.waitForStarted(), qPrintable(running.errorString()));

        const QString logPath = home + "/data/AmbrixComponents/Orvex_11/logs/" + log;
        const QDeadlineTimer failSafe(kFailSafeMs);
        while (!holdsAll(logText(logPath), lines) && running.state() == QProcess::Running && !failSafe.hasExpired())
            QTest::qWait(100);
        const bool stillRunning = running.state() == QProcess::Running;
        running.terminate();
        if (!running.waitForFinished(kFailSafeMs))
            running.kill();
        const QString text = logText(logPath);
        const QString shown = QStringLiteral("Log:\n%1\nOutput:\n%2").arg(text, QString::fromLocal8Bit(running.readAll()));
        QVERIFY2(stillRunning, qPrintable(shown));
        QVERIFY2(holdsAll(text, lines), qPrintable(shown));
    }
};

ORVEX_TEST(TestProgramWithoutWindows)
#include "tst_ProgramWithoutWindows.moc"
