#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QString>
#include <QWidget>

class CReplaceMfgName;
class TarvelController;

// Asks for the manufacturer name that every motor of the open file takes. Never shown itself.
class CReplaceMfgNameController : public QWidget
{
    Q_OBJECT
public:
    CReplaceMfgNameController();
    ~CReplaceMfgNameController() override;

    // True when OK was pressed; result then holds the chosen name, otherwise it is untouched.
    virtual bool exec(TarvelController *editor, QString &result);

signals:
    void changeNames();
    void keepNames();

public slots:
    virtual void okClicked();
    virtual void cancelClicked();

private:
    CReplaceMfgName *m_dialog = nullptr; // owned while it runs
    QString m_newName;
    UIDataMapList m_binders; // children of the controller
};
