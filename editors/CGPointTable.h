#pragma once

#include "foundation/widgets/QzanTable.h"

#include <QStringList>

class GraphPaper;
class QTableWidgetItem;

// The table of the fin outline's points on the free-form fin set form (pointTable): one row per
// point of the attached graph paper, X and Y in the length display unit, edited in place. Row r is
// always point r (the table is never sorted).
class CGPointTable : public QzanTable
{
    Q_OBJECT
public:
    // The window flags are not used: the table always sits in its form.
    explicit CGPointTable(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // The paper whose points are listed; not owned, null until attached.
    void setPaper(GraphPaper *paper) { m_paper = paper; }
    GraphPaper *paper() const { return m_paper; }

    // Two columns "X (unit)" and "Y (unit)", single selection, grid lines.
    void setupColumns();
    // One row per paper point, in the general format with six significant digits.
    void fillRows();

    // A key released in the table reports the current item as if it were clicked.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void pointItemClicked(QTableWidgetItem *item);

private:
    GraphPaper *m_paper = nullptr;
    QStringList m_headerLabels;
};
