#pragma once

#include "ui_CRocketStabilityDialog.h"
#include "ui_CRocketStabilityStyleDialog.h"

#include <QDialog>

// The stability analysis window.
class CRocketStabilityDialog : public QDialog, public Ui_CRocketStabilityDialog_gui
{
    Q_OBJECT
public:
    explicit CRocketStabilityDialog(QWidget *parent = nullptr);
};

// The plot style editor of the stability analysis.
class CRocketStabilityStyleDialog : public QDialog, public Ui_CRocketStabilityStyleDialog_gui
{
    Q_OBJECT
public:
    explicit CRocketStabilityStyleDialog(QWidget *parent = nullptr);
};
