#pragma once

#include "ui_ccolumnorganizerdlg.h"

#include <QDialog>
#include <QWidget>

class CSimulationTable;
class QListWidgetItem;

// The column organizer's dialog: a list of check-box entries and an OK button.
class ccolumnorganizerdlg : public QDialog, public Ui_ccolumnorganizerdlg
{
    Q_OBJECT
public:
    explicit ccolumnorganizerdlg(QWidget *parent = nullptr);
};

// Lets the user choose which result columns a simulation table shows and in which order: one
// check-box entry per column, the shown ones checked and on top in display order. Every check,
// uncheck or drop is applied to the table at once; OK only closes. The constructor runs the dialog
// modally: callers create the organizer on the stack.
class CColumnOrganizerController : public QWidget
{
    Q_OBJECT
public:
    CColumnOrganizerController(CSimulationTable *table, QWidget *parent);
    ~CColumnOrganizerController() override;

    ccolumnorganizerdlg *dialog() const { return m_dialog; }

public slots:
    // The display list from the checked entries, top to bottom; the table rebuilt.
    void updateList();

private:
    void fillList();
    // The display list edited: "RecMotorsDisplayList" for the recommended-motors table, else
    // "SimDisplayList"; null without the application object.
    QString *displayList() const;

    CSimulationTable *m_table;
    QString m_pageName;
    ccolumnorganizerdlg *m_dialog;
};
