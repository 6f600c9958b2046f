#pragma once

#include "foundation/widgets/UIDataMapBase.h"
#include "results/CImpactPlotData.h"
#include "results/QwtPlotManager.h"

#include <QButtonGroup>
#include <QPointer>
#include <QWidget>

class AmbrixCanvasPicker;
class CImpactPlotDlg;
class CImpactPlotSelectDlg;
class COXDatabase;
class CReportGen;
class CSimulation;
class QPrinter;
class UIComboBoxValue;

// The landing-point plot of one simulation: the landing points of one stage, the nominal landing
// point and the launch point, with stage buttons, a style dialog and a details page per point.
// A QWidget that is never shown; it runs the plot dialog modally inside showPlot.
class CImpactPlotController : public QWidget
{
    Q_OBJECT
public:
    // Picker numbers of the plot's curves (plot items after the curve).
    enum PointList : int { LaunchPointList = 0, NominalPointList = 1, StagePointList = 2 };

    explicit CImpactPlotController(QWidget *parent);
    ~CImpactPlotController() override;

    // Builds the plot and, unless the dialog runs already, runs it; false when there is nothing to plot.
    bool showPlot(CSimulation *simulation);
    // The HTML page of a picked point: list LaunchPointList, NominalPointList or StagePointList.
    void pointDetails(int index, int list, QString &html);

    // The stage database of the design's stage count and the stage index; null when there is none.
    COXDatabase *stageDatabase();

    void setDocumentTitle(const QString &title) { m_documentTitle = title; }
    int stageIndex() const { return m_stageIndex; }
    void setStageIndex(int index) { m_stageIndex = index; }
    const LandingPlotFrame &frame() const { return m_frame; }
    QwtPlotManager &plotManager() { return m_manager; }
    CImpactPlotDlg *dialog() const;
    CImpactPlotSelectDlg *styleDialog() const;

    QString engineNameForMount(int serialNo) const;
    QString partNameForSerial(int serialNo) const;
    QString recoveryDeviceName(int serialNo) const;

    // One plot style item: the long name of length unit u relative to the launch point (value u)
    // or to the nominal landing point (value u + 1000).
    static void addPlotStyleItem(UIComboBoxValue *binder, int unit, bool relativeToLaunch);

signals:
    void closeDialog();

public slots:
    void preferences();
    void stageCountChanged(int n);
    // Prints the plot on the printer the user chooses.
    void print();
    void print(QPrinter *printer);
    void showPreferencesHelp();
    void okClicked();
    void displayPointInfo(int ndx, int nCurrentList);
    void stageClicked();

private:
    bool buildPlot();
    void showStage(int index);
    void attachPlot();
    // Axes that would show less than a few hundred metres around the points show that much.
    void keepMinimumSpan();
    void createDialog();
    // A curve of points without lines: a fixed point, or none.
    void addPointCurve(int curve, const CImpactPlotData &data, const QString &title, const QzanColor &colour,
                       int symbol, const QSize &markerSize);
    // The run record of the stage's point index in the stage and site databases; false when unreadable.
    bool readRun(int index, COXDatabase &stage, COXDatabase &site);
    void writeMassProperties(CReportGen &report, COXDatabase &stage);
    void writeAerodynamics(CReportGen &report, COXDatabase &stage);
    void writeFinAlignment(CReportGen &report, COXDatabase &stage);
    void writePropulsion(CReportGen &report, COXDatabase &stage);
    void writeWind(CReportGen &report, COXDatabase &site);
    void writeLaunchGuide(CReportGen &report, COXDatabase &site);
    void writeRecoveryFailures(CReportGen &report, COXDatabase &stage);

    QWidget *m_parentWidget;
    CSimulation *m_simulation = nullptr;
    QPointer<CImpactPlotDlg> m_dialog;
    QPointer<CImpactPlotSelectDlg> m_styleDialog;
    UIDataMapList m_binders;
    QString m_documentTitle;
    int m_stageIndex = 0;
    double m_nominal[4] = {}; // longitude, latitude (degrees), distance (m), heading (degrees)
    // The database record of each of the stage's points.
    QVector<int> m_pointRecords;
    LandingPlotFrame m_frame;
    QButtonGroup m_stageButtons;
    QPointer<AmbrixCanvasPicker> m_picker;
    QwtPlotManager m_manager;
};
