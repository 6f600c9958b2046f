#include "svg/reader/HomeService.h"

#include "pictures/PictureMemory.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdlib>

#include <malloc.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A copy of the process whose parent is the home's own (the program), which collects it; the
// reader's id in the home, 0 in the reader, -1 with errno when none was made. Made by the system call
// itself: the C library's fork has no way to name the parent.
long copyForTheParent()
{
    return ::syscall(SYS_clone, CLONE_PARENT | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
}

// In the copy: the order's handles where the reader finds them, the home's closed.
bool arrangeHandles(const HomeWire::Handles &handles)
{
    return ::dup2(handles.socket, STDIN_FILENO) == STDIN_FILENO && ::dup2(handles.socket, STDOUT_FILENO) == STDOUT_FILENO
        && ::dup2(handles.memory, PictureMemory::ReaderHandle) == PictureMemory::ReaderHandle
        && ::dup2(handles.bytes, SealedBytes::ReaderHandle) == SealedBytes::ReaderHandle
        && ::close_range(SealedBytes::ReaderHandle + 1, ~0U, 0) == 0;
}

// The heap's free blocks merged, its free pages given back, and what stays free taken for good: a
// copy's allocations then come from pages it has alone, never from one it shares with the home, whose
// first write would copy it (with a flush of the processors' address caches, dear on a virtual
// machine).
void settleHeap()
{
    constexpr size_t kTaken = 16;
    constexpr size_t kFreeLeft = 256;
    constexpr int kBetweenLooks = 1024;
    // Kept where the compiler sees them kept, so that the allocations are made.
    static std::atomic<void *> taken{nullptr};
    ::malloc_trim(0);
    size_t before = SIZE_MAX;
    for (;;) {
        const struct mallinfo2 heap = ::mallinfo2();
        const size_t inBins = heap.fordblks - heap.keepcost;
        // Done, or the allocations come from elsewhere (a sanitizer's allocator of its own).
        if (inBins < kFreeLeft || inBins >= before)
            return;
        before = inBins;
        for (int i = 0; i < kBetweenLooks; ++i)
            taken.store(::malloc(kTaken), std::memory_order_relaxed);
    }
}

} // namespace

namespace HomeService {

void serve(int control, Reader reader)
{
    // The loader's variables the home was started with have served; its readers get none.
    if (::clearenv() != 0)
        return;
    settleHeap();
    HomeWire::Order order;
    HomeWire::Handles handles;
    while (HomeWire::receiveOrder(control, order, handles)) {
        const ReaderProcess::Size start = ReaderProcess::size();
        const long copy = copyForTheParent();
        if (copy == 0) {
            if (!arrangeHandles(handles) || ::setpgid(0, 0) != 0)
                ::_exit(ReaderProcess::MisusedStatus);
            reader(order, start);
            ::_exit(ReaderProcess::MisusedStatus);
        }
        const int error = errno;
        ::close(handles.socket);
        ::close(handles.memory);
        ::close(handles.bytes);
        if (!HomeWire::sendAnswer(control, copy > 0 ? qint64(copy) : -qint64(error)))
            return;
    }
}

} // namespace HomeService
