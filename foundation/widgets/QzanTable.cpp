/*
 * Keeps a sort column and direction that header clicks change and a settings section carries
 * between runs. restoreSettings sets widths at once but only stores the sort; applyRestoredSort
 * then sorts, a single time, so call it after restoreSettings. A row to select also waits, until
 * the next paint event.
 */
#include "foundation/widgets/QzanTable.h"

#include "foundation/QzanConfigFile.h"

#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

const QString kSortColumnKey = QStringLiteral("SortCol");
const QString kAscendingKey = QStringLiteral("Asc");
const QString kColumnWidthKey = QStringLiteral("ColWidth");

} // namespace

QzanTable::QzanTable(QWidget *parent)
    : QTableWidget(parent)
{
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &QzanTable::columnClicked);
}

void QzanTable::sortItems(int column, Qt::SortOrder order)
{
    QTableWidget::sortItems(column, order);
    // Keeps the header from emitting sortIndicatorChanged here, on which a view with sorting
    // enabled sorts by itself.
    const QSignalBlocker blocker(horizontalHeader());
    horizontalHeader()->setSortIndicator(column, order);
}

void QzanTable::columnClicked(int col)
{
    if (!isSortingEnabled())
        return;
    // From the initial -1, a click on column 2 sorts ascending, a second one descending; a click
    // on column 0 then starts ascending again.
    if (col == m_sortColumn) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = col;
        m_ascending = true;
    }
    sortItems(m_sortColumn, sortOrder());
}

void QzanTable::applyRestoredSort()
{
    if (m_sortRestored)
        return;
    qDebug().noquote() << QStringLiteral("QzanTable::applyRestoredSort() - Start");
    // Set even when there is no column to sort by, so a sort restored later is not applied by this
    // method.
    m_sortRestored = true;
    if (m_sortColumn != -1)
        sortItems(m_sortColumn, sortOrder());
    qDebug().noquote() << QStringLiteral("QzanTable::applyRestoredSort() - End");
}

void QzanTable::restoreSettings(QzanConfigFile *settings)
{
    if (!settings)
        return;
    QString text;
    bool isNumber = false;
    if (settings->getString(m_settingsSection, kSortColumnKey, QString(), text)) {
        const int column = text.toInt(&isNumber, 10);
        if (isNumber)
            m_sortColumn = column;
    }
    settings->getBool(m_settingsSection, kAscendingKey, true, m_ascending);
    if (!settings->getString(m_settingsSection, kColumnWidthKey, QString(), text))
        return;
    m_restoredWidths.clear();
    const QStringList parts = text.split(QLatin1Char(','));
    // "80,x,120" sets columns 0 and 2, leaves column 1 at its width and stores 80, -1, 120: the -1
    // keeps later entries at their column's index.
    for (int column = 0; column < parts.size(); ++column) {
        const int width = parts[column].toInt(&isNumber, 10);
        if (isNumber)
            setColumnWidth(column, width);
        m_restoredWidths.append(isNumber ? width : -1);
    }
}

void QzanTable::saveSettings(QzanConfigFile *settings)
{
    if (!settings)
        return;
    QStringList widths;
    for (int column = 0; column < columnCount(); ++column)
        widths.append(QString::number(columnWidth(column)));
    settings->setString(m_settingsSection, kSortColumnKey, QString::number(m_sortColumn));
    settings->setBool(m_settingsSection, kAscendingKey, m_ascending);
    settings->setString(m_settingsSection, kColumnWidthKey, widths.isEmpty() ? QStringLiteral("") : widths.join(','));
}

void QzanTable::setHeaderLabel(int index, const QString &text)
{
    if (index < 0)
        return;
    if (index >= m_headerLabels.size())
        m_headerLabels.append(text);
    else
        m_headerLabels[index] = text;
    setHorizontalHeaderLabels(m_headerLabels);
}

void QzanTable::selectRowAtNextPaint(int row, int column)
{
    m_pendingRow = row;
    m_pendingColumn = column;
    viewport()->update();
}

void QzanTable::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete)
        emit deleteRequested();
    // Read after deleteRequested, so a row change made by a directly connected slot is not
    // reported as reached by keys.
    const int before = currentRow();
    QTableWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0)
        emit rowReachedByKeys(currentRow());
}

void QzanTable::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    if (m_pendingRow == -1)
        return;
    const int row = m_pendingRow;
    // Cleared before selectRow: a slot run by the selection change may ask for another row, and
    // that request must survive.
    m_pendingRow = -1;
    m_pendingColumn = -1;
    selectRow(row);
}
