/*
 * Turns the parse exceptions of a SAX reader into text, logs them and decides whether reading goes
 * on. Each callback first calls formatException, which replaces both stored texts, so they
 * describe the latest problem only. Warnings and recoverable errors return true and the parse
 * continues; a fatal error returns false.
 */
#include "foundation/QzanErrorHandler.h"

#include "foundation/QzanErrors.h"
#include "foundation/QzanLog.h"
#include "foundation/QzanXml_ParseManager_Base.h"

QzanErrorHandler::QzanErrorHandler(QzanLog *logger, QzanXml_ParseManager_Base *manager)
    : m_logger(logger), m_manager(manager)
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
    // The reader also reports a fatal error when a handler callback returns false, so nothing is
    // added for a parse the manager says it stopped.
    if (m_manager && !m_manager->stoppedParse())
        m_manager->addError(m_lastMessage, QzanResult::XmlParse);
    return false;
}

QString QzanErrorHandler::errorString() const
{
    return m_errorText;
}

void QzanErrorHandler::formatException(const QXmlParseException &exception)
{
    // Passing all five values to one arg call fills the places in a single pass, so a "%2" inside
    // the message stays as it is.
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
