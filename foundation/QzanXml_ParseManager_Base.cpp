/*
 * Drives a SAX parse by handing attributes and text to the state on top of a stack. Two stacks run
 * side by side: the name of every open element, and a state for just those elements that are not
 * simple values of their parent, each kept with the name-stack depth at which it opened. Text
 * collects in m_pendingText and is delivered at the next start or end tag, before either stack
 * changes, because the current name and the top state still belong to it. A handler that returns
 * false ends the parse, and parse then turns the recorded errors into one report.
 */
#include "foundation/QzanXml_ParseManager_Base.h"

#include "foundation/QzanErrorHandler.h"
#include "foundation/QzanErrors.h"
#include "foundation/MessageText.h"
#include "foundation/QzanLog.h"
#include "foundation/QzanXmlInput.h"
#include "foundation/QzanXml_ParseState_Base.h"

#include <QCoreApplication>
#include <QXmlSimpleReader>

QString QzanXml_ParseManager_Base::tooDeepMessage()
{
    return QCoreApplication::translate("QObject", "Elements are nested deeper than %1 levels.").arg(MaxElementDepth);
}

QzanXml_ParseManager_Base::QzanXml_ParseManager_Base() = default;

QzanXml_ParseManager_Base::~QzanXml_ParseManager_Base()
{
    // Drops the states from the top down, so a child state goes before the parent whose element
    // encloses it; the vector's own destruction would not promise that order.
    while (!m_states.empty())
        m_states.pop_back();
}

bool QzanXml_ParseManager_Base::startElement(const QString &, const QString &localName, const QString &,
                                             const QXmlAttributes &attributes)
{
    if (!deliverText())
        return stop();
    // The new name is not pushed yet, so with 4000 elements open the 4001st is refused.
    if (m_elementNames.size() >= MaxElementDepth) {
        addError(tooDeepMessage(), QzanResult::XmlParse);
        return stop();
    }
    m_elementNames.push(localName);
    m_currentElementName = localName;

    if (m_states.empty()) {
        std::unique_ptr<QzanXml_ParseState_Base> root = createRootState(localName);
        if (!root) {
            addError(QCoreApplication::translate("QObject", "No initial parse state for element \"%1\".").arg(localName),
                     QzanResult::UnknownElement);
            return stop();
        }
        pushState(std::move(root));
    } else {
        // A value element gets no state: only its name is pushed, its text later reaches the
        // parent's setValue under that name, and its attributes are dropped.
        if (m_states.back().state->isValueElement(localName))
            return true;
        std::unique_ptr<QzanXml_ParseState_Base> child = createChildState(localName);
        // refuse has already recorded the reason, so no unknown-element error is added.
        if (!child && m_refused)
            return stop();
        if (!child) {
            addError(QCoreApplication::translate("QObject", "Unknown element \"%1\". Parse state element \"%2\".")
                         .arg(localName, m_states.back().state->elementName()),
                     QzanResult::UnknownElement);
            return stop();
        }
        pushState(std::move(child));
    }

    QzanXml_ParseState_Base *state = m_states.back().state.get();
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.localName(i);
        // The result is ignored, so an attribute the state rejects does not stop the parse, as
        // rejected text does. The local name comes without its prefix, hence the full name for
        // href.
        state->setValue(name == QLatin1String("href") ? QStringLiteral("xlink:href") : name, attributes.value(i));
    }
    return true;
}

bool QzanXml_ParseManager_Base::endElement(const QString &, const QString &localName, const QString &)
{
    if (!deliverText())
        return stop();
    // Only the element that opened the top state closes it: a value element at depth 3 under a
    // state opened at depth 2 pops just its name.
    if (!m_states.empty() && m_states.back().elementDepth == m_elementNames.size()) {
        m_states.back().state->endElement(localName);
        m_states.pop_back();
    }
    popElementName();
    return true;
}

bool QzanXml_ParseManager_Base::characters(const QString &text)
{
    if (m_states.empty())
        return stop();
    m_pendingText += text;
    return true;
}

bool QzanXml_ParseManager_Base::deliverText()
{
    if (m_pendingText.isEmpty())
        return true;
    const QString text = m_pendingText;
    m_pendingText.clear();
    return !m_states.empty() && m_states.back().state->setValue(m_currentElementName, text);
}

