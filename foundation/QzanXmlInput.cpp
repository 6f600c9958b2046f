#include "foundation/QzanXmlInput.h"

#include <QCoreApplication>

QzanXmlInput::QzanXmlInput(QIODevice *device, int maxTextLength)
    : QXmlInputSource(device), m_maxTextLength(maxTextLength)
{
}

QString QzanXmlInput::tooLongMessage(int maxTextLength)
{
    return QCoreApplication::translate("QObject",
                                       "The file holds a text of more than %1 characters, the most that is read.")
        .arg(maxTextLength);
}

QChar QzanXmlInput::next()
{
    // The base calls next() again for the first character of the data it fetches: that character
    // is counted once, by the outer call.
    if (m_fetching)
        return QXmlInputSource::next();
    if (m_passed)
        return QChar(EndOfDocument);
    m_fetching = true;
    const QChar c = QXmlInputSource::next();
    m_fetching = false;
    if (c.unicode() == EndOfData || c.unicode() == EndOfDocument)
        return c;
    const Place before = m_place;
    if (endsTag(c)) {
        m_run = 0;
        return c;
    }
    if (m_place == Place::TagStart)
        return c; // the "<" counts with what it starts
    if (before == Place::TagStart && m_place == Place::Tag)
        m_run = 2; // a tag counts apart from the text before it
    else
        m_run += before == Place::TagStart ? 2 : 1;
    if (m_run > m_maxTextLength) {
        m_passed = true;
        return QChar(EndOfDocument);
    }
    return c;
}

void QzanXmlInput::reset()
{
    QXmlInputSource::reset();
    m_run = 0;
    m_passed = false;
    m_place = Place::Content;
    m_before[0] = m_before[1] = QChar();
}

bool QzanXmlInput::endsTag(QChar c)
{
    const QChar last = m_before[1];
    const QChar beforeLast = m_before[0];
    m_before[0] = last;
    m_before[1] = c;
    switch (m_place) {
    case Place::Content:
        if (c == QLatin1Char('<'))
            m_place = Place::TagStart;
        return false;
    case Place::TagStart:
        if (c == QLatin1Char('!')) {
            m_place = Place::MarkupStart;
        } else if (c == QLatin1Char('?')) {
            m_place = Place::Instruction;
        } else if (c == QLatin1Char('>')) {
            m_place = Place::Content;
            return true;
        } else {
            m_place = Place::Tag;
        }
        return false;
    case Place::Tag:
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            m_quote = c;
            m_place = Place::Quoted;
        } else if (c == QLatin1Char('>')) {
            m_place = Place::Content;
            return true;
        }
        return false;
    case Place::Quoted:
        if (c == m_quote)
            m_place = Place::Tag;
        return false;
    case Place::MarkupStart:
        if (c == QLatin1Char('-')) {
            m_place = Place::Comment;
        } else if (c == QLatin1Char('[')) {
            m_place = Place::CData;
        } else {
            m_place = Place::Declaration;
            m_declarationDepth = 0;
            m_quote = QChar();
        }
        return false;
    case Place::Comment:
        if (c == QLatin1Char('>') && last == QLatin1Char('-') && beforeLast == QLatin1Char('-'))
            m_place = Place::Content;
        return false;
    case Place::CData:
        if (c == QLatin1Char('>') && last == QLatin1Char(']') && beforeLast == QLatin1Char(']'))
            m_place = Place::Content;
        return false;
    case Place::Instruction:
        if (c == QLatin1Char('>') && last == QLatin1Char('?'))
            m_place = Place::Content;
        return false;
    case Place::Declaration:
        if (!m_quote.isNull()) {
            if (c == m_quote)
                m_quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            m_quote = c;
        } else if (c == QLatin1Char('[')) {
            ++m_declarationDepth;
        } else if (c == QLatin1Char(']')) {
            --m_declarationDepth;
        } else if (c == QLatin1Char('>') && m_declarationDepth <= 0) {
            m_place = Place::Content;
        }
        return false;
    }
    return false;
}
