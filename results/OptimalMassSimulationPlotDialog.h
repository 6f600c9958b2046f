/*
 * Declares the window that holds the plot and its print and OK buttons, which the controller
 * connects.
 */
#pragma once

#include "ui_OptimalMassSimulationPlotDialog.h"

#include <QDialog>

// The apogee-versus-mass plot window.
class OptimalMassSimulationPlotDialog : public QDialog, public Ui_OptimalMassSimulationPlotDialog_gui
{
    Q_OBJECT
public:
    explicit OptimalMassSimulationPlotDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};
