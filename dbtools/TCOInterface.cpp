/*
 * Posts a search or download document to the online motor database and holds its caller in a local
 * event loop until the reply ends. search() and download() go through exchange(), which fills
 * m_pendingRequest, to sendRequest(), which posts it and connects the reply to receive() and
 * followRedirect(). Those gather the body in m_incoming and set the flags that replyFailure()
 * turns into one error code. A good body moves to m_replyBytes for readReply(); in both cases
 * done() emits downloadEnded. Because the loop delivers events, this object can be destroyed while
 * sendRequest() waits, so a QPointer is checked before members are used again.
 */
#include "dbtools/TCOInterface.h"

#include "appstate/COrvexGlobal.h"
#include "dbtools/TCODownloadRequest.h"
#include "dbtools/TCODownloadResponse.h"
#include "dbtools/TCORequestStream.h"
#include "dbtools/TCOResponse_Stream.h"
#include "dbtools/TCOSearchRequest.h"
#include "dbtools/TCOSearchResponse.h"
#include "foundation/ExchangeConnections.h"
#include "foundation/FileCommit.h"

#include <QDebug>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

const char kSearchRequestCopy[] = "TCO_SEARCH_REQUEST.xml";
const char kSearchResponseCopy[] = "TCO_SEARCH_RESPONSE.xml";
const char kDownloadRequestCopy[] = "TCO_DOWNLOAD_REQUEST.xml";
const char kDownloadResponseCopy[] = "TCO_DOWNLOAD_RESPONSE.xml";
const int kDefaultPort = 80;

} // namespace

TCOInterface::TCOInterface(QObject *parent) : QObject(parent)
{
    if (theOrvexGlobal)
        m_server = theOrvexGlobal->onlineMotorDatabaseURL;
    // Serves the log line and port() only, as the post takes its address from m_server. A server
    // text that names port 8080 gives 8080, one without a port gives 80.
    m_port = QUrl(m_server).port(kDefaultPort);
}

TCOInterface::~TCOInterface()
{
    // Ends a running exchange; its caller returns at once without touching this object.
    if (m_reply) {
        m_reply->abort();
        m_connections->shutDown(m_visited);
    }
    if (m_loop)
        m_loop->quit();
}

void TCOInterface::setTimeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
    // start() on a running timer begins the count anew. Once the reply has ended the timer is
    // inactive and stays so.
    if (m_deadline && m_deadline->isActive())
        m_deadline->start(m_timeoutMs);
}

bool TCOInterface::mayStart()
{
    if (!m_loop)
        return true;
    emit logError(tr("An exchange with the online motor database is still running."));
    return false;
}

bool TCOInterface::search(TCOSearchRequest &request)
{
    return exchange(SearchRequest, tr("Searching for engine data..."),
                    [&request](TCORequestStream &stream) { stream.writeSearchRequest(request); });
}

bool TCOInterface::download(TCODownloadRequest &request)
{
    return exchange(DownloadRequest, tr("Downloading engine data..."),
                    [&request](TCORequestStream &stream) { stream.writeDownloadRequest(request); });
}

bool TCOInterface::exchange(int kind, const QString &startText, const std::function<void(TCORequestStream &)> &write)
{
    if (!mayStart())
        return false;
    emit logInformation(startText);
    if (!m_pendingRequest)
        m_pendingRequest = std::make_unique<QByteArray>();
    {
        // The inner block destroys the stream before sendRequest() reads the bytes, so whatever it
        // writes up to its end is in them.
        TCORequestStream stream(m_pendingRequest.get());
        write(stream);
    }
    m_requestKind = kind;
    QPointer<TCOInterface> alive(this);
    const bool sent = sendRequest();
    // The object was destroyed during the wait: only locals may be used from here.
    if (!alive)
        return sent;
    // arg() fills the lowest number left, so the port lands in %3 although there is no %2.
    emit logInformation(QStringLiteral("Connecting to Host: %1, Port: %3").arg(m_server).arg(m_port));
    return sent;
}

void TCOInterface::abort()
{
    // The signal reaches a reply only while sendRequest() has one connected; that connection goes
    // away with the reply.
    emit cancelRequest();
}

void TCOInterface::keepCopy(const char *fileName, const QByteArray &bytes) const
{
    if (m_copyFolder.isEmpty())
        return;
    saveWholeFile(m_copyFolder + QLatin1Char('/') + QLatin1String(fileName), bytes);
}

