#include "svg/reader/HomeService.h"

#include "pictures/PictureMemory.h"

#include <cerrno>
#include <csignal>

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
        && ::close_range(PictureMemory::ReaderHandle + 1, ~0U, 0) == 0;
}

} // namespace

namespace HomeService {

void serve(int control, Reader reader)
{
    // The heap's free blocks merged and its free pages given back: a copy that takes memory then
    // writes into pages of its own, not into the home's, which it would copy first.
    ::malloc_trim(0);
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
        if (!HomeWire::sendAnswer(control, copy > 0 ? qint64(copy) : -qint64(error)))
            return;
    }
}

} // namespace HomeService
