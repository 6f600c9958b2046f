#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QWidget>

class CEngineDatabase;
class CEngineDatabaseSortDlg;
class UIComboBoxValue;

// Runs the sort dialog on the sort settings of a motor file. Never shown itself.
class CEngineDatabaseSortController : public QWidget
{
    Q_OBJECT
public:
    CEngineDatabaseSortController();
    ~CEngineDatabaseSortController() override;

    // True when OK was pressed with a first key chosen; the file's sort settings then hold the choice.
    virtual bool exec(QWidget *parent, CEngineDatabase *database);
    // Adds the key to both key lists.
    virtual void addSortKey(int value, const QString &text, UIComboBoxValue *primary, UIComboBoxValue *secondary);

signals:
    void doTheSort();
    void cancelTheSort();

public slots:
    virtual void whatsThis();
    virtual void okClicked();
    virtual void cancelClicked();

private:
    CEngineDatabaseSortDlg *m_dialog = nullptr; // owned while it runs
    CEngineDatabase *m_database = nullptr;
    UIDataMapList m_binders; // owned while the dialog runs
};