bool TCOInterface::sendRequest()
{
    // This way out posts nothing and does not emit downloadEnded.
    if (!m_pendingRequest || m_pendingRequest->isEmpty()) {
        emit logError(tr("No pending request - aborting connection"));
        return false;
    }
    const bool searching = m_requestKind == SearchRequest;
    keepCopy(searching ? kSearchRequestCopy : kDownloadRequestCopy, *m_pendingRequest);
    emit logInformation(tr("Sending request"));

    // The two texts are joined as they stand, the paths bringing the slash between them.
    // StrictMode makes a malformed address invalid instead of repairing it.
    const QUrl url(m_server + (searching ? m_searchPath : m_downloadPath), QUrl::StrictMode);
    emit logInformation(tr("QUrl: %1").arg(url.toString()));
    QNetworkRequest request(url);
    // Under this policy a redirect waits until followRedirect() emits redirectAllowed().
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/xml"));
    auto manager = std::make_unique<QNetworkAccessManager>();
    // The request document goes to the log (and to the copy folder); the progress says what is asked.
    qDebug().noquote() << "Request XML:" << QString::fromUtf8(*m_pendingRequest);
    emit logInformation(searching ? tr("Asking the online motor database for the motors that match the search")
                                  : tr("Asking the online motor database for the data of the chosen motors"));

    const ExchangeConnections connections;
    QNetworkReply *reply = manager->post(request, *m_pendingRequest);
    // A post starts its transfer from the event loop, and a read buffer size set before then is not
    // passed on: it is set again once the transfer started.
    reply->setReadBufferSize(ReadBufferBytes);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(ReadBufferBytes); }, Qt::QueuedConnection);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    m_timedOut = false;
    m_tooLarge = false;
    // followRedirect() calls last() on this list, so it must hold the first address before any
    // signal of the reply is handled.
    m_visited = {url};
    m_redirectRefused = QNetworkReply::NoError;
    m_incoming.clear();
    m_peakBuffered = 0;
    m_failureText.clear();
    // The deadline counts the reply's own reading: it ends with the reply, also when the caller returns
    // only later (behind a window the user opened meanwhile).
    connect(&deadline, &QTimer::timeout, reply, [this, reply] {
        // A reply that has ended keeps its outcome, even if the timer fires just after.
        if (reply->isFinished())
            return;
        m_timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, &deadline, &QTimer::stop);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { receive(*reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { receive(*reply); });
    connect(reply, &QNetworkReply::redirected, this,
            [this, reply](const QUrl &target) { followRedirect(*reply, target); });
    connect(this, &TCOInterface::cancelRequest, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QPointer<TCOInterface> alive(this);
    m_loop = &loop;
    m_reply = reply;
    m_deadline = &deadline;
    m_connections = &connections;
    deadline.start(m_timeoutMs);
    // quit() has no effect on a loop that has not started, so entering it with a finished reply
    // would wait without end.
    if (!reply->isFinished())
        loop.exec(QEventLoop::AllEvents);
    // The destructor ended the loop. No member may be touched; the local manager deletes the
    // reply, its child, on return.
    if (!alive)
        return true;
    // These point to locals of this call and must not outlive it. They are cleared before the
    // signals below, so a slot of those already sees isExchangeRunning() as false.
    m_loop = nullptr;
    m_reply = nullptr;
    m_deadline = nullptr;
    m_connections = nullptr;
    deadline.stop();
    // Fetches what was still unread when the reply finished; it has to come before replyFailure(),
    // as it can still find the reply too large.
    receive(*reply);

    if (const int failure = replyFailure(*reply, m_failureText)) {
        // Nothing of an exchange given up goes on, even where the network layer missed the abort.
        connections.shutDown(m_visited);
        if (m_tooLarge)
            emit logError(tr("Error: %1; nothing of it was kept.").arg(m_failureText));
        else if (m_timedOut)
            emit logError(tr("Error: %1.").arg(m_failureText));
        emit logInformation(tr("Error Code:%1").arg(failure));
        m_incoming = QByteArray();
        requestFinished(0, true);
    } else {
        // The swap hands the body over without a copy; the previous reply's bytes, now in
        // m_incoming, are released by the next line.
        m_replyBytes.swap(m_incoming);
        m_incoming = QByteArray();
        requestFinished(0, false);
    }
    delete reply;
    manager.reset();
    m_pendingRequest.reset();
    return true;
}

void TCOInterface::receive(QNetworkReply &reply)
{
    // The first reason to give up stands: signals that arrive after it take no more bytes and
    // cannot replace it. An aborted reply is closed and cannot be read.
    if (m_tooLarge || m_timedOut || m_redirectRefused != QNetworkReply::NoError || !reply.isOpen())
        return;
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    const qint64 available = reply.bytesAvailable();
    m_peakBuffered = qMax(m_peakBuffered, available);
    // Never more than one byte past the limit is taken.
    m_incoming += reply.read(qMin(available, m_replyLimit + 1 - m_incoming.size()));
    // An announced length ends an oversized reply before its body is taken; without one the extra
    // byte does. With the default limit, 33554432 bytes pass and 33554433 do not.
    if ((announced.isValid() && announced.toLongLong() > m_replyLimit) || m_incoming.size() > m_replyLimit) {
        // Set before abort(), whose signals can lead back into this method.
        m_tooLarge = true;
        m_incoming = QByteArray();
        reply.abort();
    }
}

// Each redirect is followed only when allowed here: aborting a redirect Qt follows by itself leaks
// the request it already made.
void TCOInterface::followRedirect(QNetworkReply &reply, const QUrl &target)
{
    // A relative target is resolved against the address that sent it. If A leads to B and B back
    // to A, the list holds A and B, so the second A is refused. A step from https to another
    // scheme is refused too, while http to https is followed.
    const QUrl next = m_visited.last().resolved(target);
    if (m_visited.contains(next))
        m_redirectRefused = QNetworkReply::TooManyRedirectsError;
    else if (m_visited.last().scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))
        m_redirectRefused = QNetworkReply::InsecureRedirectError;
    if (m_redirectRefused != QNetworkReply::NoError) {
        reply.abort();
        return;
    }
    // Recorded before the redirect goes on, so that shutDown() also gets the address being
    // contacted.
    m_visited.append(next);
    emit reply.redirectAllowed();
}

int TCOInterface::replyFailure(QNetworkReply &reply, QString &words) const
{
    // The flags come before reply.error(), because abort() leaves a general "canceled" error there
    // that would hide the real cause. A cancel by the user sets no flag and is reported with that
    // error.
    if (m_tooLarge) {
        words = tr("reply too large (more than %1 MB)").arg(m_replyLimit / (1024 * 1024));
        return QNetworkReply::UnknownContentError;
    }
    if (m_timedOut) {
        // Dividing by 1000.0 keeps fractions: 30000 gives 30, 1500 gives 1.5.
        words = tr("the reply did not end within %1 seconds").arg(m_timeoutMs / 1000.0);
        return QNetworkReply::TimeoutError;
    }
    if (m_redirectRefused == QNetworkReply::InsecureRedirectError) {
        words = tr("a redirect to an address less safe than the one asked");
        return m_redirectRefused;
    }
    if (m_redirectRefused == QNetworkReply::TooManyRedirectsError || reply.error() == QNetworkReply::TooManyRedirectsError) {
        words = tr("too many redirects");
        return QNetworkReply::TooManyRedirectsError;
    }
    if (reply.error() != QNetworkReply::NoError) {
        words = reply.errorString();
        return reply.error();
    }
    // Without a status the attribute converts to 0 and so counts as a failure.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        words = tr("the server answered with HTTP status %1").arg(status);
        return QNetworkReply::UnknownContentError;
    }
    return QNetworkReply::NoError;
}

