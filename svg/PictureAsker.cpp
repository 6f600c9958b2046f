#include "svg/PictureAsker.h"

#include "pictures/PictureProcess.h"
#include "svg/PictureFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The answers that came to a thread, given through its event loop a slice at a time: a batch of pictures
// that came together holds the thread's timers and paints no longer than a slice and one answer.
class Deliveries : public QObject
{
public:
    Deliveries()
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &Deliveries::giveSome);
    }

    // On the thread of the object.
    void add(std::function<void()> give)
    {
        m_waiting.push_back(std::move(give));
        if (!m_timer.isActive())
            m_timer.start();
    }

private:
    static constexpr qint64 SliceMs = 20;

    void giveSome()
    {
        QElapsedTimer slice;
        slice.start();
        while (!m_waiting.empty() && slice.elapsed() < SliceMs) {
            const std::function<void()> give = std::move(m_waiting.front());
            m_waiting.pop_front();
            give();
        }
        if (!m_waiting.empty())
            m_timer.start();
    }

    std::deque<std::function<void()>> m_waiting;
    QTimer m_timer;
};

} // namespace

// Where the answers of an asker go: calls posted to its thread's deliveries, which give the answers
// while the asker lives.
struct PictureAsker::Inbox
{
    // The deliveries of the asker's thread the calls are posted to; they live as long as the thread.
    Deliveries *receiver = nullptr;
    // The rest is the asker's thread's alone.
    bool gone = false;
    int pending = 0;
    QEventLoop *waiting = nullptr;

    // Gives the answer on the asker's thread, unless the asker is gone.
    static void give(const std::shared_ptr<Inbox> &inbox, const Answer &answer, const QImage &picture,
                     const QString &reason)
    {
        if (inbox->gone)
            return;
        --inbox->pending;
        answer(picture, reason);
        if (inbox->pending == 0 && inbox->waiting)
            inbox->waiting->quit();
    }
};

namespace {

QString askerText(const char *text)
{
    return QCoreApplication::translate("PictureAsker", text);
}

// A file and the bound it is read within.
using Reading = std::pair<QString, qint64>;

struct Waiter
{
    std::shared_ptr<PictureAsker::Inbox> inbox;
    PictureAsker::Answer answer;
    PictureAsker::Prepare prepare;
};

// The readers the pool's threads start work this much nicer than the reader home: pictures read in
// the background leave the processors to the window.
constexpr int BackgroundNiceness = 10;

// Posts the answer to the waiter's thread, the picture prepared first; on a thread of the pool.
void post(Waiter waiter, const QImage &picture, const QString &reason)
{
    if (waiter.prepare && !picture.isNull())
        waiter.prepare(picture);
    const std::shared_ptr<PictureAsker::Inbox> inbox = waiter.inbox;
    QMetaObject::invokeMethod(
        inbox->receiver,
        [inbox, answer = std::move(waiter.answer), picture, reason] {
            inbox->receiver->add(
                [inbox, answer, picture, reason] { PictureAsker::Inbox::give(inbox, answer, picture, reason); });
        },
        Qt::QueuedConnection);
}

// The pictures being read, with who waits for each, and the readers' pool.
class Readings
{
public:
    // Adds the waiter of the reading; starts the reading unless it runs already. False when the
    // program ends and nothing is read any more.
    bool wait(const Reading &reading, Waiter waiter)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_ended)
            return false;
        std::vector<Waiter> &waiters = m_waiting[reading];
        waiters.push_back(std::move(waiter));
        if (waiters.size() == 1)
            pool().start([this, reading] { read(reading); });
        return true;
    }

    // Prepares the picture kept for the waiter on the pool and posts it. False when the program ends.
    bool prepare(const QImage &picture, Waiter waiter)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_ended)
            return false;
        pool().start([picture, waiter = std::move(waiter)] { post(waiter, picture, QString()); });
        return true;
    }

    // Reads no more; ends the readers that run and waits for the threads that asked them.
    void end()
    {
        QThreadPool *pool = nullptr;
        {
            const QMutexLocker lock(&m_mutex);
            m_ended = true;
            m_waiting.clear();
            pool = std::exchange(m_pool, nullptr);
        }
        if (!pool)
            return;
        pool->clear();
        PictureProcess::endReaders();
        pool->waitForDone();
        delete pool;
    }

