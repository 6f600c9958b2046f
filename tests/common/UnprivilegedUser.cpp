#include "UnprivilegedUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvextest {
namespace {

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

} // namespace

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
    UnprivilegedProcess child(groups);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variables);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The test executable's folder may be out of nobody's reach as a working folder; the child's
    // main changes to it anyway.
    child.setWorkingDirectory(QDir::tempPath());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--class"), probe, function});
    const bool finished = child.waitForFinished(-1);
    output = QString::fromLocal8Bit(child.readAll());
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

UnprivilegedFolder::UnprivilegedFolder() : m_dir(QDir::tempPath() + QStringLiteral("/orvex-unprivileged-XXXXXX"))
{
    m_valid = m_dir.isValid()
        && (!runsAsRoot()
            || ::chown(QFile::encodeName(m_dir.path()).constData(), kUnprivilegedUid, kUnprivilegedGid) == 0);
}

} // namespace orvextest
