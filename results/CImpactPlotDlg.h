#pragma once

#include "ui_CImpactPlotDlg.h"

#include <QDialog>

// The landing-point plot window: the plot, the stage buttons and the button row.
class CImpactPlotDlg : public QDialog, public Ui_CImpactPlotDlg_gui
{
    Q_OBJECT
public:
    explicit CImpactPlotDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};