void TCOInterface::requestFinished(int id, bool error)
{
    emit logInformation(tr("requestFinished id = %1, error = %2").arg(id).arg(error ? 1 : 0));
    // A failed exchange skips the parsing, which leaves the earlier responses in place.
    if (!error)
        readReply();
    done(error);
}

void TCOInterface::readReply()
{
    QString report;
    if (m_requestKind == SearchRequest) {
        keepCopy(kSearchResponseCopy, m_replyBytes);
        TCOSearchResponse_Stream stream(&m_replyBytes, QIODevice::ReadOnly);
        // The former response is deleted here, before parsing, so pointers obtained earlier from
        // searchResponse() end even if the new text does not read. The download branch does the
        // same.
        m_searchResponse = std::make_unique<TCOSearchResponse>();
        if (stream.read(m_searchResponse.get()) == 0)
            emit searchResponseReady();
        else
            report = stream.errorString();
    } else if (m_requestKind == DownloadRequest) {
        keepCopy(kDownloadResponseCopy, m_replyBytes);
        TCODownloadResponse_Stream stream(&m_replyBytes, QIODevice::ReadOnly);
        m_downloadResponse = std::make_unique<TCODownloadResponse>();
        if (stream.read(m_downloadResponse.get()) == 0)
            emit downloadResponseReady();
        else
            report = stream.errorString();
    }
    if (!report.isEmpty()) {
        // Here the transfer itself succeeded, so done() still gets false; the reader's report is
        // kept as the failure text.
        m_failureText = report.trimmed();
        emit logError(tr("Error: %1").arg(m_failureText));
    }
}

void TCOInterface::done(bool error)
{
    emit logInformation(tr("done error = %1").arg(error ? 1 : 0));
    emit downloadEnded();
}

void TCOInterface::stateChanged(int)
{
}

void TCOInterface::requestStarted(int id)
{
    emit logInformation(tr("requestStarted id = %1").arg(id));
}

void TCOInterface::dataReadProgress(int done, int total)
{
    emit logInformation(tr("Downloaded %1 bytes of %2 bytes.").arg(done).arg(total));
}
