#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class CSimulation;

// One column of a table of simulations: the simulation element it shows (or a computed column,
// whose key begins with "*"), its two headers, its unit category and its width in the table.
class SimListColumnEntry
{
public:
    SimListColumnEntry(const QString &key, const QString &longHeader, const QString &shortHeader);

    // The long or the short header; with units, a line feed and the name of the display unit of
    // the column's category follow when it has one. Returns 0.
    int headerText(QString &out, bool longForm, bool withUnits) const;
    // The cell of the simulation in the user's display units; cellType (when given) gets the
    // category the text is of: the column's own, or 13 for a text that stands for no value. 0.
    int valueText(CSimulation &simulation, QString &out, int *cellType) const;

    QString key;
    // Index of the key in the simulation element table; -1 for a computed column.
    int32_t elementIndex = -1;
    QString longHeader;
    QString shortHeader;
    // Value type of the element (QzanValueType), or the fixed category of a computed column;
    // -1 until set.
    int32_t unitCategory = -1;
    // Placed in a displayed list; the preferences clear it when they take the column out.
    bool shown = false;
    // Pixels; -1 = never set.
    int32_t width = -1;
};

// The columns shown, in display order; references into the column set, owned by it.
using SimListColumnList = QList<SimListColumnEntry *>;

// The column set of a table of simulations: every column such a table can show, and those the
// user chose to display, in the order of the settings' column list ("SimDisplayList" for the
// simulation list, "RecMotorsDisplayList" for the recommended-motor list). The table calls
// refresh before it fills its rows and re-creates its headers when refresh reports a change.
class CSimListColumn
{
public:
    // The full table of the simulation list; nothing displayed before the first refresh.
    CSimListColumn();
    virtual ~CSimListColumn();

    CSimListColumn(const CSimListColumn &) = delete;
    CSimListColumn &operator=(const CSimListColumn &) = delete;

    // Number of columns of the full table (29).
    virtual int columnCount() const;
    // Rebuilds the displayed list from the mode's column list; the cache stays as it is.
    virtual SimListColumnList &applyDisplayList();
    // Rebuilds the displayed list when the column lists or the long-names setting changed since
    // the last refresh, and notes changed display units; changed tells whether either happened.
    virtual SimListColumnList &refresh(bool *changed);
    virtual SimListColumnList &displayedColumns();
    // Sets the mode (true: the recommended-motor list) and builds the full table anew; the
    // displayed list is emptied until the next refresh.
    virtual void build(bool mode);

    // A new column of the key and headers, inserted into the full table at position; lookup names
    // the element index and unit category of the key.
    void addColumn(int position, CSimulation &lookup, const QString &key, const QString &longHeader,
                   const QString &shortHeader);
    // Fills displayed from a "|"-separated list of full-table column numbers; numbers outside the
    // table are skipped, anything that is no number shows column 0. Returns the number displayed.
    int setDisplayList(SimListColumnList &displayed, const QString &list);
    // The full-table index of the first column whose long, or else short, header is text; -1.
    int indexOf(const QString &text) const;
    // Width of full-table column i; -1 when there is none.
    int columnWidth(int i) const;
    // Sets the width of the j-th displayed column; false for no such column.
    bool setColumnWidth(int j, int width);

    bool mode() const { return m_mode; }
    const SimListColumnEntry *column(int i) const { return m_columns.value(i, nullptr); }

private:
    // The six display units the cache watches, in the order ULength, UMass, UAcceleration,
    // UVelocity, UForce, UAltitude.
    static constexpr int kCachedUnitCount = 6;
    void currentUnits(int32_t (&units)[kCachedUnitCount]) const;

    bool m_mode = false;
    QList<SimListColumnEntry *> m_columns; // owned
    SimListColumnList m_displayed;
    QString m_cachedListText;
    bool m_cachedLongNames = false;
    int32_t m_cachedUnits[kCachedUnitCount] = {-1, -1, -1, -1, -1, -1};
};
