#include "pictures/PictureProcess.h"

#include "pictures/HandleWait.h"
#include "pictures/PictureImages.h"
#include "pictures/PictureLimits.h"
#include "pictures/PictureMemory.h"
#include "pictures/PictureWire.h"
#include "pictures/ReaderHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <sys/pidfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString processText(const char *text)
{
    return QCoreApplication::translate("PictureProcess", text);
}

// A started reader: its process, a handle of it (pidfd) through which alone it is signalled and
// collected, and the program's end of the socket pair that is its input and output (the picture's
// memory and its sealed bytes are its next handles).
struct Reader
{
    pid_t pid = -1;
    int process = -1;
    int socket = -1;
};

QMutex g_programMutex;
QString g_program;
std::atomic<PictureProcess::StartWatch> g_startWatch{nullptr};
std::atomic<PictureProcess::SignalSeam> g_signalSeam{nullptr};

// The readers started and not collected yet, by the handles of their processes, and whether readers
// may still be started.
QMutex g_readersMutex;
std::map<int, pid_t> g_readers;
bool g_readersEnded = false;

QString program()
{
    const QMutexLocker lock(&g_programMutex);
    return g_program.isEmpty() ? PictureProcess::programPath() : g_program;
}

bool sendAll(int socket, const QByteArray &bytes, const QDeadlineTimer &deadline)
{
    qint64 sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (count > 0)
            sent += count;
        else if (count == 0 || (errno != EINTR && errno != EAGAIN))
            return false;
        else if (errno == EAGAIN && !awaitHandle(socket, POLLOUT, deadline))
            return false;
    }
    return true;
}

bool receiveExactly(int socket, char *data, qint64 count, const QDeadlineTimer &deadline)
{
    qint64 received = 0;
    while (received < count) {
        const ssize_t got = ::recv(socket, data + received, size_t(count - received), 0);
        if (got > 0)
            received += got;
        else if (got == 0 || (errno != EINTR && errno != EAGAIN))
            return false;
        else if (errno == EAGAIN && !awaitHandle(socket, POLLIN, deadline))
            return false;
    }
    return true;
}

// The reader's reply, after the answers to its asks for the files an SVG picture's images name, which
// the program reads within the picture's folder; the reply names the files read.
bool receiveReply(int socket, const PictureRequest &request, const PictureWire::ReadExactly &receive,
                  const QDeadlineTimer &deadline, PictureReply &reply, PictureWire::PictureShape &shape)
{
    PictureImages images(request.folder, request.maxPixels, PictureLimit::mostFileBytes(request.maxPixels));
    for (;;) {
        PictureAsk ask;
        switch (PictureWire::readMessageKind(receive)) {
        case PictureWire::ReaderMessage::Ask:
            if (!PictureWire::readAsk(receive, ask) || !sendAll(socket, PictureWire::answerOf(images.answer(ask)), deadline))
                return false;
            break;
        case PictureWire::ReaderMessage::Reply:
            if (!PictureWire::readReply(receive, request.maxPixels, reply, shape))
                return false;
            reply.named = images.named();
            return true;
        case PictureWire::ReaderMessage::Broken:
            return false;
        }
    }
}

// How a reader ended: its status and the processor time it used (user and system), in seconds.
struct Ending
{
    int status = 0;
    double processorSeconds = 0;
};

// Signals the reader of the handle, a child of the program not yet collected (or none, once it is).
void signalReader(int process, pid_t pid, int signal)
{
    if (const PictureProcess::SignalSeam seam = g_signalSeam.load())
        seam(pid, signal);
    else
        ::pidfd_send_signal(process, signal, nullptr, 0);
}

// The status waitpid would give of the ending waitid tells.
int waitStatus(const siginfo_t &ending)
{
    switch (ending.si_code) {
    case CLD_EXITED:
        return W_EXITCODE(ending.si_status, 0);
    case CLD_DUMPED:
        return W_EXITCODE(0, ending.si_status) | WCOREFLAG;
    default:
        return W_EXITCODE(0, ending.si_status);
    }
}

// Ends the reader, if it still runs, and collects its status and usage: nothing of it is left.
Ending finish(const Reader &reader)
{
    // Forgotten before its handle is closed, so that nothing signals another process by the number later.
    {
        const QMutexLocker lock(&g_readersMutex);
        g_readers.erase(reader.process);
    }
    signalReader(reader.process, reader.pid, SIGKILL);
    ::close(reader.socket);
    Ending ending;
    rusage usage{};
    siginfo_t ended{};
    // By its handle, which names no other process whatever the home answered; the C library's
    // waitid gives no usage.
    while (::syscall(SYS_waitid, P_PIDFD, reader.process, &ended, WEXITED, &usage) < 0 && errno == EINTR) {
    }
    ::close(reader.process);
    ending.status = waitStatus(ended);
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    ending.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return ending;
}

// How much nicer than the home the readers this thread starts work.
thread_local int t_readersNicer = 0;

void makeNicer(pid_t reader)
{
    if (t_readersNicer <= 0)
        return;
    errno = 0;
    const int home = ::getpriority(PRIO_PROCESS, id_t(reader));
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, id_t(reader), home + t_readersNicer);
}

