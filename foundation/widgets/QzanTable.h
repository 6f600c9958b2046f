#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

class QzanConfigFile;

// Base of the program's list tables: sorts by a click on a column header (a second click on the
// same column reverses the order), keeps its sort and column widths in a section of a settings
// file, asks for deletion on the Delete key, tells of a row reached by the keys and selects a row at
// the next paint.
class QzanTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit QzanTable(QWidget *parent = nullptr);

    // Reads "SortCol", "Asc" and "ColWidth" of the section and sets the column widths; the sort is
    // applied by applyRestoredSort. Nothing without a settings file.
    virtual void restoreSettings(QzanConfigFile *settings);
    // Writes the sort and the current column widths. Nothing without a settings file.
    virtual void saveSettings(QzanConfigFile *settings);
    // Sets the label of a column (appended at or past the end) and shows all labels.
    virtual void setHeaderLabel(int index, const QString &text);
    // Sorts by the restored column and order; runs once per table.
    virtual void applyRestoredSort();
    // The table widget's own sort; the header's sort indicator follows it.
    virtual void sortItems(int column, Qt::SortOrder order = Qt::AscendingOrder);

    QString settingsSection() const { return m_settingsSection; }
    // Derived tables keep their settings in a section of their own name.
    void setSettingsSection(const QString &section) { m_settingsSection = section; }
    int sortColumn() const { return m_sortColumn; }
    bool isAscending() const { return m_ascending; }
    // Widths read by restoreSettings, -1 where an entry was not a number.
    QList<int> restoredWidths() const { return m_restoredWidths; }
    bool isSortRestored() const { return m_sortRestored; }
    QStringList headerLabels() const { return m_headerLabels; }
    // Selects the row at the next paint.
    void selectRowAtNextPaint(int row, int column = 0);

signals:
    void deleteRequested();
    // The keys (arrows, Page Up and Down, Home, End) made another row current: a list of choices
    // counts it as chosen, as a click on it.
    void rowReachedByKeys(int row);

public slots:
    // Sorts by the column, reversing the order on a second click; nothing while sorting is disabled.
    virtual void columnClicked(int col);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::SortOrder sortOrder() const { return m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder; }

    int m_sortColumn = -1;
    bool m_ascending = true;
    QString m_settingsSection = QStringLiteral("QzanTable");
    QList<int> m_restoredWidths;
    bool m_sortRestored = false;
    int m_pendingRow = -1;
    int m_pendingColumn = -1;
    QStringList m_headerLabels;
};
