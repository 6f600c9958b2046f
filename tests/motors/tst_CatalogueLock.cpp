#include "common/TestMain.h"
#include "motors/CatalogueLock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name whose next look-up (stat) sees the file it names, and that then names a named pipe, as
// when another program puts one in its place between a check and an opening.
char pipeAfterTheCheck[PATH_MAX];
std::atomic<bool> swapArmed{false};

} // namespace

extern "C" int stat(const char *path, struct stat *info) noexcept
{
    const int result = ::fstatat(AT_FDCWD, path, info, 0);
    if (swapArmed && std::strcmp(path, pipeAfterTheCheck) == 0 && swapArmed.exchange(false)) {
        const QByteArray pipe = QByteArray(path) + ".pipe";
        if (::mkfifo(pipe.constData(), 0600) == 0)
            std::rename(pipe.constData(), path);
    }
    return result;
}

// The exclusive lock that writers of a catalogue take before they replace it.
class TestCatalogueLock : public QObject
{
    Q_OBJECT
private slots:
    // A catalogue's name given to a named pipe after the lock checked that it names a plain file: the
    // lock does not wait for a writer of the pipe, which may never come.
    void aPipePutInPlaceAfterTheCheckIsNotWaitedFor()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BTDATA.CSV"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("Mfg,Part\n"), qint64(9));
        file.close();
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(size_t(name.size()) < sizeof pipeAfterTheCheck);
        std::strcpy(pipeAfterTheCheck, name.constData());
        swapArmed = true;
        std::atomic<pid_t> lockingThread{0};
        std::atomic<bool> locked{false};
        std::thread locking([&] {
            lockingThread = ::gettid();
            const CatalogueLock lock(path);
            locked = true;
        });
        // Where the kernel names what a thread waits in, an opening that waits for a writer is seen at
        // once; the deadline only ends a hang.
        const auto waitsForAWriter = [&lockingThread] {
            QFile waitingIn(QStringLiteral("/proc/self/task/%1/wchan").arg(lockingThread.load()));
            return lockingThread != 0 && waitingIn.open(QIODevice::ReadOnly)
                   && waitingIn.readAll().startsWith("wait_for_partner");
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!locked && !waitsForAWriter() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool waited = !locked;
        if (waited) {
            // A writer lets the opening return.
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
        locking.join();
        swapArmed = false;
        QVERIFY2(!waited, "The lock waited for a writer of the pipe put in the catalogue's place.");
        struct stat now;
        QVERIFY(::lstat(name.constData(), &now) == 0);
        QVERIFY(S_ISFIFO(now.st_mode));
    }
};

ORVEX_TEST(TestCatalogueLock)
#include "tst_CatalogueLock.moc"
