/*
 * Turns Qt's asynchronous network access into one blocking transfer at a time. downloadFile starts
 * the request and waits in a nested event loop while reply signals stream the body to disk and
 * three timers watch for silence, a slow rate and the overall deadline. Whatever stops a transfer
 * early aborts the reply, so success and failure both arrive at downloadFinished. That slot
 * settles the result, commits or drops the body and releases the waiting loop through complete.
 */
#include "app/QzanDownload.h"

#include "foundation/ExchangeConnections.h"
#include "foundation/FileCommit.h"
#include "foundation/QzanErrors.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <limits>

QzanDownload::QzanDownload(QObject *parent) : QObject(parent)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &QzanDownload::downloadFinished);
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &QzanDownload::timedOut);
    m_deadlineTimer.setSingleShot(true);
    connect(&m_deadlineTimer, &QTimer::timeout, this, &QzanDownload::deadlinePassed);
    connect(&m_rateTimer, &QTimer::timeout, this, &QzanDownload::checkRate);
}

QzanDownload::~QzanDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        endConnections(true);
    }
}

int QzanDownload::downloadFile(const QString &url, const QString &targetPath)
{
    // A slot run by the nested loop can call back in here. The refusal leaves the settings and the
    // result of the running download alone and replaces only the error text.
    if (m_loop) {
        m_errorText = tr("Another download is still running.");
        return QNetworkReply::OperationCanceledError;
    }
    m_url = url;
    m_targetPath = targetPath;
    start();

    m_finished = false;
    m_errorText.clear();
    // No result is negative, so -1 marks a download that is still open. When download() fails at
    // once, complete() has already replaced it before a loop exists to quit, and waiting would
    // never end.
    m_networkError = -1;
    m_lastUrl = url;
    m_lastTargetPath = targetPath;

    download();
    if (m_networkError < 0) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    finished();
    // The checksum, size limit and deadline apply to one download, so they are put back here after
    // success and failure alike.
    m_expectedSha256.clear();
    m_sizeLimit = DefaultSizeLimit;
    m_fixedDeadlineMs = 0;
    return m_networkError;
}

void QzanDownload::setTimeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
    if (m_idleTimer.isActive())
        m_idleTimer.start(m_timeoutMs);
}

void QzanDownload::start()
{
    updateProgress(0, 0);
}

void QzanDownload::finished()
{
    m_finished = true;
}

void QzanDownload::cancelClicked()
{
    emit cancelDownload();
}

void QzanDownload::connectionStateChanged(int, QString strState)
{
    m_stateText = strState;
    emit stateChanged(m_stateText);
}

void QzanDownload::download()
{
    m_timedOut = TimeOut::None;
    m_tooLarge = false;
    m_received = 0;
    m_peakBuffered = 0;
    m_hash.reset();
    m_storeError.clear();
    m_body = std::make_unique<QzanCommitFile>(m_targetPath);
    // The target is opened before the request is sent, so a path that cannot be written causes no
    // network traffic.
    if (!m_body->open(QIODevice::WriteOnly)) {
        const QString reason = m_body->errorString();
        m_body.reset();
        complete(QzanResult::FileIO, reason);
        return;
    }

    // The address is taken as already percent-encoded: "%20" stays as it is and does not become
    // "%2520".
    QNetworkRequest request(QUrl::fromEncoded(m_url.toLocal8Bit(), QUrl::TolerantMode));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setProtocol(QSsl::SecureProtocols);
    request.setSslConfiguration(ssl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_connections = std::make_unique<ExchangeConnections>();
    // Redirection targets are added to this list as they occur, because endConnections has to shut
    // down the connections to each address the transfer went through.
    m_addresses = {request.url()};
    QNetworkReply *reply = m_manager.get(request);
    reply->setReadBufferSize(ReadBufferBytes);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl &target) { m_addresses << target; });
    connect(reply, &QNetworkReply::metaDataChanged, this, &QzanDownload::checkAnnouncedSize);
    connect(reply, &QNetworkReply::readyRead, this, &QzanDownload::storeBody);
    connect(reply, &QNetworkReply::downloadProgress, this, &QzanDownload::downloadProgress);
    // A cancel sets no flag of its own, so replyFailure reports it as the error the aborted reply
    // carries.
    connect(this, &QzanDownload::cancelDownload, reply, &QNetworkReply::abort);
    m_idleTimer.start(m_timeoutMs);
    m_started.start();
    // Until a size is announced the largest permitted body is assumed: with the defaults 30 s +
    // 2000 MB at 16 KB/s, which is 128,030 s.
    m_deadlineMs = m_fixedDeadlineMs > 0 ? m_fixedDeadlineMs : deadlineMs(m_sizeLimit);
    m_deadlineTimer.start(int(m_deadlineMs));
}

