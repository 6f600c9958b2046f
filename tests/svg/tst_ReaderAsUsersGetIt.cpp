#include "common/TestMain.h"
#include "pictures/PictureLimits.h"
#include "pictures/PictureProcess.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray procFileOf(qint64 process, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(process).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray statusValue(const QByteArray &status, const QByteArray &name)
{
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith(name + ":\t"))
            return line.mid(name.size() + 2);
    }
    return QByteArray();
}

// A limit of /proc/<id>/limits: its soft and hard values ("unlimited" as it is written).
struct ProcessLimit
{
    QByteArray soft;
    QByteArray hard;
};

ProcessLimit processLimit(const QByteArray &limits, const QByteArray &name)
{
    for (const QByteArray &line : limits.split('\n')) {
        if (line.startsWith(name + ' ')) {
            const QList<QByteArray> values = line.mid(name.size()).simplified().split(' ');
            if (values.size() >= 2)
                return {values.at(0), values.at(1)};
        }
    }
    return {};
}

// What a handle of a process names ("socket:[…]", "/memfd:… (deleted)").
QByteArray handleTarget(qint64 process, const QString &handle)
{
    const QByteArray path = QStringLiteral("/proc/%1/fd/%2").arg(process).arg(handle).toLocal8Bit();
    char target[512] = {};
    const ssize_t got = ::readlink(path.constData(), target, sizeof target - 1);
    return got > 0 ? QByteArray(target, int(got)) : QByteArray();
}

// The reader as it waits for its request, once its own filter is loaded over its home's.
struct WorkingReader
{
    qint64 id = -1;
    QByteArray status;
    QByteArray limits;
    QByteArray stat;
    QStringList handles;
    QByteArray socket;
    QByteArray output;
    QByteArray bytes;
    qint64 memoryBytes = -1;
};
WorkingReader g_workingReader;

void lookAtWorkingReader(qint64 reader)
{
    // Its own filter over those of its home (none where the home took no confinement).
    const QByteArray homeFilters = statusValue(procFileOf(PictureProcess::homeProcessId(), "status"), "Seccomp_filters");
    const QByteArray filters = "\nSeccomp_filters:\t" + QByteArray::number(homeFilters.toInt() + 1) + '\n';
    // Or once it reads its request on its input, where it is past its confinement, whatever it took.
    QByteArray status = procFileOf(reader, "status");
    while (status.contains("\nSeccomp_filters:\t") && !status.contains(filters)
           && !procFileOf(reader, "syscall").startsWith("0 0x0 ")) {
        QThread::yieldCurrentThread();
        status = procFileOf(reader, "status");
    }
    status = procFileOf(reader, "status");
    WorkingReader &look = g_workingReader;
    look.id = reader;
    look.status = status;
    look.limits = procFileOf(reader, "limits");
    look.stat = procFileOf(reader, "stat");
    look.handles = QDir(QStringLiteral("/proc/%1/fd").arg(reader)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    look.socket = handleTarget(reader, QStringLiteral("0"));
    look.output = handleTarget(reader, QStringLiteral("1"));
    look.bytes = handleTarget(reader, QStringLiteral("4"));
    struct stat memory;
    const QByteArray memoryPath = QStringLiteral("/proc/%1/fd/3").arg(reader).toLocal8Bit();
    look.memoryBytes = ::stat(memoryPath.constData(), &memory) == 0 ? qint64(memory.st_size) : -1;
}

// The process group of /proc/<id>/stat: its fifth field, after the name in parentheses.
qint64 processGroupOf(const QByteArray &stat)
{
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 2 ? fields.at(2).toLongLong() : -1;
}

PictureRequest smallPngRequest()
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    PictureRequest request;
    request.kind = PictureRequest::Kind::Raster;
    request.decoder = "png";
    request.maxPixels = 64 * 64;
    QBuffer buffer(&request.bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return request;
}

} // namespace

