#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QPointer>
#include <QWidget>

class CameraDlg;
struct CameraViewState;

// Creates the camera dialog and binds its advanced fields to a view's camera record. Never shown
// itself; the view connects the dialog's buttons to its camera slots and decides when the fields are
// read and refreshed.
class CameraController : public QWidget
{
    Q_OBJECT
public:
    // The dialog gets the parent, the name and the modality.
    explicit CameraController(QWidget *dialogParent = nullptr, const char *name = nullptr, bool modal = false);
    ~CameraController() override;

    virtual void resetAdvancedMode();
    // Shows every bound value in its widgets.
    virtual void updateDialog();
    // Writes every widget's value back into the record and true; while a field holds a text that is
    // not a number, names it in a message and false: the record keeps its values.
    virtual bool readDialog();
    // Binds the fields to the record, once: later calls do nothing.
    virtual void bindValues(CameraViewState &state);

    bool isAdvanced() const { return m_advanced; }
    // Null after hide().
    CameraDlg *dialog() const;
    const UIDataMapList &binders() const { return m_binders; }

public slots:
    virtual void toggleAdvancedMode();
    // Shows the advanced pages or not, shrinks the dialog to fit and names the toggle's next step.
    virtual void setUIFeedback();
    virtual void show();
    // Hides the dialog and deletes it.
    virtual void hide();
    virtual int exec();

private:
    void bindLength(const char *name, const QString &field, double *mm, int lengthUnit);
    void bindAngle(const char *name, const QString &field, double *degrees);
    void bindPlain(const char *name, const QString &field, double *value);
    class UIValueWithUnits *createBinder(const char *name, const QString &field);

    QPointer<CameraDlg> m_dialog;
    bool m_advanced = false;
    UIDataMapList m_binders;
};
