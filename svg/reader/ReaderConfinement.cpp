#include "svg/reader/ReaderConfinement.h"

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// What the filter does with a call: lets it through, refuses it with EPERM, or says it is unknown
// (ENOSYS); where a condition is given, only when the argument masked is the value.
enum class Verdict { Allow, Refuse, Unknown };

struct Condition
{
    unsigned argument = 0;
    scmp_datum_t mask = 0;
    scmp_datum_t value = 0;
};

struct Rule
{
    int call;
    Verdict verdict;
    bool conditioned = false;
    Condition condition = {};
};

// Stands for the reader's own process id in its filter, which the home makes once for all its readers:
// each reader writes its id in its copy (no process has this id, above the system's largest).
constexpr scmp_datum_t kOwnProcess = 0x7ffffffe;

// Every call the reader makes once it reads; any call not named ends it.
const Rule kRules[] = {
    // Its socket, its picture memory, its picture's sealed bytes (mapped read-only) and stderr.
    {SCMP_SYS(read), Verdict::Allow},
    {SCMP_SYS(readv), Verdict::Allow},
    {SCMP_SYS(pread64), Verdict::Allow},
    {SCMP_SYS(write), Verdict::Allow},
    {SCMP_SYS(writev), Verdict::Allow},
    {SCMP_SYS(pwrite64), Verdict::Allow},
    {SCMP_SYS(lseek), Verdict::Allow},
    {SCMP_SYS(fstat), Verdict::Allow},
    {SCMP_SYS(fcntl), Verdict::Allow},
    {SCMP_SYS(close), Verdict::Allow},
    {SCMP_SYS(poll), Verdict::Allow},
    {SCMP_SYS(ppoll), Verdict::Allow},
    // The state of a handle it holds (the C library's fstat), and of no name.
    {SCMP_SYS(newfstatat), Verdict::Allow, true, {3, AT_EMPTY_PATH, AT_EMPTY_PATH}},
    // Memory.
    {SCMP_SYS(mmap), Verdict::Allow},
    {SCMP_SYS(munmap), Verdict::Allow},
    {SCMP_SYS(mprotect), Verdict::Allow},
    {SCMP_SYS(mremap), Verdict::Allow},
    // Memory given back, and kept out of core files and huge pages (the C library's allocator and
    // threads, the sanitizers'); any other advice ends it.
    {SCMP_SYS(madvise), Verdict::Allow, true, {2, ~scmp_datum_t(0), MADV_DONTNEED}},
    {SCMP_SYS(madvise), Verdict::Allow, true, {2, ~scmp_datum_t(0), MADV_DONTDUMP}},
    {SCMP_SYS(madvise), Verdict::Allow, true, {2, ~scmp_datum_t(0), MADV_NOHUGEPAGE}},
    {SCMP_SYS(brk), Verdict::Allow},
    {SCMP_SYS(mincore), Verdict::Allow},
    // Threads, and no process: a clone of a thread alone; clone3, whose flags the filter cannot see,
    // is unknown, so the C library clones.
    {SCMP_SYS(clone), Verdict::Allow, true, {0, CLONE_THREAD, CLONE_THREAD}},
    {SCMP_SYS(clone3), Verdict::Unknown},
    {SCMP_SYS(futex), Verdict::Allow},
    {SCMP_SYS(set_robust_list), Verdict::Allow},
    {SCMP_SYS(rseq), Verdict::Allow},
    {SCMP_SYS(sched_yield), Verdict::Allow},
    {SCMP_SYS(sched_getaffinity), Verdict::Allow},
    {SCMP_SYS(eventfd2), Verdict::Allow},
    // A pipe of its own: the sanitizers look at their memory through one.
    {SCMP_SYS(pipe2), Verdict::Allow},
    // Whether stderr is a terminal (isatty), and nothing else of a device.
    {SCMP_SYS(ioctl), Verdict::Allow, true, {1, ~scmp_datum_t(0), TCGETS}},
    {SCMP_SYS(prctl), Verdict::Allow, true, {0, ~scmp_datum_t(0), PR_SET_NAME}},
    {SCMP_SYS(getpid), Verdict::Allow},
    {SCMP_SYS(gettid), Verdict::Allow},
    {SCMP_SYS(getrandom), Verdict::Allow},
    {SCMP_SYS(getrusage), Verdict::Allow},
    // A limit read, never set.
    {SCMP_SYS(prlimit64), Verdict::Allow, true, {2, ~scmp_datum_t(0), 0}},
    // Signals to itself, time and the end.
    {SCMP_SYS(rt_sigaction), Verdict::Allow},
    {SCMP_SYS(rt_sigprocmask), Verdict::Allow},
    {SCMP_SYS(rt_sigreturn), Verdict::Allow},
    {SCMP_SYS(sigaltstack), Verdict::Allow},
    // A signal to a thread of its own process alone (abort, a thread's end).
    {SCMP_SYS(tgkill), Verdict::Allow, true, {0, ~scmp_datum_t(0), kOwnProcess}},
    {SCMP_SYS(restart_syscall), Verdict::Allow},
    {SCMP_SYS(clock_gettime), Verdict::Allow},
    {SCMP_SYS(clock_getres), Verdict::Allow},
    {SCMP_SYS(clock_nanosleep), Verdict::Allow},
    {SCMP_SYS(nanosleep), Verdict::Allow},
    {SCMP_SYS(gettimeofday), Verdict::Allow},
    {SCMP_SYS(exit), Verdict::Allow},
    {SCMP_SYS(exit_group), Verdict::Allow},
    // A look at a file, a folder or a name: told no.
    {SCMP_SYS(open), Verdict::Refuse},
    {SCMP_SYS(openat), Verdict::Refuse},
    {SCMP_SYS(openat2), Verdict::Refuse},
    {SCMP_SYS(creat), Verdict::Refuse},
    {SCMP_SYS(stat), Verdict::Refuse},
    {SCMP_SYS(lstat), Verdict::Refuse},
    {SCMP_SYS(newfstatat), Verdict::Refuse, true, {3, AT_EMPTY_PATH, 0}},
    {SCMP_SYS(statx), Verdict::Refuse},
    {SCMP_SYS(access), Verdict::Refuse},
    {SCMP_SYS(faccessat), Verdict::Refuse},
    {SCMP_SYS(faccessat2), Verdict::Refuse},
    {SCMP_SYS(readlink), Verdict::Refuse},
    {SCMP_SYS(readlinkat), Verdict::Refuse},
    {SCMP_SYS(getdents64), Verdict::Refuse},
    {SCMP_SYS(getcwd), Verdict::Refuse},
    {SCMP_SYS(statfs), Verdict::Refuse},
    {SCMP_SYS(fstatfs), Verdict::Refuse},
    {SCMP_SYS(uname), Verdict::Refuse},

    {SCMP_SYS(sysinfo), Verdict::Refuse},
};

