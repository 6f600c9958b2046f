#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <sys/types.h>

// What a test needs to act as a user whom a file's permissions bind: as root they bind nobody, so a
// test that runs as root runs such a check in a child process as the unprivileged user "nobody".
namespace orvextest {

// The user and group "nobody".
constexpr uid_t kUnprivilegedUid = 65534;
constexpr gid_t kUnprivilegedGid = 65534;

// Whether the tests run as root.
bool runsAsRoot();

// Runs a function of a probe class of this test executable (ORVEX_TEST_PROBE) in a child process. As
// root the child acts as nobody, a member of the given further groups; otherwise as the user the
// tests run as, who cannot take other groups (the groups must then be empty). The child's
// environment adds the given variables and shows no window. True when the probe's function passed;
// output holds what the child wrote.
bool runProbeUnprivileged(const QString &probe, const QString &function, const QProcessEnvironment &variables,
                          const QVector<gid_t> &groups, QString &output);

// A temporary folder under the system's temporary folder that the unprivileged user owns (as root),
// so that a child run by runProbeUnprivileged works in it.
class UnprivilegedFolder
{
public:
    UnprivilegedFolder();
    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

} // namespace orvextest
