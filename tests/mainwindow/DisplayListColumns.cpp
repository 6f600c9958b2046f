/*
 * Keeps two views of one settings text in step: a mark for each column and the ordered list of
 * displayed columns. Both are rebuilt in a single pass, so a change to the text shows only after
 * it is applied again. Clearing one mark touches neither the list nor the text.
 */
#include "DisplayListColumns.h"

// The marks are sized from m_columns, as the parameter is already moved from; this relies on
// m_columns being declared first.
DisplayListColumns::DisplayListColumns(QVector<Column> columns, QString *displayListText)
    : m_columns(std::move(columns))
    , m_displayed(m_columns.size(), false)
    , m_text(displayListText)
{
    applyDisplayList();
}

int DisplayListColumns::columnCount() const
{
    return m_columns.size();
}

QString DisplayListColumns::columnName(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).name : QString();
}

bool DisplayListColumns::isDisplayed(int column) const
{
    return column >= 0 && column < m_displayed.size() && m_displayed.at(column);
}

void DisplayListColumns::clearDisplayed(int column)
{
    if (column >= 0 && column < m_displayed.size())
        m_displayed[column] = false;
}

QList<int> DisplayListColumns::displayedColumns() const
{
    return m_displayedList;
}

int DisplayListColumns::indexOf(const QString &name) const
{
    for (int column = 0; column < m_columns.size(); ++column) {
        if (m_columns.at(column).name == name || m_columns.at(column).secondName == name)
            return column;
    }
    return -1;
}

QString *DisplayListColumns::displayList()
{
    return m_text;
}

void DisplayListColumns::applyDisplayList()
{
    m_displayed.fill(false);
    m_displayedList.clear();
    if (!m_text)
        return;
    // An empty text still splits into one part, which fails the number check, so nothing is
    // listed.
    for (const QString &part : m_text->split(QLatin1Char('|'))) {
        bool isNumber = false;
        const int column = part.toInt(&isNumber, 10);
        if (!isNumber || column < 0 || column >= m_columns.size())
            continue;
        m_displayedList.append(column);
        m_displayed[column] = true;
    }
}
