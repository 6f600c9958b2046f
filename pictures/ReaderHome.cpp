#include "pictures/ReaderHome.h"

#include "pictures/HandleWait.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/pidfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

Q_LOGGING_CATEGORY(lcReaderErrors, "orvex.pictures.reader", QtWarningMsg)

QString homeText(const char *text)
{
    return QCoreApplication::translate("ReaderHome", text);
}

// The signals the home starts with at their default action, whatever the program does with them; its
// readers start with the home's.
constexpr int kDefaultSignals[] = {SIGPIPE, SIGXCPU, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGCHLD};

// The home that runs: its process, the program's end of the socket of packets that is its input and
// output, the program's end of the pipe that is its and its readers' stderr, and the program it runs.
struct Home
{
    pid_t pid = -1;
    int control = -1;
    int errors = -1;
    QString program;
};

// What the home and its readers write on stderr reaches the log at each order and at the home's end:
// at most kMostDrainedBytes a time (a pipe's room), of which kMostLoggedBytes are shown; a write past
// the pipe's room fails (it never waits, and reaches no file of the program's).
constexpr qint64 kMostDrainedBytes = 64 * 1024;
constexpr qint64 kMostLoggedBytes = 4 * 1024;

// Held while an order is given and answered; a read waits for it until its deadline.
std::timed_mutex g_mutex;
Home g_home;
bool g_ended = false;

// The variables of the program's environment the home takes to start as the program did: the
// loader's, to load it as it loaded the program, and the user's runtime folder, which Qt looks for as
// it starts (and makes one in /tmp of its own where it finds none). Nothing else of it reaches the
// home, which empties its own once it has started.
constexpr const char *kStartVariables[] = {"LD_LIBRARY_PATH=", "LD_PRELOAD=", "XDG_RUNTIME_DIR="};

// The home's environment: the variables it starts with, and every symbol of its libraries bound as it
// starts: the copies then bind none of their own (which would write into pages they share with the
// home).
std::vector<char *> homeEnvironment()
{
    static char bindNow[] = "LD_BIND_NOW=1";
    std::vector<char *> environment;
    for (char **entry = environ; *entry; ++entry) {
        for (const char *variable : kStartVariables) {
            if (std::strncmp(*entry, variable, std::strlen(variable)) == 0)
                environment.push_back(*entry);
        }
    }
    environment.push_back(bindNow);
    environment.push_back(nullptr);
    return environment;
}

// The text the home and its readers wrote on stderr, shown plainly: no control character but a line's
// end or a tab.
QString shownErrors(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes).trimmed();
    for (QChar &character : text) {
        if (character.category() == QChar::Other_Control && character != QLatin1Char('\n') && character != QLatin1Char('\t'))
            character = QChar::ReplacementCharacter;
    }
    return text;
}

// Takes what the pipe of the home's stderr holds, up to its room, into the log.
void drainErrors(const Home &home)
{
    int held = 0;
    if (::ioctl(home.errors, FIONREAD, &held) != 0 || held <= 0)
        return;
    const qint64 most = std::min<qint64>(held, kMostDrainedBytes);
    QByteArray drained(int(most), Qt::Uninitialized);
    qint64 got = 0;
    while (got < most) {
        const ssize_t count = ::read(home.errors, drained.data() + got, size_t(most - got));
        if (count > 0)
            got += count;
        else if (count == 0 || errno != EINTR)
            break;
    }
    if (got == 0)
        return;
    const qint64 shown = std::min(got, kMostLoggedBytes);
    QString line = homeText("The picture reader %1 wrote: %2").arg(home.program, shownErrors(drained.left(int(shown))));
    if (got > shown)
        line += QLatin1Char(' ') + homeText("(and %1 bytes more)").arg(got - shown);
    qCWarning(lcReaderErrors).noquote() << line;
}

