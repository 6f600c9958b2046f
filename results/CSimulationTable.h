#pragma once

#include "foundation/widgets/QzanTable.h"

#include <QList>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class CRocket;
class CSimListColumn;
class CSimulation;
class QAction;
class QLabel;
class SimListColumnEntry;

// A table of simulations with one row per simulation and the result columns the user chose: the
// main window's simulation list ("simulations" page: the ordinary simulations) and recommended-motor
// list ("recommended_motors" page: those of the recommended-motor search, with their verdict). A
// hidden last column holds each row's index in the document's simulation list; every way from a row
// to a simulation goes through it, so sorting never confuses them. The table keeps its sort column
// and column widths in the settings section "CSimulationTable" ("CSimulationTableRec"), builds the
// context menu of simulation commands, writes itself as CSV and builds the HTML summary.
class CSimulationTable : public QzanTable
{
    Q_OBJECT
public:
    // The document's simulation list and the open design's rocket, asked for on every refresh.
    using Source = std::function<QList<CSimulation *>()>;
    using RocketSource = std::function<CRocket *()>;

    // A menu entry: its text and operation code; a separator has an empty text.
    struct MenuEntry
    {
        QString text;
        int code;
    };

    static const char *const RecommendedPage;  // "recommended_motors"
    static const char *const IndexColumnLabel; // "CSimulation index"
    static constexpr int RowHeight = 27;
    // Operation codes of the header menu (the cell menu's are the controller's).
    enum HeaderMenuCode { OrganizeColumns = 1, ShowOnlyRecommended = 2 };

    // The page is the tab page the table sits on; its object name decides which table this is.
    explicit CSimulationTable(QWidget *page = nullptr);
    ~CSimulationTable() override;

    QString pageName() const { return m_pageName; }
    bool isRecommendedPage() const { return m_pageName == QLatin1String(RecommendedPage); }
    void setSource(Source source) { m_source = std::move(source); }
    void setRocketSource(RocketSource source) { m_rocketSource = std::move(source); }
    CSimListColumn &columns() { return *m_columns; }

    // The cell menu's entries on this page, and the header menu's.
    QList<MenuEntry> contextMenuEntries() const;
    QList<MenuEntry> headerMenuEntries() const;

    // "Col%1Width" of every column of the full list; then the header labels again.
    void restoreSettings(QzanConfigFile *settings) override;
    // "SortCol", "Asc" and the widths of the shown columns into "Col%1Width".
    void saveSettings(QzanConfigFile *settings) override;
    // The stored width of shown column i when above 0, else the width of its header.
    virtual void applyColumnWidth(int column, const QString &label);
    // Empties the list, then appends the simulation of each selected row in order of first
    // selection, each once; the count.
    virtual int selectedSimulations(QList<CSimulation *> &simulations) const;
    // The simulations of every row, top to bottom; the count.
    virtual int allSimulations(QList<CSimulation *> &simulations) const;

    // The row showing the simulation; -1 when none.
    int rowOfSimulation(const CSimulation *simulation) const;
    // The number the "Simulation" column shows for the simulation: its place among the shown
    // simulations in the document's order, from 0; -1 when it is not shown.
    int simulationNumber(const CSimulation *simulation) const;
    // The simulation of a row; null for a row outside the table or an index the document lacks.
    CSimulation *simulationAtRow(int row) const;
    // Selects the simulation's row alone.
    void selectSimulation(CSimulation *simulation);
    // Writes the simulation's cells again after a run; nothing when it has no row.
    void updateSimulationRow(CSimulation *simulation);
    // The table as CSV into text, then saved where the user says (RFC 4180 fields, "," after each).
    void exportCsv(QString &text);
    // The HTML simulation summary: the rocket's name, then the table with embedded pictures.
    void summaryHtml(QString &out);
    // Full-list index of each shown column, in display order.
    QVector<int> shownColumns() const { return m_shownColumns; }
    // Whether a refresh is running in either table.
    static bool isRefreshing() { return s_refreshing; }

public slots:
    // 0x10 rebuilds the columns when the column set changed, 0x20 rebuilds the rows.
    void handleRefresh(int nMask);
    void handleRefresh(int nMask, bool recommended);
    void handleDoubleClick(int row, int column);
    // Records the clicked column's full-list index as the sort column.
    void columnClicked(int col) override;
    void displayContextMenu(const QPoint &pos);
    // The user moved a column: its display-list entry moves the same way.
    void saveHeaders(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    // Toggles "HideRecommended" once and rebuilds the table.
    void hideRecMotorsChange();

signals:
    // The list index of a double-clicked simulation.
    void doubleClickSimIndex(int ndx);
    // The operation chosen in the context menu.
    void contextMenuSelection(int opCode);

protected:
    // The header's context menu.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<CSimulation *> documentSimulations() const;
    bool belongsHere(const CSimulation &simulation) const;
    // The text of a cell: the column set's, with the page's rules for the motors and the verdict.
    QString cellText(const SimListColumnEntry &column, CSimulation &simulation) const;
    // "Recommended" or "Not Recommended".
    QString verdictOf(CSimulation &simulation) const;
    void rebuildColumns();
    // The rows of the document's simulations, those of the list selected.
    void rebuildRows(const QList<CSimulation *> &selected);
    void fillRow(int row, int listIndex, CSimulation &simulation);
    QLabel *finalStateLabel(const CSimulation &simulation) const;
    // The picture of the simulation's final state, and for a flight that ran out of time, how it
    // ended as its tool tip.
    static void showFinalState(QLabel &label, const CSimulation &simulation);
    // The current widths of the shown columns into the stored widths.
    void keepColumnWidths();
    // The display list of this table's page ("SimDisplayList" or "RecMotorsDisplayList"); null
    // without the application object.
    QString *displayList() const;
    // Runs the header menu at the global position.
    void runHeaderMenu(const QPoint &globalPos);
    QString csvText() const;

    QString m_pageName;
    Source m_source;
    RocketSource m_rocketSource;
    std::unique_ptr<CSimListColumn> m_columns;
    int m_sortFullColumn = -1; // full-list index of the last clicked column
    QStringList m_headerLabels;
    QVector<int> m_shownColumns;
    QVector<int> m_columnWidths; // per full-list index; -1 unset
    int m_simulationCount = 0;
    QAction *m_recommendedOnlyAction = nullptr;
    static bool s_refreshing;
};