// What the home makes besides, to take the program's orders and make its readers, which take their
// limits and their own filter before they read.
const Rule kHomeRules[] = {
    // The program's orders and its answers, with the handles that come with an order.
    {SCMP_SYS(recvmsg), Verdict::Allow},
    {SCMP_SYS(sendmsg), Verdict::Allow},
    // A copy of itself whose parent is the program, and no thread made so.
    {SCMP_SYS(clone), Verdict::Allow, true, {0, CLONE_THREAD | CLONE_PARENT, CLONE_PARENT}},
    // The copy's handles and process group.
    {SCMP_SYS(dup2), Verdict::Allow},
    {SCMP_SYS(dup3), Verdict::Allow},
    {SCMP_SYS(close_range), Verdict::Allow},
    {SCMP_SYS(setpgid), Verdict::Allow, true, {0, ~scmp_datum_t(0), 0}},
    // Its end with the program, its limits (of itself alone) and its confinement.
    {SCMP_SYS(getppid), Verdict::Allow},
    {SCMP_SYS(prctl), Verdict::Allow, true, {0, ~scmp_datum_t(0), PR_SET_PDEATHSIG}},
    {SCMP_SYS(prctl), Verdict::Allow, true, {0, ~scmp_datum_t(0), PR_SET_DUMPABLE}},
    {SCMP_SYS(prctl), Verdict::Allow, true, {0, ~scmp_datum_t(0), PR_SET_NO_NEW_PRIVS}},
    {SCMP_SYS(prlimit64), Verdict::Allow, true, {0, ~scmp_datum_t(0), 0}},
    {SCMP_SYS(seccomp), Verdict::Allow},
    // Its readers' capabilities dropped (it holds none to give them), and their signals to
    // themselves, whose process id its filter cannot know.
    {SCMP_SYS(capset), Verdict::Allow},
    {SCMP_SYS(tgkill), Verdict::Allow},
};

// The handles it may make besides those it holds: the event handle each of its threads makes (Qt's
// pool of eight, the sanitizer build's watch) and the pipes through which the sanitizers look at
// their memory.
constexpr rlim_t kHandlesBeside = 32;

