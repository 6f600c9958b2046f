#pragma once

#include <QString>
#include <QXmlErrorHandler>

class QzanLog;
class QzanXml_ParseManager_Base;

// SAX error handler of every reader: logs problems and keeps their text. A syntax error that
// ends the parse is also added to the manager's error list, so the report says where it is.
class QzanErrorHandler : public QXmlErrorHandler
{
public:
    explicit QzanErrorHandler(QzanLog *logger, QzanXml_ParseManager_Base *manager = nullptr);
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
    QzanXml_ParseManager_Base *m_manager;
    QString m_errorText;
    QString m_lastMessage;
};