private:
    // The pool, made on first need with a thread for each processor; it goes with the application.
    // Its threads stay once started: a thread that ended would take with it what Qt gave it (its event
    // dispatcher's handles) at a time of its own.
    QThreadPool &pool()
    {
        if (!m_pool) {
            m_pool = new QThreadPool;
            m_pool->setMaxThreadCount(QThread::idealThreadCount());
            m_pool->setExpiryTimeout(-1);
            qAddPostRoutine(&PictureAsker::endReading);
        }
        return *m_pool;
    }

    // On a thread of the pool: reads the picture and posts it to everyone who waits for it.
    void read(const Reading &reading)
    {
        PictureProcess::setReadersNicer(BackgroundNiceness);
        QString reason;
        const QImage picture = readPictureFile(reading.first, reading.second, reason);
        std::vector<Waiter> waiters;
        {
            const QMutexLocker lock(&m_mutex);
            const auto found = m_waiting.find(reading);
            if (found == m_waiting.end())
                return;
            waiters = std::move(found->second);
            m_waiting.erase(found);
        }
        for (Waiter &waiter : waiters)
            post(std::move(waiter), picture, reason);
    }

    QMutex m_mutex;
    std::map<Reading, std::vector<Waiter>> m_waiting;
    QThreadPool *m_pool = nullptr;
    bool m_ended = false;
};

Readings &readings()
{
    static Readings readings;
    return readings;
}

// The deliveries of the answers of the askers of this thread. The readers' pool is ended, and every
// answer posted, before the application object goes and long before the thread ends.
Deliveries *threadReceiver()
{
    thread_local const std::unique_ptr<Deliveries> receiver = std::make_unique<Deliveries>();
    return receiver.get();
}

} // namespace

PictureAsker::PictureAsker() : m_inbox(std::make_shared<Inbox>())
{
    m_inbox->receiver = threadReceiver();
}

PictureAsker::~PictureAsker()
{
    // The answers posted already are dropped as they come.
    m_inbox->gone = true;
    if (m_inbox->waiting)
        m_inbox->waiting->quit();
}

bool PictureAsker::askPictureFile(const QString &path, qint64 maxPixels, const Answer &answer)
{
    return askPictureFile(path, maxPixels, answer, Prepare());
}

bool PictureAsker::askPictureFile(const QString &path, qint64 maxPixels, const Answer &answer, const Prepare &prepare)
{
    QImage picture;
    QString reason;
    const bool kept = keptPictureFile(path, maxPixels, picture, reason);
    if (kept && (picture.isNull() || !prepare)) {
        answer(picture, reason);
        return true;
    }
    const bool asked = kept ? readings().prepare(picture, {m_inbox, answer, prepare})
                            : readings().wait({path, maxPixels}, {m_inbox, answer, prepare});
    if (!asked) {
        answer(QImage(), askerText("No picture is read while the program ends."));
        return true;
    }
    ++m_inbox->pending;
    return false;
}

int PictureAsker::pending() const
{
    return m_inbox->pending;
}

void PictureAsker::awaitAnswers()
{
    if (m_inbox->pending == 0 || m_inbox->waiting)
        return;
    QEventLoop loop;
    m_inbox->waiting = &loop;
    // The asker may go while the loop runs (an answer that rebuilds what asked).
    const std::shared_ptr<Inbox> inbox = m_inbox;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    inbox->waiting = nullptr;
}

void PictureAsker::endReading()
{
    readings().end();
}
