#pragma once

#include "results/QwtPlotManager.h"

#include <QList>
#include <QObject>
#include <QPointer>

class CSimulation;
class CSimulationPlotDialog;
class GraphCurveStyle;
class QPrinter;
class QWidget;

// Draws the variables the curve style table marks as shown: one X variable, up to four Y variables
// on their own left axes and the event markers, in the modal plot window or onto a printer.
class CSimulationPlotter : public QObject
{
    Q_OBJECT
public:
    explicit CSimulationPlotter(QObject *parent);
    ~CSimulationPlotter() override;

    // Builds the plot and shows it in the plot window until the user closes it; false, with no
    // window, when fewer than two variables are shown, none is the X axis or there are no samples.
    bool plotSimulation(CSimulation *simulation);
    // Builds the plot without a window, for printing.
    bool preparePlot(CSimulation *simulation);
    // The user left the plot window with Preferences.
    bool preferencesRequested() const { return m_preferences; }

    QwtPlotManager &plotManager() { return m_manager; }
    CSimulationPlotDialog *plotWindow() const;

    // "First booster data", "Second booster data" or "Booster data" for booster samples, else empty.
    QString caption() const { return m_caption; }

signals:
    void closePlotScreen();

public slots:
    // Asks for a printer through the print dialog, then prints the plot on it.
    void print();
    void print(QPrinter *printer);
    void preferences();
    void okOnPlotScreen();
    void cancelOnPlotScreen();

private:
    bool start(CSimulation *simulation);
    int collectShownStyles();
    bool buildPlot();
    QString axisTitleText(const GraphCurveStyle &record) const;
    void addEventMarkers();
    void storeGeometry();

    QWidget *m_parentWidget;
    QPointer<CSimulationPlotDialog> m_window;
    CSimulation *m_simulation = nullptr;
    QList<GraphCurveStyle *> m_shown;
    QwtPlotManager m_manager;
    bool m_preferences = false;
    QString m_caption;
};
