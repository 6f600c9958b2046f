#pragma once

#include "design/CComponentEditor.h"

class CFinSet;
class CFinSetEditor;
class QComboBox;
class UIValueWithUnits;

// The editor of a trapezoidal or elliptical fin set. Keeps the sweep length and angle in step,
// moves the cant pivot to mid-chord when the root chord changes, checks the location of maximum
// thickness of airfoil fins, shows the mass of one fin and finds the tab depth of a
// through-the-wall mount; the rows shown follow the planform and the cross section.
class CFinSetController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CFinSetController(CFinSet *fins);
    ~CFinSetController() override;

    bool buildDialog(QWidget *parent) override;
    void saveOriginalValues() override;
    void restoreOriginalValues() override;
    CFinSetEditor *form() const { return m_form; }

public slots:
    void setUIFeedback() override;
    void ValidateLocationOfMaxThickness();
    virtual void autoCalcTTWFinTab();
    // The sweep angle changed: the sweep is given by its angle, the length follows.
    void CalcXr();
    // The sweep length changed: the sweep is given by its length, the angle follows.
    void CalcXa();
    // The span changed: the sweep keeps what it was given by, the other follows.
    void CalcSweepForSpan();
    void CalcPivotPt();
    void SetLocMaxThick(double location);
    virtual void calcFinMass();

protected:
    // A chosen root chord puts the pivot at its middle, as a typed one does.
    void recalculateAfterDatabaseChoice() override;

private:
    CFinSet *fins() const;
    // The pivot in the middle of the root chord, its range the root chord.
    void pivotAtHalfRoot();
    // Binds a length or angle whose edits run the slot in place of the plain recalculation.
    template <class Slot> void mapCoupled(const char *key, double minimum, double maximum, Slot slot);
    void bindCombo(const QString &name, QComboBox *combo, const char *key, const QList<QPair<QString, int>> &items);
    void bindLocation();
    void bindLocMaxThick();
    void bindConstThickness();

    CFinSetEditor *m_form = nullptr;
    UIValueWithUnits *m_pivotBinder = nullptr;
    // How the sweep was given when the editor opened; no binder holds it.
    int32_t m_openingSweepMode = 0;
};
