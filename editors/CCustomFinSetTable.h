#pragma once

#include "components/CCustomFinSet.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QStringList>
#include <QTableWidget>

// The grid settings of one axis of the fin outline (finXAxis, finYAxis) on the grid style dialog:
// a row per length unit (inches, feet, millimetres, centimetres) with the automatic step, the
// recommended divisions, the exact divisions, the snap size and the grid size, each cell bound to
// the part's setting of that unit. Values are in the row's own unit.
class CCustomFinSetTable : public QTableWidget
{
    Q_OBJECT
public:
    // The window flags are not used: the table always sits in its form.
    explicit CCustomFinSetTable(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void bindXAxis(CCustomFinSet *part);
    void bindYAxis(CCustomFinSet *part);
    // The axis (0 for x, 1 for y) and the part bound; null before binding.
    int axis() const { return m_axis; }
    CCustomFinSet *part() const { return m_part; }

    void valuesToCells();
    void cellsToValues();
    void saveOriginals();
    void restoreOriginals();

private:
    void bindAxis(CCustomFinSet *part, int axis, const char *key);
    void fillAxisTable(CCustomFinSet::GridSettings *settings);
    void fillRow(int row, CCustomFinSet::GridSettings &grid);
    template <class Binder, class Widget, class Value> void placeCell(int row, int column, Widget *widget, Value *value);

    UIDataMapList m_cellBinders;
    QStringList m_horizontalLabels;
    QStringList m_verticalLabels;
    int m_axis = 0;
    CCustomFinSet *m_part = nullptr;
};