// The picture reader and its home as the program starts them, looked at from outside while they work.
class TestReaderAsUsersGetIt : public QObject
{
    Q_OBJECT
private slots:
    // A reader holds its socket (on its input and output), stderr, the picture's memory and its sealed
    // bytes, none of
    // its home's handles; it is a process group of its own; it writes no file past the picture's
    // memory, opens few handles, and runs under the order's limits of processor time and address space.
    void aReaderWorksUnderItsLimitsWithItsOwnHandles()
    {
        g_workingReader = WorkingReader();
        PictureProcess::setStartWatch(&lookAtWorkingReader);
        const PictureRequest request = smallPngRequest();
        const PictureReply reply = PictureProcess::read(request);
        PictureProcess::setStartWatch(nullptr);
        QVERIFY2(!reply.picture.isNull(), qPrintable(reply.reason));
        const WorkingReader &reader = g_workingReader;
        QVERIFY(reader.id > 0);

        QCOMPARE(reader.handles, QStringList({"0", "1", "2", "3", "4"}));
        QVERIFY2(reader.bytes.startsWith("/memfd:"), reader.bytes.constData());
        QVERIFY2(reader.socket.startsWith("socket:"), reader.socket.constData());
        QCOMPARE(reader.output, reader.socket);
        QVERIFY(reader.socket != handleTarget(PictureProcess::homeProcessId(), QStringLiteral("0")));
        QCOMPARE(processGroupOf(reader.stat), reader.id);

        // One handle besides those it holds for each of Qt's eight threads, its event handles and
        // the sanitizers' pipes: 32.
        const ProcessLimit handles = processLimit(reader.limits, "Max open files");
        QCOMPARE(handles.soft, QByteArray::number(5 + 32));
        QCOMPARE(handles.hard, handles.soft);
        QVERIFY(reader.memoryBytes > 0);
        const ProcessLimit fileSize = processLimit(reader.limits, "Max file size");
        QCOMPARE(fileSize.soft, QByteArray::number(reader.memoryBytes));
        QCOMPARE(fileSize.hard, fileSize.soft);

        // 2 s and one more for each 4 million pixels of the bound begun, beyond the little the copy
        // has used; the hard limit a second later.
        const ProcessLimit processor = processLimit(reader.limits, "Max cpu time");
        const qint64 seconds = 2 + (request.maxPixels + 3999999) / 4000000;
        QVERIFY2(processor.soft.toLongLong() >= seconds && processor.soft.toLongLong() <= seconds + 1,
                 processor.soft.constData());
        QCOMPARE(processor.hard.toLongLong(), processor.soft.toLongLong() + 1);
        const ProcessLimit addressSpace = processLimit(reader.limits, "Max address space");
        QVERIFY2(addressSpace.soft != "unlimited" && addressSpace.soft.toLongLong() > 64 * 1024 * 1024,
                 addressSpace.soft.constData());
        QCOMPARE(addressSpace.hard, addressSpace.soft);
    }

    // The home, which makes the readers, is confined before it takes an order: no new privileges,
    // its filter, no capability (the tests run as root).
    void theHomeIsConfinedAsItWorks()
    {
        const PictureReply reply = PictureProcess::read(smallPngRequest());
        QVERIFY2(!reply.picture.isNull(), qPrintable(reply.reason));
        const qint64 home = PictureProcess::homeProcessId();
        QVERIFY(home > 0);
        const QByteArray status = procFileOf(home, "status");
        QCOMPARE(statusValue(status, "NoNewPrivs"), QByteArray("1"));
        QCOMPARE(statusValue(status, "Seccomp"), QByteArray("2"));
        if (status.contains("\nSeccomp_filters:\t"))
            QCOMPARE(statusValue(status, "Seccomp_filters"), QByteArray("1"));
        for (const char *set : {"CapInh", "CapPrm", "CapEff", "CapAmb"})
            QCOMPARE(statusValue(status, set), QByteArray("0000000000000000"));
    }
};

ORVEX_TEST(TestReaderAsUsersGetIt)
#include "tst_ReaderAsUsersGetIt.moc"
