#pragma once

#include "foundation/widgets/UIDataMapBase.h"
#include "results/QwtPlotManager.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CDragAnalysisDlg;
class CRocket;
class CSimulationAeroServer;
class QLabel;
class QProgressBar;

// The drag analysis of a design: Cd and its build-up terms over 0 to 7 times the speed of sound per
// stage combination, and the breakdown of the terms at the velocity control's velocity.
class CDragAnalysisController : public QWidget
{
    Q_OBJECT
public:
    CDragAnalysisController();
    ~CDragAnalysisController() override;

    // Checks the design's drag data (a warning and no window when it lacks them), then runs the window.
    virtual void exec(QWidget *parent, CRocket *rocket);
    // One row of the breakdown: value, share of the total and bar.
    virtual void showDragTerm(double total, double term, QLabel *value, QLabel *percent, QProgressBar *bar);
    // Draws the chart anew, then puts the server back to the control's velocity.
    virtual void plotDrag();

    CDragAnalysisDlg *dialog() const;
    QwtPlotManager &plotManager() { return m_manager; }
    CSimulationAeroServer *server() const { return m_server.get(); }

signals:
    void endDialog();

public slots:
    virtual void okClicked();
    virtual void velocityChanged();
    virtual void velocityUnitsChanged();
    virtual void recalculateData();
    virtual void currentStageChanged(QWidget *stagesWidget);
    virtual void stages1();
    virtual void stages2();
    virtual void stages3();

protected:
    virtual CSimulationAeroServer *createAeroServer();

private:
    bool checkDragData(CRocket *rocket) const;
    void setUpVelocity();
    void selectStage(int combination);

    QPointer<CDragAnalysisDlg> m_dialog;
    CRocket *m_rocket = nullptr;
    std::unique_ptr<CSimulationAeroServer> m_server;
    double m_velocity = 0; // m/s
    int m_velocityUnit = 0;
    UIDataMapList m_binders;
    QwtPlotManager m_manager;
};
