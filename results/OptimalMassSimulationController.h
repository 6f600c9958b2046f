#pragma once

#include "foundation/widgets/UIDataMapBase.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CSimulation;
class QComboBox;
class QLineEdit;
class OptimalMassSimulation;
class OptimalMassSimulationDialog;
class OptimalMassSimulationPlotDialog;
class QwtPlotManager;

// The optimal-mass search of one simulation: a golden-section search or a sweep of sustainer masses,
// the flight count while it runs, the optimal mass with its peak altitude, and the plot of apogee
// against sustainer mass. Runs its dialog modally; a QWidget that is never shown.
class OptimalMassSimulationController : public QWidget
{
    Q_OBJECT
public:
    OptimalMassSimulationController();
    ~OptimalMassSimulationController() override;

    // Keeps the simulation; the current mass becomes its design's sustainer mass without motors.
    void setSimulation(CSimulation *simulation);
    void createDialog(QWidget *parent);
    // Runs the dialog modally and deletes it; its result, or 0 without a dialog.
    int exec();

    OptimalMassSimulationDialog *dialog() const;
    OptimalMassSimulationPlotDialog *plotDialog() const;
    QwtPlotManager *plotManager() const { return m_plotManager.get(); }
    OptimalMassSimulation *search() const { return m_search.get(); }
    double optimalMass() const { return m_optimalMassG; }
    double peakAltitude() const { return m_peakAltitudeM; }
    double currentMass() const { return m_currentMassG; }
    int completedFlights() const { return m_completedFlights; }
    bool isRunning() const { return m_running; }

signals:
    void closeDialog();

public slots:
    void incrValCheck();
    void setUIFeedback();
    void stopSimulationsClicked();
    void startSimulationClicked();
    void ClearPreviousSimulation();
    void cancelClicked();
    void simulationStarted();
    void simulationCompleted();
    void simulationTerminated();
    void plotGraph();
    // Prints the plot on the printer the user chooses.
    void printGraph();

protected:
    // The search flying copies of the simulation.
    virtual OptimalMassSimulation *createSearch(CSimulation &simulation);

private:
    void connectDialog();
    void bindMassValue(int index, const QString &name, QWidget *label, QLineEdit *edit, QComboBox *units, double *grams);
    // Sweeps low..high by step (grams).
    void runSweep(double lowG, double highG, double stepG);
    void waitForSearch();
    void takeResults();
    void runGraphSweep();
    // What a sweep refuses of the increment, naming its field: a number that is not more than 0, or
    // one that makes more flights than a sweep flies; empty when the sweep may run.
    QString incrementRefusal() const;

    QPointer<OptimalMassSimulationDialog> m_dialog;
    QPointer<OptimalMassSimulationPlotDialog> m_plotDialog;
    bool m_closeRequested = false;
    std::unique_ptr<OptimalMassSimulation> m_search;
    double m_optimalMassG = 0;
    double m_peakAltitudeM = 0;
    double m_currentMassG = 0;
    int m_completedFlights = 0;
    bool m_running = false;
    bool m_started = false; // a run was started since the dialog opened
    double m_keptStepG = 0; // the increment of the last run, else the one the dialog opened with
    UIDataMapList m_binders;
    CSimulation *m_simulation = nullptr;
    std::unique_ptr<QwtPlotManager> m_plotManager;
    int m_massUnits[5] = {}; // display units of the mass fields
    int m_altitudeUnit = 0;
};
