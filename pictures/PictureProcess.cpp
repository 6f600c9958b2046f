#include "pictures/PictureProcess.h"

#include "pictures/PictureLimits.h"
#include "pictures/PictureMemory.h"
#include "pictures/PictureWire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

QString processText(const char *text)
{
    return QCoreApplication::translate("PictureProcess", text);
}

// The signals the reader starts with at their default action, whatever the program does with them.
constexpr int kDefaultSignals[] = {SIGPIPE, SIGXCPU, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGCHLD};

// A started reader: its process and the program's end of the socket pair that is its input and output
// (the picture's memory is its next handle).
struct Reader
{
    pid_t pid = -1;
    int socket = -1;
};

bool start(const PictureLimits &limits, int pictureMemory, Reader &reader, QString &reason)
{
    const QByteArray program = QFile::encodeName(PictureProcess::programPath());
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        reason = processText("The picture reader cannot be started (%1).").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pictureMemory, PictureMemory::ReaderHandle);
    posix_spawn_file_actions_addclosefrom_np(&actions, PictureMemory::ReaderHandle + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : kDefaultSignals)
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const QByteArray memory = QByteArray::number(limits.memoryBytes);
    const QByteArray seconds = QByteArray::number(limits.processorSeconds);
    const QByteArray parent = QByteArray::number(qint64(::getpid()));
    char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>("--memory"),
                         const_cast<char *>(memory.constData()),  const_cast<char *>("--cpu"),
                         const_cast<char *>(seconds.constData()), const_cast<char *>("--parent"),
                         const_cast<char *>(parent.constData()),  nullptr};
    const int started = ::posix_spawn(&reader.pid, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (started != 0) {
        ::close(pair[0]);
        reason = processText("The picture reader %1 cannot be started (%2).")
                     .arg(QString::fromLocal8Bit(program), QString::fromLocal8Bit(std::strerror(started)));
        return false;
    }
    reader.socket = pair[0];
    ::fcntl(reader.socket, F_SETFL, ::fcntl(reader.socket, F_GETFL) | O_NONBLOCK);
    return true;
}

// Waits until the socket is ready for the events or the deadline passes; false at the deadline.
bool await(int socket, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd entry{socket, events, 0};
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        const int ready = ::poll(&entry, 1, int(std::min<qint64>(left, 1000 * 1000)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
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
        else if (errno == EAGAIN && !await(socket, POLLOUT, deadline))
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
        else if (errno == EAGAIN && !await(socket, POLLIN, deadline))
            return false;
    }
    return true;
}

// Ends the reader, if it still runs, and collects its status: nothing of it is left.
int finish(const Reader &reader)
{
    ::kill(-reader.pid, SIGKILL);
    ::kill(reader.pid, SIGKILL);
    ::close(reader.socket);
    int status = 0;
    while (::waitpid(reader.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Why a reader that sent no whole reply gave none.
QString stoppedReason(int status, bool pastDeadline, const PictureLimits &limits)
{
    if (pastDeadline)
        return PictureLimit::deadlineText(limits);
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))
        return PictureLimit::processorTimeText(limits);
    if (WIFEXITED(status) && WEXITSTATUS(status) == PictureLimit::MemoryExitStatus)
        return PictureLimit::memoryText(limits);
    if (WIFSIGNALED(status))
        return processText("The picture reader stopped on signal %1 before it gave the picture.").arg(WTERMSIG(status));
    return processText("The picture reader stopped with status %1 before it gave the picture.").arg(WEXITSTATUS(status));
}

} // namespace

namespace PictureProcess {

QString programPath()
{
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return folder + QLatin1Char('/') + QLatin1String(ProgramName);
}

PictureReply read(const PictureRequest &request)
{
    const PictureLimits limits = PictureLimit::of(request.maxPixels, request.bytes.size());
    PictureReply reply;
    PictureMemory memory(request.maxPixels, reply.reason);
    Reader reader;
    if (memory.handle() < 0 || !start(limits, memory.handle(), reader, reply.reason))
        return reply;
    const QDeadlineTimer deadline(qint64(limits.deadlineSeconds) * 1000);
    const PictureWire::ReadExactly receive = [&](char *data, qint64 count) {
        return receiveExactly(reader.socket, data, count, deadline);
    };
    PictureWire::PictureShape shape;
    const bool replied = sendAll(reader.socket, PictureWire::requestHead(request), deadline)
        && sendAll(reader.socket, request.bytes, deadline)
        && PictureWire::readReply(receive, request.maxPixels, reply, shape);
    // A reader that replied ends by itself (its end of the socket closes); whatever still runs is ended.
    if (replied)
        await(reader.socket, POLLIN, deadline);
    const int status = finish(reader);
    if (!replied) {
        reply = PictureReply();
        reply.reason = stoppedReason(status, deadline.hasExpired(), limits);
    } else if (shape.format != QImage::Format_Invalid) {
        // The reader has ended: the memory is the program's alone.
        reply.picture = memory.picture(shape.format, shape.width, shape.height, reply.reason);
    }
    return reply;
}

} // namespace PictureProcess
