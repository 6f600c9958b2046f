#pragma once

#include "design/CComponentEditor.h"

class CParachute;
class CParachuteEditor;

// The editor of a parachute: canopy shape and size, count, drag coefficient, shroud lines and
// thickness. Each size, count or drag change recomputes the descent rate; a typed or preset
// descent rate gives the canopy diameter instead.
class CParachuteController : public CComponentEditor
{
    Q_OBJECT
public:
    explicit CParachuteController(CParachute *parachute);
    ~CParachuteController() override;

    bool buildDialog(QWidget *parent) override;
    // The originals come first; the descent mass and rate computed on opening follow.
    void saveOriginalValues() override;
    void restoreOriginalValues() override;
    CParachuteEditor *form() const { return m_form; }

public slots:
    void disableThicknessAsPerDensityUnits();
    void shroudLineMaterialChanged();
    void recalculateDescentRate();
    void recalculateChuteDia();
    void setLowRate();
    void setMedRate();
    void setHighRate();

protected:
    void recalculateAfterDatabaseChoice() override;

private:
    void setPresetRate(double rateMs);
    void addOwnBinder(UIDataMapBase *binder, void (CParachuteController::*slot)());

    CParachute *m_parachute;
    CParachuteEditor *m_form = nullptr;
    UIDataMapBase *m_descentRateBinder = nullptr;
    double m_openingShroudLineMassPerMM = 0;
};
