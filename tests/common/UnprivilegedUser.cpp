#include "UnprivilegedUser.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace orvextest {
namespace {

const char kUnprivilegedUser[] = "nobody";

} // namespace

bool becomeTheNamedUser(QString &reason)
{
    const QByteArray name = qgetenv(kTestUserVariable);
    if (name.isEmpty())
        return true;
    const struct passwd *user = ::getpwnam(name.constData());
    if (!user) {
        reason = QStringLiteral("There is no user %1.").arg(QString::fromLocal8Bit(name));
        return false;
    }
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::getuid() != uid
        || ::geteuid() != uid) {
        reason = QStringLiteral("Could not become the user %1.").arg(QString::fromLocal8Bit(name));
        return false;
    }
    // A process that changed its user may not be traced, which the leak check does to itself.
    ::prctl(PR_SET_DUMPABLE, 1);
    return true;
}

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

void verifyAsUnprivilegedUser(const char *testClass, const char *file, int line)
{
    // The child itself never starts another.
    if (qEnvironmentVariableIsSet(kTestUserVariable)) {
        QTest::qFail("The test runs as root although it was to run as another user", file, line);
        return;
    }
    if (!::getpwnam(kUnprivilegedUser)) {
        const QByteArray message = QByteArray("Run as root, and there is no user ") + kUnprivilegedUser
            + " to run this row as";
        if (qEnvironmentVariableIsSet("CI"))
            QTest::qFail(message.constData(), file, line);
        else
            QTest::qSkip(message.constData(), file, line);
        return;
    }
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString row = QString::fromLocal8Bit(QTest::currentDataTag());
    const QString selected = row.isEmpty() ? function : function + QLatin1Char(':') + row;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kTestUserVariable), QString::fromLatin1(kUnprivilegedUser));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--class"), QString::fromLatin1(testClass), selected});
    const bool finished = child.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(child.readAll());
    const QString passed = QStringLiteral("PASS   : %1::%2(%3)").arg(QString::fromLatin1(testClass), function, row);
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !output.contains(passed))
        QTest::qFail(qPrintable(QStringLiteral("As the user %1 the row did not pass:\n%2")
                                    .arg(QString::fromLatin1(kUnprivilegedUser), output)),
                     file, line);
}

} // namespace orvextest
