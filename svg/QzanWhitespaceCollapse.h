#pragma once

class QzanTspan;

// One run of white-space collapsing over the spans of a text, in document order: each span's
// leading and trailing white space becomes one space at most, a space at the start of a span is
// dropped after a span that ended with one, and the space at the end of the last span goes.
// White space inside a span stays; line feeds and tabs alone give no space.
class QzanWhitespaceCollapse
{
public:
    // Forgets the spans of an earlier run.
    void start();
    void collapseSpan(QzanTspan &span);
    // Removes the space that the run left at the end of its last span.
    void finish();

private:
    QzanTspan *m_previousSpan = nullptr;
    // The previous span ended with white space.
    bool m_trailingSpace = false;
};
