#include "common/TestMain.h"
#include "pictures/PictureMemory.h"

#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// The bytes of a picture's file go to the picture reader in a file in memory that nothing can change
// once it is handed: the program seals it against writing, growing, shrinking and new seals; the
// reader takes only such a file, of exactly the count of bytes its request names, and reads the bytes
// as they were written.
class TestSealedBytes : public QObject
{
    Q_OBJECT

    // Bytes of every value, in an order no run of them repeats.
    static QByteArray someBytes()
    {
        QByteArray bytes(70000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7 + i / 256) & 0xFF);
        return bytes;
    }

    // A file in memory holding the bytes, with the seals given.
    static int sealedFile(const QByteArray &bytes, int seals)
    {
        const int file = ::memfd_create("sealed-bytes-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        if (file < 0 || ::write(file, bytes.constData(), size_t(bytes.size())) != bytes.size()
            || (seals != 0 && ::fcntl(file, F_ADD_SEALS, seals) != 0)) {
            if (file >= 0)
                ::close(file);
            return -1;
        }
        return file;
    }

private slots:
    void theProgramsBytesCannotBeChanged()
    {
        const QByteArray bytes = someBytes();
        QString reason;
        const SealedBytes sealed(bytes, reason);
        QVERIFY2(sealed.handle() >= 0, qPrintable(reason));
        QCOMPARE(::fcntl(sealed.handle(), F_GET_SEALS), F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
        // No write, no size of another count, no seal taken back, no writable mapping.
        QCOMPARE(::pwrite(sealed.handle(), "x", 1, 0), ssize_t(-1));
        QCOMPARE(errno, EPERM);
        QCOMPARE(::ftruncate(sealed.handle(), 1), -1);
        QCOMPARE(::ftruncate(sealed.handle(), bytes.size() + 1), -1);
        QCOMPARE(::mmap(nullptr, size_t(bytes.size()), PROT_READ | PROT_WRITE, MAP_SHARED, sealed.handle(), 0),
                 MAP_FAILED);
        QByteArray mapped;
        QVERIFY(SealedBytes::map(sealed.handle(), bytes.size(), mapped));
        QCOMPARE(mapped, bytes);
    }

    void theReaderTakesOnlyBytesSealedWhole_data()
    {
        QTest::addColumn<int>("seals");
        QTest::addColumn<int>("countNamed");
        QTest::addColumn<bool>("taken");
        const int every = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;
        const int count = someBytes().size();
        QTest::newRow("sealed whole, its count named") << every << count << true;
        QTest::newRow("not sealed") << 0 << count << false;
        QTest::newRow("open to writing") << (every & ~F_SEAL_WRITE) << count << false;
        QTest::newRow("open to shrinking") << (every & ~F_SEAL_SHRINK) << count << false;
        QTest::newRow("open to growing") << (every & ~F_SEAL_GROW) << count << false;
        QTest::newRow("open to new seals") << (every & ~F_SEAL_SEAL) << count << false;
        QTest::newRow("a byte more than named") << every << count - 1 << false;
        QTest::newRow("a byte fewer than named") << every << count + 1 << false;
        QTest::newRow("none of the bytes named") << every << 0 << false;
    }

    void theReaderTakesOnlyBytesSealedWhole()
    {
        QFETCH(int, seals);
        QFETCH(int, countNamed);
        QFETCH(bool, taken);
        const QByteArray bytes = someBytes();
        const int file = sealedFile(bytes, seals);
        QVERIFY(file >= 0);
        QByteArray mapped;
        QCOMPARE(SealedBytes::map(file, countNamed, mapped), taken);
        ::close(file);
        if (taken)
            QCOMPARE(mapped, bytes);
    }

    void noBytesAreTakenAsNone()
    {
        QString reason;
        const SealedBytes sealed(QByteArray(), reason);
        QVERIFY2(sealed.handle() >= 0, qPrintable(reason));
        QByteArray mapped("left over");
        QVERIFY(SealedBytes::map(sealed.handle(), 0, mapped));
        QVERIFY(mapped.isEmpty());
        QVERIFY(!SealedBytes::map(sealed.handle(), 1, mapped));
    }
};

ORVEX_TEST(TestSealedBytes)
#include "tst_SealedBytes.moc"
