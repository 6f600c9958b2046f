#pragma once

#include "ui_CClusterWizardDlg.h"

#include <QWizard>

// The cluster wizard's pages: introduction, pattern, custom ring, names and rotation, final step.
class CClusterWizardDlg : public QWizard, public Ui_CClusterWizardDlg_gui
{
    Q_OBJECT
public:
    explicit CClusterWizardDlg(QWidget *parent = nullptr);
};
