#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QWidget>

class CFileSplitDlg;
class TarvelController;

// Runs the file split dialog on the editor's split settings, with a live example file name.
// Never shown itself.
class CFileSplitController : public QWidget
{
    Q_OBJECT
public:
    CFileSplitController();
    ~CFileSplitController() override;

    // True when OK was pressed; otherwise the split settings are as they were.
    virtual bool exec(QWidget *parent, TarvelController *editor);

signals:
    void changesSaved();
    void changesDiscarded();

public slots:
    virtual void okClicked();
    virtual void cancelClicked();
    virtual void refreshUIFeedback();

private:
    CFileSplitDlg *m_dialog = nullptr; // owned while it runs
    UIDataMapList m_binders;           // children of the controller
    TarvelController *m_editor = nullptr;
};