bool QzanXml_ParseManager_Base::refuseEntity(const QString &name)
{
    QzanEntityRefusingHandler::refuseEntity(name);
    addError(entityMessage(name), QzanResult::XmlParse);
    return stop();
}

bool QzanXml_ParseManager_Base::stop()
{
    m_stopped = true;
    return false;
}

void QzanXml_ParseManager_Base::pushState(std::unique_ptr<QzanXml_ParseState_Base> state)
{
    m_states.push_back({std::move(state), static_cast<int>(m_elementNames.size())});
}

std::unique_ptr<QzanXml_ParseState_Base> QzanXml_ParseManager_Base::createRootState(const QString &)
{
    return nullptr;
}

std::unique_ptr<QzanXml_ParseState_Base> QzanXml_ParseManager_Base::createChildState(const QString &elementName)
{
    if (m_states.empty())
        return nullptr;
    return m_states.back().state->createChildState(elementName);
}

QString QzanXml_ParseManager_Base::tooManyMessage(int bound, const QString &kind)
{
    return QCoreApplication::translate("QObject", "The file holds more than %1 %2 elements.").arg(bound).arg(kind);
}

bool QzanXml_ParseManager_Base::admitObject(const QString &kind, int bound)
{
    // A kind seen for the first time starts at 0. With a bound of 2, two objects raise the count
    // to 2 and the third is refused; lists that share a kind share its count.
    int &count = m_objectCounts[kind];
    if (count >= bound)
        return refuse(tooManyMessage(bound, kind));
    ++count;
    return true;
}

bool QzanXml_ParseManager_Base::refuse(const QString &message)
{
    addError(message, QzanResult::XmlParse);
    m_refused = true;
    return false;
}

void QzanXml_ParseManager_Base::addElementError(const QString &elementName, const QString &content, int32_t code)
{
    // One arg call fills all three places in a single pass, so a "%1" inside the content stays as
    // it is.
    const QString text =
        QStringLiteral("Error: %1 on Element: %2\nContent: %3").arg(QString::number(code), elementName, content);
    m_errors.append(text);
    logWarning(text);
}

void QzanXml_ParseManager_Base::addError(const QString &message, int32_t code)
{
    const QString text = QStringLiteral("Error: %1 %2").arg(QString::number(code), message);
    m_errors.append(text);
    logWarning(text);
}

void QzanXml_ParseManager_Base::logWarning(const QString &text) const
{
    if (QzanLog *logger = QzanLog::instance())
        logger->log(QzanLog::Warning, text);
}

void QzanXml_ParseManager_Base::errorReport(QString &text) const
{
    // A message names the first errors, each line of them shortened.
    constexpr int kLineLength = 200;
    NamedList errors;
    for (const QString &error : m_errors) {
        if (!errors.namesNext()) {
            errors.addUnnamed();
            continue;
        }
        // A message from addElementError has a line break before its content; shortening line by
        // line keeps that break.
        QStringList lines = error.split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = quotedText(line, kLineLength);
        errors.add(lines.join(QLatin1Char('\n')));
    }
    text = QCoreApplication::translate("QObject", "Failed to parse the XML content:\n");
    if (!errors.isEmpty())
        text += errors.text() + QLatin1Char('\n');
}

void QzanXml_ParseManager_Base::popElementName()
{
    if (m_elementNames.isEmpty())
        return;
    // The parent's name becomes current again, so text after a child's end tag is delivered under
    // the parent.
    m_elementNames.pop();
    m_currentElementName = m_elementNames.isEmpty() ? QString() : m_elementNames.top();
}

int32_t QzanXml_ParseManager_Base::parse(QIODevice *device, int maxTextLength, QString &errorText)
{
    m_objectCounts.clear();
    QzanXmlInput source(device, maxTextLength);
    QXmlSimpleReader reader;
    QzanErrorHandler errorHandler(QzanLog::instance(), this);
    attachTo(reader);
    reader.setErrorHandler(&errorHandler);
    // Ok means the document was read to its end, not that errors() is empty: a rejected attribute
    // may have left a message there. errorText is not written in this case.
    if (reader.parse(&source, false))
        return QzanResult::Ok;
    if (source.passedBound()) {
        // In place of the end of the document that the reader reported there.
        if (!m_stopped && !m_errors.isEmpty())
            m_errors.removeLast();
        addError(QzanXmlInput::tooLongMessage(maxTextLength), QzanResult::XmlParse);
    }
    errorReport(errorText);
    return QzanResult::XmlParse;
}
