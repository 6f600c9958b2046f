// A program that confines itself as the picture reader does, or as its home does (--as-home), then
// makes the call its argument names (tests/svg/tst_ReaderConfinement.cpp):
//     orvex-confinement-probe [--as-home] open|open-at|state|socket|process|process-clone3|program|
//         limit|thread|signal-own|signal-other|advice-listed|advice-unlisted|capability|typed|
//         group-other|stderr-flood|environment
// It exits with 0 when the call was made, 1 when it was refused with EPERM, 3 when it was to wait
// (EAGAIN), 4 when it is unknown (ENOSYS), 2 when it failed otherwise or the confinement could not be
// taken; the kernel ends it
// (SIGSYS) on a call the filter does not let through. Started as the reader home (--home and the
// home's other arguments), it serves the program's orders with readers that confine themselves and
// make the call its program's name names (a link to it named stderr-flood, say), else open a socket, as a
// decoder gone astray would, and end so.

#include "svg/reader/HomeService.h"
#include "svg/reader/ReaderConfinement.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <linux/sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kMade = 0;
constexpr int kRefused = 1;
constexpr int kFailed = 2;
constexpr int kWouldWait = 3;
constexpr int kUnknown = 4;

const char kFile[] = "/etc/passwd";

// Taken before the confinement: the parent's process id, and a file given to another user (by root;
// -1 otherwise).
pid_t g_parent = -1;
int g_othersFile = -1;

int othersFile()
{
    constexpr uid_t kNobody = 65534;
    const int file = ::memfd_create("orvex-probe", MFD_CLOEXEC);
    if (file >= 0 && ::fchown(file, kNobody, kNobody) == 0)
        return file;
    if (file >= 0)
        ::close(file);
    return -1;
}

// The call's result: -1 with errno when it failed.
int call(const char *name)
{
    if (std::strcmp(name, "open") == 0)
        return ::open(kFile, O_RDONLY | O_CLOEXEC);
    if (std::strcmp(name, "open-at") == 0)
        return ::openat(AT_FDCWD, kFile, O_RDONLY | O_CLOEXEC);
    if (std::strcmp(name, "state") == 0) {
        struct stat status;
        return ::stat(kFile, &status);
    }
    if (std::strcmp(name, "socket") == 0)
        return ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Not waited for: the wait is a call of its own.
    if (std::strcmp(name, "process") == 0) {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        return child;
    }
    if (std::strcmp(name, "process-clone3") == 0) {
        clone_args arguments{};
        arguments.exit_signal = SIGCHLD;
        const long child = ::syscall(SYS_clone3, &arguments, sizeof arguments);
        if (child == 0)
            ::_exit(0);
        return int(child);
    }
    if (std::strcmp(name, "program") == 0) {
        char *const arguments[] = {const_cast<char *>("true"), nullptr};
        return ::execv("/bin/true", arguments);
    }
    if (std::strcmp(name, "limit") == 0) {
        const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
        return ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (std::strcmp(name, "thread") == 0) {
        std::thread([] {}).join();
        return 0;
    }
    // Signal 0 is checked and not sent.
    if (std::strcmp(name, "signal-own") == 0)
        return int(::syscall(SYS_tgkill, ::getpid(), ::gettid(), 0));
    if (std::strcmp(name, "signal-other") == 0)
        return int(::syscall(SYS_tgkill, g_parent, g_parent, 0));
    if (std::strcmp(name, "advice-listed") == 0 || std::strcmp(name, "advice-unlisted") == 0) {
        const int advice = std::strcmp(name, "advice-listed") == 0 ? MADV_DONTNEED : MADV_WILLNEED;
        void *page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return page == MAP_FAILED ? -1 : ::madvise(page, 4096, advice);
    }
    // The environment read: refused where there is none.
    if (std::strcmp(name, "environment") == 0) {
        errno = EPERM;
        return environ && *environ ? 0 : -1;
    }
    // More than a pipe holds written on stderr, which then is to wait (EAGAIN) or to be written.
    if (std::strcmp(name, "stderr-flood") == 0) {
        static const std::string part(16 * 1024, 'x');
        for (int written = 0; written < 16; ++written) {
            if (::write(STDERR_FILENO, part.data(), part.size()) != ssize_t(part.size()))
                return -1;
        }
        return 0;
    }
    // A character pushed into the input of stderr's terminal, as if typed there.
    if (std::strcmp(name, "typed") == 0) {
        const char typed = 'x';
        return ::ioctl(STDERR_FILENO, TIOCSTI, &typed);
    }
    // The test that started it moved into a process group of its own.
    if (std::strcmp(name, "group-other") == 0)
        return ::setpgid(g_parent, 0);
    // Room taken in a file ahead of its writes, which a reader never needs.
    if (std::strcmp(name, "room-ahead") == 0)
        return ::fallocate(STDIN_FILENO, 0, 0, 4096);
    // A file of another user's kept from its access times, which only its owner or a process with
    // CAP_FOWNER may do.
    if (std::strcmp(name, "capability") == 0)
        return ::fcntl(g_othersFile, F_SETFL, O_NOATIME);
    errno = EINVAL;
    return -1;
}

} // namespace

// What became of a call of the result.
int outcomeOf(int result)
{
    if (result >= 0)
        return kMade;
    return errno == EPERM ? kRefused : errno == EAGAIN ? kWouldWait : errno == ENOSYS ? kUnknown : kFailed;
}

// The call the readers of the home make: the one its program's name names, else a socket.
const char *g_strayingCall = "socket";

// A reader of the home that strays, and ends with what became of its call.
void strayingReader(const HomeWire::Order &, const ReaderProcess::Size &)
{
    ::_exit(ReaderConfinement::confine(0) ? outcomeOf(call(g_strayingCall)) : kFailed);
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--home") == 0) {
        const char *name = std::strrchr(argv[0], '/') ? std::strrchr(argv[0], '/') + 1 : argv[0];
        if (std::strcmp(name, "orvex-confinement-probe") != 0)
            g_strayingCall = name;
        HomeService::serve(STDIN_FILENO, &strayingReader);
        ::_exit(kMade);
    }
    // Ended at once: nothing runs at the exit (the sanitizer's leak check would start a process).
    const bool asHome = argc > 2 && std::strcmp(argv[1], "--as-home") == 0;
    g_parent = ::getppid();
    g_othersFile = othersFile();
    if (argc < 2 || !(asHome ? ReaderConfinement::confineHome() : ReaderConfinement::confine(0)))
        ::_exit(kFailed);
    ::_exit(outcomeOf(call(argv[asHome ? 2 : 1])));
}
