#pragma once

#include "ui_CSimulationDelayDlg.h"

#include <QDialog>

// The small dialog in which the user types an ejection delay that is not among a motor's delays.
// Its owner connects the buttons and reads the value.
class CSimulationDelayDlg : public QDialog, public Ui_CSimulationDelayDlg_gui
{
    Q_OBJECT
public:
    // The name and the modal flag are not used.
    explicit CSimulationDelayDlg(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                                 Qt::WindowFlags flags = Qt::WindowFlags());

    // The delay typed, in seconds. A text that is not a number in the form 4.5, or a delay outside the
    // field's range, is refused: the field is marked and a message names it, and false is returned.
    bool takeDelay(double &seconds);

public slots:
    // Selects the whole value first, so the first key typed replaces it; then runs the dialog.
    int exec() override;

private:
    void fitToTexts();
};