// Fills every slot with the current count, so the first full window is measured from this moment.
// The default window of 30000 ms gives a step every 3000 ms; the lower bound of 1 keeps a tiny
// window from yielding a zero interval.
void QzanDownload::startRateWindow()
{
    std::fill(std::begin(m_receivedAtStep), std::end(m_receivedAtStep), m_received);
    m_rateStep = 0;
    m_rateTimer.start(qMax(1, m_rateWindowMs / RateSteps));
}

void QzanDownload::checkRate()
{
    if (m_timedOut != TimeOut::None)
        return;
    // The slot of this step holds what had arrived one window ago.
    qint64 &windowStart = m_receivedAtStep[m_rateStep % RateSteps];
    ++m_rateStep;
    const qint64 minimumBytes = MinimumBytesPerSecond * m_rateWindowMs / 1000;
    // No verdict falls before ten steps have passed. With the defaults the tenth step, at 30 s,
    // compares with the count at the start, and the eleventh, at 33 s, with slot 0 as written at 3
    // s. Fewer than 491,520 bytes in between ends the transfer.
    if (m_rateStep >= RateSteps && m_received - windowStart < minimumBytes) {
        m_timedOut = TimeOut::Rate;
        if (m_reply)
            m_reply->abort();
        return;
    }
    windowStart = m_received;
}

void QzanDownload::stopTimers()
{
    m_idleTimer.stop();
    m_deadlineTimer.stop();
    m_rateTimer.stop();
}

// A body of 16 MB gets 1,024,000 ms at the minimum rate plus the 30,000 ms timeout, 1,054,000 ms
// in all. The cap is there because QTimer takes its interval as an int.
qint64 QzanDownload::deadlineMs(qint64 bytes) const
{
    return qMin(qint64(std::numeric_limits<int>::max()), m_timeoutMs + bytes * 1000 / MinimumBytesPerSecond);
}

void QzanDownload::checkAnnouncedSize()
{
    if (!m_reply || m_tooLarge)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid())
        return;
    if (length.toLongLong() > m_sizeLimit) {
        refuseTooLarge();
        return;
    }
    if (m_fixedDeadlineMs > 0)
        return;
    m_deadlineMs = deadlineMs(length.toLongLong());
    // The deadline counts from the sending of the request, so the time already spent is taken off.
    // If it has passed, the timer gets 0 and fires as soon as the event loop runs again.
    m_deadlineTimer.start(int(qMax(qint64(0), m_deadlineMs - m_started.elapsed())));
}

void QzanDownload::refuseTooLarge()
{
    m_tooLarge = true;
    m_reply->abort();
}

// Runs for each arrival of data and once more from downloadFinished for the rest. The abort calls
// in here can run downloadFinished before they return, which clears m_reply and m_body, so neither
// may be used after them.
void QzanDownload::storeBody()
{
    if (!m_reply || !m_reply->isOpen() || m_tooLarge)
        return;
    m_idleTimer.start(m_timeoutMs);
    // The rate is measured from the first body data on; a slow reply head is left to the idle
    // timer and the deadline.
    if (!m_rateTimer.isActive())
        startRateWindow();
    const qint64 available = m_reply->bytesAvailable();
    m_peakBuffered = qMax(m_peakBuffered, available);
    // Never more than one byte past the limit is taken.
    const QByteArray data = m_reply->read(qMin(available, m_sizeLimit + 1 - m_received));
    m_received += data.size();
    // With a limit of 10 and 8 bytes received, at most 3 more are read: a total of 11 proves the
    // body too large, while exactly 10 is still accepted.
    if (m_received > m_sizeLimit) {
        refuseTooLarge();
        return;
    }
    m_hash.addData(data);
    if (m_storeError.isEmpty() && !writeWhole(*m_body, data)) {
        m_storeError = failedWriteReason(*m_body);
        m_reply->abort();
    }
}

