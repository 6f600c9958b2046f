#pragma once

#include "pictures/PictureProcess.h"

#include <QtGlobal>

#include <csignal>
#include <mutex>
#include <vector>

#include <signal.h>

// The picture readers stopped as they start (SIGSTOP), while the object lives or until they are let go
// on; readers started after that run. What asks for pictures can so be seen to wait for no reader, and
// how many readers run at once be counted. One object at a time.
namespace orvextest {

class StoppedReaders
{
public:
    StoppedReaders()
    {
        const std::lock_guard<std::mutex> lock(mutex());
        stopped().clear();
        goneOn() = false;
        PictureProcess::setStartWatch(&stop);
    }
    ~StoppedReaders() { goOn(); }
    StoppedReaders(const StoppedReaders &) = delete;
    StoppedReaders &operator=(const StoppedReaders &) = delete;

    // The readers stopped so far.
    int count()
    {
        const std::lock_guard<std::mutex> lock(mutex());
        return int(stopped().size());
    }
    // Lets every reader stopped go on; none is stopped any more.
    void goOn()
    {
        PictureProcess::setStartWatch(nullptr);
        const std::lock_guard<std::mutex> lock(mutex());
        goneOn() = true;
        for (const qint64 reader : stopped())
            ::kill(pid_t(reader), SIGCONT);
    }

private:
    // On the thread that started the reader.
    static void stop(qint64 reader)
    {
        const std::lock_guard<std::mutex> lock(mutex());
        if (goneOn())
            return;
        ::kill(pid_t(reader), SIGSTOP);
        stopped().push_back(reader);
    }

    static std::mutex &mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<qint64> &stopped()
    {
        static std::vector<qint64> readers;
        return readers;
    }
    static bool &goneOn()
    {
        static bool goneOn = true;
        return goneOn;
    }
};

} // namespace orvextest
