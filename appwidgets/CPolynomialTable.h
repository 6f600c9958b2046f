#pragma once

#include "foundation/widgets/QzanTable.h"
#include "foundation/widgets/UIDataMapBase.h"

#include <QPointer>
#include <QStringList>

class CPolynomialData;
class UIEditValue;

// The grid in which the user types a coefficient curve over Mach number: one row per Mach point,
// with one value column (A) or the three coefficients A, B and C. Each cell is a line edit bound to
// one number of a CPolynomialData record, so a typed value is in the record at once. At most 24
// rows are shown; the record's 25th row is never shown or changed.
class CPolynomialTable : public QzanTable
{
    Q_OBJECT
public:
    static constexpr int MaxRows = 24;
    static constexpr int MaxColumns = 4;

    explicit CPolynomialTable(QWidget *parent = nullptr);

    // Binds the table to the record: a line edit and a binder per cell of the 24 rows; the binders
    // are appended to the list and stay Qt children of the table. Rows from the record's row count
    // on are disabled. A null record does nothing.
    void setPolynomialData(CPolynomialData *data, UIDataMapList &binders);
    CPolynomialData *polynomialData() const { return m_data; }

    // Enables the rows in use and shows their numbers again; disables the rows beyond.
    void refreshRowStates();

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // One more row in use, up to 24; its first cell becomes current.
    void appendNewRow();
    // Takes the current row out of use, moving the rows below it up.
    void removeCurrentRow();
    // Writes the sending binder's edit into its number.
    void trackChanges();

private:
    // Rows and columns on the first binding, while the table is empty.
    void prepareGrid();
    // The record's rows in use, within the 24 shown.
    int usedRows() const;
    void setRowEnabled(int row, bool enabled);
    void showRow(int row);

    CPolynomialData *m_data = nullptr;
    QStringList m_headerLabels;
    QPointer<UIEditValue> m_binders[MaxRows][MaxColumns];
};
