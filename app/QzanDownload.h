#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class ExchangeConnections;
class QEventLoop;
class QNetworkReply;
class QzanCommitFile;

// Fetches one file over HTTPS into a local file. downloadFile blocks its caller while the event
// loop keeps running (so a Cancel button still reaches cancelClicked) until the reply finished.
//
// The body goes to a temporary file that replaces the target only when the whole transfer
// succeeded: a network error, an HTTP status outside 200..299, a body shorter than announced, a
// body that cannot be stored, one larger than the size limit or one that does not match an expected
// checksum leave the target as it was. The body is streamed to the disk as it arrives: the network
// layer holds a read buffer of it unread (twice that as the reply ends, when its own buffer is handed
// on), the rest waits in the connection. Every request
// stops as a time-out when nothing arrives for the timeout, when less than the minimum rate arrives
// over the rate window once the body began, and in any case at its deadline: the timeout plus the
// time the announced size (or, unannounced, the size limit) takes at the minimum rate, or the
// deadline set for it. A download that fails ends with its connection closed, also while the head of
// the reply is still arriving, and no connection stays open for the next one.
class QzanDownload : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 30000;
    // The largest body of a download unless setSizeLimit says otherwise: what the progress counts hold.
    static constexpr qint64 DefaultSizeLimit = qint64(2000) * 1024 * 1024;
    // The slowest transfer the deadline and the rate window allow for.
    static constexpr qint64 MinimumBytesPerSecond = 16 * 1024;
    static constexpr int DefaultRateWindowMs = 30000;
    // The read buffer of a reply: what the network layer holds unread while the reply runs.
    static constexpr qint64 ReadBufferBytes = 1024 * 1024;

    explicit QzanDownload(QObject *parent = nullptr);
    ~QzanDownload() override;

    // Sends progress 0 of 0 and fetches url into targetPath. Returns 0, the reply's network error
    // (QNetworkReply::NetworkError; TimeoutError when nothing arrived for the timeout, a content
    // or protocol error for a bad status, a short body or a checksum mismatch, UnknownContentError
    // for a body larger than the size limit), or 1006 when the body cannot be stored. errorText()
    // says why.
    virtual int downloadFile(const QString &url, const QString &targetPath);

    // The reason of the last failure; empty after a success.
    QString errorText() const { return m_errorText; }
    // The result of the last download; -1 while it runs.
    int networkError() const { return m_networkError; }
    bool isFinished() const { return m_finished; }
    QString lastUrl() const { return m_lastUrl; }
    QString lastTargetPath() const { return m_lastTargetPath; }
    QString progressText() const { return m_progressText; }

    // How long a download waits for bytes; a running download waits the new time from now on.
    void setTimeout(int milliseconds);
    int timeout() const { return m_timeoutMs; }
    // A download that receives less than MinimumBytesPerSecond over any span of this length, from its
    // first bytes on, stops.
    void setRateWindow(int milliseconds) { m_rateWindowMs = milliseconds; }
    // The whole time the next download may take, whatever its size; it applies to one download only.
    void setDeadline(int milliseconds) { m_fixedDeadlineMs = milliseconds; }
    // The most reply bytes held unread at once during the last download.
    qint64 peakBufferedBytes() const { return m_peakBuffered; }
    // The SHA-256 digest (hexadecimal) the body of the next download must have; it applies to one
    // download only.
    void setExpectedSha256(const QByteArray &hexDigest) { m_expectedSha256 = hexDigest.toLower(); }
    // The largest body the next download may have; it applies to one download only.
    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }

signals:
    void stateChanged(QString strState);
    void statusChanged(QString status);
    void progressChanged(qint64 bytesDone, qint64 BytesTotal, QString strProgress);
    void done();
    void cancelDownload();

public slots:
    virtual void start();
    virtual void finished();
    virtual void cancelClicked();
    virtual void connectionStateChanged(int state, QString strState);
    void download();
    void downloadFinished(QNetworkReply *data);
    void downloadProgress(qint64 received, qint64 total);

protected:
    // "%1 of %2 Bytes", sent with progressChanged.
    virtual void updateProgress(qint64 received, qint64 total);

private:
    void storeBody();
    // Refuses a body announced larger than the size limit, and moves the deadline to the announced size.
    void checkAnnouncedSize();
    void refuseTooLarge();
    void timedOut();
    void deadlinePassed();
    // Stops the transfer when less than the minimum rate arrived over the last rate window.
    void checkRate();
    void startRateWindow();
    void stopTimers();
    // The time a body of that size may take.
    qint64 deadlineMs(qint64 bytes) const;
    // The failure of a finished reply, or 0 when the body is complete and sound.
    int replyFailure(QNetworkReply *reply, QString &text) const;
    void complete(int result, const QString &text);
    // Closes the connections of the download: those of one given up are shut down first, in case the
    // network layer missed the abort.
    void endConnections(bool givenUp);

    QNetworkAccessManager m_manager;
    QString m_url;
    QString m_targetPath;
    QString m_errorText;
    int m_networkError = 0;
    bool m_finished = false;
    QString m_lastUrl;
    QString m_lastTargetPath;
    QString m_stateText;
    QString m_progressText;

    int m_timeoutMs = DefaultTimeoutMs;
    QTimer m_idleTimer;
    QTimer m_deadlineTimer;
    QElapsedTimer m_started;
    qint64 m_deadlineMs = 0;
    int m_fixedDeadlineMs = 0; // 0: from the size
    int m_rateWindowMs = DefaultRateWindowMs;
    // The rate window slides in steps of a tenth: the bytes received at each of the last ten steps.
    static constexpr int RateSteps = 10;
    QTimer m_rateTimer;
    qint64 m_receivedAtStep[RateSteps] = {};
    int m_rateStep = 0;
    enum class TimeOut { None, Idle, Deadline, Rate } m_timedOut = TimeOut::None;
    qint64 m_sizeLimit = DefaultSizeLimit;
    bool m_tooLarge = false;
    QByteArray m_expectedSha256;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_received = 0;
    qint64 m_peakBuffered = 0;
    std::unique_ptr<QzanCommitFile> m_body;
    QString m_storeError;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<ExchangeConnections> m_connections; // the running download's
    QList<QUrl> m_addresses; // redirections included
    QEventLoop *m_loop = nullptr;
};
