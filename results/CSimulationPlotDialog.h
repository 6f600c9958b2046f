#pragma once

#include "ui_CSimulationPlotDialog.h"

#include <QDialog>

// The plot window: the plot, its zoom buttons, Preferences ..., Print... and OK.
class CSimulationPlotDialog : public QDialog, public Ui_CSimulationPlotDialog_gui
{
    Q_OBJECT
public:
    explicit CSimulationPlotDialog(QWidget *parent = nullptr);
};
