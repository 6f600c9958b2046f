#pragma once

#include "ui_cEjectionChargeCalculatorDlg.h"

#include <QDialog>

// The form of the ejection charge calculator; cEjectionChargeCalculatorDlgController gives its
// controls their behaviour and runs it. Its Close button rejects it.
class cEjectionChargeCalculatorDlg : public QDialog, public Ui_cEjectionChargeCalculatorDlg
{
    Q_OBJECT
public:
    explicit cEjectionChargeCalculatorDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};
