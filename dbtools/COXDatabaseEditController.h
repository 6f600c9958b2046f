#pragma once

#include "dbtools/COXDatabaseEditDlg.h"

#include <QPointer>
#include <QWidget>

class COXDatabase;

// Edits the material database or one parts database as a table: records are added, edited and
// deleted in the grid, and OK writes the whole table back to the file when something was edited
// (COXDatabaseTable::saveAll: rows checked first, a file changed since it opened not written over
// without the user's word). A refused or failed write leaves the file as it was and the dialog open
// with the edits. A file the grid cannot
// read is named in a message and not opened. The grid's sort and column widths and the dialog's
// geometry are kept in the settings file under the grid's settings name.
class COXDatabaseEditController : public QWidget
{
    Q_OBJECT
public:
    COXDatabaseEditController();
    ~COXDatabaseEditController() override;

    // 1 when the edits were saved (or there were none), 0 when cancelled or not opened.
    virtual int editMaterialDatabase(QWidget *parent, COXDatabase *database);
    virtual int editPartsDatabase(QWidget *parent, COXDatabase *database);
    virtual void prepareTable();
    virtual void saveTableSettings();
    virtual void restoreTableSettings();

    // The running dialog; null outside a run.
    COXDatabaseEditDlg *dialog() const { return m_dialog; }

signals:
    void editsSaved();
    void editsCanceled();

public slots:
    virtual void okClicked();
    virtual void cancelClicked();
    virtual void deleteSelected();
    virtual void editSelected();
    virtual void doneSelected();
    virtual void addNew();
    // A double click on a row starts editing it, as Edit does for the selected rows.
    void editRow(int row);

private:
    int run(QWidget *parent, COXDatabase *database, bool material);
    void setEditing(bool editing);

    QPointer<COXDatabaseEditDlg> m_dialog;
};
