/*
 * Collapses the white space at the edges of text spans, rewriting each span as it comes. Between
 * calls it keeps only the last span's address and whether that span ended with a space, so the
 * span must still exist when finish() runs, once per run.
 */
#include "svg/QzanWhitespaceCollapse.h"

#include "svg/QzanTspan.h"

#include <QString>

#include <algorithm>

namespace {

// Whether the first printable character met in the range is white space; control characters such
// as line feeds and tabs are passed over.
template <typename Iterator> bool startsWithSpace(Iterator begin, Iterator end)
{
    const auto printable = std::find_if(begin, end, [](QChar c) { return c.isPrint(); });
    return printable != end && printable->isSpace();
}

} // namespace

void QzanWhitespaceCollapse::start()
{
    *this = QzanWhitespaceCollapse();
}

void QzanWhitespaceCollapse::collapseSpan(QzanTspan &span)
{
    const QString content = span.getContent();
    bool leadingSpace = startsWithSpace(content.cbegin(), content.cend());
    // Read backwards, "a \n" ends with a space and "a\n" does not.
    const bool trailingSpace = startsWithSpace(content.crbegin(), content.crend());
    // "a " followed by " b" becomes "a " and "b".
    if (m_previousSpan && m_trailingSpace)
        leadingSpace = false;

    QString collapsed = content.trimmed();
    if (leadingSpace)
        collapsed.prepend(QLatin1Char(' '));
    if (trailingSpace)
        collapsed.append(QLatin1Char(' '));
    span.setContent(collapsed);

    m_trailingSpace = trailingSpace;
    m_previousSpan = &span;
}

void QzanWhitespaceCollapse::finish()
{
    if (!m_previousSpan || !m_trailingSpace)
        return;
    QString content = m_previousSpan->getContent();
    // collapseSpan() appended exactly one space here, so one character is enough.
    content.chop(1);
    m_previousSpan->setContent(content);
}