// Starts a reader from the reader home, with its socket, the picture's memory and its sealed bytes.
bool start(const PictureLimits &limits, int pictureMemory, int pictureBytes, const QDeadlineTimer &deadline,
           Reader &reader, QString &reason)
{
    {
        const QMutexLocker lock(&g_readersMutex);
        if (g_readersEnded) {
            reason = processText("No picture is read while the program ends.");
            return false;
        }
    }
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        reason = processText("The picture reader cannot be started (%1).").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const HomeWire::Order order{limits.memoryBytes, limits.processorSeconds};
    const qint64 started =
        ReaderHome::startReader(program(), order, {pair[1], pictureMemory, pictureBytes}, limits, deadline,
                                reader.process, reason);
    ::close(pair[1]);
    if (started <= 0) {
        ::close(pair[0]);
        return false;
    }
    reader.pid = pid_t(started);
    reader.socket = pair[0];
    makeNicer(reader.pid);
    {
        const QMutexLocker lock(&g_readersMutex);
        if (!g_readersEnded) {
            g_readers.emplace(reader.process, reader.pid);
            ::fcntl(reader.socket, F_SETFL, ::fcntl(reader.socket, F_GETFL) | O_NONBLOCK);
            return true;
        }
    }
    finish(reader);
    reason = processText("No picture is read while the program ends.");
    return false;
}

// The signals that end a process from outside; any other that ends the reader is its own fault.
bool endsFromOutside(int signal)
{
    return signal == SIGKILL || signal == SIGTERM || signal == SIGINT || signal == SIGHUP || signal == SIGQUIT;
}

// Why a reader that sent no whole reply gave none, and whether that belongs to the picture: the limits
// it reached do (the processor time only where its own usage shows it), a deadline passed on a busy
// machine, an end from outside or a fault of the reader do not.
void stopped(const Ending &ending, bool pastDeadline, const PictureLimits &limits, PictureReply &reply)
{
    const int status = ending.status;
    const bool signalled = WIFSIGNALED(status);
    const int signal = signalled ? WTERMSIG(status) : 0;
    reply.lasting = false;
    if (signalled && (signal == SIGXCPU || signal == SIGKILL) && ending.processorSeconds >= limits.processorSeconds) {
        reply.reason = PictureLimit::processorTimeText(limits);
        reply.lasting = true;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == PictureLimit::MemoryExitStatus) {
        reply.reason = PictureLimit::memoryText(limits);
        reply.lasting = true;
    } else if (pastDeadline) {
        reply.reason = PictureLimit::deadlineText(limits);
    } else if (signalled && signal == SIGSYS) {
        reply.reason = processText("The picture reader made a call it is not allowed, and the system ended it (signal %1) "
                                   "before it gave the picture.")
                           .arg(signal);
    } else if (signalled && endsFromOutside(signal)) {
        reply.reason = processText("The picture reader was ended from outside (signal %1) before it gave the picture.").arg(signal);
    } else if (signalled) {
        reply.reason = processText("The picture reader stopped on signal %1 before it gave the picture.").arg(signal);
    } else {
        reply.reason = processText("The picture reader stopped with status %1 before it gave the picture.").arg(WEXITSTATUS(status));
    }
}

} // namespace

namespace PictureProcess {

QString programPath()
{
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return folder + QLatin1Char('/') + QLatin1String(ProgramName);
}

void setReadersNicer(int niceness)
{
    t_readersNicer = niceness;
}

void setProgram(const QString &path)
{
    const QMutexLocker lock(&g_programMutex);
    g_program = path;
}

PictureReply read(const PictureRequest &request)
{
    return read(request, PictureLimit::of(request.maxPixels, request.bytes.size()));
}

PictureReply read(const PictureRequest &request, const PictureLimits &limits)
{
    PictureReply reply;
    PictureMemory memory(request.maxPixels, reply.reason);
    const SealedBytes bytes(request.bytes, reply.reason);
    const QDeadlineTimer deadline(qint64(limits.deadlineSeconds) * 1000);
    Reader reader;
    if (memory.handle() < 0 || bytes.handle() < 0
        || !start(limits, memory.handle(), bytes.handle(), deadline, reader, reply.reason))
        return reply;
    if (const StartWatch watch = g_startWatch.load())
        watch(reader.pid);
    const PictureWire::ReadExactly receive = [&](char *data, qint64 count) {
        return receiveExactly(reader.socket, data, count, deadline);
    };
    PictureWire::PictureShape shape;
    const bool replied = sendAll(reader.socket, PictureWire::requestHead(request), deadline)
        && receiveReply(reader.socket, request, receive, deadline, reply, shape);
    // A reader that has replied whole has no more to give: it is ended at once, not waited for.
    const Ending ending = finish(reader);
    if (!replied) {
        reply = PictureReply();
        stopped(ending, deadline.hasExpired(), limits, reply);
    } else if (shape.format != QImage::Format_Invalid) {
        // The reader has ended: the memory is the program's alone.
        reply.picture = memory.picture(shape.format, shape.width, shape.height, reply.reason);
        // A picture the program could not take is none of the picture's fault.
        reply.lasting = false;
    }
    return reply;
}

void setStartWatch(StartWatch watch)
{
    g_startWatch = watch;
}

void setSignalSeam(SignalSeam seam)
{
    g_signalSeam = seam;
}

qint64 homeProcessId()
{
    return ReaderHome::processId();
}

void endReaders()
{
    {
        const QMutexLocker lock(&g_readersMutex);
        g_readersEnded = true;
        for (const auto &[process, pid] : g_readers)
            signalReader(process, pid, SIGKILL);
    }
    ReaderHome::end();
}

} // namespace PictureProcess
