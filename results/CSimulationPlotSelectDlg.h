/*
 * Joins the generated form to a QDialog, so its widgets are direct members.
 */
#pragma once

#include "ui_CSimulationPlotSelectDlg.h"

#include <QDialog>

// The plot selection form.
class CSimulationPlotSelectDlg : public QDialog, public Ui_CSimulationPlotSelectDlg_gui
{
    Q_OBJECT
public:
    explicit CSimulationPlotSelectDlg(QWidget *parent = nullptr);
};
