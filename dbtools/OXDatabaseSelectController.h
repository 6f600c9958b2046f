#pragma once

#include "dbtools/OXDatabaseSelect.h"

#include <QPointer>
#include <QWidget>

class QTableWidgetItem;

// Lets the user pick one record of a database from a read-only grid. The caller attaches a database
// to the dialog's grid and builds its columns, runs the dialog, and reads record selection() + 1 when
// it was accepted; the selection is taken from the row's user data, so it names the same record
// however the grid is sorted.
class OXDatabaseSelectController : public QWidget
{
    Q_OBJECT
public:
    // The dialog is created at once with the parent; the name and the modal flag are not used.
    explicit OXDatabaseSelectController(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);
    ~OXDatabaseSelectController() override;

    // 1 when a record was chosen (double click, or OK or Return after a click or the keys reached its
    // row), otherwise 0.
    virtual int execDialog();
    // Hides the check box "DBSelectOnNewCheck".
    virtual void hideOption();

    OXDatabaseSelect *dialog() const { return m_dialog; }
    // The record number minus 1 of the row last clicked or reached by the keys; -1 when none.
    int selection() const { return m_selection; }

signals:
    void selectionMade();

public slots:
    virtual void recordSelected(QTableWidgetItem *item);
    virtual void recordClicked(QTableWidgetItem *item);
    virtual void okClicked();

private:
    QPointer<OXDatabaseSelect> m_dialog; // deleted here unless its parent went first
    int m_selection = -1;
};
