#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QWidget>

class CGuideSettingsDlg;
class CRocket;
class UIValueWithUnits;

// Runs the guide settings of the 2-D views of a design: the grid of the side and base views, its
// spacing, colour and opacity, all kept by the rocket. Never shown itself.
class CGuideSettingsController : public QWidget
{
    Q_OBJECT
public:
    CGuideSettingsController();

    // Runs the dialog for the rocket; true when it was accepted (the values are then in the rocket),
    // false when it was cancelled (the rocket holds the values it had).
    bool exec(QWidget *parent, CRocket *rocket);

    CGuideSettingsDlg *dialog() const { return m_dialog; }
    const UIDataMapList &binders() const { return m_binders; }

protected:
    // Runs the dialog modally.
    virtual int runDialog();

private slots:
    // Refuses a spacing of 0 or less: says so and shows the previous value again.
    void checkSpacing();

private:
    void bindValues(CRocket *rocket);

    CGuideSettingsDlg *m_dialog = nullptr; // exists while the dialog runs
    UIDataMapList m_binders;               // children of the controller
    UIValueWithUnits *m_spacingBinder = nullptr;
};
