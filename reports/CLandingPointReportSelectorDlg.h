#pragma once

#include "ui_CLandingPointReportSelectorDlg.h"

#include <QDialog>

// The landing-point report chooser: chart, KML report, KML settings or Cancel.
class CLandingPointReportSelectorDlg : public QDialog, public Ui_CLandingPointReportSelectorDlg_gui
{
    Q_OBJECT
public:
    explicit CLandingPointReportSelectorDlg(QWidget *parent = nullptr);
};
