#include "foundation/ReducedMarkup.h"

#include "foundation/LetterMarks.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

enum class Role : quint8 {
    Skipped,     // its content is not shown: a style sheet, a script, a title
    Void,        // has no content and shows nothing: a picture, a field
    Break,       // a line break
    Rule,        // ends a block and shows nothing
    Block,       // a block of its tag: a paragraph, a heading, a division
    Row,         // a block of text, its cells apart
    Cell,        // a cell of a row
    Table,       // ends a block: its rows are blocks of their own
    List,        // a list of bullets
    OrderedList, // a numbered list
    Item,        // a list item, or a block where no list is open
    Bold,
    Italic,
    Underline,
    Link,
};

struct Element
{
    const char *name;
    Role role;
    const char *tag; // of a block: the tag it is shown in
};

// The elements of HTML that change what is shown. Any other element is left out, its text kept.
const Element kElements[] = {
    {"a", Role::Link, nullptr},          {"address", Role::Block, "p"},        {"area", Role::Void, nullptr},
    {"article", Role::Block, "div"},     {"aside", Role::Block, "div"},        {"b", Role::Bold, nullptr},
    {"base", Role::Void, nullptr},       {"blockquote", Role::Block, "p"},     {"br", Role::Break, nullptr},
    {"caption", Role::Block, "div"},     {"center", Role::Block, "div"},       {"col", Role::Void, nullptr},
    {"dd", Role::Block, "div"},          {"details", Role::Block, "div"},      {"dir", Role::List, nullptr},
    {"div", Role::Block, "div"},         {"dl", Role::Block, "div"},           {"dt", Role::Block, "div"},
    {"em", Role::Italic, nullptr},       {"embed", Role::Void, nullptr},       {"figcaption", Role::Block, "div"},
    {"figure", Role::Block, "div"},      {"footer", Role::Block, "div"},       {"h1", Role::Block, "h1"},
    {"h2", Role::Block, "h2"},           {"h3", Role::Block, "h3"},            {"h4", Role::Block, "h4"},
    {"h5", Role::Block, "h5"},           {"h6", Role::Block, "h6"},            {"header", Role::Block, "div"},
    {"hr", Role::Rule, nullptr},         {"i", Role::Italic, nullptr},         {"img", Role::Void, nullptr},
    {"input", Role::Void, nullptr},      {"ins", Role::Underline, nullptr},    {"li", Role::Item, nullptr},
    {"link", Role::Void, nullptr},       {"main", Role::Block, "div"},         {"menu", Role::List, nullptr},
    {"meta", Role::Void, nullptr},       {"nav", Role::Block, "div"},          {"ol", Role::OrderedList, nullptr},
    {"p", Role::Block, "p"},             {"param", Role::Void, nullptr},       {"pre", Role::Block, "p"},
    {"script", Role::Skipped, nullptr},  {"section", Role::Block, "div"},      {"source", Role::Void, nullptr},
    {"strong", Role::Bold, nullptr},     {"style", Role::Skipped, nullptr},    {"summary", Role::Block, "div"},
    {"table", Role::Table, nullptr},     {"tbody", Role::Table, nullptr},      {"td", Role::Cell, nullptr},
    {"template", Role::Skipped, nullptr}, {"tfoot", Role::Table, nullptr},     {"th", Role::Cell, nullptr},
    {"thead", Role::Table, nullptr},     {"title", Role::Skipped, nullptr},    {"tr", Role::Row, "div"},
    {"track", Role::Void, nullptr},      {"u", Role::Underline, nullptr},      {"ul", Role::List, nullptr},
    {"wbr", Role::Void, nullptr},
};

