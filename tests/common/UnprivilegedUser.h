#pragma once

#include <QString>

// Root reads and writes a file whatever its permissions, so a test of a refusal by permissions that
// runs as root (as CI runs the tests) runs its row again in a child process of the test executable as
// the user "nobody": the test main becomes the user the environment names before anything else.
namespace orvextest {

// The environment variable that names the user a child test process becomes.
constexpr char kTestUserVariable[] = "ORVEX_TEST_USER";

// Becomes the user the environment names, if any (called by the test main first); false, with the
// reason, when it could not.
bool becomeTheNamedUser(QString &reason);

// Whether the process runs with root's rights.
bool runsAsRoot();

// Runs the current row of the current test function of the class again in a child process as the
// user "nobody", and fails the current test unless it passed there. Where there is no such user the
// test is skipped, or fails when the environment variable CI is set.
void verifyAsUnprivilegedUser(const char *testClass, const char *file, int line);

} // namespace orvextest

// As root, runs the current row as the user "nobody" and returns with its verdict; else goes on.
#define RUN_AS_UNPRIVILEGED_USER_WHEN_ROOT()                                                   \
    if (orvextest::runsAsRoot()) {                                                           \
        orvextest::verifyAsUnprivilegedUser(metaObject()->className(), __FILE__, __LINE__);  \
        return;                                                                              \
    }
