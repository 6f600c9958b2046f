#pragma once

#include "ui_CSimulationRecDlg.h"

#include <QDialog>

// The conditions and narrowing choices of the recommended-motor search. A passive form; the set-up
// controller fills and runs it.
class CSimulationRecDlg : public QDialog, public Ui_CSimulationRecDlg
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    explicit CSimulationRecDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                               Qt::WindowFlags flags = Qt::WindowFlags());
};
