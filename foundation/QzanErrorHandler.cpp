#include "foundation/QzanErrorHandler.h"

#include "foundation/QzanLog.h"

QzanErrorHandler::QzanErrorHandler(QzanLog *logger) : m_logger(logger)
{
}

QzanErrorHandler::~QzanErrorHandler() = default;

bool QzanErrorHandler::warning(const QXmlParseException &exception)
{
    formatException(exception);
    log(QzanLog::Warning, m_lastMessage);
    return true;
}

bool QzanErrorHandler::error(const QXmlParseException &exception)
{
    formatException(exception);
    log(QzanLog::Error, QStringLiteral("QzanErrorHandler::error ") + m_errorText);
    return true;
}

bool QzanErrorHandler::fatalError(const QXmlParseException &exception)
{
    formatException(exception);
    log(QzanLog::Error, QStringLiteral("QzanErrorHandler::fatalError: ") + m_errorText);
    return false;
}

QString QzanErrorHandler::errorString() const
{
    return m_errorText;
}

void QzanErrorHandler::formatException(const QXmlParseException &exception)
{
    m_lastMessage = QStringLiteral("%1\nPublic ID: %2, System ID: %3\nLine: %4, Column: %5")
                        .arg(exception.message(), exception.publicId(), exception.systemId(),
                             QString::number(exception.lineNumber()), QString::number(exception.columnNumber()));
    m_errorText = QStringLiteral("Xml Parse Failure.\n%1").arg(m_lastMessage);
}

void QzanErrorHandler::log(int level, const QString &text) const
{
    if (m_logger)
        m_logger->log(level, text);
}
