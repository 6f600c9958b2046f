#include "UnprivilegedUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvextest {
namespace {

const char kUnprivilegedUser[] = "nobody";

// A child that drops root's rights before it runs: its groups first, then its group and user.
class UnprivilegedProcess : public QProcess
{
public:
    explicit UnprivilegedProcess(const QVector<gid_t> &groups) : m_groups(groups) {}

protected:
    void setupChildProcess() override
    {
        if (::geteuid() != 0)
            return;
        // A child that cannot give up root's rights must not run the probe as root.
        if (::setgroups(size_t(m_groups.size()), m_groups.constData()) != 0 || ::setgid(kUnprivilegedGid) != 0
            || ::setuid(kUnprivilegedUid) != 0)
            ::_exit(127);
    }

private:
    QVector<gid_t> m_groups;
};

// Runs this test executable with the arguments as nobody (as root) and says whether it passed.
bool runUnprivileged(const QStringList &arguments, const QProcessEnvironment &variables,
                     const QVector<gid_t> &groups, QString &output)
{
    UnprivilegedProcess child(groups);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variables);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The test executable's folder may be out of nobody's reach as a working folder; the child's
    // main changes to it anyway.
    child.setWorkingDirectory(QDir::tempPath());
    child.start(QCoreApplication::applicationFilePath(), arguments);
    const bool finished = child.waitForFinished(-1);
    output = QString::fromLocal8Bit(child.readAll());
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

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
    const bool already = ::getuid() == uid && ::geteuid() == uid;
    if (!already
        && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::getuid() != uid
            || ::geteuid() != uid)) {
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

bool runProbeUnprivileged(const QString &probe, const QString &function, const QProcessEnvironment &variables,
                          const QVector<gid_t> &groups, QString &output)
{
    if (!runsAsRoot() && !groups.isEmpty()) {
        output = QStringLiteral("Only root can run a child in other groups");
        return false;
    }
    return runUnprivileged({QStringLiteral("--class"), probe, function}, variables, groups, output);
}

void verifyAsUnprivilegedUser(const char *testClass, const char *file, int line)
{
    // The child itself never starts another.
    if (qEnvironmentVariableIsSet(kTestUserVariable)) {
        QTest::qFail("The test runs as root although it was to run as another user", file, line);
        return;
    }
    // One child runs every row of the function, at its first row; each row then takes its verdict
    // from that child's output.
    static QString ranFunction;
    static QString output;
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString selected = QString::fromLatin1(testClass) + QLatin1String("::") + function;
    if (selected != ranFunction) {
        QProcessEnvironment variables;
        variables.insert(QString::fromLatin1(kTestUserVariable), QString::fromLatin1(kUnprivilegedUser));
        runUnprivileged({QStringLiteral("--class"), QString::fromLatin1(testClass), function}, variables, {}, output);
        ranFunction = selected;
    }
    const QString row = QString::fromLocal8Bit(QTest::currentDataTag());
    const QString verdict = QStringLiteral("PASS   : %1(%2)\n").arg(selected, row);
    if (!output.contains(verdict))
        QTest::qFail(qPrintable(QStringLiteral("As the user %1 the row did not pass:\n%2")
                                    .arg(QString::fromLatin1(kUnprivilegedUser), output)),
                     file, line);
}

UnprivilegedFolder::UnprivilegedFolder() : m_dir(QDir::tempPath() + QStringLiteral("/orvex-unprivileged-XXXXXX"))
{
    m_valid = m_dir.isValid()
        && (!runsAsRoot()
            || ::chown(QFile::encodeName(m_dir.path()).constData(), kUnprivilegedUid, kUnprivilegedGid) == 0);
}

} // namespace orvextest
