/*
 * Passes a device's characters on to an XML reader and ends them early once a text or a tag grows
 * past a bound. fetchData() has the base class load a block, measure() counts through it, and the
 * block is cut where the bound is passed; later fetches give nothing until reset(). measure() runs
 * over texts, tags and quoted values itself and hands other markup to step(), which follows it
 * with endsTag(). The run, the place and the last two characters outlive a block, so markup may be
 * split between two blocks.
 */
#include "foundation/QzanXmlInput.h"

#include <QCoreApplication>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The index of the first character from `at` that is one of the three, `count` when there is none;
// eight characters at a time where the processor compares them so.
int firstOf(const ushort *chars, int at, int count, ushort a, ushort b, ushort c)
{
#if defined(__SSE2__)
    const __m128i wantedA = _mm_set1_epi16(short(a));
    const __m128i wantedB = _mm_set1_epi16(short(b));
    const __m128i wantedC = _mm_set1_epi16(short(c));
    // Only whole groups of eight are loaded, so nothing past `count` is read; the loop below takes
    // the rest.
    for (; at + 8 <= count; at += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at));
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(eight, wantedA), _mm_cmpeq_epi16(eight, wantedB)),
                                           _mm_cmpeq_epi16(eight, wantedC));
        // The mask has two bits for each character, so the lowest set bit is halved: a match at
        // the third character sets bits 4 and 5, and 4 >> 1 gives 2.
        if (const int bits = _mm_movemask_epi8(found))
            return at + (__builtin_ctz(unsigned(bits)) >> 1);
    }
#endif
    for (; at < count; ++at) {
        const ushort ch = chars[at];
        if (ch == a || ch == b || ch == c)
            return at;
    }
    return count;
}

} // namespace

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
        // A block that is empty after a fetch tells the reader that the document has ended.
        setData(QString());
        return;
    }
    QXmlInputSource::fetchData();
    const QString block = data();
    const int passedAt = measure(block);
    if (passedAt >= 0) {
        m_passed = true;
        // passedAt is the index of the first character too many, so the cut keeps exactly those
        // before it.
        setData(block.left(passedAt));
    }
}

void QzanXmlInput::reset()
{
    QXmlInputSource::reset();
    // m_quote needs no reset, as the places that read it set it on entry.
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
    const int most = m_maxTextLength;
    const QChar carried[2] = {m_before[0], m_before[1]};
    // The two characters before the one at `at`, from the block or the blocks before it.
    const auto lookBack = [&](int at) {
        m_before[0] = at >= 2 ? QChar(chars[at - 2]) : at == 1 ? carried[1] : carried[0];
        m_before[1] = at >= 1 ? QChar(chars[at - 1]) : carried[1];
    };
    // Texts, tags and quoted values, most of the characters, are measured from markup to markup; the
    // index returned is that of the character past the bound.
    int run = m_run;
    Place place = m_place;
    int at = 0;
    while (at < count) {
        const int start = at;
        ushort c = 0;
        switch (place) {
        case Place::Content:
            // The text goes on from the run of earlier blocks: with a bound of 10 and 8 counted
            // before, 5 more characters give 13, and 5 - 3 = 2 is the index of the eleventh.
            at = firstOf(chars, at, count, '<', '<', '<');
            run += at - start;
            if (run > most)
                return at - (run - most);
            if (at < count) {
                place = Place::TagStart; // the "<" counts with what it starts
                ++at;
            }
            continue;
        case Place::TagStart:
            c = chars[at];
            // These three start no ordinary tag: "<!" and "<?" add to the text around them, and
            // "<>" ends at once; step() handles them.
            if (c == '!' || c == '?' || c == '>')
                break;
            run = 2; // a tag counts apart from the text before it
            if (run > most)
                return at;
            place = Place::Tag;
            ++at;
            continue;
        case Place::Tag:
            at = firstOf(chars, at, count, '>', '"', '\'');
            c = at < count ? chars[at] : 0;
            run += at - start;
            if (run > most)
                return at - (run - most);
            if (at == count)
                continue;
            if (c == '>') {
                // The closing ">" is not counted, so a tag of nine characters reaches 8, and the
                // next text starts from 0.
                run = 0;
                place = Place::Content;
            } else {
                if (++run > most)
                    return at;
                // Only the same quote ends the value, so a ">" or the other quote inside it does
                // not end the tag.
                m_quote = QChar(c);
                place = Place::Quoted;
            }
            ++at;
            continue;
        case Place::Quoted:
            c = m_quote.unicode();
            at = firstOf(chars, at, count, c, c, c);
            run += at - start;
            if (run > most)
                return at - (run - most);
            if (at == count)
                continue;
            if (++run > most)
                return at;
            place = Place::Tag;
            ++at;
            continue;
        default:
            break;
        }
        // Comments, CDATA sections, instructions and declarations, a character at a time.
        m_run = run;
        m_place = place;
        // The branches above do not keep m_before up to date, while endsTag() needs it to find
        // "-->", "]]>" and "?>".
        lookBack(at);
        if (!step(QChar(chars[at])))
            return at;
        run = m_run;
        place = m_place;
        ++at;
    }
    // An early return skips this: fetchData() measures nothing more until reset() sets the state
    // anew.
    m_run = run;
    m_place = place;
    lookBack(count);
    return -1;
}

bool QzanXmlInput::step(QChar c)
{
    // Comments, CDATA sections, instructions and declarations add to the run of the text they
    // stand in. The "<" left uncounted before comes in with the character after it, as 2: two
    // letters, a comment of 8 characters and one more letter make 11.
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
        // A ">" ends the declaration only outside quotes and brackets: in a DOCTYPE with an
        // internal subset, the ">" of an ENTITY inside the brackets is met at depth 1 and passed
        // over, and the one after "]" ends it.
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
