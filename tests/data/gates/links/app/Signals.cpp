// Processes signalled or collected by their numbers, around the handles of the program's own children: each call
// must be named, with the function that makes it.
#include <csignal>

#include <sys/pidfd.h>
#include <sys/wait.h>
#include <unistd.h>

int endedByNumber(pid_t process)
{
    return ::kill(process, SIGKILL);
}

int groupEnded(pid_t group)
{
    return ::killpg(group, SIGKILL);
}

int endedByHandle(int handle)
{
    return ::pidfd_send_signal(handle, SIGKILL, nullptr, 0);
}

int collectedByNumber(pid_t process)
{
    int status = 0;
    return ::waitpid(process, &status, 0);
}
