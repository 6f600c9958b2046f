#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <sys/types.h>

// Root reads and writes a file whatever its permissions, so a test of a refusal by permissions that
// runs as root (as CI runs the tests) runs its check in a child process of the test executable as
// the unprivileged user "nobody".
namespace orvextest {

// The user and group "nobody".
constexpr uid_t kUnprivilegedUid = 65534;
constexpr gid_t kUnprivilegedGid = 65534;

// The environment variable that names the user a child test process runs as.
constexpr char kTestUserVariable[] = "ORVEX_TEST_USER";

// Becomes the user the environment names, if any and not already (called by the test main first);
// false, with the reason, when it could not.
bool becomeTheNamedUser(QString &reason);

// Whether the process runs with root's rights.
bool runsAsRoot();

// Runs a function of a probe class of this test executable (ORVEX_TEST_PROBE) in a child process. As
// root the child acts as nobody, a member of the given further groups; otherwise as the user the
// tests run as, who cannot take other groups (the groups must then be empty). The child's
// environment adds the given variables and shows no window. True when the probe's function passed;
// output holds what the child wrote.
bool runProbeUnprivileged(const QString &probe, const QString &function, const QProcessEnvironment &variables,
                          const QVector<gid_t> &groups, QString &output);

// Runs the current test function of the class again in a child process as the user "nobody", all its
// rows at once when its first row comes, and fails the current row unless it passed there.
void verifyAsUnprivilegedUser(const char *testClass, const char *file, int line);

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

// As root, runs the current row as the user "nobody" and returns with its verdict; else goes on.
#define RUN_AS_UNPRIVILEGED_USER_WHEN_ROOT()                                                   \
    if (orvextest::runsAsRoot()) {                                                           \
        orvextest::verifyAsUnprivilegedUser(metaObject()->className(), __FILE__, __LINE__);  \
        return;                                                                              \
    }
