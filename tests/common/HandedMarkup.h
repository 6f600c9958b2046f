#pragma once

#include <QtGlobal>

// The markup Qt's rich-text reading is handed (QTextDocument::setHtml, as a widget's rich text, a
// view's document or our own code sets it), counted as it is handed: its characters and its table
// cells. Qt's reading of a table makes every column a cell spans, so the work of a cell has no bound
// in its characters; a test states its budget in these, never in seconds.
namespace handed {

// Counts from its making to its end. A markup that holds more than `ceilingCells` table cells is not
// read (Qt is handed an empty text in its place), so that a test of a table read whole fails at once
// instead of holding the machine for minutes.
class Count
{
public:
    explicit Count(qint64 ceilingCells);
    ~Count();
    Count(const Count &) = delete;
    Count &operator=(const Count &) = delete;

    // Characters of markup handed, markups handed, and table cells in them (the refused included).
    qint64 characters() const;
    qint64 markups() const;
    qint64 cells() const;
};

} // namespace handed