bool spawn(const QString &program, Home &home, QString &reason)
{
    const QByteArray path = QFile::encodeName(program);
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        reason = homeText("The picture reader cannot be started (%1).").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC | O_NONBLOCK) != 0) {
        reason = homeText("The picture reader cannot be started (%1).").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(pair[0]);
        ::close(pair[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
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
    const QByteArray parent = QByteArray::number(qint64(::getpid()));
    char *arguments[] = {const_cast<char *>(path.constData()), const_cast<char *>("--home"),
                         const_cast<char *>("--parent"), const_cast<char *>(parent.constData()), nullptr};
    const std::vector<char *> environment = homeEnvironment();
    const int started =
        ::posix_spawn(&home.pid, path.constData(), &actions, &attributes, arguments, environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    ::close(errors[1]);
    if (started != 0) {
        ::close(pair[0]);
        ::close(errors[0]);
        home = Home();
        reason = homeText("The picture reader %1 cannot be started (%2).")
                     .arg(program, QString::fromLocal8Bit(std::strerror(started)));
        return false;
    }
    home.control = pair[0];
    home.errors = errors[0];
    home.program = program;
    return true;
}

// Ends the home, if it still runs, and collects it: its status, of its own end where it had ended.
int collect(Home &home)
{
    ::kill(-home.pid, SIGKILL);
    ::kill(home.pid, SIGKILL);
    ::close(home.control);
    int status = 0;
    while (::waitpid(home.pid, &status, 0) < 0 && errno == EINTR) {
    }
    drainErrors(home);
    ::close(home.errors);
    home = Home();
    return status;
}

// Collects the home that is gone from its socket, and says how it ended.
QString endedHome(Home &home)
{
    const QString program = home.program;
    const int status = collect(home);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS)
        return homeText("The picture reader %1 made a call it is not allowed, and the system ended it (signal %2) before "
                        "it started a reader for the picture.")
            .arg(program)
            .arg(WTERMSIG(status));
    if (WIFSIGNALED(status))
        return homeText("The picture reader %1 was ended by signal %2 before it started a reader for the picture.")
            .arg(program)
            .arg(WTERMSIG(status));
    return homeText("The picture reader %1 ended with status %2 before it started a reader for the picture.")
        .arg(program)
        .arg(WEXITSTATUS(status));
}

// A handle of the process the home answered with, where it is a child of the program not yet
// collected and neither the program nor the home; -1 otherwise. The program alone collects its
// children, so the handle then stays the reader's until the caller collects it.
int readerProcess(qint64 answer, const Home &home)
{
    if (answer <= 1 || answer > INT_MAX || answer == qint64(::getpid()) || answer == home.pid)
        return -1;
    const int process = ::pidfd_open(pid_t(answer), 0);
    if (process < 0)
        return -1;
    siginfo_t state{};
    if (::waitid(P_PIDFD, id_t(process), &state, WEXITED | WNOHANG | WNOWAIT) != 0) {
        ::close(process);
        return -1;
    }
    return process;
}

bool lockUntil(std::unique_lock<std::timed_mutex> &lock, const QDeadlineTimer &deadline)
{
    if (deadline.isForever()) {
        lock.lock();
        return true;
    }
    return lock.try_lock_for(std::chrono::milliseconds(deadline.remainingTime()));
}

} // namespace

namespace ReaderHome {

qint64 startReader(const QString &program, const HomeWire::Order &order, const HomeWire::Handles &handles,
                   const PictureLimits &limits, const QDeadlineTimer &deadline, int &process, QString &reason)
{
    std::unique_lock<std::timed_mutex> lock(g_mutex, std::defer_lock);
    if (!lockUntil(lock, deadline)) {
        reason = PictureLimit::deadlineText(limits);
        return -1;
    }
    if (g_ended) {
        reason = homeText("No picture is read while the program ends.");
        return -1;
    }
    if (g_home.pid > 0 && g_home.program != program)
        collect(g_home);
    const bool running = g_home.pid > 0;
    if (running)
        drainErrors(g_home);
    if (!running && !spawn(program, g_home, reason))
        return -1;
    bool sent = HomeWire::sendOrder(g_home.control, order, handles);
    // A home that ended since an earlier picture had no part in this one: one is started for it.
    if (!sent && running) {
        collect(g_home);
        if (!spawn(program, g_home, reason))
            return -1;
        sent = HomeWire::sendOrder(g_home.control, order, handles);
    }
    if (!sent) {
        reason = endedHome(g_home);
        return -1;
    }
    if (!awaitHandle(g_home.control, POLLIN, deadline)) {
        // A home that answers no order in time serves none any more.
        collect(g_home);
        reason = PictureLimit::deadlineText(limits);
        return -1;
    }
    qint64 answer = 0;
    if (!HomeWire::receiveAnswer(g_home.control, answer)) {
        reason = endedHome(g_home);
        return -1;
    }
    if (answer <= 0) {
        reason = homeText("The picture reader cannot be started (%1).").arg(QString::fromLocal8Bit(std::strerror(int(-answer))));
        return -1;
    }
    process = readerProcess(answer, g_home);
    if (process < 0) {
        reason = homeText("The picture reader %1 named process %2 as the reader it started for the picture, which is no "
                          "child the program may end; the picture reader was ended.")
                     .arg(g_home.program)
                     .arg(answer);
        collect(g_home);
        return -1;
    }
    return answer;
}

qint64 processId()
{
    const std::lock_guard<std::timed_mutex> lock(g_mutex);
    return g_home.pid;
}

void end()
{
    const std::lock_guard<std::timed_mutex> lock(g_mutex);
    g_ended = true;
    if (g_home.pid > 0)
        collect(g_home);
}

} // namespace ReaderHome
