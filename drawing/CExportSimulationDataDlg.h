#pragma once

#include "ui_CExportSimulationDataDlg.h"

#include <QDialog>

// "Export simulation data": the form only; its controller binds and runs it.
class CExportSimulationDataDlg : public QDialog, public Ui_CExportSimulationDataDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    CExportSimulationDataDlg(QWidget *parent, const char *name = nullptr, bool modal = true, Qt::WindowFlags flags = {});
};
