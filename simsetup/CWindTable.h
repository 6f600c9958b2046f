#pragma once

#include "foundation/widgets/QzanTable.h"
#include "foundation/widgets/UIDataMapBase.h"

class QLineEdit;
class SimulationDefinition;
class UITableEditValue;

// The wind-by-altitude table of the set-up dialog: 24 rows of altitude, direction and speed bound to
// the definition's wind table; rows past the entry count are disabled.
class CWindTable : public QzanTable
{
    Q_OBJECT
public:
    static constexpr int RowCount = 24;

    // The name becomes the object name.
    explicit CWindTable(QWidget *parent = nullptr, const char *name = nullptr);

    // Builds the cells once and binds them; every binder goes into binders. Later calls only rebind
    // and re-show the existing cells, so binders already in a list stay valid.
    void setDefinition(SimulationDefinition *definition, UIDataMapList &binders);
    // Enables the rows of the entries in use (row 0 always) and disables the others.
    void updateRowStates();
    void setRowEnabled(int row, bool enabled);
    // Shows every cell's bound value again.
    void showValues();

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

public slots:
    void appendNewWindEntry();
    void removeCurrentWindEntry();
    void cellClicked(int row, int col, int button, const QPoint &mousePos);
    void cellDoubleClicked(int row, int col, int button, const QPoint &mousePos);
    void trackChanges(int row, int col);
    void rowClicked(int section);

private:
    void buildCells();
    void setHeaderTexts();
    void moveEntriesUp(int row);

    SimulationDefinition *m_definition = nullptr;
    QStringList m_headerLabels;
    QList<UITableEditValue *> m_cellBinders; // row-major, three per row
};
