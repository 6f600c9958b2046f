#pragma once

#include "foundation/widgets/UIDataMapBase.h"
#include "render2d/CExportSimulationData.h"

#include <QWidget>

class CExportSimulationDataDlg;
class CRocket;
class CSimulation;

// Runs "Export simulation data": binds the form to the application's "Export" settings and to
// the exporter's output file, loads and collects the channel selection, and keeps the exporter
// that the caller then runs. Cancel restores every setting, a file chosen with Browse included.
class CExportSimulationDataController : public QWidget
{
    Q_OBJECT
public:
    explicit CExportSimulationDataController(QWidget *parent = nullptr);
    ~CExportSimulationDataController() override;

    // Rebuilds ExportSelectedData from the selected rows: "0|3|7", empty without a selection.
    virtual void collectChannelSelection();
    // Shows the bound values and selects the rows that ExportSelectedData names.
    virtual void loadChannelSelection();
    // One row per simulation variable, its long name.
    virtual void fillChannelList();
    // The dialog's result: 1 accepted, 0 rejected or when the exporter cannot be set up.
    virtual int showDialog(QWidget *parent, CRocket *rocket, const QString &designFileName, CSimulation *simulation);

    CExportSimulationData &exporter() { return m_exporter; }
    // The dialog while it runs; null otherwise.
    CExportSimulationDataDlg *dialog() const { return m_dialog; }

signals:
    void cancelExport();
    void doExport();

public slots:
    virtual void okClicked();
    virtual void cancelClicked();
    virtual void browseClicked();
    virtual void selectAllChannels();
    virtual void selectNoChannels();
    virtual void invertChannelSelection();
    virtual void helpClicked();

private:
    void createBinders();

    CExportSimulationDataDlg *m_dialog = nullptr;
    CSimulation *m_simulation = nullptr;
    CRocket *m_rocket = nullptr;
    CExportSimulationData m_exporter;
    UIDataMapList m_binders;
};
