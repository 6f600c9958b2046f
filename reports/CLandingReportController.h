#pragma once

#include <QString>
#include <QWidget>

class CLandingPointReportSelectorDlg;
class CSimulation;

// The landing-point report command for one simulation: the chooser, then the chosen report (the
// landing-point chart, or the KML report written and opened by the desktop); its settings button
// opens the KML settings dialog as often as wanted.
class CLandingReportController : public QWidget
{
    Q_OBJECT
public:
    enum Choice : int { NoChoice = 0, ChartChoice = 1, KMLChoice = 2, GPXChoice = 3 };

    CLandingReportController();

    // Runs the chooser, then produces the chosen report: true when a report was chosen.
    bool exec(QWidget *parent, CSimulation *simulation);
    bool produceReport();

    int choice() const { return m_choice; }
    // The KML settings file, "KMLSettings.dat" of the database folder.
    static QString settingsPath();

signals:
    void reportSelected();

public slots:
    void selectGridReport();
    void selectKMLReport();
    void selectGPXReport();
    void showKMLSettings();

private:
    bool produceChart();
    bool produceKML();
    void warn(QWidget *parent, const QString &text) const;

    CSimulation *m_simulation = nullptr;
    QWidget *m_parent = nullptr;
    int m_choice = NoChoice;
    CLandingPointReportSelectorDlg *m_runningDialog = nullptr;
};
