// A program that confines itself as the picture reader does, or as its home does (--as-home), then
// makes the call its argument names (tests/svg/tst_ReaderConfinement.cpp):
//     orvex-confinement-probe [--as-home] open|open-at|state|socket|process|program|limit|thread|
//         signal-own|signal-other|advice-listed|advice-unlisted|capability
// It exits with 0 when the call was made, 1 when it was refused with EPERM, 2 when it failed otherwise
// or the confinement could not be taken; the kernel ends it (SIGSYS) on a call the filter does not let
// through. Started as the reader home (--home and the home's other arguments), it serves the
// program's orders with readers that confine themselves and open a socket, as a decoder gone astray
// would.

#include "svg/reader/HomeService.h"
#include "svg/reader/ReaderConfinement.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
        void *page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return page == MAP_FAILED ? -1 : ::madvise(page, 4096, std::strcmp(name, "advice-listed") == 0 ? MADV_DONTNEED : MADV_WILLNEED);
    }
    // A file of another user's kept from its access times, which only its owner or a process with
    // CAP_FOWNER may do.
    if (std::strcmp(name, "capability") == 0)
        return ::fcntl(g_othersFile, F_SETFL, O_NOATIME);
    errno = EINVAL;
    return -1;
}

} // namespace

// A reader of the home that strays.
void strayingReader(const HomeWire::Order &, const ReaderProcess::Size &)
{
    if (ReaderConfinement::confine(0))
        call("socket");
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--home") == 0) {
        HomeService::serve(STDIN_FILENO, &strayingReader);
        ::_exit(kMade);
    }
    // Ended at once: nothing runs at the exit (the sanitizer's leak check would start a process).
    const bool asHome = argc > 2 && std::strcmp(argv[1], "--as-home") == 0;
    g_parent = ::getppid();
    g_othersFile = othersFile();
    if (argc < 2 || !(asHome ? ReaderConfinement::confineHome() : ReaderConfinement::confine(0)))
        ::_exit(kFailed);
    if (call(argv[asHome ? 2 : 1]) >= 0)
        ::_exit(kMade);
    ::_exit(errno == EPERM ? kRefused : kFailed);
}
