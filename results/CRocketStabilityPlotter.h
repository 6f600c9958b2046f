#pragma once

#include "foundation/widgets/UIDataMapBase.h"
#include "results/QwtPlotManager.h"
#include "results/StabilityPlotStyle.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CRender;
class CRocket;
class CRocketStabilityDialog;
class CSimulationAeroServer;
class UIComboBoxValue;

// The stability analysis of a design: the radial base view with its stability graph, and CN with
// the static margins, or CN with XN and the CGs, over the angle of attack at the Mach number of the
// velocity control, per stage combination. Runs its window modally and keeps its plot style.
class CRocketStabilityPlotter : public QWidget
{
    Q_OBJECT
public:
    explicit CRocketStabilityPlotter(QWidget *parent);
    ~CRocketStabilityPlotter() override;

    // Runs the analysis window for the design; true.
    bool exec(CRocket *rocket);

    bool plotStability();
    bool plotStaticMargin();
    bool plotCenterOfPressure();

    StabilityPlotStyle &style() { return m_style; }
    QwtPlotManager &plotManager() { return m_manager; }
    CRocketStabilityDialog *dialog() const;
    CSimulationAeroServer *server() const { return m_server.get(); }
    double velocity() const { return m_velocity; }
    CRender &drawing() { return *m_drawing; }

    static void fillLineStyleItems(UIComboBoxValue *binder);

public slots:
    virtual void velocityChanged();
    virtual void velocityUnitsChanged();
    virtual void recalculateData();
    virtual void currentStageChanged(QWidget *stagesWidget);
    virtual void stages1();
    virtual void stages2();
    virtual void stages3();
    // Prints the shown page on the printer the user chooses.
    void print();
    // The plot style dialog.
    void changeStyle();

protected:
    // The coefficient server of the analysis, owned by the plotter.
    virtual CSimulationAeroServer *createAeroServer();

private:
    void refillDesignTables();
    void setUpVelocity();
    void setUpStageTabs();
    void drawRadialPage();
    void holdCalibreAxis();
    void selectStage(int combination);
    // The control's Mach number.
    double mach() const;
    QString chartTitle(const char *subtitle) const;

    QWidget *m_parentWidget;
    CRocket *m_rocket = nullptr;
    std::unique_ptr<CRender> m_drawing;
    StabilityPlotStyle m_style;
    QPointer<CRocketStabilityDialog> m_dialog;
    std::unique_ptr<CSimulationAeroServer> m_server;
    QwtPlotManager m_manager;
    double m_velocity = 0; // m/s
    int m_velocityUnit = 0;
    UIDataMapList m_binders;
};
