#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QPointer>
#include <QWidget>

class QzanLight;
class QzanLightEditDlg;

// The light editor: binds the form to a light in place, runs it modally and keeps the typed values on
// OK; every other ending puts back every bound element, use-parent flags included. A value widget is
// enabled while its use-parent flag is clear; a top-level light shows no use-parent boxes.
class QzanLightEditController : public QWidget
{
    Q_OBJECT
public:
    QzanLightEditController() = default;

    // 1 after OK, 0 otherwise.
    virtual int run(QWidget *parent, QzanLight *light);

    QzanLightEditDlg *dialog() const;
    const UIDataMapList &binders() const { return m_binders; }

public slots:
    virtual void saveChanges();
    virtual void discardChanges();
    virtual void useParentValueChanged();

signals:
    void closeAccept();
    void closeReject();

private:
    void createBinders();
    void addFlagBinder(const char *name, const char *box, int element);
    void addLengthBinder(const char *name, const char *field, int element);

    QPointer<QzanLightEditDlg> m_dialog;
    QzanLight *m_light = nullptr;
    UIDataMapList m_binders;
};