// The reason is stored before the abort, since the abort can lead straight into replyFailure,
// which reads it. The other places that stop a transfer keep the same order.
void QzanDownload::timedOut()
{
    m_timedOut = TimeOut::Idle;
    if (m_reply)
        m_reply->abort();
}

void QzanDownload::deadlinePassed()
{
    m_timedOut = TimeOut::Deadline;
    if (m_reply)
        m_reply->abort();
}

int QzanDownload::replyFailure(QNetworkReply *reply, QString &text) const
{
    // Reasons recorded by this class come first, because after its own abort the reply only
    // reports a cancelled operation.
    if (m_tooLarge) {
        text = tr("reply too large (more than %1 MB)").arg(m_sizeLimit / (1024 * 1024));
        return QNetworkReply::UnknownContentError;
    }
    if (m_timedOut == TimeOut::Idle) {
        text = tr("The server sent nothing for %1 seconds.").arg(m_timeoutMs / 1000.0);
        return QNetworkReply::TimeoutError;
    }
    if (m_timedOut == TimeOut::Deadline) {
        text = tr("The transfer did not end within %1 seconds.").arg(m_deadlineMs / 1000.0);
        return QNetworkReply::TimeoutError;
    }
    if (m_timedOut == TimeOut::Rate) {
        text = tr("The transfer was slower than %1 KB/s for %2 seconds.")
                   .arg(MinimumBytesPerSecond / 1024)
                   .arg(m_rateWindowMs / 1000.0);
        return QNetworkReply::TimeoutError;
    }
    if (!m_storeError.isEmpty()) {
        text = m_storeError;
        return QzanResult::FileIO;
    }
    if (reply->error() != QNetworkReply::NoError) {
        text = reply->errorString();
        return reply->error();
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        text = tr("The server answered with HTTP status %1.").arg(status.toInt());
        return QNetworkReply::UnknownContentError;
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // A reply without an announced length skips this test, so only an expected checksum could
    // reveal that its body is incomplete.
    if (length.isValid() && length.toLongLong() != m_received) {
        text = tr("The transfer ended after %1 of %2 bytes.").arg(m_received).arg(length.toLongLong());
        return QNetworkReply::ProtocolFailure;
    }
    // Both sides are lowercase hexadecimal: toHex produces it and setExpectedSha256 converts to
    // it.
    if (!m_expectedSha256.isEmpty() && m_hash.result().toHex() != m_expectedSha256) {
        text = tr("The file does not match its published checksum.");
        return QNetworkReply::UnknownContentError;
    }
    return QzanResult::Ok;
}

void QzanDownload::downloadFinished(QNetworkReply *data)
{
    if (data != m_reply)
        return;
    // The unread rest has to be stored before the size, hash and write error are judged. This call
    // can restart the idle and rate timers, so they are stopped after it.
    storeBody();
    stopTimers();
    QString text;
    int result = replyFailure(data, text);
    if (result == QzanResult::Ok && !commitSaveFile(*m_body, &text))
        result = QzanResult::FileIO;
    m_body.reset(); // an uncommitted body is discarded, the target stays as it was
    m_reply = nullptr;
    // The reply is still sending its finished signal here, so it must not be deleted on the spot.
    data->deleteLater();
    endConnections(result != QzanResult::Ok);
    complete(result, text);
    // The result is already set, but downloadFile has not returned yet: a slot that starts another
    // download directly from done() is refused.
    if (result == QzanResult::Ok)
        emit done();
}

void QzanDownload::endConnections(bool givenUp)
{
    if (givenUp && m_connections)
        m_connections->shutDown(m_addresses);
    m_connections.reset();
    m_manager.clearConnectionCache();
}

void QzanDownload::complete(int result, const QString &text)
{
    m_errorText = text;
    m_networkError = result;
    if (m_loop)
        m_loop->quit();
}

void QzanDownload::downloadProgress(qint64 received, qint64 total)
{
    updateProgress(received, total);
}

void QzanDownload::updateProgress(qint64 received, qint64 total)
{
    m_progressText = tr("%1 of %2 Bytes").arg(received).arg(total);
    emit progressChanged(received, total, m_progressText);
}