uint32_t actionOf(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Allow:
        return SCMP_ACT_ALLOW;
    case Verdict::Refuse:
        return SCMP_ACT_ERRNO(EPERM);
    case Verdict::Unknown:
        return SCMP_ACT_ERRNO(ENOSYS);
    }
    return SCMP_ACT_KILL_PROCESS;
}

bool addRule(scmp_filter_ctx filter, const Rule &rule)
{
    if (!rule.conditioned)
        return seccomp_rule_add(filter, actionOf(rule.verdict), rule.call, 0) == 0;
    const Condition &condition = rule.condition;
    return seccomp_rule_add(filter, actionOf(rule.verdict), rule.call, 1,
                            SCMP_CMP(condition.argument, SCMP_CMP_MASKED_EQ, condition.mask, condition.value))
        == 0;
}

template <size_t Count>
bool addRules(scmp_filter_ctx filter, const Rule (&rules)[Count])
{
    bool added = true;
    for (const Rule &rule : rules)
        added = added && addRule(filter, rule);
    return added;
}

// The reader's filter as the kernel takes it, made once (by the home for all its readers, which so
// load it without making it), and the places of its comparisons with the reader's own process id;
// empty when it cannot be made.
struct ReaderProgram
{
    std::vector<sock_filter> instructions;
    std::vector<size_t> ownProcess;
};

bool comparesWithOwnProcess(const sock_filter &instruction)
{
    return BPF_CLASS(instruction.code) == BPF_JMP && BPF_OP(instruction.code) == BPF_JEQ
        && BPF_SRC(instruction.code) == BPF_K && instruction.k == kOwnProcess;
}

const ReaderProgram &readerProgram()
{
    static const ReaderProgram program = [] {
        ReaderProgram made;
        std::vector<sock_filter> &instructions = made.instructions;
        const scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
        const int exported = ::memfd_create("orvex-reader-filter", MFD_CLOEXEC);
        if (filter && exported >= 0 && addRules(filter, kRules) && seccomp_export_bpf(filter, exported) == 0) {
            const off_t bytes = ::lseek(exported, 0, SEEK_CUR);
            instructions.resize(size_t(bytes) / sizeof(sock_filter));
            if (bytes <= 0 || ::pread(exported, instructions.data(), size_t(bytes), 0) != bytes)
                instructions.clear();
        }
        if (exported >= 0)
            ::close(exported);
        if (filter)
            seccomp_release(filter);
        for (size_t at = 0; at < instructions.size(); ++at) {
            if (comparesWithOwnProcess(instructions[at]))
                made.ownProcess.push_back(at);
        }
        if (made.ownProcess.empty())
            instructions.clear();
        return made;
    }();
    return program;
}

bool loadReaderProgram()
{
    const ReaderProgram &program = readerProgram();
    std::vector<sock_filter> own = program.instructions;
    for (const size_t at : program.ownProcess)
        own[at].k = uint32_t(::getpid());
    sock_fprog loaded{static_cast<unsigned short>(own.size()), own.data()};
    return !own.empty() && ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &loaded) == 0;
}

// Every capability of the process given up for good: effective, permitted and inheritable (the
// ambient ones with them).
bool dropCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

bool loadHomeFilter()
{
    const scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!filter)
        return false;
    const bool loaded = addRules(filter, kRules) && addRules(filter, kHomeRules) && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return loaded;
}

bool setLimit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    return ::setrlimit(resource, &limit) == 0;
}

// The lowest handle number free: the handles it holds are below it, but for gaps.
rlim_t lowestFreeHandle()
{
    const int probe = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (probe < 0)
        return 0;
    ::close(probe);
    return rlim_t(probe);
}

} // namespace

namespace ReaderConfinement {

bool confine(qint64 pictureMemoryBytes)
{
    const bool made = !readerProgram().instructions.empty();
    const rlim_t handles = lowestFreeHandle();
    // A write past the size (stderr among them) fails, and ends nothing.
    std::signal(SIGXFSZ, SIG_IGN);
    return made && handles > 0 && pictureMemoryBytes >= 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && dropCapabilities() && setLimit(RLIMIT_FSIZE, rlim_t(pictureMemoryBytes))
        && setLimit(RLIMIT_NOFILE, handles + kHandlesBeside)
        && loadReaderProgram();
}

bool confineHome()
{
    return !readerProgram().instructions.empty() && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && dropCapabilities()
        && loadHomeFilter();
}

} // namespace ReaderConfinement
