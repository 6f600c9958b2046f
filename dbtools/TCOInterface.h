#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class ExchangeConnections;
class QTimer;
class QEventLoop;
class QNetworkReply;
class TCODownloadRequest;
class TCODownloadResponse;
class TCORequestStream;
class TCOSearchRequest;
class TCOSearchResponse;

// The client of the online motor database: posts a search or download request over HTTP, waits for
// the reply in a local event loop (the window stays live and a Cancel can reach abort), parses it into
// the response record it owns, and reports each step as a log line.
//
// One exchange at a time: a search or download asked for while one runs is refused. An exchange
// whose reply has not ended by its deadline (a time-out, "Error Code:4"; the deadline counts until the
// reply ended, not while a window the user opened keeps the caller waiting after that), whose reply is
// larger than the reply limit ("reply too large"), or whose reply has an HTTP status outside 2xx ends
// as a failure; a failure keeps nothing of the reply and never replaces the current responses, and its
// connection is closed before it is reported, also while the head of the reply is still arriving. The
// network layer holds ReadBufferBytes of a reply unread (twice that as the reply ends, when its own
// buffer is handed on), and the reply stops being read one byte past the limit, so an exchange holds
// the limit and a few megabytes at most.
class TCOInterface : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr qint64 DefaultReplyLimit = 32 * 1024 * 1024;
    static constexpr qint64 ReadBufferBytes = 1024 * 1024;

    // The server is the setting "OnlineMotorDatabaseURL" of the application as it is now.
    explicit TCOInterface(QObject *parent = nullptr);
    ~TCOInterface() override;

    TCOInterface(const TCOInterface &) = delete;
    TCOInterface &operator=(const TCOInterface &) = delete;

    // Writes the request document and runs the exchange; true when a request was sent, whatever
    // came of it.
    bool search(TCOSearchRequest &request);
    bool download(TCODownloadRequest &request);
    // Aborts the reply of the running exchange; nothing without one.
    void abort();
    // Copies of every request and response go there; empty: none.
    void setCopyFolder(const QString &folder) { m_copyFolder = folder; }
    QString copyFolder() const { return m_copyFolder; }

    // The last responses received; null before the first. Replaced by the next reply of their kind.
    TCOSearchResponse *searchResponse() const { return m_searchResponse.get(); }
    TCODownloadResponse *downloadResponse() const { return m_downloadResponse.get(); }

    QString server() const { return m_server; }
    int port() const { return m_port; }
    bool isExchangeRunning() const { return m_loop != nullptr; }
    // Milliseconds after which an exchange is given up, however much of the reply arrived; a running
    // exchange counts them from now on.
    void setTimeout(int milliseconds);
    int timeout() const { return m_timeoutMs; }
    // The largest reply taken, in bytes.
    void setReplyLimit(qint64 bytes) { m_replyLimit = bytes; }
    qint64 replyLimit() const { return m_replyLimit; }
    // Why the last exchange failed, in words; empty after a success.
    QString failureText() const { return m_failureText; }
    // The most reply bytes held unread at once during the last exchange.
    qint64 peakBufferedBytes() const { return m_peakBuffered; }

signals:
    void logInformation(QString strInfo);
    void logError(QString strError);
    void searchResponseReady();
    void downloadResponseReady();
    void downloadEnded();
    void cancelRequest();

public slots:
    void stateChanged(int state);
    void requestFinished(int id, bool error);
    void requestStarted(int id);
    void done(bool error);
    void dataReadProgress(int done, int total);

private:
    enum RequestKind { NoRequest = 0, SearchRequest = 1, DownloadRequest = 2 };

    // False, with a log line, while an exchange runs.
    bool mayStart();
    // Writes the request with write and posts it as an exchange of the kind.
    bool exchange(int kind, const QString &startText, const std::function<void(TCORequestStream &)> &write);
    bool sendRequest();
    // Writes the bytes into the copy folder under the name; a failure is skipped.
    void keepCopy(const char *fileName, const QByteArray &bytes) const;
    // Reads the reply into its response; one that does not read is a failure whose words are the
    // reader's report.
    void readReply();
    // Takes what arrived of the reply into the incoming bytes; a reply announced or grown beyond the
    // limit is aborted and what came of it dropped.
    void receive(QNetworkReply &reply);
    // Aborts the reply when it is redirected back to an address of this exchange: the network layer
    // would follow the loop until it gives up, at times with no name for the reason.
    void followRedirect(QNetworkReply &reply, const QUrl &target);
    // The reason an ended reply failed, as the network layer numbers it, with its words; 0 for a
    // complete one.
    int replyFailure(QNetworkReply &reply, QString &words) const;

    QString m_copyFolder;
    QString m_server;
    QString m_searchPath = QStringLiteral("/servlets/search");
    QString m_downloadPath = QStringLiteral("/servlets/download");
    int m_port = 80;
    int m_requestKind = NoRequest;
    std::unique_ptr<QByteArray> m_pendingRequest;
    QByteArray m_replyBytes;
    std::unique_ptr<TCOSearchResponse> m_searchResponse;
    std::unique_ptr<TCODownloadResponse> m_downloadResponse;
    int m_timeoutMs = DefaultTimeoutMs;
    qint64 m_replyLimit = DefaultReplyLimit;
    bool m_timedOut = false;
    bool m_tooLarge = false;
    QList<QUrl> m_visited; // the addresses of the exchange, redirections included
    int m_redirectRefused = 0; // the QNetworkReply error that ended a redirect, or 0
    QByteArray m_incoming;
    qint64 m_peakBuffered = 0;
    QString m_failureText;
    QEventLoop *m_loop = nullptr;
    QNetworkReply *m_reply = nullptr;
    QTimer *m_deadline = nullptr; // the running exchange's
    const ExchangeConnections *m_connections = nullptr; // the running exchange's
};
