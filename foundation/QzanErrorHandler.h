#pragma once

#include <QString>
#include <QXmlErrorHandler>

class QzanLog;

// SAX error handler of every reader: logs problems and keeps their text.
class QzanErrorHandler : public QXmlErrorHandler
{
public:
    explicit QzanErrorHandler(QzanLog *logger);
    ~QzanErrorHandler() override;

    bool warning(const QXmlParseException &exception) override;
    bool error(const QXmlParseException &exception) override;
    bool fatalError(const QXmlParseException &exception) override;
    QString errorString() const override;

    QString lastMessage() const { return m_lastMessage; }

private:
    void formatException(const QXmlParseException &exception);
    void log(int level, const QString &text) const;

    QzanLog *m_logger;
    QString m_errorText;
    QString m_lastMessage;
};
