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

void QzanXmlInput::fetchData()
{
    // Once the bound is passed nothing more is read: the input ends there.
    if (m_passed) {
        setData(QString());
        return;
    }
    QXmlInputSource::fetchData();
    const QString block = data();
    const int passedAt = measure(block);
    if (passedAt >= 0) {
        m_passed = true;
        setData(block.left(passedAt));
    }
}

void QzanXmlInput::reset()
{
    QXmlInputSource::reset();
    m_run = 0;
    m_passed = false;
    m_place = Place::Content;
    m_before[0] = m_before[1] = QChar();
    m_declarationDepth = 0;
    // The block held is read again from its start.
    const QString block = data();
    const int passedAt = measure(block);
    if (passedAt >= 0) {
        m_passed = true;
        setData(block.left(passedAt));
    }
}

int QzanXmlInput::measure(const QString &block)
{
    const ushort *chars = block.utf16();
    const int count = block.size();
    const QChar carried[2] = {m_before[0], m_before[1]};
    // The two characters before the one at `at`, from the block or the blocks before it.
    const auto lookBack = [&](int at) {
        m_before[0] = at >= 2 ? QChar(chars[at - 2]) : at == 1 ? carried[1] : carried[0];
        m_before[1] = at >= 1 ? QChar(chars[at - 1]) : carried[1];
    };
    // Adds characters to the text or tag; false when they pass the bound.
    const auto counted = [this](int characters) {
        m_run += characters;
        return m_run <= m_maxTextLength;
    };
    int at = 0;
    while (at < count) {
        // Texts, tags and quoted values, most of the characters, are measured up to their markup.
        int plain = at;
        if (m_place == Place::Content) {
            while (plain < count && chars[plain] != '<')
                ++plain;
        } else if (m_place == Place::Tag) {
            while (plain < count && chars[plain] != '>' && chars[plain] != '"' && chars[plain] != '\'')
                ++plain;
        } else if (m_place == Place::Quoted) {
            const ushort quote = m_quote.unicode();
            while (plain < count && chars[plain] != quote)
                ++plain;
        }
        if (m_run + (plain - at) > m_maxTextLength)
            return at + (m_maxTextLength - m_run);
        m_run += plain - at;
        at = plain;
        if (at == count)
            break;
        const ushort c = chars[at];
        bool within = true;
        if (m_place == Place::Content) {
            m_place = Place::TagStart; // the "<" counts with what it starts
        } else if (m_place == Place::TagStart && c != '!' && c != '?' && c != '>') {
            m_place = Place::Tag;
            m_run = 0; // a tag counts apart from the text before it
            within = counted(2);
        } else if (m_place == Place::Tag && c == '>') {
            m_place = Place::Content;
            m_run = 0;
        } else if (m_place == Place::Tag) {
            m_place = Place::Quoted;
            m_quote = QChar(c);
            within = counted(1);
        } else if (m_place == Place::Quoted) {
            m_place = Place::Tag;
            within = counted(1);
        } else {
            // Comments, CDATA sections, instructions and declarations, a character at a time.
            lookBack(at);
            within = step(QChar(c));
        }
        if (!within)
            return at;
        ++at;
    }
    lookBack(count);
    return -1;
}

bool QzanXmlInput::step(QChar c)
{
    const Place before = m_place;
    if (endsTag(c)) {
        m_run = 0;
        return true;
    }
    if (m_place == Place::TagStart)
        return true; // the "<" counts with what it starts
    if (before == Place::TagStart && m_place == Place::Tag)
        m_run = 2; // a tag counts apart from the text before it
    else
        m_run += before == Place::TagStart ? 2 : 1;
    return m_run <= m_maxTextLength;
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
