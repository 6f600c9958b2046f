#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QPointer>
#include <QWidget>

class QzanLightKit;
class QzanLightKitEditDlg;

// The studio light editor: binds the form to a studio light in place, runs it modally and keeps the
// typed values on OK; every other ending puts back the values the kit had before.
class QzanLightKitEditController : public QWidget
{
    Q_OBJECT
public:
    QzanLightKitEditController() = default;

    // 1 after OK, 0 otherwise.
    virtual int run(QWidget *parent, QzanLightKit *kit);
    virtual void setHelpTexts();

    QzanLightKitEditDlg *dialog() const;

public slots:
    virtual void saveChanges();
    virtual void discardChanges();
    virtual void whatsThis();
    virtual void showHelp() {}

signals:
    void closeAccept();
    void closeReject();

private:
    void createBinders();

    QPointer<QzanLightKitEditDlg> m_dialog;
    QzanLightKit *m_kit = nullptr;
    UIDataMapList m_binders;
};