// The named characters kept as characters, not as references: those that join a letter or set a
// direction, so that the bound on a letter's marks sees them. Qt reads every other name itself.
const struct
{
    const char *name;
    char16_t character;
} kJoiningNames[] = {{"lrm", 0x200E}, {"rlm", 0x200F}, {"shy", 0x00AD}, {"zwj", 0x200D}, {"zwnj", 0x200C}};

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isBlank(uint c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A digit of a character's number, decimal or hexadecimal; -1 for none.
int digitValue(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (hex && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (hex && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool sameName(QStringView name, const char *latin)
{
    int i = 0;
    for (; latin[i]; ++i) {
        if (i >= name.size() || name.at(i).toLower() != QLatin1Char(latin[i]))
            return false;
    }
    return i == name.size();
}

const Element *elementNamed(QStringView name)
{
    for (const Element &element : kElements) {
        if (sameName(name, element.name))
            return &element;
    }
    return nullptr;
}

// The bold, italic, underline and link a text is shown with.
struct Emphasis
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int link = -1; // into the links' addresses; -1 for none

    bool operator==(const Emphasis &other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline && link == other.link;
    }
};

// What stands between a text and the one before it on its line.
enum class Gap { None, Blank, Cell };

struct OpenList
{
    int serial;
    bool ordered;
};

// One pass over the markup: what it opens is kept on a stack, what it shows is written as it comes.
class Reduction
{
public:
    Reduction(QStringView markup, MarkupBound bound) : m_in(markup), m_bound(bound), m_openCount(std::size(kElements))
    {
        m_out.reserve(int(markup.size()) + 64);
    }

    ReducedMarkup run()
    {
        while (m_at < m_in.size() && !m_cut) {
            const QChar c = m_in.at(m_at);
            if (c == QLatin1Char('<')) {
                readMarkup();
            } else if (c == QLatin1Char('&')) {
                readReference();
            } else {
                const bool pair = c.isHighSurrogate() && m_at + 1 < m_in.size() && m_in.at(m_at + 1).isLowSurrogate();
                character(pair ? QChar::surrogateToUcs4(c, m_in.at(m_at + 1)) : c.unicode());
                m_at += pair ? 2 : 1;
            }
        }
        endBlock();
        showLists(0);
        return {m_out, m_cut || m_marksLeftOut};
    }

private:
    // --- Reading

    void readMarkup()
    {
        const QStringView rest = m_in.mid(m_at);
        const QChar next = rest.size() > 1 ? rest.at(1) : QChar();
        if (rest.startsWith(QLatin1String("<!--"))) {
            skipPast(QStringLiteral("-->"), m_at + 4);
        } else if (next == QLatin1Char('!') || next == QLatin1Char('?')) {
            skipPast(QStringLiteral(">"), m_at + 2);
        } else if (next == QLatin1Char('/') && rest.size() > 2 && isAsciiLetter(rest.at(2))) {
            readEndTag();
        } else if (isAsciiLetter(next)) {
            readStartTag();
        } else {
            ++m_at;
            letter(u"&lt;", false);
        }
    }

    void skipPast(const QString &end, int from)
    {
        const auto found = m_in.indexOf(end, from, Qt::CaseInsensitive);
        m_at = found < 0 ? int(m_in.size()) : int(found + end.size());
    }

    QStringView nameAt(int &at) const
    {
        const int start = at;
        while (at < m_in.size() && (isAsciiLetter(m_in.at(at)) || isAsciiDigit(m_in.at(at))))
            ++at;
        return m_in.mid(start, at - start);
    }

    void skipBlanks(int &at) const
    {
        while (at < m_in.size() && isBlank(m_in.at(at).unicode()))
            ++at;
    }

    // An attribute's value, quoted or not; the end of the markup where a quote is not closed.
    QStringView valueAt(int &at) const
    {
        const QChar quote = at < m_in.size() ? m_in.at(at) : QChar();
        if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
            const auto close = m_in.indexOf(quote, at + 1);
            const int end = close < 0 ? int(m_in.size()) : int(close);
            const QStringView value = m_in.mid(at + 1, end - at - 1);
            at = std::min(end + 1, int(m_in.size()));
            return value;
        }
        const int start = at;
        while (at < m_in.size() && !isBlank(m_in.at(at).unicode()) && m_in.at(at) != QLatin1Char('>'))
            ++at;
        return m_in.mid(start, at - start);
    }

    void readStartTag()
    {
        int at = m_at + 1;
        const Element *element = elementNamed(nameAt(at));
        QStringView href;
        bool hasHref = false;
        while (at < m_in.size() && m_in.at(at) != QLatin1Char('>')) {
            const QChar c = m_in.at(at);
            if (isBlank(c.unicode()) || c == QLatin1Char('/')) {
                ++at;
                continue;
            }
            const int start = at;
            while (at < m_in.size() && !isBlank(m_in.at(at).unicode()) && m_in.at(at) != QLatin1Char('=')
                   && m_in.at(at) != QLatin1Char('>') && (at == start || m_in.at(at) != QLatin1Char('/')))
                ++at;
            const QStringView attribute = m_in.mid(start, at - start);
            skipBlanks(at);
            if (at < m_in.size() && m_in.at(at) == QLatin1Char('=')) {
                ++at;
                skipBlanks(at);
                const QStringView value = valueAt(at);
                if (sameName(attribute, "href")) {
                    href = value;
                    hasHref = true;
                }
            }
        }
        // A tag the markup ends in shows nothing.
        m_at = std::min(at + 1, int(m_in.size()));
        if (at >= m_in.size() || !element)
            return;
        if (element->role == Role::Skipped) {
            skipContent(*element);
            return;
        }
        start(*element, href, hasHref);
    }

    // A skipped element's content, up to its end tag.
    void skipContent(const Element &element)
    {
        const auto found = m_in.indexOf(QLatin1String("</") + QLatin1String(element.name), m_at, Qt::CaseInsensitive);
        m_at = found < 0 ? int(m_in.size()) : int(found);
    }

    void readEndTag()
    {
        int at = m_at + 2;
        const Element *element = elementNamed(nameAt(at));
        const auto close = m_in.indexOf(QLatin1Char('>'), at);
        m_at = close < 0 ? int(m_in.size()) : int(close + 1);
        if (element && close >= 0)
            end(*element);
    }

    // A reference to a character, by number or by name; a lone "&" is text.
    void readReference()
    {
        int at = m_at + 1;
        if (at < m_in.size() && m_in.at(at) == QLatin1Char('#')) {
            ++at;
            const bool hex = at < m_in.size() && (m_in.at(at) == QLatin1Char('x') || m_in.at(at) == QLatin1Char('X'));
            at += hex ? 1 : 0;
            const int digitsStart = at;
            // A number past the last character stands for none, however many digits it has.
            uint code = 0;
            for (int digit; at < m_in.size() && (digit = digitValue(m_in.at(at), hex)) >= 0; ++at)
                code = std::min<uint>(code * (hex ? 16 : 10) + uint(digit), 0x110000);
            if (at > digitsStart && at < m_in.size() && m_in.at(at) == QLatin1Char(';')) {
                m_at = at + 1;
                character(code == 0 || code > 0x10FFFF || QChar::isSurrogate(code) ? 0xFFFD : code);
                return;
            }
        } else if (at < m_in.size() && isAsciiLetter(m_in.at(at))) {
            const QStringView name = nameAt(at);
            if (name.size() <= 32 && at < m_in.size() && m_in.at(at) == QLatin1Char(';')) {
                const int start = m_at;
                m_at = at + 1;
                for (const auto &joining : kJoiningNames) {
                    if (name == QLatin1String(joining.name)) {
                        character(joining.character);
                        return;
                    }
                }
                letter(m_in.mid(start, m_at - start), false);
                return;
            }
        }
        ++m_at;
        letter(u"&amp;", false);
    }

    // A character of the markup's text, or one a reference stands for.
    void character(uint c)
    {
        if (isBlank(c)) {
            blank();
        } else if (c == '<') {
            letter(u"&lt;", false);
        } else if (c == '>') {
            letter(u"&gt;", false);
        } else if (c == '&') {
            letter(u"&amp;", false);
        } else if (QChar::requiresSurrogates(c)) {
            const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
            letter(QStringView(pair, 2), joinsLetter(c));
        } else if (c >= 0x20 && c != 0x7f) {
            const QChar single{char16_t(c)};
            letter(QStringView(&single, 1), joinsLetter(c));
        }
    }

    // --- What is open

    int indexOf(const Element &element) const { return int(&element - kElements); }

    void start(const Element &element, QStringView href, bool hasHref)
    {
        switch (element.role) {
        case Role::Skipped:
        case Role::Void:
            return;
        case Role::Break:
            lineBreak();
            return;
        case Role::Rule:
            endBlock();
            return;
        case Role::Block:
        case Role::Row:
            endBlock();
            m_blocks.push_back(&element);
            break;
        case Role::Table:
        case Role::Item:
            endBlock();
            break;
        case Role::List:
        case Role::OrderedList:
            endBlock();
            m_lists.push_back({++m_serial, element.role == Role::OrderedList});
            break;
        case Role::Cell:
            if (m_block && m_blockText) {
                m_gap = Gap::Cell;
                m_gapEmphasis = emphasisNow();
            }
            break;
        case Role::Bold:
            ++m_bold;
            break;
        case Role::Italic:
            ++m_italic;
            break;
        case Role::Underline:
            ++m_underline;
            break;
        case Role::Link:
            // Links do not nest: the one started last is shown, those open around it as text.
            m_liveLink = hasHref ? int(m_hrefs.size()) : -1;
            m_links.push_back(m_liveLink);
            if (hasHref)
                m_hrefs.push_back(href.toString());
            break;
        }
        m_open.push_back(&element);
        ++m_openCount[indexOf(element)];
    }

    // An end tag closes its element and every element opened in it; one of no open element is left out.
    void end(const Element &element)
    {
        if (m_openCount[indexOf(element)] == 0)
            return;
        const Element *closed = nullptr;
        while (closed != &element) {
            closed = m_open.back();
            m_open.pop_back();
            --m_openCount[indexOf(*closed)];
            ended(*closed);
        }
    }

    void ended(const Element &element)
    {
        switch (element.role) {
        case Role::Block:
        case Role::Row:
            endBlock();
            m_blocks.pop_back();
            break;
        case Role::Table:
        case Role::Item:
            endBlock();
            break;
        case Role::List:
        case Role::OrderedList:
            endBlock();
            m_lists.pop_back();
            break;
        case Role::Bold:
            --m_bold;
            break;
        case Role::Italic:
            --m_italic;
            break;
        case Role::Underline:
            --m_underline;
            break;
        case Role::Link:
            if (m_links.back() == m_liveLink)
                m_liveLink = -1;
            m_links.pop_back();
            break;
        default:
            break;
        }
    }

    Emphasis emphasisNow() const
    {
        return {m_bold > 0, m_italic > 0, m_underline > 0, m_liveLink};
    }

    // --- What is shown

    void blank()
    {
        m_marks = 0;
        if (m_block && m_blockText && m_gap == Gap::None) {
            m_gap = Gap::Blank;
            m_gapEmphasis = emphasisNow();
        }
    }

    // A letter, a mark or a joiner shown (its character or its reference); a mark past the bound on
    // its letter is left out.
    void letter(QStringView shown, bool joins)
    {
        m_marks = joins ? m_marks + 1 : 0;
        if (m_marks > m_bound.marksPerLetter) {
            m_marksLeftOut = true;
            return;
        }
        startBlock();
        if (m_cut)
            return;
        if (m_gap != Gap::None) {
            emphasize(m_gapEmphasis);
            // Two no-break spaces before a cell's blank: Qt keeps them where it joins blanks.
            m_out += m_gap == Gap::Cell ? QStringView(u"\u00a0\u00a0 ") : QStringView(u" ");
            m_gap = Gap::None;
            m_wordLetters = 0;
        }
        emphasize(emphasisNow());
        if (!joins && m_wordLetters == WordLetters) {
            m_out += QChar(0x200B);
            m_wordLetters = 0;
        }
        m_wordLetters += joins ? 0 : 1;
        m_out += shown;
        m_blockText = true;
    }

    void startBlock()
    {
        if (m_block)
            return;
        if (m_lines >= m_bound.lines) {
            m_cut = true;
            return;
        }
        ++m_lines;
        const int levels = std::min(int(m_lists.size()), std::max(0, m_bound.listLevels));
        showLists(levels);
        const Element *innermost = m_blocks.empty() ? nullptr : m_blocks.back();
        if (levels > 0) {
            m_block = "li";
        } else {
            m_block = innermost ? innermost->tag : "div";
        }
        m_out += QLatin1Char('<') + QLatin1String(m_block) + QLatin1Char('>');
    }

    void endBlock()
    {
        if (!m_block)
            return;
        emphasize(Emphasis());
        m_out += QLatin1String("</") + QLatin1String(m_block) + QLatin1Char('>');
        m_block = nullptr;
        m_blockText = false;
        m_gap = Gap::None;
        m_marks = 0;
        m_wordLetters = 0;
        // A link shows in the block it starts in (or the next, started between blocks): its address
        // is written once for each start tag.
        m_liveLink = -1;
    }

    void lineBreak()
    {
        if (!m_block)
            return;
        if (m_lines >= m_bound.lines) {
            m_cut = true;
            return;
        }
        ++m_lines;
        m_out += QLatin1String("<br>");
        m_blockText = false;
        m_gap = Gap::None;
        m_marks = 0;
        m_wordLetters = 0;
    }

    // The lists of the first `levels` levels open, as the markup has them open.
    void showLists(int levels)
    {
        size_t same = 0;
        while (same < m_shownLists.size() && int(same) < levels && m_shownLists[same].serial == m_lists[same].serial)
            ++same;
        while (m_shownLists.size() > same) {
            m_out += m_shownLists.back().ordered ? QLatin1String("</ol>") : QLatin1String("</ul>");
            m_shownLists.pop_back();
        }
        for (size_t level = same; int(level) < levels; ++level) {
            m_out += m_lists[level].ordered ? QLatin1String("<ol>") : QLatin1String("<ul>");
            m_shownLists.push_back(m_lists[level]);
        }
    }

    // From the emphasis shown to the one wanted: the tags nest with the link outermost, then bold,
    // italic and underline, and only those from the first that differs are closed and opened again.
    void emphasize(const Emphasis &wanted)
    {
        if (wanted == m_shown)
            return;
        const int first = m_shown.link != wanted.link ? 0
            : m_shown.bold != wanted.bold             ? 1
            : m_shown.italic != wanted.italic         ? 2
                                                      : 3;
        if (m_shown.underline)
            m_out += QLatin1String("</u>");
        if (first <= 2 && m_shown.italic)
            m_out += QLatin1String("</i>");
        if (first <= 1 && m_shown.bold)
            m_out += QLatin1String("</b>");
        if (first == 0 && m_shown.link >= 0)
            m_out += QLatin1String("</a>");
        if (first == 0 && wanted.link >= 0) {
            // The address as Qt reads it in quotes: a quote or a bracket in it written as in a URL.
            QString href = m_hrefs[size_t(wanted.link)];
            href.replace(QLatin1Char('"'), QLatin1String("%22")).replace(QLatin1Char('<'), QLatin1String("%3C"));
            m_out += QLatin1String("<a href=\"") + href + QLatin1String("\">");
        }
        if (first <= 1 && wanted.bold)
            m_out += QLatin1String("<b>");
        if (first <= 2 && wanted.italic)
            m_out += QLatin1String("<i>");
        if (wanted.underline)
            m_out += QLatin1String("<u>");
        m_shown = wanted;
    }

    const QStringView m_in;
    const MarkupBound m_bound;
    int m_at = 0;
    QString m_out;
    bool m_cut = false;

    // Open in the markup, innermost last.
    std::vector<const Element *> m_open;
    std::vector<int> m_openCount; // of each element of the table
    std::vector<const Element *> m_blocks;
    std::vector<OpenList> m_lists;
    std::vector<int> m_links;     // the open links' addresses; -1 for none
    std::vector<QString> m_hrefs; // every link's address
    int m_liveLink = -1;          // the link text is shown in now
    int m_bold = 0;
    int m_italic = 0;
    int m_underline = 0;
    int m_serial = 0;

    // Shown.
    std::vector<OpenList> m_shownLists;
    const char *m_block = nullptr; // the tag of the open block; null between blocks
    bool m_blockText = false;      // the block shows text on its line
    Gap m_gap = Gap::None;         // before the next text
    Emphasis m_gapEmphasis;
    Emphasis m_shown;
    int m_lines = 0;
    int m_marks = 0;       // on the last letter
    bool m_marksLeftOut = false;
    int m_wordLetters = 0; // since the last place the line may break
};

} // namespace

ReducedMarkup reducedMarkup(QStringView markup, MarkupBound bound)
{
    return Reduction(markup, bound).run();
}
